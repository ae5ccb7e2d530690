/*
 * Exercises the user backup routine against a fixture database of candidate rows, with scripted
 * message boxes standing in for dialogs. The first test runs the backup twice on a fixed date. The
 * first run must write a non-empty dated backup file and remove two candidates that have no
 * convocation. The second test puts a plain file where the backup folder belongs, so the backup
 * fails and no candidate may be removed.
 */
#include "BackupFixture.h"
#include "core/admin/UserBackup.h"
#include "support/ScriptedDialogs.h"

#include <QFileInfo>
#include <QTest>

class tst_UserBackup : public QObject
{
    Q_OBJECT

private slots:
    // Runs the backup test once for each database backend row that TestDatabase adds.
    void backsUpThenCleansUp_data() { TestDatabase::addBackendColumn(); }
    void backsUpThenCleansUp()
    {
        QFETCH(QString, backend);
        ScriptedDialogs dialogs;
        BackupFixture fixture(backend);
        QVERIFY2(fixture.tdb.isOpen(), fixture.tdb.errorText());
        fixture.addCandidates();

        runUserBackup(fixture.session, QDate(2024, 3, 5));
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Backup Taken Successfully\n\nCandidates without a convocation removed: 2")});
        QCOMPARE(dialogs.shown().first().icon, MsgIcon::Information);
        // The file name carries the date passed in: 5 March 2024 gives "05032024", as day, month,
        // year.
        QVERIFY(QFileInfo(fixture.home.file(QStringLiteral("Backup/CONVO05032024.bak"))).size() > 0);
        QCOMPARE(fixture.regnos(), (QStringList{QStringLiteral("R1"), QStringLiteral("R4")}));

        dialogs.clearShown();
        // A second run on the same day finds no candidates left to remove, so the message has no
        // count line.
        runUserBackup(fixture.session, QDate(2024, 3, 5));
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Backup Taken Successfully")});
        // The busy cursor set during the backup must be gone once the call returns.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void noCleanUpWithoutBackup()
    {
        ScriptedDialogs dialogs;
        BackupFixture fixture;
        QVERIFY2(fixture.tdb.isOpen(), fixture.tdb.errorText());
        // A file named Backup occupies the place where the backup folder would be created, which
        // makes the backup fail.
        fixture.home.write(QStringLiteral("Backup"), "a file where the folder should be");
        fixture.addCandidates();

        runUserBackup(fixture.session);
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY2(dialogs.lastText().startsWith(QStringLiteral("The backup could not be taken: ")), qPrintable(dialogs.lastText()));
        // All four candidates remain, because the clean-up only follows a successful backup.
        QCOMPARE(fixture.regnos().size(), 4);
    }
};

QTEST_MAIN(tst_UserBackup)
#include "tst_UserBackup.moc"
