// Builds a one-page certificate like the standard one for 1,000 candidates (or the size given) and writes one PDF
// file per certificate, then prints how many certificates per second that made.
#include "BenchSize.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/docs/DocumentFonts.h"
#include "platform/docs/DocumentLayout.h"
#include "platform/docs/PdfExport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

// Eight faces like the certificate's: two stand in for the Kannada fonts.
const QString kannadaText = QStringLiteral("TeX Gyre Bonum");
// DocumentFonts::firstMissingFont in main stops the run at the first certificate if one of these
// families is not installed.
const QString kannadaValue = QStringLiteral("DejaVu Serif");
const QString english = QStringLiteral("TeX Gyre Pagella");
const QString display = QStringLiteral("Liberation Serif");
const QString heading = QStringLiteral("Carlito");
const QString address = QStringLiteral("Liberation Sans");
const QString number = QStringLiteral("Caladea");
const QString mono = QStringLiteral("DejaVu Sans");

// A white image with one filled ellipse inset 4 px; its left inset grows with seed % 5 (4 to 8
// px), so the pictures differ. Saved as JPEG at quality 85; the result of save is not checked.
void writePicture(const QString &path, QSize size, QColor colour, int seed)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setBrush(colour);
    p.drawEllipse(QRect(QPoint(0, 0), size).adjusted(4 + seed % 5, 4, -4, -4));
    p.end();
    img.save(path, "JPEG", 85);
}

// First name from i % 8, last from (i / 8) % 9, a letter from i % 26; e.g. i = 10 gives "CHAITRA
// RAO K".
QString candidateName(int i)
{
    static const char *first[] = {"ANANYA", "BHARATH", "CHAITRA", "DEEPAK", "ESHWAR", "FARHAN", "GIRISH", "HEMA"};
    static const char *last[] = {"KUMAR", "RAO", "SHETTY", "GOWDA", "NAIK", "PRASAD", "HEGDE", "MURTHY", "BHAT"};
    return QString::fromLatin1(first[i % 8]) + QLatin1Char(' ') + QString::fromLatin1(last[(i / 8) % 9])
           + QStringLiteral(" %1").arg(QChar(u'A' + i % 26));
}

