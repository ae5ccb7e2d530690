#pragma once

#include "cancellation/data/CertificateRelease.h"
#include "core/forms/GridEntryRows.h"

#include <optional>

// Single cancellations: the CERTCAN log of a degree and college in the signed-in convocation,
// each new one released and logged, loaded ones with their reason corrected.
class CertCanStore
{
public:
    CertCanStore(QSqlDatabase db, QString convoCode, QString userName);

    bool hasCancellations(const QString &degree, const QString &college, QSqlError &error) const;
    // Register number, name, certificate number, reason per logged cancellation, by register number.
    std::optional<GridEntryGroup> list(const QString &degree, const QString &college, QSqlError &error) const;
    // The candidate of the degree, college and convocation: name and certificate number.
    RegNoLookup lookUp(const QString &degree, const QString &college, const QString &regNo) const;
    HelpCondition regNoHelp(const QString &degree, const QString &college) const;

    struct Row
    {
        bool added = false;
        QString regNo;
        QString certNo;
        QString reason;
    };
    // One transaction. notChanged holds "fregno - fcertno" lines of new rows whose number had changed.
    GridEntryOutcome save(const QString &degree, const QString &college, const QList<Row> &rows,
                          const QDateTime &now) const;

private:
    QSqlDatabase m_db;
    QString m_convoCode;
    QString m_userName;
};
