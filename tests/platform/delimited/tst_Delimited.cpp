/*
 * Checks DelimitedReader, which reads bytes or a file as lines and splits them on the pipe, and
 * DelimitedWriter, which joins fields with pipes and ends each line with CR LF. readLine can also
 * hand back a line's raw bytes. In the rows shown, bytes without the UTF-8 mark read as
 * windows-1252.
 */
#include "platform/delimited/DelimitedReader.h"
#include "platform/delimited/DelimitedWriter.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QTest>

class tst_Delimited : public QObject
{
    Q_OBJECT

private slots:
    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a|b\r\nc|d\r\n") << QStringList{"a|b", "c|d"};
        QTest::newRow("CR alone") << QByteArray("a|b\rc|d") << QStringList{"a|b", "c|d"};
        QTest::newRow("LF alone") << QByteArray("a|b\nc|d\n") << QStringList{"a|b", "c|d"};
        // A final line ending adds no empty line at the end, but empty lines before it are kept.
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
        QTest::newRow("windows-1252") << QByteArray("Jos\xe9|\x93q\x94") << QStringList{u"José|“q”"_qs};
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFJos\xC3\xA9|1") << QStringList{u"José|1"_qs};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }

    void readsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        DelimitedReader reader;
        reader.setBytes(bytes);
        QStringList got;
        while (!reader.atEnd())
            got << reader.readLine();
        QCOMPARE(got, lines);
    }

    void splitsAndTrims()
    {
        // Blanks inside a field are kept and an empty field between two pipes stays. trimBlanks
        // strips spaces only, so the tab survives.
        QCOMPARE(DelimitedReader::split(QStringLiteral("1| R 1 ||x")), QStringList({"1", " R 1 ", "", "x"}));
        QCOMPARE(DelimitedReader::trimBlanks(QStringLiteral("  \tSLNO|A  ")), QStringLiteral("\tSLNO|A"));
        QByteArray raw;
        DelimitedReader reader;
        reader.setBytes("\x80\xAA|x\r\n");
        // raw receives the line's bytes before decoding, without the line ending.
        reader.readLine(&raw);
        QCOMPARE(raw, QByteArray("\x80\xAA|x"));
    }

    void writesLinesThatReadBack()
    {
        TestDataFolder home;
        const QString path = home.file(QStringLiteral("CNVAPPDATA.csv"));
        DelimitedWriter writer;
        QVERIFY(writer.open(path));
        const QStringList first{u"R1"_qs, u"D`Souza José €"_qs, u""_qs, QString::fromLatin1("\x80\xAA\x9D"), u"F"_qs};
        QVERIFY(writer.writeLine(first));
        // A field holding the separator is refused with its text in the message, and so is one
        // holding a line ending. Neither line reaches the file, which ends up with only R1 and R4.
        QVERIFY(!writer.writeLine({u"R2"_qs, u"A|B"_qs}));
        QVERIFY(writer.errorString().contains(u"A|B"_qs));
        QVERIFY(!writer.writeLine({u"R3\r\n"_qs}));
        QVERIFY(writer.writeLine({u"R4"_qs, u"Ő"_qs}));
        QVERIFY(writer.close());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is written in a single-byte code page. A character it lacks becomes '?', and a
        // field made with fromLatin1 goes back as the same bytes.
        QCOMPARE(file.readAll(), QByteArray("R1|D`Souza Jos\xe9 \x80||\x80\xAA\x9D|F\r\nR4|?\r\n"));

        DelimitedReader reader;
        QVERIFY(reader.open(path));
        QByteArray raw;
        QCOMPARE(DelimitedReader::split(reader.readLine(&raw)).value(1), u"D`Souza José €"_qs);
        QCOMPARE(raw.split('|').value(3), QByteArray("\x80\xAA\x9D"));

        // A second open starts the file anew.
        QVERIFY(writer.open(path));
        QVERIFY(writer.close());
        QCOMPARE(QFile(path).size(), 0);
    }

    void missingFolderIsAnError()
    {
        TestDataFolder home;
        DelimitedWriter writer;
        QVERIFY(!writer.open(home.file(QStringLiteral("CSV/CNVAPPDATA.csv"))));
        QVERIFY(writer.errorString().contains(QStringLiteral("CNVAPPDATA.csv")));
        DelimitedReader reader;
        QVERIFY(!reader.open(home.file(QStringLiteral("none.csv"))));
        QVERIFY(reader.atEnd());
    }
};

QTEST_GUILESS_MAIN(tst_Delimited)
#include "tst_Delimited.moc"
