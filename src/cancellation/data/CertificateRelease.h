#pragma once

#include "core/forms/GridEntryRows.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// A printed certificate as a window listed it: the candidate row's key and the number shown.
struct ReleaseKey
{
    QString regNo;
    QString degree;
    QString convoCode;
    QString certNo;
};

// Releases certificates (number and date back to null) and logs each release in CERTCAN, in
// the caller's transaction. Every release re-reads the row under the release lock, so of two
// operators releasing one certificate only the first does, and the second is told.
class CertificateRelease
{
public:
    CertificateRelease(QSqlDatabase db, QString userName, QDateTime now);

    // Opens the writing transaction's release lock; call first inside the transaction.
    bool lock(QSqlError &error) const;

    enum class Result { Released, NumberChanged, Failed };
    // Logs and releases the one row that still carries the number; NumberChanged when none
    // does (nothing written); Failed (error set) on a database error or when several rows match.
    Result release(const ReleaseKey &key, const QString &reason, QSqlError &error) const;
    // The same, counted into a save's outcome; false on Failed.
    bool releaseInto(const ReleaseKey &key, const QString &reason, GridEntryOutcome &outcome) const;

    // "hh:mm am/pm" on the 12-hour clock.
    static QString timeText(const QTime &time);
    // The message line of a release that did not happen: "fregno - fcertno".
    static QString notReleasedLine(const ReleaseKey &key);
    static QString notReleasedMessage(const QStringList &lines);

private:
    QSqlDatabase m_db;
    QString m_userName;
    QDateTime m_now;
};
