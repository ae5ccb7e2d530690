/*
 * Checks the preview window for a DocumentLayout and the output paths around it: renderPage's
 * images against the placed positions, paging and continue/stop buttons found by object name,
 * printing and PDF saving from the window, the free-standing window OpenDocument opens, and
 * printLayout onto a QPrinter. RecordingOutput is installed as the DocumentOutputService while it
 * lives, so printing from the window records page counts instead of printing. ScriptedDialogs
 * supplies the file the save dialog returns. Most tests use threePages, one line on each of three
 * pages.
 */
#include "DocsFixtures.h"
#include "platform/docs/windows/DocumentPreview.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

namespace {
class RecordingOutput final : public DocumentOutputService
{
public:
    // The service is installed for the object's lifetime; the destructor clears it so nothing
    // keeps calling a destroyed recorder after the test ends.
    RecordingOutput() { install(this); }
    ~RecordingOutput() override { install(nullptr); }
    bool print(const DocumentLayout &layout, QString *) override
    {
        // Records the page count of each print job and reports success.
        printedPages.append(layout.pageCount());
        return true;
    }
    // preview always answers Stop, and open does nothing.
    PreviewChoice preview(const DocumentLayout &, PreviewMode, const QString &) override { return PreviewChoice::Stop; }
    void open(const DocumentLayout &, const QString &) override {}
    QList<int> printedPages;
};

Document threePages()
{
    Document doc;
    DocumentCursor c(doc);
    c.setFontName(QStringLiteral("Liberation Serif"));
    for (int i = 1; i <= 3; ++i) {
        if (i > 1)
            c.insertPageBreak();
        c.typeText(QStringLiteral("Certificate %1").arg(i));
    }
    return doc;
}

// Finds the button by object name, requires it to exist and be enabled, then clicks it.
void click(QWidget &window, const char *name)
{
    auto *b = window.findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}
} // namespace

