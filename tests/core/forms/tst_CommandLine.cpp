/*
 * Tests splitCommandLine, which divides a command text into program, arguments and working folder,
 * and RunCommandLine, which starts that program. The data rows cover quoted program paths with
 * blanks, an unclosed quote, programs in the root or with no folder, a given working folder and a
 * quoted argument holding shell characters.
 */
#include "core/forms/CommandLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void splits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("workDir");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        // A quoted program path keeps its blank, and the folder is the path up to the last slash:
        // "/opt/my tools/viewer" gives "/opt/my tools".
        QTest::newRow("quoted path with a blank")
            << "\"/opt/my tools/viewer\" /data/help.pdf" << "" << "/opt/my tools/viewer"
            << QStringList{"/data/help.pdf"} << "/opt/my tools";
        QTest::newRow("plain program and arguments")
            << "/usr/bin/lp -d office REP001.Prn" << "" << "/usr/bin/lp" << QStringList{"-d", "office", "REP001.Prn"}
            << "/usr/bin";
        QTest::newRow("no blank") << "/usr/bin/xdg-open" << "" << "/usr/bin/xdg-open" << QStringList{} << "/usr/bin";
        // An unclosed quote is not stripped, so the leading quote stays in both the program and
        // the folder.
        QTest::newRow("unclosed quote") << "\"/opt/x y" << "" << "\"/opt/x y" << QStringList{} << "\"/opt";
        QTest::newRow("in the root") << "/viewer a" << "" << "/viewer" << QStringList{"a"} << "/";
        // Without any slash the folder is empty; in the next row a given workDir replaces the
        // folder taken from the program path.
        QTest::newRow("no folder") << "viewer a" << "" << "viewer" << QStringList{"a"} << "";
        QTest::newRow("folder given") << "/bin/viewer a" << "/tmp" << "/bin/viewer" << QStringList{"a"} << "/tmp";
        // The quoted argument arrives whole, with its blank and semicolon, as a single argument.
        QTest::newRow("argument with a blank and a shell character")
            << "/bin/viewer \"my file;rm x\"" << "" << "/bin/viewer" << QStringList{"my file;rm x"} << "/bin";
    }
    void splits()
    {
        QFETCH(QString, text);
        QFETCH(QString, workDir);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        const CommandLine line = splitCommandLine(text, workDir);
        QCOMPARE(line.program, program);
        QCOMPARE(line.arguments, arguments);
        QCOMPARE(line.workDir, folder);
    }

    void startsTheProgramWithoutAShell()
    {
        QTemporaryDir dir;
        // The file name holds a semicolon and "$(x)", which a shell would act on; touch must
        // create a file with exactly this name.
        const QString made = dir.filePath(QStringLiteral("a;b $(x)"));
        // The test expects a result of at least 32 when the program starts, and exactly 2 when the
        // program file is missing.
        QVERIFY(RunCommandLine(QStringLiteral("/usr/bin/touch \"%1\"").arg(made), 4) >= 32);
        QTRY_VERIFY(QFile::exists(made));
        QCOMPARE(RunCommandLine(dir.filePath(QStringLiteral("missing-program")), 4), 2);
    }
};

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
