#pragma once

#include "cancellation/data/CertificateRelease.h"
#include "core/forms/GridEntryRows.h"

#include <optional>

// Release by degree and college: the printed certificates of the group in the signed-in
// convocation, each ticked one released and logged.
class RangeReleaseStore
{
public:
    RangeReleaseStore(QSqlDatabase db, QString convoCode, QString userName);

    bool groupExists(const QString &degree, const QString &college, QSqlError &error) const;
    // Register number, name, certificate number, printed date (dd/MM/yyyy), "0" per certificate,
    // by certificate date then register number.
    std::optional<GridEntryGroup> list(const QString &degree, const QString &college, QSqlError &error) const;

    struct Row
    {
        QString regNo;
        QString certNo;
    };
    // One transaction; notChanged holds "fregno - fcertno" lines of rows whose number had changed.
    GridEntryOutcome release(const QString &degree, const QList<Row> &rows, const QDateTime &now) const;

    static QString reason() { return QStringLiteral("Released by degree and college"); }

private:
    QSqlDatabase m_db;
    QString m_convoCode;
    QString m_userName;
};
