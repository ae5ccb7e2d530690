// Makes the depository PDF files of 1,000 (or the size given) numbered institution-003 certificates with the
// depository mode's run, against a plain Qt program that paints the same pages (QTextDocument,
// same runs, fonts and pictures, QPainter on one QPdfWriter per file), five rounds of 200 each,
// alternating, on one core. Prints the median ratio of files per second.
#include "BenchSize.h"
#include "certificates/institution/Institution003Certificate.h"
#include "certificates/printing/CertificateRun.h"
#include "certificates/printing/DocumentRuns.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/docs/DocumentFonts.h"
#include "platform/files/DataFolder.h"
#include "support/CandidateRows.h"
#include "support/TestDatabase.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>
#include <sched.h>

namespace {

// Number of rounds. Each round gives one ratio, so the median taken below is the third of the
// five.
constexpr int rounds = 5;

// Register numbers start at 16000001, which is what i = 0 gives.
QString regNo(int i)
{
    return QStringLiteral("%1").arg(16000001 + i);
}

// Saves a JPEG of the given size at quality 85: white, with a coloured ellipse inset by 8 pixels.
// It makes both the candidate photos and the watermark.
void writeJpeg(const QString &path, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setBrush(colour);
    p.drawEllipse(QRect(QPoint(0, 0), size).adjusted(8, 8, -8, -8));
    p.end();
    img.save(path, "JPEG", 85);
}

// The layout as the site runs it, with the stand-in face; keeps the pages for the plain program.
class BenchLayout : public Institution003Certificate
{
public:
    using Institution003Certificate::Institution003Certificate;
    // Each exported page with its certificate number, in run order; the plain program repaints
    // exactly these.
    QList<std::pair<Document, QString>> pages; // page, number
    // Swaps the faces first, so the file the base class writes and the page kept for the plain
    // program are the same document.
    bool exportPdf(const Document &document, const QString &path, const QString &certNo, QString *error) override
    {
        // The tests' stand-in face where the site's Kannada font is missing.
        const Document page = DocumentRuns::withFreeKannadaFaces(document);
        pages.append({page, certNo});
        return Institution003Certificate::exportPdf(page, path, certNo, error);
    }
};

// Answers nothing, shows nothing.
class SilentHost : public CertificateRunHost
{
public:
    // Kept so that a failed run can print what it said.
    QStringList messages;
    void message(const QString &text, Icon) override { messages << text; }
    // Every question is answered yes, so the run never stops to wait.
    bool askYesNo(const QString &, Icon) override { return true; }
    // A retry is never asked for.
    bool askRetry(const QString &, Icon) override { return false; }
    bool printDocument(const Document &, QString *) override { return true; }
    bool previewDocument(const Document &) override { return true; }
    void setStatus(const QString &) override {}
    void setSerial(const QString &) override {}
    void focusDegree() override {}
    void delay() override {}
};

// The same page painted by plain Qt: a text document of the same runs, the pictures decoded per
// page, one QPdfWriter per file.
bool plainPage(const Document &page, const QString &certNo, const QString &watermark, const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // An inactive painter means the writer could not start on path.
    if (!painter.isActive())
        return false;
    const QImage mark(watermark);
    const double markHeight = 612.0 * mark.height() / mark.width();
    painter.drawImage(QRectF(0, (842 - markHeight) / 2, 612, markHeight), mark);

    QTextDocument text;
    text.setDocumentMargin(0);
    text.setTextWidth(612 - page.page.leftMargin - page.page.rightMargin);
    QTextCursor cursor(&text);
    bool first = true;
    for (const Block &block : page.blocks) {
        // Only paragraphs are painted; other kinds of block are skipped.
        const auto *p = std::get_if<Paragraph>(&block);
        if (!p)
            continue;
        QTextBlockFormat blockFormat;
        // Only centred alignment is kept; every other alignment becomes left.
        blockFormat.setAlignment(p->format.alignment == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft);
        // A new QTextDocument already holds one empty block, so the first paragraph takes its
        // format instead of inserting a block, which would leave a blank line at the top.
        if (first)
            cursor.setBlockFormat(blockFormat);
        else
            cursor.insertBlock(blockFormat);
        first = false;
        for (const Run &run : p->runs) {
            QTextCharFormat format;
            format.setFont(DocumentFonts::font(run.format));
            format.setForeground(colorFromNumber(run.format.color));
            cursor.insertText(run.text, format);
        }
    }
    painter.save();
    // The text is drawn from the page's top and left margins.
    painter.translate(page.page.leftMargin, page.page.topMargin);
    text.drawContents(&painter);
    painter.restore();
    for (const FloatingShape &shape : page.shapes)
        if (shape.picture)
            painter.drawImage(shape.rect, QImage(shape.picture->path));
    QFont number(QStringLiteral("Cambria"));
    number.setPointSizeF(15);
    number.setBold(true);
    number.setItalic(true);
    painter.setFont(number);
    painter.drawText(QRectF(504, 10.08, 108, 30), Qt::AlignLeft, certNo);
    return painter.end();
}

// Adds the masters, gives every degree the same English and Kannada description, then adds the
// candidates in one transaction. Each candidate gets certificate number AB100000 + i, date 15
// March 2024 and a photo named by its register, with hue i % 360. Returns false at the first
// failure, leaving the reason in rows.lastError().
bool fill(const QSqlDatabase &db, CandidateRows &rows, const QString &folder, int candidates)
{
    if (!rows.addMasters())
        return false;
    if (!Sql::execute(db, QStringLiteral("update degree set fdescpn = 'BACHELOR OF SCIENCE', fdescpnkan = ?"),
                      {QStringLiteral("\xc1\xc2\xc3 \xc4\xc5")}))
        return false;
    Transaction transaction(db);
    for (int i = 0; i < candidates; ++i) {
        CandidateRow row;
        row.fregno = regNo(i);
        row.fcertno = QStringLiteral("AB%1").arg(100000 + i);
        row.fdate = QDate(2024, 3, 15);
        if (!rows.add(row))
            return false;
        writeJpeg(folder + QStringLiteral("/Photos/") + row.fregno + QStringLiteral(".jpg"), {300, 380},
                  QColor::fromHsv(i % 360, 120, 200));
    }
    return transaction.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // One core, so that the machine's other work weighs the same on both programs.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    // sched_getcpu returns -1 on failure, and then core 0 is used.
    CPU_SET(std::max(0, sched_getcpu()), &cpus);
    sched_setaffinity(0, sizeof cpus, &cpus);

    QGuiApplication app(argc, argv);
    // The size is split into equal rounds: 1003 gives 200 per round and 1,000 candidates, while 3
    // gives 1 per round and 5 candidates, since perRound is at least 1.
    const int perRound = std::max(1, benchSize(argc, argv, 1000) / rounds);
    const int candidates = perRound * rounds;
    QTextStream out(stdout);
    QTemporaryDir data;
    DataFolder::setRoot(data.path());
    QDir root(data.path());
    for (const char *folder : {"Photos", "CSV/DCPDF", "img", "config", "plain"})
        root.mkpath(QLatin1String(folder));
    writeJpeg(root.filePath(QStringLiteral("img/mcwm.jpg")), {1275, 1754}, QColor(235, 235, 235));
    // Fills the output folder with 5,000 empty PDFs of other registers and year 2022, so the run
    // writes into a folder that is already full.
    for (int i = 0; i < 5000; ++i) {
        QFile other(root.filePath(QStringLiteral("CSV/DCPDF/DC_003_%1_F_2022_R.pdf").arg(20000000 + i)));
        if (!other.open(QIODevice::WriteOnly))
            return 1;
    }
    QFile::copy(QStringLiteral(DQX_SOURCE_DIR "/config/samples/institution-003-certificate.ini"),
                root.filePath(QStringLiteral("config/institution-003-certificate.ini")));

    TestDatabase tdb;
    CandidateRows rows(tdb.db());
    if (!tdb.isOpen() || !fill(tdb.db(), rows, data.path(), candidates)) {
        out << "cannot make the data: " << rows.lastError() << Qt::endl;
        return 1;
    }

    QList<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        // A fresh layout and host each round, so the pages and messages hold this round only.
        BenchLayout layout;
        layout.setCheckKannadaFonts(false);
        SilentHost host;
        CertificateRun run({tdb.db(), QStringLiteral("C24"), QStringLiteral("BENCH"), QStringLiteral("003"),
                            QStringLiteral("CONVO"), root.filePath(QStringLiteral("Photos"))},
                           host, layout);
        CertificateSelection s;
        s.degree = QStringLiteral("BSC");
        s.fromCollege = QStringLiteral("0000");
        s.toCollege = QStringLiteral("ZZZZ");
        // This round's slice of registers: with 200 per round, round 1 covers 16000201 to
        // 16000400.
        s.fromRegNo = regNo(round * perRound);
        s.toRegNo = regNo(round * perRound + perRound - 1);
        s.prefix = QStringLiteral("AB");
        s.startSerial = QStringLiteral("1");
        s.endSerial = QStringLiteral("999999");
        s.certType = QStringLiteral("1");
        s.certDate = QStringLiteral("15/03/2024");
        s.pdfMode = true;
        s.operation = QStringLiteral("print");

        QElapsedTimer timer;
        timer.start();
        // The round fails unless the run completed and produced one page per candidate in the
        // slice.
        if (run.run(s) != CertificateRun::Outcome::Completed || layout.pages.size() != perRound) {
            out << "the run failed: " << host.messages.join(QLatin1Char(' ')) << Qt::endl;
            return 1;
        }
        const double runSeconds = timer.nsecsElapsed() / 1e9;

        timer.restart();
        const QString watermark = root.filePath(QStringLiteral("img/mcwm.jpg"));
        // Right after the run, the plain program repaints the same pages and is timed on its own.
        for (int i = 0; i < layout.pages.size(); ++i)
            if (!plainPage(layout.pages[i].first, layout.pages[i].second, watermark,
                           root.filePath(QStringLiteral("plain/%1.pdf").arg(round * perRound + i))))
                return 1;
        const double plainSeconds = timer.nsecsElapsed() / 1e9;

        // For this round, the files of both programs must exist and hold at least 1000 bytes;
        // QFileInfo reports size 0 for a missing file.
        for (int i = round * perRound; i < (round + 1) * perRound; ++i)
            if (QFileInfo(root.filePath(QStringLiteral("CSV/DCPDF/DC_003_%1_F_2023_R.pdf").arg(regNo(i)))).size()
                    < 1000
                || QFileInfo(root.filePath(QStringLiteral("plain/%1.pdf").arg(i))).size() < 1000) {
                out << "a file is missing or empty: " << regNo(i) << Qt::endl;
                return 1;
            }
        // perRound cancels out, so the ratio is plainSeconds / runSeconds; above 1 means the run
        // made files faster than plain Qt.
        const double ratio = (perRound / runSeconds) / (perRound / plainSeconds);
        out << "round " << round + 1 << ": run " << perRound / runSeconds << " files/s, plain Qt "
            << perRound / plainSeconds << " files/s" << Qt::endl;
        ratios << ratio;
    }
    std::sort(ratios.begin(), ratios.end());
    // After sorting, index rounds / 2 = 2 is the median of the five ratios, printed with two
    // decimals.
    out << "depository_pdf: " << QString::number(ratios[rounds / 2], 'f', 2) << " x_plain_qt" << Qt::endl;
    return 0;
}
