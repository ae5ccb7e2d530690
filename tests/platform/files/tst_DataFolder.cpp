/*
 * Checks how DataFolder places the program's files: where the data folder comes from, that a
 * folder it creates is the owner's alone, which child names it refuses, case-blind lookup, and
 * which names move into an optional shared folder. DataFolder keeps its roots as static state, so
 * each test sets its own data folder through TestDataFolder or setRoot, and a shared root through
 * setSharedRoot, before it checks anything. The shared-folder tests delete that folder partway
 * through and check that readers and ensureFolder then get a message, never a path, and that
 * nothing is created in its place.
 */
#include "platform/files/DataFolder.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_DataFolder : public QObject
{
    Q_OBJECT

private slots:
    void resolveOrder()
    {
        // Both the environment variable and the --home argument are set, so the first check shows
        // that the argument wins over the environment.
        qputenv("DQX_HOME", "/tmp/dqx-env");
        QCOMPARE(DataFolder::resolve({QStringLiteral("dqx"), QStringLiteral("--home"), QStringLiteral("/tmp/dqx-arg")}),
                 QStringLiteral("/tmp/dqx-arg"));
        QCOMPARE(DataFolder::resolve({QStringLiteral("dqx")}), QStringLiteral("/tmp/dqx-env"));
        qunsetenv("DQX_HOME");
        // With neither source, the fallback is under the home directory; only the suffix is
        // compared because the home path differs between machines.
        QVERIFY(DataFolder::resolve({QStringLiteral("dqx")}).endsWith(QStringLiteral("/.local/share/dqx")));
    }

    // The data folder holds candidates' data: one the program makes is its owner's alone, one that
    // is there already keeps the mode its owner gave it.
    void makesTheDataFolderForItsOwnerOnly()
    {
        // QFile::permissions also reports the per-user flags, so results are masked down to the
        // nine owner, group and other bits before they are compared.
        constexpr QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
            | QFile::ExeOther;
        constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // Owner read, write and execute plus read and execute for group and others, i.e. 0755,
        // unlike the 0700 expected for a folder the program makes.
        constexpr QFile::Permissions open = ownerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther;
        QTemporaryDir parent;
        // Neither "share" nor "dqx" exists under the fresh temporary folder, so setRoot has to
        // create both levels.
        const QString made = parent.filePath(QStringLiteral("share/dqx"));
        DataFolder::setRoot(made);
        QVERIFY(QFileInfo(made).isDir());
        QCOMPARE(QFile::permissions(made) & modeBits, ownerOnly);

        const QString existing = parent.filePath(QStringLiteral("existing"));
        // The folder is made beforehand with the open mode, so setRoot finds it already there and
        // must leave its mode alone.
        QVERIFY(QDir().mkdir(existing, open));
        DataFolder::setRoot(existing);
        QCOMPARE(QFile::permissions(existing) & modeBits, open);
        QCOMPARE(DataFolder::root(), existing);
    }

    // Only a bare file name is accepted: any slash or backslash, "..", ".." inside a longer name
    // such as "x..y", and an empty name are all refused.
    void childPathRefusesEscapes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << QStringLiteral("R1.jpg") << true;
        QTest::newRow("slash") << QStringLiteral("a/b.jpg") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b.jpg") << false;
        QTest::newRow("parent") << QStringLiteral("..") << false;
        QTest::newRow("dots inside") << QStringLiteral("x..y") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void childPathRefusesEscapes()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        // Only whether a path comes back is checked, not its text.
        QCOMPARE(DataFolder::childPath(QStringLiteral("/data/Photos"), name).has_value(), allowed);
    }

    void findsWithoutRegardToCase()
    {
        TestDataFolder home;
        home.write(QStringLiteral("Photos/R1.JPG"));
        // The name is asked for in lower case, and the answer is the file's real path with its
        // upper-case spelling.
        QCOMPARE(DataFolder::findNoCase(home.file(QStringLiteral("Photos")), QStringLiteral("r1.jpg")),
                 home.file(QStringLiteral("Photos/R1.JPG")));
        // A name with no match gives an empty string, not the path that was asked for.
        QVERIFY(DataFolder::findNoCase(home.file(QStringLiteral("Photos")), QStringLiteral("r2.jpg")).isEmpty());
    }

    // With a shared folder, what several operators share lies there; the rest stays in the data folder.
    void placesSharedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shared");
        // Matching ignores case ("photos/R1.JPG") and also covers files lying below a shared
        // folder.
        for (const char *name : {"Photos", "photos/R1.JPG", "CSV/DCPDF", "CSV/DCPDF/DC_003_R1_F_2023_R.pdf",
                                 "config/online.ini", "fonts", "img/mcwm.jpg", "seal.jpg", "VC.JPG", "vcm.jpg",
                                 "regsign.jpg", "ms.jpg", "backpic.jpg"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        // "CSV" and a file directly in it stay in the data folder even though CSV/DCPDF below it
        // is shared, and R1.jpg at the top level stays even though Photos is shared.
        for (const char *name : {"Quillora.INI", "CONVO.DBS", "DATABASE", "Backup", "REP001.Prn", "Workbooks",
                                 "CSV", "CSV/CNVAPPDATA.csv", "DBFS", "R1.jpg"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void placesSharedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, shared);
        // Shared files come from shared() alone, the operator's own from path().
        const auto place = [&name, shared] {
            QString missing;
            // shared() returns an optional path and puts the reason in its second argument when
            // there is none; value_or(missing) turns a refusal into the message, so a failing
            // QCOMPARE shows why.
            return shared ? DataFolder::shared(name, missing).value_or(missing) : DataFolder::path(name);
        };
        TestDataFolder home;
        // Before any shared root is set, shared names resolve inside the data folder too.
        QCOMPARE(place(), home.file(name));
        QTemporaryDir sharedFolder;
        QVERIFY(DataFolder::setSharedRoot(sharedFolder.path()));
        QCOMPARE(place(), shared ? sharedFolder.filePath(name) : home.file(name));
        QString missing;
        // An empty name asks for the shared folder itself.
        QCOMPARE(DataFolder::shared(QString(), missing).value_or(missing), sharedFolder.path());
        // A new data folder starts without one.
        TestDataFolder other;
        // place() is evaluated again, now against the new data folder, so shared names come back
        // into it.
        QCOMPARE(place(), other.file(name));
    }

    // The shared folder named in the settings lies inside the share; when the share drops, its
    // empty mount point stays behind and the shared folder is gone.
    void sharedFoldersWaitForTheSharedFolder_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Photos", "CSV/DCPDF", "config", "fonts", "img"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void sharedFoldersWaitForTheSharedFolder()
    {
        QFETCH(QString, name);
        TestDataFolder home;
        QTemporaryDir mountPoint;
        // The shared folder is a child of the mount point, so deleting it leaves the empty mount
        // point behind, as a dropped share does.
        const QString shared = mountPoint.filePath(QStringLiteral("dqx"));
        QVERIFY(QDir().mkdir(shared));
        QVERIFY(DataFolder::setSharedRoot(shared));
        // sharedFolderMissing returns a message only while the shared folder is absent; an empty
        // optional means it is there.
        QVERIFY(!DataFolder::sharedFolderMissing());

        QVERIFY(QDir(shared).removeRecursively());
        // The expected text names the folder and the settings key, and ends by saying nothing was
        // written.
        const QString message =
            QStringLiteral("The shared folder %1 (SHAREDFOLDER in Quillora.INI) is not there: nothing was written.")
                .arg(shared);
        QCOMPARE(DataFolder::sharedFolderMissing().value_or(QString()), message);
        // A reader gets no path, only the message: never the empty folder left behind.
        QString why;
        QVERIFY(!DataFolder::shared(name, why));
        QCOMPARE(why, message);
        // The shared root itself, asked for with an empty name, is refused in the same way.
        QVERIFY(!DataFolder::shared(QString(), why));
        why.clear();
        // ensureFolder returns an empty string and fills in the reason; the next two checks show
        // it neither recreated the folder under the mount point nor fell back to the data folder.
        QCOMPARE(DataFolder::ensureFolder(name, &why), QString());
        QCOMPARE(why, message);
        QVERIFY(QDir(mountPoint.path()).isEmpty());
        QVERIFY(!QFileInfo::exists(home.file(name)));
        // The operator's own folders do not depend on the share.
        QCOMPARE(DataFolder::ensureFolder(QStringLiteral("Workbooks"), &why), home.file(QStringLiteral("Workbooks")));
        QVERIFY(QFileInfo(home.file(QStringLiteral("Workbooks"))).isDir());

        // Once the share is back, the same call makes the folder inside it.
        QVERIFY(QDir().mkdir(shared));
        why.clear();
        // why was cleared just before, so an empty why afterwards shows this call reported
        // nothing.
        QCOMPARE(DataFolder::ensureFolder(name, &why), shared + QLatin1Char('/') + name);
        QVERIFY(QFileInfo(shared + QLatin1Char('/') + name).isDir());
        QCOMPARE(why, QString());
        QVERIFY(!DataFolder::sharedFolderMissing());
    }

    // Inside a text that says what was done, the shared folder's message gives its cause alone,
    // also once the share is back; other refusals keep every word.
    void sharedFolderMessageAsCause()
    {
        TestDataFolder home;
        QTemporaryDir mountPoint;
        const QString shared = mountPoint.filePath(QStringLiteral("dqx"));
        QVERIFY(QDir().mkdir(shared));
        QVERIFY(DataFolder::setSharedRoot(shared));
        QVERIFY(QDir(shared).removeRecursively());
        // The exact text comes from DataFolder itself, so asCause is tested on the message it
        // really produces.
        const QString message = DataFolder::sharedFolderMissing().value_or(QString());
        const QString cause =
            QStringLiteral("The shared folder %1 (SHAREDFOLDER in Quillora.INI) is not there").arg(shared);
        // asCause keeps the sentence up to the cause and drops the closing ": nothing was
        // written.".
        QCOMPARE(DataFolder::asCause(message), cause);
        QVERIFY(QDir().mkdir(shared));
        // The shared folder exists again here, and the result is unchanged: it does not depend on
        // whether the folder is there now.
        QCOMPARE(DataFolder::asCause(message), cause);
        // These texts are returned whole, even the first one, which names the same shared folder
        // and ends the same way.
        for (const QString &other : {QStringLiteral("The shared folder %1 is full: nothing was written.").arg(shared),
                                     QStringLiteral("Code C1 was changed by another operator: nothing was saved.")})
            QCOMPARE(DataFolder::asCause(other), other);
    }

    void withoutSharedFolderEverythingIsMadeInTheDataFolder()
    {
        TestDataFolder home;
        QVERIFY(!DataFolder::sharedFolderMissing());
        QString why;
        // With no shared root, a shared name is created in the data folder, along with its parent
        // CSV folder.
        QCOMPARE(DataFolder::ensureFolder(QStringLiteral("CSV/DCPDF"), &why), home.file(QStringLiteral("CSV/DCPDF")));
        QVERIFY(QFileInfo(home.file(QStringLiteral("CSV/DCPDF"))).isDir());
        QCOMPARE(why, QString());
    }

    void refusesUnusableSharedFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QStringLiteral("no-such-folder") << QStringLiteral("does not exist");
        // A path that names a file gets the same reason as one that names nothing.
        QTest::newRow("a file") << QStringLiteral("Quillora.INI") << QStringLiteral("does not exist");
        // No one, not even the superuser, makes files in /proc.
        QTest::newRow("not writable") << QStringLiteral("/proc") << QStringLiteral("cannot be written");
    }
    void refusesUnusableSharedFolders()
    {
        QFETCH(QString, folder);
        QFETCH(QString, why);
        TestDataFolder home;
        home.write(QStringLiteral("Quillora.INI"));
        QString reason;
        // A refused folder returns false and puts the reason in the optional out-parameter.
        QVERIFY(!DataFolder::setSharedRoot(folder, &reason));
        QCOMPARE(reason, why);
        QString missing;
        // After the refusal no shared root is in effect, so the folder itself and shared names
        // both resolve inside the data folder.
        QCOMPARE(DataFolder::shared(QString(), missing).value_or(missing), home.path());
        QCOMPARE(DataFolder::shared(QStringLiteral("Photos"), missing).value_or(missing),
                 home.file(QStringLiteral("Photos")));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough because no widgets
// are made.
QTEST_GUILESS_MAIN(tst_DataFolder)
#include "tst_DataFolder.moc"
