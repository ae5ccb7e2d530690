/*
 * Checks IniFile on a settings file: values written by one object are read back by a new one,
 * section and key names are matched regardless of case, a second write to a key replaces its
 * value, and values are kept byte for byte. The file it creates can be read only by its owner, and
 * files with Windows line endings, comment lines and Latin-1 bytes are read as well.
 */
#include "platform/files/IniFile.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QTest>

class tst_IniFile : public QObject
{
    Q_OBJECT

private slots:
    void writesReadsAndKeepsValuesExact()
    {
        TestDataFolder home;
        const QString path = home.file(QStringLiteral("Quillora.INI"));
        {
            IniFile ini(path);
            QVERIFY(!ini.exists());
            QVERIFY(ini.setValue(QStringLiteral("APATH"), QStringLiteral("DBASEPATH"), QStringLiteral("SQLITE")));
            // Leading and trailing spaces, '=', ';' and a quote must all come back unchanged.
            QVERIFY(ini.setValue(QStringLiteral("APATH"), QStringLiteral("PASSWORD"), QStringLiteral(" a=b;\"c ")));
            QVERIFY(ini.setValue(QStringLiteral("APATH"), QStringLiteral("DBASEPATH"), QStringLiteral("PGSQL")));
        }
        const QFileDevice::Permissions mode = QFile::permissions(path);
        QVERIFY(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Neither group nor others may read or write the file.
        QCOMPARE(int(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                             | QFileDevice::WriteOther)), 0);
        IniFile ini(path);
        QCOMPARE(ini.value(QStringLiteral("apath"), QStringLiteral("dbasepath")), QStringLiteral("PGSQL"));
        QCOMPARE(ini.value(QStringLiteral("APATH"), QStringLiteral("PASSWORD")), QStringLiteral(" a=b;\"c "));
        QCOMPARE(ini.value(QStringLiteral("APATH"), QStringLiteral("SERVERNAME")), QString());
        // DBASEPATH was written twice but counts once: the section holds DBASEPATH and PASSWORD.
        QCOMPARE(ini.keys(QStringLiteral("APATH")).size(), 2);
    }

    void readsWindowsFiles()
    {
        TestDataFolder home;
        home.write(QStringLiteral("x.ini"), "; comment\r\n[APATH]\r\nDBASEPATH=SQLITE\r\n\r\n[NAMES]\r\n001=Caf\xe9\r\n");
        IniFile ini(home.file(QStringLiteral("x.ini")));
        QCOMPARE(ini.value(QStringLiteral("APATH"), QStringLiteral("DBASEPATH")), QStringLiteral("SQLITE"));
        // A byte above 127 in the file is read as Latin-1.
        QCOMPARE(ini.value(QStringLiteral("NAMES"), QStringLiteral("001")), QString::fromLatin1("Caf\xe9"));
    }
};

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
