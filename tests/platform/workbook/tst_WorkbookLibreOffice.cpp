/*
 * Writes a two-sheet workbook holding a bold heading row, borders, text format, a merge, a
 * two-line heading, numbers, text with leading zeros, and a run of byte-coded Kannada text, then
 * has LibreOffice convert each sheet to CSV. Each CSV is parsed and compared with the table
 * XlsxReader reads from the same file, after both go through the same trimming. The slot is
 * skipped when no LibreOffice program is found.
 */
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/LibreOfficeCsv.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Another program reads the written workbooks as they were meant.
class tst_WorkbookLibreOffice : public QObject
{
    Q_OBJECT

private slots:
    void readsTheSameCells()
    {
        if (LibreOfficeCsv::program().isEmpty())
            QSKIP("LibreOffice is not installed");

        Workbook book;
        Sheet *head = book.addSheet(QStringLiteral("HEAD"));
        head->formatRow(1, CellFormat().withBold());
        head->setText(1, 1, QStringLiteral("BatchNo"));
        head->setText(1, 2, QStringLiteral("AI_NAD_Code"));
        head->setText(2, 1, QStringLiteral("1"));
        head->setText(2, 2, QStringLiteral("NAD000123"));

        Sheet *list = book.addSheet(QStringLiteral("List"));
        list->formatAll(CellFormat().withTextFormat().withBorders(BorderLine::Thin));
        list->setText(1, 1, QStringLiteral("Sl.No."));
        list->setText(1, 2, QStringLiteral("Reg.No."));
        // The embedded newline, and the quotes and comma below, force quoting in the CSV output.
        list->setText(1, 4, QStringLiteral("Class / \nGrade"));
        list->merge({2, 1, 2, 5});
        list->setText(2, 1, QStringLiteral("College Code and Name: 001 - \"First\" College, Town"));
        list->setNumber(3, 1, 1);
        // Kept as text, so the leading zeros must survive; as a number they would be lost.
        list->setText(3, 2, QStringLiteral("0012345"));
        list->setText(3, 3, QStringLiteral("2024"));
        list->setNumber(3, 4, 7.25);
        QByteArray glyphs;
        // Bytes 0xA0 to 0xFF become one character each through fromLatin1.
        for (int b = 0xA0; b <= 0xFF; ++b)
            glyphs.append(char(b));
        list->setKannadaText(3, 5, QString::fromLatin1(glyphs), QStringLiteral("BRH Kannada"), 16);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        QString error;
        QVERIFY2(WorkbookWriter::write(book, path, &error), qPrintable(error));

        // The CSV files and the converter's profile folder both lie inside the temporary directory
        // and go with it.
        QVERIFY2(LibreOfficeCsv::convertSheets(path, dir.filePath(QStringLiteral("out")),
                                               dir.filePath(QStringLiteral("profile")), &error),
                 qPrintable(error));

        XlsxReader read;
        QVERIFY(read.open(path));
        for (const QString &name : read.sheetNames()) {
            // One file per sheet is expected, named book-<sheet>.csv; on failure the message lists
            // what was actually written.
            QFile csv(dir.filePath(QStringLiteral("out/book-%1.csv").arg(name)));
            QVERIFY2(csv.open(QIODevice::ReadOnly),
                     qPrintable(csv.fileName() + QLatin1Char(' ')
                                + QDir(dir.filePath(QStringLiteral("out"))).entryList().join(QLatin1Char(','))));
            QCOMPARE(LibreOfficeCsv::trimmed(LibreOfficeCsv::parse(QString::fromUtf8(csv.readAll()))),
                     LibreOfficeCsv::trimmed(read.sheet(name)->table()));
        }
    }
};

QTEST_MAIN(tst_WorkbookLibreOffice)
#include "tst_WorkbookLibreOffice.moc"
