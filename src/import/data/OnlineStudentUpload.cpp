/*
 * Writes each student file's kept rows to a CSV work file while holding the same rows in memory,
 * then inserts them into the online table dcstud. prepare() reads the online settings; start()
 * recreates the CSV and empties the rows; addLine() writes and holds one row; finish() closes the
 * file, reconnects and inserts the held rows in batches inside one remote transaction, committing
 * only when every batch's warnings are duplicate keys. abandon() drops the held rows so nothing of
 * a failed file goes online.
 */
#include "OnlineStudentUpload.h"

#include "core/session/Session.h"
#include "import/data/OnlineDb.h"
#include "platform/files/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Rows per INSERT statement: few round trips, well below the server's packet limit.
constexpr int kRowsPerInsert = 200;

QString remoteError(const QSqlError &error)
{
    return error.nativeErrorCode().isEmpty() ? error.text()
                                             : error.nativeErrorCode() + QLatin1Char(' ') + error.databaseText();
}

// The server passes over a row whose key it holds already with a warning (1062) each; any other
// warning (a value cut to fit, a Null refused) would leave a wrong row online and fails the upload.
bool onlyDuplicatesPassedOver(const QSqlDatabase &db, int skipped, QString *error)
{
    constexpr int kDuplicateKey = 1062;
    QSqlQuery count(db);
    // @@warning_count describes the statement just run, so this must follow each batch's insert
    // directly.
    if (!count.exec(QStringLiteral("SELECT @@warning_count")) || !count.next()) {
        *error = remoteError(count.lastError());
        return false;
    }
    // A batch of 200 that affected 197 rows expects exactly 3 warnings, each one for a duplicate
    // key.
    if (count.value(0).toInt() == skipped)
        return true;
    QSqlQuery warnings(db);
    *error = QStringLiteral("The online database refused a row of the list");
    // The first warning that is not a duplicate key gives its code and message; if SHOW WARNINGS
    // fails or lists only duplicates, the general text stays.
    if (warnings.exec(QStringLiteral("SHOW WARNINGS"))) {
        while (warnings.next()) {
            if (warnings.value(1).toInt() != kDuplicateKey) {
                *error = warnings.value(1).toString() + QLatin1Char(' ') + warnings.value(2).toString();
                break;
            }
        }
    }
    return false;
}

} // namespace

OnlineStudentUpload::OnlineStudentUpload(Session &session, std::function<void(const QString &)> workFile)
    : m_session(session), m_workFile(std::move(workFile))
{
}

// The order must match the 13 placeholders of a row in finish() and the 13 fields each addLine()
// receives.
QStringList OnlineStudentUpload::columns()
{
    return {QStringLiteral("fregno"),  QStringLiteral("fname"),  QStringLiteral("fcollcode"), QStringLiteral("fdegree"),
            QStringLiteral("fcaste"),  QStringLiteral("fcnvno"), QStringLiteral("fcertno"),   QStringLiteral("fclass"),
            QStringLiteral("fcyear"),  QStringLiteral("fcexam"), QStringLiteral("ftotmax"),   QStringLiteral("ftotsec"),
            QStringLiteral("fdeleted")};
}

bool OnlineStudentUpload::prepare(QString *error)
{
    m_settings = OnlineDbSettings::load(*error);
    return m_settings.has_value();
}

bool OnlineStudentUpload::start(QString *error)
{
    // A file imported without a run's prepare() still reads the settings before it writes.
    if (!m_settings && !prepare(error))
        return false;
    m_lines.clear();
    const QString path = DataFolder::path(relativePath());
    QDir().mkpath(QFileInfo(path).path());
    // The callback hears the path before the old file is removed, and even when that removal then
    // fails.
    if (m_workFile)
        m_workFile(path);
    // The file is removed and written anew, so it holds only this file's rows.
    if (QFile::exists(path) && !QFile::remove(path)) {
        *error = QStringLiteral("Cannot delete %1").arg(path);
        return false;
    }
    if (!m_writer.open(path)) {
        *error = m_writer.errorString();
        return false;
    }
    return true;
}

bool OnlineStudentUpload::addLine(const QStringList &fields, QString *error)
{
    if (!m_writer.writeLine(fields)) {
        *error = m_writer.errorString();
        return false;
    }
    // Held only once the line is in the file, so the CSV and the upload hold the same rows.
    m_lines.append(fields);
    return true;
}

void OnlineStudentUpload::abandon()
{
    m_writer.close();
    m_lines.clear();
}

bool OnlineStudentUpload::finish(int *uploaded, int *alreadyOnline, QString *error)
{
    // Counted only once the rows are committed online.
    *uploaded = 0;
    *alreadyOnline = 0;
    // Kept apart from the out-parameters, which receive them only after the commit succeeds.
    int taken = 0;
    int passedOver = 0;
    if (!m_writer.close()) {
        *error = m_writer.errorString();
        return false;
    }
    QString reason;
    // Reconnects with the settings read in prepare(), so the shared folder is not read again here.
    if (!m_settings || !connectOnlineDb(m_session, *m_settings, &reason)) {
        *error = connectFailure() + QLatin1Char(' ') + reason;
        return false;
    }
    QSqlDatabase db = m_session.gOnlineConn;
    if (!db.transaction()) {
        *error = remoteError(db.lastError());
        return false;
    }
    const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString head =
        QStringLiteral("INSERT IGNORE INTO dcstud (%1) VALUES ").arg(columns().join(QStringLiteral(", ")));
    QSqlQuery insert(db);
    // -1 forces a prepare on the first batch; after that, only a change of batch size prepares
    // again: 450 rows give batches of 200, 200 and 50, and two prepares.
    qsizetype prepared = -1;
    for (qsizetype first = 0; first < m_lines.size(); first += kRowsPerInsert) {
        const qsizetype rows = qMin<qsizetype>(kRowsPerInsert, m_lines.size() - first);
        if (rows != prepared) {
            QStringList marks(rows, row);
            if (!insert.prepare(head + marks.join(QStringLiteral(", ")))) {
                *error = remoteError(insert.lastError());
                db.rollback();
                return false;
            }
            prepared = rows;
        }
        // Placeholders count on through the batch, so the third row's 13 values bind to positions
        // 26 to 38.
        int index = 0;
        for (qsizetype r = first; r < first + rows; ++r) {
            // An empty value is the empty text, as the list's line gives it, never Null.
            for (const QString &value : m_lines.at(r))
                insert.bindValue(index++, value.isNull() ? QStringLiteral("") : value);
        }
        if (!insert.exec()) {
            *error = remoteError(insert.lastError());
            db.rollback();
            return false;
        }
        // INSERT IGNORE affects fewer rows than it was given by the rows it passed over: 200 sent,
        // 197 affected, so 3 skipped.
        const int skipped = int(rows) - insert.numRowsAffected();
        if (!onlyDuplicatesPassedOver(db, skipped, error)) {
            db.rollback();
            return false;
        }
        passedOver += skipped;
        taken += int(rows) - skipped;
    }
    // On a failed commit the counts stay 0 and the rows stay held.
    if (!db.commit()) {
        *error = remoteError(db.lastError());
        db.rollback();
        return false;
    }
    // Emptied only after the commit, so a failed finish keeps the rows in m_lines.
    m_lines.clear();
    *uploaded = taken;
    *alreadyOnline = passedOver;
    return true;
}
