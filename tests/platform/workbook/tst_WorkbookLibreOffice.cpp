#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Rows of a CSV file: fields split at commas, quoted fields may hold commas, quotes and line feeds.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            rows << (row << field);
            row.clear();
            field.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

// Trailing empty fields and rows say nothing about the contents.
QList<QStringList> trimmed(QList<QStringList> rows)
{
    for (QStringList &row : rows)
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}
} // namespace

// Another program reads the written workbooks as they were meant.
class tst_WorkbookLibreOffice : public QObject
{
    Q_OBJECT

private slots:
    void readsTheSameCells()
    {
        const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
        if (office.isEmpty())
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
        list->setText(1, 4, QStringLiteral("Class / \nGrade"));
        list->merge({2, 1, 2, 5});
        list->setText(2, 1, QStringLiteral("College Code and Name: 001 - \"First\" College, Town"));
        list->setNumber(3, 1, 1);
        list->setText(3, 2, QStringLiteral("0012345"));
        list->setText(3, 3, QStringLiteral("2024"));
        list->setNumber(3, 4, 7.25);
        QByteArray glyphs;
        for (int b = 0xA0; b <= 0xFF; ++b)
            glyphs.append(char(b));
        list->setKannadaText(3, 5, QString::fromLatin1(glyphs), QStringLiteral("BRH Kannada"), 16);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        QString error;
        QVERIFY2(WorkbookWriter::write(book, path, &error), qPrintable(error));

        QProcess convert;
        convert.setWorkingDirectory(dir.path());
        convert.start(office, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                               QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                               QStringLiteral("--convert-to"),
                               QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
                               QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")), path});
        QVERIFY(convert.waitForFinished(180'000));
        QCOMPARE(convert.exitCode(), 0);

        XlsxReader read;
        QVERIFY(read.open(path));
        for (const QString &name : read.sheetNames()) {
            QFile csv(dir.filePath(QStringLiteral("out/book-%1.csv").arg(name)));
            QVERIFY2(csv.open(QIODevice::ReadOnly),
                     qPrintable(csv.fileName() + QLatin1Char(' ') + QString::fromLocal8Bit(convert.readAllStandardError())
                                + QDir(dir.filePath(QStringLiteral("out"))).entryList().join(QLatin1Char(','))));
            QCOMPARE(trimmed(parseCsv(QString::fromUtf8(csv.readAll()))), trimmed(read.sheet(name)->table()));
        }
    }
};

QTEST_MAIN(tst_WorkbookLibreOffice)
#include "tst_WorkbookLibreOffice.moc"
