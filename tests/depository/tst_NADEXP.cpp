/*
 * Drives the NADEXP window inside a MainWindowBench. init opens the bench database, sets
 * convocation code C24, adds the masters, and opens the window through its "N3A" registry entry.
 * The tests then type into the four range boxes, tick an export option and send "preview" to the
 * main window. They check the dialogs shown, the focus, the running state and the workbooks
 * written, and cleanup resets the bench after each test.
 */
#include "depository/DepositoryExport.h"
#include "depository/NADEXP.h"
#include "platform/db/Sql.h"
#include "platform/files/DataFolder.h"
#include "platform/workbook/WorkbookFiles.h"
#include "support/CandidateRows.h"
#include "support/MainWindowBench.h"
#include "support/TestShare.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

// The export window from its menu entry, driven by keys and commands.
class tst_NADEXP : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowBench> m_bench;
    // QPointer turns null if the window is destroyed, so the QVERIFY in init catches a window that
    // failed to open.
    QPointer<NADEXP> m_window;

private slots:
    void init()
    {
        m_bench = std::make_unique<MainWindowBench>();
        QVERIFY2(m_bench->database.isOpen(), m_bench->database.errorText().constData());
        m_bench->session.gConvoCode = QStringLiteral("C24");
        QVERIFY(CandidateRows(m_bench->database.db()).addMasters());
        m_bench->show([](WindowRegistry &registry) {
            registry.registerWindow(QStringLiteral("N3A"), [](QWidget *) { return new NADEXP; });
        });
        m_window = m_bench->open<NADEXP>(QStringLiteral("N3A"), QStringLiteral("NADEXP"));
        QVERIFY(m_window);
    }
    void cleanup()
    {
        m_bench.reset();
    }

    void rangeRulesOnLeaving()
    {
        // A lone "0" in the first box is padded to "0000" on Enter, box 3 fills with ZZZZ, and
        // focus jumps to box 3. The next Enter moves focus to box 2, where "c001" is upper-cased.
        QTRY_COMPARE(QApplication::focusWidget(), m_window->text(0));
        MainWindowBench::type(QStringLiteral("0"));
        m_bench->key(Qt::Key_Return);
        QCOMPARE(m_window->text(0)->text(), QStringLiteral("0000"));
        QCOMPARE(m_window->text(3)->text(), QStringLiteral("ZZZZ"));
        QCOMPARE(QApplication::focusWidget(), m_window->text(3));
        m_bench->key(Qt::Key_Return);
        MainWindowBench::type(QStringLiteral("c001"));
        m_bench->key(Qt::Key_Return);
        QCOMPARE(m_window->text(2)->text(), QStringLiteral("C001"));
        QCOMPARE(QApplication::focusWidget(), m_window->text(2));
        // Enter in the last box leaves the focus there.
        m_bench->key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m_window->text(2));
        QVERIFY(m_bench->dialogs.shown().isEmpty());
    }

    void previewChecksTheChoice()
    {
        // With no option ticked, preview reports "Error in selection".
        m_bench->main->DoCommand(QStringLiteral("preview"));
        QCOMPARE(m_bench->dialogs.texts(), QStringList{QStringLiteral("Error in selection")});

        // CDSL reads the four boxes: an empty one stops it.
        m_bench->dialogs.clearShown();
        // Only box 0 is filled, so the CDSL check stops at the empty boxes.
        m_window->Opt(0)->setChecked(true);
        m_window->text(0)->setText(QStringLiteral("BSC"));
        m_bench->main->DoCommand(QStringLiteral("preview"));
        QCOMPARE(m_bench->dialogs.texts(), QStringList{QStringLiteral("Information should be entered")});

        // NSDL reads none: it asks its question and reports the missing results tables.
        m_bench->dialogs.clearShown();
        m_window->Opt(1)->setChecked(true);
        // The answer is queued before the command. NSDL asks its question once, then shows only
        // the database error, leaves status panel 1 empty and is no longer running.
        m_bench->dialogs.typeInput(QStringLiteral("Y"));
        m_bench->main->DoCommand(QStringLiteral("preview"));
        QCOMPARE(m_bench->dialogs.inputPrompts(), QStringList{DepositoryExport::passedOnlyQuestion()});
        QCOMPARE(m_bench->dialogs.shown().size(), 1);
        QVERIFY(m_bench->dialogs.lastText().startsWith(QStringLiteral("Error Message  : Err No. ")));
        QCOMPARE(m_window->statusPanel(1), QString());
        QVERIFY(!m_window->running());
    }

    // Both exports read the shared folder: while it is gone they refuse before they ask or write
    // anything; once it is back the CDSL workbook takes the candidate whose PDF lies there.
    void exportsWaitForTheSharedFolder()
    {
        // Unit 003 and the PDF name DC_003_R1_F_2023_R.pdf on the share let R1 be exported once
        // the share is mounted.
        m_bench->session.gUnitCode = QStringLiteral("003");
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        row.fcertno = QStringLiteral("A000001");
        row.fdate = QDate(2024, 2, 10);
        QVERIFY(CandidateRows(m_bench->database.db()).add(row));
        QVERIFY(Sql::execute(m_bench->database.db(), QStringLiteral("update control set fnadid = 'NAD000123'")));
        TestShare share;
        QVERIFY(share.write(QStringLiteral("CSV/DCPDF/DC_003_R1_F_2023_R.pdf")));
        QVERIFY(DataFolder::setSharedRoot(share.folder));
        const QStringList values{"BSC", "C001", "C001", "BSC"};
        for (int i = 0; i < 4; ++i)
            m_window->text(i)->setText(values[i]);
        const auto workbooks = [] { return QDir(WorkbookFiles::folder()).entryList(QDir::Files); };

        // With the share unmounted, both options show only share.missing(). They ask nothing,
        // write no workbook and leave the mount point empty.
        QVERIFY(share.unmount());
        for (int option : {0, 1}) {
            m_window->Opt(option)->setChecked(true);
            m_bench->dialogs.clearShown();
            m_bench->main->DoCommand(QStringLiteral("preview"));
            QCOMPARE(m_bench->dialogs.texts(), QStringList{share.missing()});
            QVERIFY(m_bench->dialogs.inputPrompts().isEmpty());
            QVERIFY(!m_window->running());
        }
        QVERIFY(workbooks().isEmpty());
        QVERIFY(share.mountPointEmpty());

        // After remounting, CDSL runs without any dialog and writes one workbook.
        QVERIFY(share.mount());
        m_window->Opt(0)->setChecked(true);
        m_bench->dialogs.clearShown();
        m_bench->main->DoCommand(QStringLiteral("preview"));
        QCOMPARE(m_bench->dialogs.texts(), QStringList());
        QCOMPARE(workbooks().size(), 1);
    }

    // The desktop's message box, answered with a real key; the focus then goes to From Degree.
    void emptySelectionAnsweredByKey()
    {
        // No candidate rows are added in this test, so preview finds nobody for BSC/C001. The box
        // is answered with Return, and focus is expected back in box 0.
        const QStringList values{"BSC", "C001", "C001", "BSC"};
        for (int i = 0; i < 4; ++i)
            m_window->text(i)->setText(values[i]);
        m_window->Opt(0)->setChecked(true);
        m_window->text(2)->setFocus();
        QCOMPARE(m_bench->answerBoxesWith(Qt::Key_Return, QStringLiteral("preview")),
                 QStringList{QStringLiteral("No students found for the given range")});
        QTRY_COMPARE(m_window->focusWidget(), m_window->text(0));
    }
};

QTEST_MAIN(tst_NADEXP)
#include "tst_NADEXP.moc"