class tst_DocumentPreview : public QObject
{
    Q_OBJECT

private slots:
    void previewShowsPicturesWhereThePdfDoes()
    {
        QTemporaryDir dir;
        const DocumentLayout layout = layoutDocument(DocsFixtures::sealPage(dir));
        // At 144 dpi two pixels make a point, so the pixel coordinates below are halved before
        // they are compared with the layout's points.
        const QImage page = DocumentPreview::renderPage(layout.pages[0], 144);
        const QRect seal = DocsFixtures::colourBox(page, Qt::red);
        const QRect picture = DocsFixtures::colourBox(page, Qt::blue);
        QVERIFY2(qAbs(seal.left() / 2.0 - 262.8) <= 1 && qAbs(seal.top() / 2.0 - 727.2) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(seal.left()).arg(seal.top())));
        // QRect::right is the last pixel inside the box, so adding 1 gives the edge: 334.8 is
        // 262.8 plus the seal's 72 pt.
        QVERIFY(qAbs((seal.right() + 1) / 2.0 - 334.8) <= 1);
        QVERIFY(qAbs(picture.left() / 2.0 - 446.4) <= 1 && qAbs(picture.top() / 2.0 - 770.4) <= 1);
        // 810.4 is 770.4 plus 40 and 536.4 is 446.4 plus 90, the second picture's height and
        // width.
        QVERIFY(qAbs((picture.bottom() + 1) / 2.0 - 810.4) <= 1 && qAbs((picture.right() + 1) / 2.0 - 536.4) <= 1);
    }

    // An underlined run is drawn once, under its text: nothing reaches into the left margin.
    void underlineStaysUnderItsText()
    {
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(QStringLiteral("Liberation Sans"));
        c.typeText(QStringLiteral("A line above"));
        c.typeParagraph();
        c.setAlignment(Alignment::Center);
        c.setUnderline(true);
        c.typeText(QStringLiteral("Office Copy"));
        c.setUnderline(false);
        c.typeParagraph();
        c.setAlignment(Alignment::Left);
        for (int i = 0; i < 3; ++i) {
            c.typeText(QStringLiteral("A line below"));
            c.typeParagraph();
        }
        const DocumentLayout layout = layoutDocument(doc);
        // At 72 dpi a pixel is a point. Every pixel left of two points inside the margin must stay
        // near white, with gray above 200.
        const QImage page = DocumentPreview::renderPage(layout.pages[0], 72);
        const int margin = int(doc.page.leftMargin) - 2;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < margin; ++x)
                QVERIFY2(qGray(page.pixel(x, y)) > 200, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
    }

    void navigatesPages()
    {
        DocumentPreview window(layoutDocument(threePages()));
        auto *label = window.findChild<QLabel *>(QStringLiteral("pageLabel"));
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 3"));
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("previousPage"))->isEnabled());
        // The plain preview has no continue button; that button only exists in ContinueOrStop
        // mode.
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("continueRun")));
        click(window, "nextPage");
        QCOMPARE(label->text(), QStringLiteral("Page 2 of 3"));
        click(window, "lastPage");
        // Pages are counted from zero, so the last of three is 2.
        QCOMPARE(window.currentPage(), 2);
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("nextPage"))->isEnabled());
        click(window, "firstPage");
        QCOMPARE(window.currentPage(), 0);
    }

    void continueOrStop_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<PreviewChoice>("choice");
        QTest::newRow("continue") << QStringLiteral("continueRun") << PreviewChoice::Continue;
        QTest::newRow("stop") << QStringLiteral("stopRun") << PreviewChoice::Stop;
    }
    void continueOrStop()
    {
        QFETCH(QString, button);
        QFETCH(PreviewChoice, choice);
        DocumentPreview window(layoutDocument(threePages()), PreviewMode::ContinueOrStop);
        window.show();
        click(window, button.toLatin1().constData());
        QCOMPARE(window.choice(), choice);
        // Either button records the choice and hides the window.
        QVERIFY(!window.isVisible());
    }

    void printAndSaveFromThePreview()
    {
        ScriptedDialogs dialogs;
        RecordingOutput output;
        QTemporaryDir dir;
        DocumentPreview window(layoutDocument(threePages()));
        // Print goes through the installed RecordingOutput, once, with all three pages.
        click(window, "print");
        QCOMPARE(output.printedPages, QList<int>{3});
        const QString pdf = dir.filePath(QStringLiteral("saved.pdf"));
        dialogs.chooseFile(pdf);
        click(window, "saveAsPdf");
        // The scripted file choice was taken, and no other dialog, such as an error, was shown.
        QVERIFY(dialogs.allUsed());
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(DocsFixtures::pdfText(pdf), QStringLiteral("Certificate 1\nCertificate 2\nCertificate 3"));
    }

    void openedPreviewStaysOpenAfterTheCall()
    {
        // OpenDocument returns while its window stays open, so the window is found among the
        // visible top-level widgets.
        OpenDocument(layoutDocument(threePages()), QStringLiteral("Photo sheet"));
        QPointer<DocumentPreview> window;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<DocumentPreview *>(w); p && p->isVisible())
                window = p;
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Photo sheet"));
        window->close(); // deletes itself
        // QTRY_VERIFY runs the event loop until the window's deferred deletion happens and the
        // QPointer clears.
        QTRY_VERIFY(!window);
    }

    void printerGetsEveryPageAsOneJob()
    {
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        // printLayout sends all pages to the printer. pdfinfo then checks there are three pages on
        // A4 paper, and pdfText reads page 2 alone.
        QVERIFY(printLayout(printer, layoutDocument(threePages())));
        const QString info = QString::fromUtf8(DocsFixtures::run(QStringLiteral("pdfinfo"), {printer.outputFileName()}).value_or(QByteArray()));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        QCOMPARE(DocsFixtures::pdfText(printer.outputFileName(), 2), QStringLiteral("Certificate 2"));
    }
};

QTEST_MAIN(tst_DocumentPreview)
#include "tst_DocumentPreview.moc"