// Built through one cursor: formatting set on it holds for all text typed after, so the order of
// the calls below decides every paragraph's look.
Document certificate(int i, const QString &folder)
{
    Document doc;
    DocumentCursor c(doc);
    PageSetup &ps = c.pageSetup();
    ps.topMargin = pointsFromInches(3.1);
    ps.bottomMargin = pointsFromInches(0.25);
    ps.leftMargin = ps.rightMargin = pointsFromInches(0.7);
    c.setLineSpacing(LineSpacing::lines(1.2));
    c.setSpaceAfter(0);
    c.setBold(true);
    c.setAlignment(Alignment::Center);
    // Each run sets its own font, size and colour before typing; bold, alignment and spacing carry
    // over from the cursor.
    auto run = [&](const QString &font, double size, quint32 colour, const QString &text) {
        c.setFontName(font);
        c.setFontSize(size);
        c.setColor(colour);
        c.typeText(text);
    };
    const quint32 field = colorNumberFromHexText(QStringLiteral("&H00675825"));
    const quint32 degree = 192;
    run(heading, 14, 0, QStringLiteral("DISTANCE EDUCATION"));
    c.typeParagraph();
    run(kannadaText, 15, 0, QStringLiteral("\xaa\xbb\xc0\xc5 \xd0\xd5\xe0\xe5 \xf0\xf5 \xa6\xa7\xa8 "));
    c.typeParagraph();
    // The last character steps through 32 values with i, so the text varies between certificates.
    run(kannadaValue, 19, field, QStringLiteral("\xc1\xc2\xc3 \xc4\xc5\xc6%1").arg(QChar(0xc0 + i % 32)));
    c.typeParagraph();
    run(kannadaText, 15, 0, QStringLiteral("\xb0\xb1\xb2 "));
    // Register number 16000000 + i, e.g. i = 5 gives "16000005 "; the same number is typed again
    // in the English paragraph.
    run(number, 13, field, QStringLiteral("%1 ").arg(16000000 + i));
    run(kannadaText, 15, 0, QStringLiteral("\xb3\xb4\xb5\xb6 "));
    run(kannadaValue, 16, field, QStringLiteral(" \xd1\xd2 \xd3\xd4 "));
    run(kannadaText, 15, 0, QStringLiteral("\xe1\xe2\xe3\xe4\xe5 "));
    c.typeParagraph();
    run(kannadaValue, 16, field, QStringLiteral("\xc7\xc8\xc9 "));
    run(kannadaText, 15, 0, QStringLiteral("\xd6\xd7\xd8\xd9\xda\xdb"));
    c.typeParagraph();
    // A 3-point empty paragraph makes a small gap; the next run sets its own size again.
    c.setFontSize(3);
    c.typeParagraph();
    run(kannadaValue, 19, degree, QStringLiteral("\xea\xeb\xec\xed\xee"));
    c.typeParagraph();
    run(kannadaText, 15, 0, QStringLiteral("\xf1\xf2\xf3\xf4."));
    c.typeParagraph();
    run(english, 12, 0, QStringLiteral("We, the Chancellor, the Pro-Chancellor, the Vice-Chancellor, the members of the "
                                       "Academic Council and Syndicate of the University, certify that, "));
    c.typeParagraph();
    c.setFontSize(3);
    c.typeParagraph();
    run(display, 14, field, candidateName(i) + QLatin1Char(' '));
    c.typeParagraph();
    c.setFontSize(3);
    c.typeParagraph();
    run(english, 12, 0, QStringLiteral("bearing Register Number "));
    run(english, 13, field, QStringLiteral("%1 ").arg(16000000 + i));
    run(english, 13, 0, QStringLiteral("has been admitted to the degree of "));
    c.typeParagraph();
    run(display, 14, degree, QStringLiteral("BACHELOR OF SCIENCE"));
    c.typeParagraph();
    run(display, 10, degree, QStringLiteral("(COMPUTER SCIENCE)"));
    c.typeParagraph();
    run(english, 12, 0, QStringLiteral("at the "));
    run(english, 13, field, QStringLiteral("Fifty Second"));
    run(english, 13, 0, QStringLiteral(" Convocation held on "));
    run(english, 13, field, QStringLiteral("12-03-2025 "));
    run(english, 13, 0, QStringLiteral("having passed in the prescribed examination held in the year "));
    run(english, 13, field, QStringLiteral("April 2024 "));
    run(english, 13, 0, QStringLiteral("and placed in "));
    run(english, 13, field, QStringLiteral("First Class With Distinction "));
    c.typeParagraph();
    c.typeParagraph();
    // Italic holds for the next two paragraphs and is turned off before the address block.
    c.setItalic(true);
    run(kannadaText, 13, 0, QStringLiteral("\xa1\xa2\xa3\xa4 \xa5\xa6\xa7."));
    c.typeParagraph();
    run(english, 12, 0, QStringLiteral("Given under the seal of the University."));
    c.typeParagraph();
    c.setItalic(false);
    // The address block is left-aligned with single spacing.
    c.setAlignment(Alignment::Left);
    c.setLineSpacing(LineSpacing::lines(1));
    c.typeParagraph();
    run(kannadaText, 10, 0, QStringLiteral("\xb7\xb8\xb9 \xba\xbb"));
    c.typeParagraph();
    run(address, 8, 0, QStringLiteral("Jnana Bharathi Campus, Bengaluru"));
    c.typeParagraph();
    run(address, 8, 0, QStringLiteral("Pin code : 560056"));
    c.typeParagraph();
    run(kannadaText, 10, 0, QStringLiteral("\xbc\xbd / "));
    run(address, 8, 0, QStringLiteral("Karnataka"));
    c.typeParagraph();
    run(kannadaText, 10, 0, QStringLiteral("\xbe\xbf / "));
    run(address, 8, 0, QStringLiteral("India"));
    c.typeParagraph();
    run(address, 8, 0, QStringLiteral("Date : 12/03/2025"));
    c.typeParagraph();
    // College numbers cycle 100..149.
    run(mono, 8, degree, QStringLiteral("College / Dept. : %1").arg(100 + i % 50));
    // Pictures are placed at fixed points; the seal keeps its own size, the other two are given
    // one.
    c.addFloatingPicture(folder + QStringLiteral("/seal.jpg"), {262.8, 727.2});
    c.addFloatingPicture(folder + QStringLiteral("/vc.jpg"), {446.4, 770.4}, {90, 40});
    // Only 20 photographs exist, so photo i % 20 is reused.
    c.addFloatingPicture(folder + QStringLiteral("/photo%1.jpg").arg(i % 20), {43.2, 606.6}, {75, 95});
    return doc;
}

