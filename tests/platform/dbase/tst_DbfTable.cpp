/*
 * Drives DbfTable, DbfQuery and DbfWorkingCopy against tables built byte by byte with DbfWriter,
 * plus one table written by another program and a fuzz corpus. A table is opened from bytes or a
 * path and its fields are found by name. text(record, field) turns a stored value into display
 * text, and isDamaged flags values that could not be converted. A DbfQuery is opened on an already
 * opened table, for a DbfKind or a list of field names, and gives record numbers in sort order
 * with deleted records left out, so each read is table.text(query.record(row), field).
 */
#include "platform/dbase/DbfQuery.h"
#include "platform/dbase/DbfTable.h"
#include "platform/dbase/DbfWorkingCopy.h"
#include "support/DbfWriter.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using Field = DbfWriter::Field;

class tst_DbfTable : public QObject
{
    Q_OBJECT

private slots:
    // Each row stores one value in a one-field table of the given type and length, and stored may
    // be shorter than length. Trailing blanks and NULs are dropped but leading blanks kept.
    // Damaged rows show the stored text, trailing blanks dropped, in place of a converted value.
    // Blanks, all-zero dates and an unknown logical letter read as empty without being damaged.
    void textForms_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("damaged");

        QTest::newRow("character keeps leading blanks") << QByteArray("C") << 10 << QByteArray("  AB C") << "  AB C" << false;
        QTest::newRow("character all blanks") << QByteArray("C") << 10 << QByteArray("") << "" << false;
        QTest::newRow("character NUL padded") << QByteArray("C") << 6 << QByteArray("AB\0\0\0\0", 6) << "AB" << false;
        // Numbers show in their shortest form: 600.00 loses the point and zeros, 007 its leading
        // zeros, and -0.00 becomes 0. An exponent is worked out, so 1.5E+03 shows as 1500.
        QTest::newRow("number drops decimal zeros") << QByteArray("N") << 8 << QByteArray("600.00") << "600" << false;
        QTest::newRow("number keeps decimals") << QByteArray("N") << 8 << QByteArray("12.50") << "12.5" << false;
        QTest::newRow("number negative fraction") << QByteArray("N") << 8 << QByteArray("-0.50") << "-0.5" << false;
        QTest::newRow("number leading zeros") << QByteArray("N") << 8 << QByteArray("007") << "7" << false;
        QTest::newRow("number negative zero") << QByteArray("N") << 8 << QByteArray("-0.00") << "0" << false;
        QTest::newRow("number blank") << QByteArray("N") << 8 << QByteArray("") << "" << false;
        QTest::newRow("number overflow mark") << QByteArray("N") << 4 << QByteArray("****") << "****" << true;
        QTest::newRow("float exponent") << QByteArray("F") << 10 << QByteArray("1.5E+03") << "1500" << false;
        // Dates are stored as eight digits of year, month and day and shown as day/month/year, so
        // 20240315 reads 15/03/2024.
        QTest::newRow("date") << QByteArray("D") << 8 << QByteArray("20240315") << "15/03/2024" << false;
        QTest::newRow("date blank") << QByteArray("D") << 8 << QByteArray("") << "" << false;
        QTest::newRow("date zeros") << QByteArray("D") << 8 << QByteArray("00000000") << "" << false;
        // Month 13 makes this date impossible, so it is kept as stored and flagged.
        QTest::newRow("date impossible") << QByteArray("D") << 8 << QByteArray("20241345") << "20241345" << true;
        QTest::newRow("logical true") << QByteArray("L") << 1 << QByteArray("T") << "True" << false;
        QTest::newRow("logical yes") << QByteArray("L") << 1 << QByteArray("y") << "True" << false;
        QTest::newRow("logical false") << QByteArray("L") << 1 << QByteArray("N") << "False" << false;
        QTest::newRow("number with a letter") << QByteArray("N") << 6 << QByteArray("12A") << "12A" << true;
        QTest::newRow("number sign only") << QByteArray("N") << 6 << QByteArray("-") << "-" << true;
        QTest::newRow("date half blank") << QByteArray("D") << 8 << QByteArray("2023    ") << "2023" << true;
        QTest::newRow("logical unknown") << QByteArray("L") << 1 << QByteArray("?") << "" << false;
    }

    void textForms()
    {
        QFETCH(QByteArray, type);
        QFETCH(int, length);
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        QFETCH(bool, damaged);
        // The first byte of type becomes the field type, and the single record holds stored in
        // FVALUE.
        DbfWriter writer({{"FVALUE", type[0], length}});
        writer.record({stored});
        DbfTable table;
        QVERIFY2(table.openBytes(writer.bytes()), qPrintable(table.errorString()));
        QCOMPARE(table.text(0, 0), text);
        QCOMPARE(table.isDamaged(0, 0), damaged);
    }

    // Each row sets the header's language driver byte, writes stored into a character field and
    // gives the text the chosen code page must produce. A driver byte the table does not know
    // falls back to windows-1252, and a double-byte character cut off at the end reads as the
    // replacement character.
    void codePageFromLanguageDriver_data()
    {
        QTest::addColumn<int>("driver");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("windows ANSI") << 0x57 << QByteArray("Caf\xe9 \x80") << QStringLiteral(u"Café €");
        QTest::newRow("unknown driver is windows-1252") << 0x00 << QByteArray("\x93x\x94") << QStringLiteral(u"“x”");
        QTest::newRow("DOS USA") << 0x01 << QByteArray("Caf\x82") << QStringLiteral(u"Café");
        QTest::newRow("DOS multilingual") << 0x02 << QByteArray("\x9d") << QStringLiteral(u"Ø");
        QTest::newRow("Cyrillic") << 0xC9 << QByteArray("\xc0\xe1") << QStringLiteral(u"Аб");
        QTest::newRow("double-byte") << 0x7A << QByteArray("\xd6\xd0\xce\xc4") << QStringLiteral(u"中文");
        QTest::newRow("double-byte cut off") << 0x7A << QByteArray("\xd6\xd0\xd6") << QStringLiteral(u"中\ufffd");
    }

    void codePageFromLanguageDriver()
    {
        QFETCH(int, driver);
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        DbfWriter writer({{"FNAME", 'C', 20}});
        writer.languageDriver(quint8(driver)).record({stored});
        DbfTable table;
        QVERIFY(table.openBytes(writer.bytes()));
        QCOMPARE(table.text(0, 0), text);
        // Kannada columns take each byte as the character of the same code.
        QCOMPARE(table.byteText(0, 0), QString::fromLatin1(stored));
    }

    // Names match without regard to case and an absent name gives -1. Offsets count from the
    // record's first byte, which comes before any field, so 1 + 4 + 10 puts the third field at 15.
    void fieldsByNameWithoutCase()
    {
        DbfWriter writer({{"FCOLLCODE", 'C', 4}, {"fregno", 'C', 10}, {"FExtra", 'N', 3}});
        writer.record({"C01", "R1", "5"});
        DbfTable table;
        QVERIFY(table.openBytes(writer.bytes()));
        QCOMPARE(table.fieldCount(), 3);
        QCOMPARE(table.fieldIndex(u"fcollcode"), 0);
        QCOMPARE(table.fieldIndex(u"FREGNO"), 1);
        QCOMPARE(table.fieldIndex(u"fextra"), 2);
        QCOMPARE(table.fieldIndex(u"fname"), -1);
        QCOMPARE(table.field(2).offset, 15);
    }

    // Each row holds broken bytes and part of the message openBytes must give. The good table has
    // fields of 10 and 6 bytes plus one leading byte, so 17 bytes a record. Its header is 32
    // bytes, then two 32-byte field descriptors and one end mark, so the records start at 97.
    void damagedFilesGiveClearErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        const QList<Field> fields = {{"FREGNO", 'C', 10}, {"FCLMAX", 'N', 6}};
        DbfWriter good(fields);
        good.record({"R1", "100"}).record({"R2", "200"});
        const QByteArray whole = good.bytes();

        // Chopping 10 bytes removes the end mark and 9 of the second record's 17 bytes, leaving
        // one whole record.
        QByteArray cut = whole;
        cut.chop(10); // end mark and part of the last record
        QTest::newRow("cut-off records") << cut << "is cut off: its header announces 2 records, the file holds 1";
        // 50 bytes hold the 32-byte header but not the 65 bytes of descriptors and end mark that
        // follow it.
        QTest::newRow("cut-off header") << whole.left(50) << "is cut off: its header needs";
        // 20 bytes are fewer than the 32 of the fixed header, and an empty array gets the same
        // message.
        QTest::newRow("too short") << whole.left(20) << "too short to hold a table header";
        QTest::newRow("empty") << QByteArray() << "too short to hold a table header";
        // Only the version byte changes here, and the message must show it in hexadecimal.
        QTest::newRow("Visual FoxPro") << DbfWriter(fields).version(0x30).bytes() << "version byte is 0x30";
        QTest::newRow("dBASE 7") << DbfWriter(fields).version(0x04).bytes() << "version byte is 0x04";
        QTest::newRow("memo field") << DbfWriter({{"FREMARK", 'M', 10}}).version(0x8B).bytes()
                                    << "has the memo field FREMARK";
        QTest::newRow("unknown type") << DbfWriter({{"FSTAMP", 'T', 8}}).bytes() << "field FSTAMP of type 'T'";
        QTest::newRow("date length") << DbfWriter({{"FDATE", 'D', 6}}).bytes() << "date field FDATE is 6 bytes";
        QTest::newRow("zero length") << DbfWriter({{"FX", 'C', 0}}).bytes() << "the field FX has no length";

        QByteArray noEnd = whole;
        // Byte 96 follows the two descriptors and is where the end mark belongs, so a blank there
        // leaves the field list unterminated.
        noEnd[32 + 64] = ' ';
        QTest::newRow("no end of fields") << noEnd << "has no end mark";
        QByteArray shortRecord = whole;
        // Bytes 10 and 11 hold the record length, low byte first, set here to 5 against the 17 the
        // fields need.
        shortRecord[10] = 5;
        shortRecord[11] = 0;
        QTest::newRow("record too short") << shortRecord << "its fields need 17 bytes a record, the header says 5";
        QByteArray hugeCount = whole;
        // Bytes 4 to 7 hold the record count, and all 0xFF gives 4294967295, which the message
        // must show in full rather than wrapped.
        hugeCount[4] = hugeCount[5] = hugeCount[6] = hugeCount[7] = char(0xFF);
        QTest::newRow("oversized count") << hugeCount << "announces 4294967295 records, the file holds 2";
        QByteArray noFields = whole;
        // Bytes 8 and 9 hold the header length, and 33 leaves room for the 32-byte header and an
        // end mark but no descriptor.
        noFields[8] = 33;
        noFields[9] = 0;
        QTest::newRow("no field") << noFields << "it holds no field";
    }

    // Besides the expected text, every message must name the file given to openBytes, and a
    // refused table must report no fields and no records.
    void damagedFilesGiveClearErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        DbfTable table;
        QVERIFY(!table.openBytes(bytes, QStringLiteral("STU01.cnv")));
        QVERIFY2(table.errorString().contains(error), qPrintable(table.errorString()));
        QVERIFY(table.errorString().contains(QStringLiteral("STU01.cnv")));
        QCOMPARE(table.fieldCount(), 0);
        QCOMPARE(table.recordCount(), 0u);
    }

    // Six records with mixed case and one blank college code. The third is marked deleted through
    // record()'s second argument, so it never appears in any order.
    void kindQueriesSortAndSkipDeletedRows()
    {
        DbfWriter writer({{"FREGNO", 'C', 6}, {"FCOLLCODE", 'C', 4}, {"FDEGREE", 'C', 4}});
        writer.record({"R3", "c02", "BSC"})
            .record({"R1", "C02", "BA"})
            .record({"R9", "C01", "BA"}, true)
            .record({"r2", "C02", "bcom"})
            .record({"R5", "C01", "BA"})
            .record({"R0", "", "BA"});
        DbfTable table;
        QVERIFY(table.openBytes(writer.bytes()));
        QCOMPARE(table.recordCount(), 6u);

        // Opens a fresh query for the kind and lists the first field of each row, or returns the
        // query's message in place of the list when open fails.
        auto order = [&](DbfKind kind) {
            DbfQuery query;
            if (!query.open(table, kind))
                return QStringList{query.errorString()};
            QStringList regnos;
            for (int row = 0; row < query.rowCount(); ++row)
                regnos << table.text(query.record(row), 0);
            return regnos;
        };
        // Text sorts without regard to case, blank values first, equal keys in file order.
        QCOMPARE(order(DbfKind::Students), QStringList({"R0", "R5", "R1", "r2", "R3"}));
        // Students come out in college order and then registration order, so within C02 they read
        // R1, r2, R3. Colleges sort by college alone, so the C02 ties keep file order R3, R1, r2.
        QCOMPARE(order(DbfKind::Colleges), QStringList({"R0", "R5", "R3", "R1", "r2"}));
        // Degrees sort by FDEGREE alone: the three BA rows keep file order R1, R5, R0, then bcom,
        // then BSC.
        QCOMPARE(order(DbfKind::Degrees), QStringList({"R1", "R5", "R0", "r2", "R3"}));
    }

    // A numeric FDEGREE sorts by value, not as text. It gives blank, -2, 9.5, 10, where text order
    // would put 10 before 9.5.
    void numericSortAndQueryErrors()
    {
        DbfWriter writer({{"FDEGREE", 'N', 5}, {"FREGNO", 'C', 4}});
        writer.record({"10", "A"}).record({"9.5", "B"}).record({"", "C"}).record({"-2", "D"});
        DbfTable table;
        QVERIFY(table.openBytes(writer.bytes()));
        DbfQuery query;
        QVERIFY(query.open(table, DbfKind::Degrees));
        QStringList got;
        for (int row = 0; row < query.rowCount(); ++row)
            got << table.text(query.record(row), 1);
        QCOMPARE(got, QStringList({"C", "D", "B", "A"}));

        // This table has no FCOLLCODE, so a Students query fails naming the field. The failed open
        // also drops the rows of the successful open before it.
        QVERIFY(!query.open(table, DbfKind::Students));
        QVERIFY(query.errorString().contains(QStringLiteral("fcollcode")));
        QCOMPARE(query.rowCount(), 0);

        QByteArray damaged = writer.bytes();
        // Records start at 32 + 64 + 1 = 97 and each is 1 + 5 + 4 = 10 bytes, so byte 107 is the
        // second record's first byte.
        damaged[32 + 64 + 1 + 10] = 'X'; // deletion mark of the second record
        // The table still opens with the unknown mark. The query is what refuses it, counting
        // records from 1.
        QVERIFY(table.openBytes(damaged));
        QVERIFY(!query.open(table, DbfKind::Degrees));
        QVERIFY2(query.errorString().contains(QStringLiteral("record 2")), qPrintable(query.errorString()));
    }

    // A header with no records opens, and a query on it succeeds with zero rows.
    void tableWithoutRecords()
    {
        DbfTable table;
        QVERIFY(table.openBytes(DbfWriter({{"FCOLLCODE", 'C', 4}}).bytes()));
        DbfQuery query;
        QVERIFY(query.open(table, DbfKind::Colleges));
        QCOMPARE(query.rowCount(), 0);
    }

    // make copies a source table to DBFS/convo.dbf under the test folder, creating the folder, and
    // a second make overwrites that copy with the new source. A source that cannot be read fails
    // with its file name in the error.
    void workingCopyReplacesTheCopyBefore()
    {
        TestDataFolder home;
        DbfWriter first({{"FCOLLCODE", 'C', 4}});
        first.record({"C01"});
        DbfWriter second({{"FCOLLCODE", 'C', 4}});
        second.record({"C02"}).record({"C03"});
        QVERIFY(first.save(home.file(QStringLiteral("in/aCOL.cnv"))));
        QVERIFY(second.save(home.file(QStringLiteral("in/bCOL.cnv"))));
        QVERIFY(!QDir(home.file(QStringLiteral("DBFS"))).exists());

        QString error;
        QVERIFY(DbfWorkingCopy::make(home.file(QStringLiteral("in/aCOL.cnv")), &error));
        QCOMPARE(DbfWorkingCopy::path(), home.file(QStringLiteral("DBFS/convo.dbf")));
        DbfTable table;
        QVERIFY(table.open(DbfWorkingCopy::path()));
        QCOMPARE(table.recordCount(), 1u);

        QVERIFY2(DbfWorkingCopy::make(home.file(QStringLiteral("in/bCOL.cnv")), &error), qPrintable(error));
        DbfTable again;
        QVERIFY(again.open(DbfWorkingCopy::path()));
        QCOMPARE(again.recordCount(), 2u);
        QCOMPARE(again.text(1, 0), QStringLiteral("C03"));

        QVERIFY(!DbfWorkingCopy::make(home.file(QStringLiteral("in/missing.cnv")), &error));
        QVERIFY(error.contains(QStringLiteral("missing.cnv")));
        // A path that cannot be read fails open with a message naming the file directly after its
        // fixed opening words.
        QVERIFY(!table.open(home.file(QStringLiteral("in/missing.cnv"))));
        QVERIFY(table.errorString().startsWith(QStringLiteral("Cannot open the data file missing.cnv")));
    }

    // A table written by another program, not by our test writer.
    void readsTableWrittenByAnotherProgram()
    {
        DbfTable table;
        const QString path =
            TestDataFolder::sourceDir() + QStringLiteral("/tests/platform/dbase/data/pydbf_students.dbf");
        // The file carries its own code page, read as CP1252, and the name with a letter outside
        // ASCII must decode through it.
        QVERIFY2(table.open(path), qPrintable(table.errorString()));
        QCOMPARE(table.codePage().name(), QByteArray("CP1252"));
        const int regno = table.fieldIndex(u"fregno");
        const int name = table.fieldIndex(u"FNAME");
        const int marks = table.fieldIndex(u"fclmax");
        const int date = table.fieldIndex(u"fdob");
        const int paid = table.fieldIndex(u"fpaid");
        QVERIFY(regno >= 0 && name >= 0 && marks >= 0 && date >= 0 && paid >= 0);
        DbfQuery query;
        // Ordered by FREGNO alone. The query leaves out the deleted fourth record, and the record
        // numbers it returns index the table's records directly.
        QVERIFY(query.open(table, QStringList{QStringLiteral("fregno")}));
        QCOMPARE(table.recordCount(), 4u);
        QCOMPARE(query.rowCount(), 3); // the fourth record is deleted
        const quint32 first = query.record(0);
        QCOMPARE(table.text(first, regno), QStringLiteral("R001"));
        QCOMPARE(table.text(first, name), QStringLiteral(u"Zoë D'Souza"));
        QCOMPARE(table.text(first, marks), QStringLiteral("600"));
        QCOMPARE(table.text(first, date), QStringLiteral("05/01/2001"));
        QCOMPARE(table.text(first, paid), QStringLiteral("True"));
        const quint32 last = query.record(2);
        QCOMPARE(table.text(last, marks), QStringLiteral("512.5"));
        // The last row's blank date reads as an empty string.
        QCOMPARE(table.text(last, date), QString());
    }

    // Inputs the fuzzer found interesting: each opens or is refused, and every value reads.
    void fuzzCorpusNeverCrashes()
    {
        // Each file in the corpus is opened from bytes, and a refusal must come with a message. An
        // opened table is read through a query on its first field, which exists because tables
        // with no field are refused.
        const QDir corpus(TestDataFolder::sourceDir() + QStringLiteral("/tests/platform/dbase/fuzz-corpus"));
        const QStringList files = corpus.entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files) {
            QFile file(corpus.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            DbfTable table;
            if (!table.openBytes(file.readAll(), name)) {
                QVERIFY(!table.errorString().isEmpty());
                continue;
            }
            DbfQuery query;
            // A failing query, as on an unknown deletion mark, is an allowed outcome, so the file
            // is skipped.
            if (!query.open(table, QStringList{table.field(0).name}))
                continue;
            for (int row = 0; row < query.rowCount(); ++row) {
                for (int f = 0; f < table.fieldCount(); ++f)
                    table.text(query.record(row), f);
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_DbfTable)
#include "tst_DbfTable.moc"
