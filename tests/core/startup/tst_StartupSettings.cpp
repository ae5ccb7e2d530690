/*
 * Tests the startup settings: how passwords are encoded for the ini file and refused when they
 * cannot be, how a server string splits into host and port, and how values are written to and read
 * back from the ini file in the test home folder. Each test builds its own TestDataFolder, and
 * StartupSettings::iniPath() resolves to Quillora.INI inside it, so the file is fresh every time.
 * Data-driven cases pair a `_data` table with a test of the same name that fetches one row at a
 * time.
 */
#include "core/startup/StartupSettings.h"
#include "platform/files/IniFile.h"
#include "support/TestDataFolder.h"

#include <QTest>

class tst_StartupSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each typed character is raised by the password's length: "abc" has length 3, so 'a' becomes
    // 'd'. In " ab ", the length is 4, so a blank (0x20) becomes '$' (0x24). Ten 'z' (0x7A) plus
    // 10 give 0x84, so the result may use the upper half of the 8-bit range.
    void encodesPasswords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("shift by length") << "abc"
                                         << "def";
        QTest::newRow("blanks count") << " ab "
                                      << "$ef$";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("8-bit result") << QString(10, QLatin1Char('z')) << QString(10, QChar(0x84));
    }
    void encodesPasswords()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The round trip is checked in both directions, so decoding must undo the shift exactly.
        QCOMPARE(StartupSettings::encodePassword(typed), std::optional<QString>(stored));
        QCOMPARE(StartupSettings::decodePassword(stored), typed);
    }

    // Encoding fails when a shifted character would pass 0xFF: 0xFE plus a length of 2 gives
    // 0x100. It also fails for a character above 0xFF to begin with.
    void refusesPasswordsOutsideTheCodePage()
    {
        QVERIFY(!StartupSettings::encodePassword(QString::fromLatin1("\xfe\xfe")));
        QVERIFY(!StartupSettings::encodePassword(QStringLiteral("\u0915")));
    }

    // A missing port defaults to 5432, and blanks around the whole string are trimmed. The
    // brackets around an IPv6 host are dropped. A port that is empty, not a number or above 65535
    // is refused, and so is an empty host.
    void parsesServers_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host") << "DBHOST" << true << "DBHOST" << 5432;
        QTest::newRow("host and port") << " 127.0.0.1:55432 " << true << "127.0.0.1" << 55432;
        QTest::newRow("v6") << "[::1]:6000" << true << "::1" << 6000;
        QTest::newRow("bad port") << "host:x" << false << "" << 0;
        QTest::newRow("empty port") << "host:" << false << "" << 0;
        QTest::newRow("port too big") << "host:70000" << false << "" << 0;
        QTest::newRow("no host") << ":5432" << false << "" << 0;
    }
    void parsesServers()
    {
        QFETCH(QString, server);
        QFETCH(bool, valid);
        const auto address = StartupSettings::parseServer(server);
        QCOMPARE(address.has_value(), valid);
        // Host and port are fetched only for valid rows, because an empty optional has nothing to
        // compare.
        if (!valid)
            return;
        QFETCH(QString, host);
        QFETCH(int, port);
        QCOMPARE(address->host, host);
        QCOMPARE(address->port, port);
    }

    void writesAndReadsTheFile()
    {
        TestDataFolder home;
        const QString path = StartupSettings::iniPath();
        QCOMPARE(path, home.file(QStringLiteral("Quillora.INI")));
        QVERIFY(StartupSettings::write(path, QStringLiteral("PGSQL"), QStringLiteral("DB:5433"), QStringLiteral("ops"),
                                       QStringLiteral("s3cret ")));
        // "s3cret " has length 7, so 's' becomes 'z' and the trailing blank becomes '\''. The
        // stored value is the encoded form, never the typed one.
        QCOMPARE(IniFile(path).value(QStringLiteral("APATH"), QStringLiteral("PASSWORD")), QStringLiteral("z:jyl{'"));
        StartupSettings::Values values = StartupSettings::read(path);
        QCOMPARE(values.dbPath, QStringLiteral("PGSQL"));
        QCOMPARE(values.server, QStringLiteral("DB:5433"));
        QCOMPARE(values.user, QStringLiteral("ops"));
        QCOMPARE(values.password, QStringLiteral("s3cret "));
        // A one-character "\xff" shifts to 0x100, so the whole write fails.
        QVERIFY(!StartupSettings::write(path, QStringLiteral("PGSQL"), QStringLiteral("DB"), QStringLiteral("ops"),
                                        QString::fromLatin1("\xff")));

        // SQLite writes the type only; the other keys stay as they were.
        QVERIFY(StartupSettings::write(path, QStringLiteral("SQLITE"), QString(), QString(), QString()));
        values = StartupSettings::read(path);
        QCOMPARE(values.dbPath, QStringLiteral("SQLITE"));
        QCOMPARE(values.server, QStringLiteral("DB:5433"));
    }

    // A missing or blank UNITCODE reads as "9999". A given code is trimmed and upper-cased. The
    // validity check takes three letters or digits, and it also accepts the "9999" default while
    // rejecting another four-character code such as "0027".
    void readsTheInstitutionCode_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("missing") << QByteArray() << "9999" << true;
        QTest::newRow("blank") << QByteArray("UNITCODE=  \r\n") << "9999" << true;
        QTest::newRow("three digits, blanks around") << QByteArray("UNITCODE= 003 \r\n") << "003" << true;
        QTest::newRow("letters in capitals") << QByteArray("UNITCODE=a1b\r\n") << "A1B" << true;
        QTest::newRow("too short") << QByteArray("UNITCODE=27\r\n") << "27" << false;
        QTest::newRow("too long") << QByteArray("UNITCODE=0027\r\n") << "0027" << false;
        QTest::newRow("not a letter") << QByteArray("UNITCODE=0/3\r\n") << "0/3" << false;
    }
    void readsTheInstitutionCode()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, code);
        QFETCH(bool, valid);
        TestDataFolder home;
        // Only the bytes after DBASEPATH vary, so each row tests a single UNITCODE line.
        home.write(QStringLiteral("Quillora.INI"), "[APATH]\r\nDBASEPATH=SQLITE\r\n" + line);
        const StartupSettings::Values values = StartupSettings::read(StartupSettings::iniPath());
        QCOMPARE(values.unitCode, code);
        QCOMPARE(StartupSettings::isValidUnitCode(values.unitCode), valid);
    }

    void readsInstitutionNames()
    {
        TestDataFolder home;
        const QString path = StartupSettings::iniPath();
        // Without an ini file there are no institution names, and the user reads as "dqx".
        QVERIFY(StartupSettings::institutionNames(path).isEmpty());
        QCOMPARE(StartupSettings::read(path).user, QStringLiteral("dqx"));
        home.write(
            QStringLiteral("Quillora.INI"),
            "[APATH]\r\nDBASEPATH=SQLITE\r\n[INSTITUTIONS]\r\n001=First University\r\n027 = Second College \r\n");
        const QHash<QString, QString> names = StartupSettings::institutionNames(path);
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.value(QStringLiteral("001")), QStringLiteral("First University"));
        // Keys and names under [INSTITUTIONS] are trimmed of surrounding blanks, so " Second
        // College " is returned without them.
        QCOMPARE(names.value(QStringLiteral("027")), QStringLiteral("Second College"));
    }
};

QTEST_GUILESS_MAIN(tst_StartupSettings)
#include "tst_StartupSettings.moc"
