#pragma once

#include "cancellation/data/CertificateRelease.h"
#include "core/forms/GridEntryRows.h"

#include <optional>

// The certificates of the latest print run (RECCERT), of every convocation.
class RecentCertStore
{
public:
    RecentCertStore(QSqlDatabase db, QString userName);

    struct Entry
    {
        ReleaseKey key; // the candidate row the entry names
        QString name;
    };
    // Joined to the candidate row by register number and degree, by certificate number.
    std::optional<QList<Entry>> list(QSqlError &error) const;

    // One transaction: each entry released and logged, and its RECCERT row deleted (also when
    // its number had changed: notChanged then holds its "fregno - fcertno" line).
    GridEntryOutcome release(const QList<ReleaseKey> &entries, const QDateTime &now) const;

    static QString reason() { return QStringLiteral("Released from the latest print run"); }

private:
    QSqlDatabase m_db;
    QString m_userName;
};
