#pragma once

#include "import/data/ImportReport.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// The candidates of an autonomous institution from one "|"-separated file into the signed-in
// convocation: the university, degree and college codes are typed once for the whole file, each
// data line adds a candidate (register number "QV" + field 1) or corrects the candidate's one
// uncertified row of that degree, and every class code met is added to CLASS when missing. Lines
// are all checked first and written in one transaction.
class AutonomousImport
{
public:
    struct Codes
    {
        QString univ;
        QString degree;
        QString college;
    };

    struct Result
    {
        enum class Outcome { Imported, Failed };
        Outcome outcome = Outcome::Imported;
        int lines = 0; // every line of the file, headings and ignored ones included
        int added = 0;
        int corrected = 0;
        QList<ImportSkip> skipped;
        QString error;
    };

    static constexpr int fieldCount = 18;
    static QString registerPrefix() { return QStringLiteral("QV"); }

    static Result run(const QSqlDatabase &db, const QString &path, const Codes &codes, const QString &convoCode,
                      const QString &userName, const std::function<void(const QString &)> &status = {});

    // "Imported Successfully", the totals, then what was corrected and left out.
    static QString closingMessage(const Result &result);
};
