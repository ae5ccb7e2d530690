/*
 * Drives the three import windows through a WindowBench, giving each test a fresh data folder and
 * test database, and checks messages, imported row counts and widget state. Scripted dialogs
 * normally capture message texts. When the closing message must be answered as an operator would,
 * answerWithEnter removes the scripted service so a real QMessageBox appears, and a timer
 * dismisses it. scriptedAgain then reinstates the scripted service. Input files are written into
 * the folder's "in" subdirectory with the fixture writers before a window reads them, and cleanup
 * finishes the bench before the database and folder are dropped.
 */
#include "ImportFixtures.h"
#include "core/session/Session.h"
#include "import/data/StudentUpload.h"
#include "import/windows/IMPORTDATA.h"
#include "import/windows/IMPORTDATADIR.h"
#include "import/windows/IMPORTDATA_AUTO.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"
#include "support/WindowBench.h"

#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace ImportFixtures;

class tst_ImportWindows : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and reset in cleanup, so every test starts from an empty folder.
    std::unique_ptr<TestDataFolder> m_home;
    // Opened fresh per test; its session connection is the database the import windows write into.
    std::unique_ptr<TestDatabase> m_tdb;
    WindowBench m_bench;

    // Answers the next message box as the operator does, with Enter, and returns its text
    // through `text` (the desktop boxes stand in for the scripted ones meanwhile).
    void answerWithEnter(QString *text)
    {
        // With no service installed, messages come up as real desktop boxes, which is what the
        // timer below looks for.
        MessageService::install(nullptr);
        // The click that raises the box blocks inside the box's own event loop, so this timer
        // fires while the box is open; it must be armed before that click.
        QTimer::singleShot(10, this, [this, text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                // No modal box yet: the lambda re-arms itself every 10 ms and keeps doing so until
                // one shows.
                answerWithEnter(text);
                return;
            }
            *text = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
    // Must be called right after the answered action, or later messages in the test would again
    // pop up as real boxes.
    void scriptedAgain() { MessageService::install(m_bench.dialogs.get()); }

    QString inFolder(const QString &name) const { return m_home->file(QStringLiteral("in/") + name); }
    void save(const QString &name, const DbfWriter &writer)
    {
        // Creates "in" on first use, so save works before anything else has been written there.
        QDir().mkpath(m_home->file(QStringLiteral("in")));
        QVERIFY(writer.save(inFolder(name)));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestDataFolder>();
        m_tdb = std::make_unique<TestDatabase>();
        QVERIFY2(m_tdb->isOpen(), m_tdb->errorText());
        m_tdb->makeSessionConnection();
        // Set before the bench starts, so every window opened in the test sees these session
        // values.
        Session::current().gConvoCode = QStringLiteral("024");
        Session::current().gUserName = QStringLiteral("CLERK");
        Session::current().gUnitCode = QStringLiteral("001");
        QVERIFY(m_bench.start());
    }
    void cleanup()
    {
        // Checked before the database goes away, so windows still open at the end are finished
        // while their connection exists.
        QVERIFY(m_bench.finish());
        m_tdb.reset();
        m_home.reset();
    }

    void folderWindowListsAndImports()
    {
        QPointer<IMPORTDATADIR> window = m_bench.open(new IMPORTDATADIR);
        // Right after opening, the host offers only exit.
        QCOMPARE(m_bench.host->enabledCommands(), QStringList{"exit"});
        QVERIFY(!window->chk(1)->isVisible());
        QVERIFY(!window->chk(0)->isChecked());

        // An empty folder lists no files, so Upload can only report that nothing is selected.
        QDir().mkpath(m_home->file(QStringLiteral("empty")));
        window->setFolder(m_home->file(QStringLiteral("empty")));
        window->cmd(1)->click();
        QCOMPARE(m_bench.dialogs->texts(), QStringList{"No files are selected for Importing"});

        // Both upper- and lower-case .cnv extensions are listed while notes.txt is left out,
        // giving 2 entries with A_COL.CNV first.
        save(QStringLiteral("b_STU.cnv"), students({{.fregno = "U1"}}));
        save(QStringLiteral("A_COL.CNV"), colleges({{"C01", "A COLLEGE", "TOWN"}}));
        m_home->write(QStringLiteral("in/notes.txt"));
        window->setFolder(m_home->file(QStringLiteral("in")));
        QCOMPARE(window->FILEBOX()->count(), 2);
        QCOMPARE(window->FILEBOX()->item(0)->text(), QStringLiteral("A_COL.CNV"));

        QString closing;
        answerWithEnter(&closing);
        // answerWithEnter was armed first because this click does not return until the closing box
        // is answered.
        QTest::mouseClick(window->cmd(1), Qt::LeftButton);
        scriptedAgain();
        QVERIFY2(closing.startsWith(QLatin1String("Imported data Successfully")), qPrintable(closing));
        // One student row lands in convo and one college row in college, one from each listed
        // file.
        QCOMPARE(count(m_tdb->db(), QStringLiteral("convo")), 1);
        QCOMPARE(count(m_tdb->db(), QStringLiteral("college")), 1);
        QCOMPARE(window->windowTitle(), QStringLiteral("Import Data Directorywise . . ."));
        // After the run the list's current row rests on the last file, index 1.
        QCOMPARE(window->FILEBOX()->currentRow(), 1);
        QVERIFY(!window->PB()->isVisible());
        QVERIFY(window->cmd(1)->isEnabled());
    }

    // "Online only ?" follows the upload box's state, however it changes.
    void onlineOnlyFollowsTheUploadBox_data()
    {
        // byKey chooses between a programmatic setChecked and a Space press on the focused box, so
        // both ways of changing the state are covered.
        QTest::addColumn<bool>("byKey");
        QTest::newRow("set") << false;
        QTest::newRow("space key") << true;
    }
    void onlineOnlyFollowsTheUploadBox()
    {
        QFETCH(bool, byKey);
        // The factory is swapped only around open and cleared right after, so the empty upload
        // object is used by this window alone and later tests get the default.
        IMPORTDATADIR::setUploadFactory([](IMPORTDATADIR *) { return std::unique_ptr<StudentUpload>(); });
        QPointer<IMPORTDATADIR> window = m_bench.open(new IMPORTDATADIR);
        IMPORTDATADIR::setUploadFactory({});
        QCheckBox *upload = window->chk(0);
        auto toggle = [&](QCheckBox *box) {
            if (byKey) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Space);
            } else {
                box->setChecked(!box->isChecked());
            }
        };
        toggle(upload);
        QVERIFY(upload->isChecked());
        QVERIFY(window->chk(1)->isVisible());
        toggle(window->chk(1));
        QVERIFY(window->chk(1)->isChecked());
        // Unchecking the upload box hides "Online only ?" and also clears it, even though it had
        // been checked.
        toggle(upload);
        QVERIFY(!upload->isChecked());
        QVERIFY(!window->chk(1)->isVisible());
        QVERIFY(!window->chk(1)->isChecked());
    }

    // A second press of "&Upload", queued while the first one's run works, does not run the import
    // again; the one closing message takes the operator's Enter.
    void startQueuedDuringTheRunIsIgnored_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("single file") << "IMPORTDATA";
        QTest::newRow("autonomous") << "IMPORTDATA_AUTO";
        QTest::newRow("folder") << "IMPORTDATADIR";
    }
    void startQueuedDuringTheRunIsIgnored()
    {
        QFETCH(QString, form);
        // Two students, so a second run would find both already present.
        save(QStringLiteral("aSTU.cnv"), students({{.fregno = "U1"}, {.fregno = "U2"}}));
        QPointer<RunForm> window;
        if (form == QLatin1String("IMPORTDATADIR")) {
            auto *folder = new IMPORTDATADIR;
            folder->setFolder(m_home->file(QStringLiteral("in")));
            window = m_bench.open(folder);
        } else if (form == QLatin1String("IMPORTDATA")) {
            auto *single = new IMPORTDATA;
            single->text(0)->setText(inFolder(QStringLiteral("aSTU.cnv")));
            window = m_bench.open(single);
        } else {
            auto *autonomous = new IMPORTDATA_AUTO;
            // Two data rows of 18 "|" fields; boxes 1 to 3 are filled because the autonomous form
            // refuses to run without them.
            m_home->write(QStringLiteral("auto.csv"), "1|1|A|F|GM|a|b|c|d|e|f|g|h|i|FC|2023|R|APRIL 2023\r\n"
                                                      "2|2|B|F|GM|a|b|c|d|e|f|g|h|i|FC|2023|R|APRIL 2023\r\n");
            autonomous->text(0)->setText(m_home->file(QStringLiteral("auto.csv")));
            for (int box : {1, 2, 3})
                autonomous->text(box)->setText(QStringLiteral("X1"));
            window = m_bench.open(autonomous);
        }

        MessageService::install(nullptr);
        QStringList answered;
        bool forced = false;
        // Every 20 ms, any open message box has its text recorded and receives Enter.
        QTimer operatorAnswers;
        operatorAnswers.setInterval(20);
        connect(&operatorAnswers, &QTimer::timeout, this, [&answered, &forced] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                answered << box->text();
                QTest::keyClick(box, Qt::Key_Return);
                // A box that takes no key fails the test rather than hanging it.
                if (box->isVisible()) {
                    forced = true;
                    box->reject();
                }
            }
        });
        operatorAnswers.start();
        QPushButton *upload = window->cmd(1);
        upload->setFocus();
        // The posted press and release wait in the queue, while keyClick below is delivered at
        // once and starts the run. The queued second press is therefore handled by the event loop
        // that runs during the first run.
        QCoreApplication::postEvent(upload, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        QCoreApplication::postEvent(upload, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
        QTest::keyClick(upload, Qt::Key_Space);
        // Lets the remaining queued events and timer ticks be processed after the run returns.
        QTest::qWait(100);
        operatorAnswers.stop();
        scriptedAgain();

        QVERIFY(!forced);
        // Exactly one message. A second run would find U1 and U2 already stored and report them as
        // "Corrected: 2".
        QCOMPARE(answered.size(), 1);
        QVERIFY2(answered.first().contains(QLatin1String("Imported")) &&
                     !answered.first().contains(QLatin1String("Corrected: 2")),
                 qPrintable(answered.first()));
        // Two rows, not four: the queued press did not import the file again.
        QCOMPARE(count(m_tdb->db(), QStringLiteral("convo")), 2);
    }

    void singleFileWindow()
    {
        QPointer<IMPORTDATA> window = m_bench.open(new IMPORTDATA);
        QCOMPARE(window->navList, QStringLiteral("T0"));
        window->text(0)->setFocus();
        // Whitespace only gives "Path Should be Entered"; a directory path gives "Invalid Path".
        // Both leave focus on the path box.
        WindowBench::type(QStringLiteral("   "));
        window->cmd(1)->click();
        QDir().mkpath(m_home->file(QStringLiteral("in")));
        window->text(0)->setText(m_home->file(QStringLiteral("in")));
        window->cmd(1)->click();
        QCOMPARE(m_bench.dialogs->texts(), (QStringList{"Path Should be Entered", "Invalid Path"}));
        QCOMPARE(QApplication::focusWidget(), window->text(0));

        // A typed path keeps its case.
        window->text(0)->clear();
        // Unlike the autonomous form's code boxes, which upper-case what is typed, this box leaves
        // the text as typed.
        WindowBench::type(QStringLiteral("/tmp/Ab"));
        QCOMPARE(window->text(0)->text(), QStringLiteral("/tmp/Ab"));

        // U2 already exists, so of the 3 file rows 2 are imported and 1 is counted as corrected,
        // leaving convo with 3 rows.
        QVERIFY(addCandidate(m_tdb->db(), "U2", "BA", "C01", "024"));
        save(QStringLiteral("Stu01.cnv"), students({{.fregno = "U1"}, {.fregno = "U2"}, {.fregno = "U3"}}));
        // Scripts the answer of the file dialog that the browse command opens.
        m_bench.dialogs->chooseFile(inFolder(QStringLiteral("Stu01.cnv")));
        window->cmd(0)->click();
        QCOMPARE(window->text(0)->text(), inFolder(QStringLiteral("Stu01.cnv")));
        QString closing;
        answerWithEnter(&closing);
        QTest::keyClick(window->cmd(1), Qt::Key_Space);
        scriptedAgain();
        // The summary lines are separated by "\r".
        QCOMPARE(closing, QStringLiteral("Imported Successfully\rTotal Records: 3\rImported Records: 2\r"
                                         "Corrected: 1\rSkipped: 0"));
        QCOMPARE(count(m_tdb->db(), QStringLiteral("convo")), 3);
        QCOMPARE(window->statusPanel(1), QString());
    }

    void autonomousWindow()
    {
        QPointer<IMPORTDATA_AUTO> window = m_bench.open(new IMPORTDATA_AUTO);
        // A header line plus one data row: the header counts in "Total Records: 2", but only the
        // data row is imported.
        m_home->write(QStringLiteral("auto.csv"),
                      "SLNO|X\r\n1|12345|NAME|F|GM|a|b|c|d|e|f|g|h|i|FC|2023|R|APRIL 2023\r\n");
        window->text(0)->setText(m_home->file(QStringLiteral("auto.csv")));
        window->text(3)->setText(QStringLiteral("Q01"));
        // Degree left blank, so the run is refused with the combined message below and nothing is
        // imported.
        window->text(1)->setText(QStringLiteral("  "));
        window->text(2)->setFocus();
        // Typed lower-case letters come out upper-case in this box.
        WindowBench::type(QStringLiteral("c01"));
        QCOMPARE(window->text(2)->text(), QStringLiteral("C01"));
        window->cmd(1)->click();
        QCOMPARE(m_bench.dialogs->texts(), QStringList{"Degree, College code and Univ code should be entered"});
        // Focus goes to text(3) even though the blank box is text(1).
        QCOMPARE(QApplication::focusWidget(), window->text(3));
        QCOMPARE(count(m_tdb->db(), QStringLiteral("convo")), 0);

        window->text(1)->setText(QStringLiteral("BA"));
        QString closing;
        answerWithEnter(&closing);
        QTest::mouseClick(window->cmd(1), Qt::LeftButton);
        scriptedAgain();
        QVERIFY2(closing.startsWith(QLatin1String("Imported Successfully\rTotal Records: 2\rImported Records: 1")),
                 qPrintable(closing));
        // The imported candidate is found under QV12345, carrying the degree, college and univ
        // codes taken from the three boxes.
        QCOMPARE(candidateRows(m_tdb->db(), QStringLiteral("QV12345"), {"fdegree", "fcollcode", "funivcode"}),
                 QStringList{"BA|C01|Q01"});
    }
};

QTEST_MAIN(tst_ImportWindows)
#include "tst_ImportWindows.moc"
