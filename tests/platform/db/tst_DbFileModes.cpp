#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int absent = -1;

// The Unix mode bits of a file or folder, written as chmod takes them ("600").
QString modeOf(const QString &path)
{
    const auto p = static_cast<int>(QFile::permissions(path).toInt());
    return QString::number(((p >> 12) & 07) << 6 | ((p >> 4) & 07) << 3 | (p & 07), 8);
}

QString octal(int mode)
{
    return QString::number(mode, 8);
}

bool setMode(const QString &path, int mode)
{
    const int p = ((mode >> 6) & 07) << 12 | ((mode >> 3) & 07) << 4 | (mode & 07);
    return QFile::setPermissions(path, QFileDevice::Permissions::fromInt(p));
}

} // namespace

// The embedded database holds every candidate's data: its file and folder are the owner's alone
// whatever mode they were made or left with, and SQLite's side files follow the file.
class tst_DbFileModes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { closeConnection(QStringLiteral("modes")); }

    void keepsTheDatabaseToItsOwner_data()
    {
        QTest::addColumn<int>("folderBefore"); // absent: no folder before the open
        QTest::addColumn<int>("fileBefore");   // absent: no file before the open
        QTest::addColumn<int>("fileAfter");

        QTest::newRow("new folder and file") << absent << absent << 0600;
        QTest::newRow("new file in an open folder") << 0755 << absent << 0600;
        QTest::newRow("made readable by all") << 0755 << 0644 << 0600;
        QTest::newRow("writable by the group") << 0775 << 0664 << 0600;
        QTest::newRow("open to everyone") << 0777 << 0666 << 0600;
        // Tightening never widens: a file made read-only stays read-only.
        QTest::newRow("read-only file") << 0700 << 0444 << 0400;
    }
    void keepsTheDatabaseToItsOwner()
    {
        QFETCH(int, folderBefore);
        QFETCH(int, fileBefore);
        QFETCH(int, fileAfter);

        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("DATABASE"));
        DbTarget target;
        target.sqliteFile = folder + QStringLiteral("/CONVO.sqlite");
        if (folderBefore != absent) {
            QVERIFY(QDir().mkpath(folder));
            if (fileBefore != absent) {
                QFile file(target.sqliteFile);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.close();
                QVERIFY(setMode(target.sqliteFile, fileBefore));
                QCOMPARE(modeOf(target.sqliteFile), octal(fileBefore));
            }
            QVERIFY(setMode(folder, folderBefore));
            QCOMPARE(modeOf(folder), octal(folderBefore));
        }

        const OpenResult opened = openConnection(target, QStringLiteral("modes"));
        QVERIFY2(opened.ok(), qPrintable(opened.error.text()));
        QCOMPARE(modeOf(folder), octal(0700));
        QCOMPARE(modeOf(target.sqliteFile), octal(fileAfter));
    }

    // Written in WAL mode, the database keeps its -wal and -shm files beside it while it is open;
    // a side file left over with a wider mode is tightened too.
    void sideFilesFollowTheFile()
    {
        QTemporaryDir home;
        DbTarget target;
        target.sqliteFile = home.filePath(QStringLiteral("DATABASE/CONVO.sqlite"));
        {
            const OpenResult first = openConnection(target, QStringLiteral("modes"));
            QVERIFY2(first.ok(), qPrintable(first.error.text()));
            QVERIFY(Sql::execute(first.db, QStringLiteral("create table t(a integer)")));
        }
        closeConnection(QStringLiteral("modes"));
        const QString journal = target.sqliteFile + QStringLiteral("-journal");
        QFile leftOver(journal);
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        leftOver.close();
        QVERIFY(setMode(journal, 0644));

        const OpenResult opened = openConnection(target, QStringLiteral("modes"));
        QVERIFY2(opened.ok(), qPrintable(opened.error.text()));
        QCOMPARE(modeOf(journal), octal(0600));
        QSqlError error;
        QVERIFY2(Sql::execute(opened.db, QStringLiteral("PRAGMA journal_mode=WAL"), {}, &error),
                 qPrintable(error.text()));
        QVERIFY2(Sql::execute(opened.db, QStringLiteral("insert into t values(1)"), {}, &error),
                 qPrintable(error.text()));
        for (const char *suffix : {"-wal", "-shm"}) {
            const QString side = target.sqliteFile + QLatin1String(suffix);
            QVERIFY2(QFile::exists(side), qPrintable(side));
            QCOMPARE(modeOf(side), octal(0600));
        }
    }
};

QTEST_GUILESS_MAIN(tst_DbFileModes)
#include "tst_DbFileModes.moc"
