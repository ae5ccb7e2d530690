/*
 * Tests the report preview window: whole-word search, saving, printing through a fake lp command
 * or to a PDF, the report message helpers, and the modal ShowPreview call. Most tests call open,
 * which writes Report into a fresh data folder and points the session's gPreviewFile at it before
 * building the preview. The preview then shows that file's text. ScriptedDialogs records message
 * boxes and supplies file choices, so nothing waits for a user.
 */
#include "FakeLp.h"
#include "core/reports/PREVIEWFRM.h"
#include "core/reports/ReportMessages.h"
#include "core/reports/ShowPreview.h"
#include "core/session/Session.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

// CR LF line endings and a form feed, as in a printed report. "CAT", "category", "cat" and
// "concat" test whole-word, case-insensitive matches. Block 2 is "CAT category cat" and block 3 is
// "concat CAT".
const QByteArray Report = "\r\nABC College\r\nCAT category cat\r\nconcat CAT\r\n====\x0c\r\n\r\npage two\r\n";

QString readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // The open result is not checked, so a missing file reads as an empty string and fails the
    // comparison rather than the call.
    return QString::fromUtf8(file.readAll());
}

} // namespace

class tst_PREVIEWFRM : public QObject
{
    Q_OBJECT

    Session m_session;

    // A selection as block number and column within the block, with {-1, -1} meaning nothing is
    // selected.
    struct Selection
    {
        int line;
        int column;
        // The defaulted equality lets QCOMPARE compare Selection values and lists of them.
        bool operator==(const Selection &) const = default;
    };
    static Selection selection(const PREVIEWFRM &preview)
    {
        const QTextCursor cursor = preview.textBox()->textCursor();
        if (!cursor.hasSelection())
            return {-1, -1};
        // Maps the absolute selection start to its block. Subtracting the block's position gives
        // the column, so "cat" at offset 13 of block 2 becomes {2, 13}.
        const QTextBlock block = preview.textBox()->document()->findBlock(cursor.selectionStart());
        return {block.blockNumber(), cursor.selectionStart() - block.position()};
    }

    // A preview on the sample report in a fresh data folder.
    struct Opened
    {
        // Declared before preview, so it is destroyed after it and the folder outlives the window
        // showing its file.
        TestDataFolder home;
        std::unique_ptr<PREVIEWFRM> preview;
    };
    std::unique_ptr<Opened> open()
    {
        auto opened = std::make_unique<Opened>();
        opened->home.write(QStringLiteral("REP001.Prn"), Report);
        // Set before the preview is constructed, because the saved and printed text below must
        // equal Report.
        m_session.gPreviewFile = opened->home.file(QStringLiteral("REP001.Prn"));
        opened->preview = std::make_unique<PREVIEWFRM>(m_session);
        opened->preview->show();
        return opened;
    }

private slots:
    void searchesWholeWords_data()
    {
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QList<Selection>>("selections");
        // In "CAT category cat", "cat" first matches CAT at column 0, then at column 13. In
        // "concat CAT" it matches at column 7, because "concat" is not a whole word match. After
        // the last match the selection stays at {3, 7}.
        QTest::newRow("same word walks on")
            << QStringList{QStringLiteral("cat"), QStringLiteral("cat"), QStringLiteral("cat"), QStringLiteral("cat")}
            << QList<Selection>{{2, 0}, {2, 13}, {3, 7}, {3, 7}};
        // A different search string, even one differing only in case, starts again from the top
        // and finds {2, 0}.
        QTest::newRow("new word starts near the top")
            << QStringList{QStringLiteral("cat"), QStringLiteral("cat"), QStringLiteral("CAT")}
            << QList<Selection>{{2, 0}, {2, 13}, {2, 0}};
        // "egory" lies inside "category", so a whole-word search finds nothing and the selection
        // is cleared.
        QTest::newRow("tail of a longer word is not found")
            << QStringList{QStringLiteral("egory")} << QList<Selection>{{-1, -1}};
    }
    void searchesWholeWords()
    {
        QFETCH(QStringList, searches);
        QFETCH(QList<Selection>, selections);
        const auto opened = open();
        PREVIEWFRM &preview = *opened->preview;
        for (int i = 0; i < searches.size(); ++i) {
            preview.search(searches.at(i));
            QCOMPARE(selection(preview), selections.at(i));
        }
    }

