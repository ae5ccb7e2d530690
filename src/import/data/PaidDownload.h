#pragma once

#include "import/data/ImportReport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>

// The paid applications of the online database into the main database: every application whose
// payment succeeded and whose candidate has no certificate number in the online student list is
// copied into CONVOFEE (once), and its address, mobile number and e-mail go into the candidate's
// uncertified, unpaid CONVO rows, which are marked paid. Every row is read and checked first;
// an application that does not fit is skipped and listed; the rest is written in one transaction.
class PaidDownload
{
public:
    struct Listener
    {
        std::function<void(const QString &)> status;
        std::function<void(int)> percent;
    };

    struct Result
    {
        enum class Outcome { Done, NothingToImport, Failed };
        Outcome outcome = Outcome::Done;
        int rows = 0;       // rows of the online result
        int copied = 0;     // applications added to CONVOFEE
        int markedPaid = 0; // CONVO rows marked paid
        QList<ImportSkip> skipped;
        QString error;
    };

    static QString remoteQuery();

    static Result run(const QSqlDatabase &local, const QSqlDatabase &online, const Listener &listener = {});
    static QString closingMessage(const Result &result);
};