// ru_maxrss is a peak, so it can only grow between the two readings in main.
long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = benchSize(argc, argv, 1000);
    QTemporaryDir dir;
    writePicture(dir.filePath(QStringLiteral("seal.jpg")), {120, 120}, Qt::darkBlue, 0);
    writePicture(dir.filePath(QStringLiteral("vc.jpg")), {180, 80}, Qt::black, 1);
    // Hues p * 17 run 0..323, one colour per photograph.
    for (int p = 0; p < 20; ++p)
        writePicture(dir.filePath(QStringLiteral("photo%1.jpg").arg(p)), {150, 190}, QColor::fromHsv(p * 17, 120, 200), p);
    // The output folder must exist before the first PDF file is written into it.
    QDir().mkpath(dir.filePath(QStringLiteral("out")));

    QTextStream out(stdout);
    QElapsedTimer timer;
    timer.start();
    long rssAfterWarmUp = 0;
    qint64 building = 0, laying = 0, writing = 0;
    // Each certificate's time is split into building (including the font check), layout and PDF
    // writing, summed over the run.
    for (int i = 0; i < count; ++i) {
        const qint64 t0 = timer.nsecsElapsed();
        const Document doc = certificate(i, dir.path());
        const QString missing = DocumentFonts::firstMissingFont(doc);
        if (!missing.isEmpty()) {
            out << "missing font: " << missing << Qt::endl;
            return 1;
        }
        const qint64 t1 = timer.nsecsElapsed();
        const DocumentLayout layout = layoutDocument(doc);
        const qint64 t2 = timer.nsecsElapsed();
        QString error;
        if (!PdfExport::write(layout, dir.filePath(QStringLiteral("out/DC_%1.pdf").arg(i)), &error)) {
            out << "cannot write: " << error << Qt::endl;
            return 1;
        }
        building += t1 - t0;
        laying += t2 - t1;
        writing += timer.nsecsElapsed() - t2;
        // The peak after 100 certificates is compared with the peak at the end; a run of fewer
        // than 100 leaves it at 0.
        if (i == 99)
            rssAfterWarmUp = maxRssKb();
    }
    // The total covers the whole loop, e.g. 1,000 certificates in 20 s prints 50.0 per_s.
    const double seconds = timer.nsecsElapsed() / 1e9;
    // With DQX_BENCH_KEEP set, the temporary folder is kept and its path printed; the comma runs
    // both only then.
    if (qEnvironmentVariableIsSet("DQX_BENCH_KEEP"))
        dir.setAutoRemove(false), out << "files kept in " << dir.path() << Qt::endl;
    // Nanosecond sums become milliseconds per certificate: / 1e6 / count.
    out << "per certificate: building " << building / 1e6 / count << " ms, layout " << laying / 1e6 / count
        << " ms, PDF file " << writing / 1e6 / count << " ms" << Qt::endl;
    out << "peak memory after 100: " << rssAfterWarmUp << " kB, at the end: " << maxRssKb() << " kB" << Qt::endl;
    out << "certificates_pdf: " << QString::number(count / seconds, 'f', 1) << " per_s" << Qt::endl;
    return 0;
}