    void emptySearchAsksAgain()
    {
        ScriptedDialogs dialogs;
        PREVIEWFRM preview(m_session);
        // A string of blanks counts as empty and brings up a prompt instead of a search.
        preview.search(QStringLiteral("   "));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().text, QStringLiteral("Enter Search String"));
        QCOMPARE(dialogs.shown().first().title, QStringLiteral("Search"));
    }

    void savesTheTextAsShown()
    {
        ScriptedDialogs dialogs;
        const auto opened = open();
        const TestDataFolder &home = opened->home;
        PREVIEWFRM &preview = *opened->preview;
        QCOMPARE(preview.windowTitle(), QStringLiteral("Preview . . ."));

        // The next file dialog answers with this path. The saved bytes equal Report, CR LF and
        // form feed included, and no message is shown.
        dialogs.chooseFile(home.file(QStringLiteral("saved")));
        preview.cmdsave_Click();
        QCOMPARE(readAll(home.file(QStringLiteral("saved"))), QString::fromUtf8(Report));
        QVERIFY(dialogs.shown().isEmpty());

        // With no file scripted the dialog counts as cancelled, and an information box asks for a
        // name.
        preview.cmdsave_Click(); // cancelled
        QCOMPARE(dialogs.lastText(), QStringLiteral("Select Save file name"));
        QCOMPARE(dialogs.shown().last().icon, MsgIcon::Information);
    }

    void printsTheFileAsWritten()
    {
        ScriptedDialogs dialogs;
        const auto opened = open();
        const TestDataFolder &home = opened->home;
        PREVIEWFRM &preview = *opened->preview;
        preview.setPrintCommand(fakeLp(home, 0));
        preview.setPrintToFile(home.file(QStringLiteral("out.pdf")));
        // The editor text is changed, yet the printed file below still equals Report, so printing
        // uses the file rather than the editor.
        preview.textBox()->setPlainText(QStringLiteral("edited"));

        // A4 pages are the road chosen at first; with neither road chosen nothing happens.
        auto *pages = preview.findChild<QRadioButton *>(QStringLiteral("Opt_1"));
        QVERIFY(pages->isChecked());
        // A checked auto-exclusive radio button cannot be unchecked directly. Exclusivity is
        // lifted for the uncheck and restored afterwards.
        pages->setAutoExclusive(false);
        pages->setChecked(false);
        pages->setAutoExclusive(true);
        // With no button checked, neither the lp output nor the PDF is produced.
        preview.cmdprint_Click();
        QVERIFY(!QFile::exists(home.file(QStringLiteral("printed"))));
        QVERIFY(!QFile::exists(home.file(QStringLiteral("out.pdf"))));

        // Opt_0 sends the file to the print command, which copies it to "printed".
        preview.findChild<QRadioButton *>(QStringLiteral("Opt_0"))->setChecked(true);
        preview.cmdprint_Click();
        QCOMPARE(readAll(home.file(QStringLiteral("printed"))), QString::fromUtf8(Report));

        // Opt_1 writes the A4 pages into the PDF file set above.
        preview.findChild<QRadioButton *>(QStringLiteral("Opt_1"))->setChecked(true);
        preview.cmdprint_Click();
        QVERIFY(QFileInfo(home.file(QStringLiteral("out.pdf"))).size() > 0);
        QVERIFY2(dialogs.shown().isEmpty(), qPrintable(dialogs.lastText()));
        // Successful printing shows no message and leaves no wait cursor behind.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void printFailureIsReported()
    {
        ScriptedDialogs dialogs;
        const auto opened = open();
        PREVIEWFRM &preview = *opened->preview;
        // Exit code 1 with "refused" on standard error.
        preview.setPrintCommand(fakeLp(opened->home, 1));
        preview.findChild<QRadioButton *>(QStringLiteral("Opt_0"))->setChecked(true);
        preview.cmdprint_Click();
        // The code and the command's error text are reported in the same format as
        // showReportError, with no icon.
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Error Message  : Err No. 1  refused")});
        QCOMPARE(dialogs.shown().first().icon, MsgIcon::None);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // The three helpers differ in title and icon: a database error under "Message" with an
    // information icon, a numbered error under "DQX" with none, and the empty-range notice under
    // "DQX" with an exclamation icon.
    void reportMessages()
    {
        ScriptedDialogs dialogs;
        showReportMessage(QStringLiteral("Error Occurred : 1 . no such table: CONTROL"));
        showReportError(QStringLiteral("5"), QStringLiteral("disk full"));
        showNoRecordsForRange();
        const QList<MsgBoxRequest> expected{
            {QStringLiteral("Error Occurred : 1 . no such table: CONTROL"), QStringLiteral("Message"), MsgIcon::Information, MsgButtons::Ok},
            {QStringLiteral("Error Message  : Err No. 5  disk full"), QStringLiteral("DQX"), MsgIcon::None, MsgButtons::Ok},
            {QStringLiteral("No records found for the range"), QStringLiteral("DQX"), MsgIcon::Exclamation, MsgButtons::Ok}};
        QCOMPARE(dialogs.shown().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(dialogs.shown().at(i).text, expected.at(i).text);
            QCOMPARE(dialogs.shown().at(i).title, expected.at(i).title);
            QCOMPARE(dialogs.shown().at(i).icon, expected.at(i).icon);
        }
    }

    // ShowPreview shows the file modally and clears gPreviewFile once the window closes.
    void showPreviewIsModalAndForgetsTheFile()
    {
        TestDataFolder home;
        home.write(QStringLiteral("REP001.Prn"), Report);
        QString seen;
        QString shownText;
        // Runs inside the modal loop. It records gPreviewFile and the shown text while the preview
        // is open, then closes the preview with Escape.
        QTimer::singleShot(0, this, [&] {
            seen = m_session.gPreviewFile;
            auto *preview = qobject_cast<PREVIEWFRM *>(QApplication::activeModalWidget());
            QVERIFY(preview);
            shownText = preview->textBox()->toPlainText();
            QTest::keyClick(preview->textBox(), Qt::Key_Escape);
        });
        ShowPreview(m_session, home.file(QStringLiteral("REP001.Prn")));
        QCOMPARE(seen, home.file(QStringLiteral("REP001.Prn")));
        // The shown text has LF line endings where the file has CR LF.
        QVERIFY(shownText.startsWith(QStringLiteral("\nABC College\nCAT")));
        QVERIFY(m_session.gPreviewFile.isEmpty());
    }
};

QTEST_MAIN(tst_PREVIEWFRM)
#include "tst_PREVIEWFRM.moc"
