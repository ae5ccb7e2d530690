/*
 * Tests the window that either fills candidates' Kannada names from a word library or, with its
 * check box set, builds that library from names that already have them. Each slot gets a fresh
 * database made the session connection and a WindowBench that hosts the window and records its
 * boxes. upload chooses the mode and clicks the run button; results are read right after, so each
 * run finishes within the click. The slots cover activation, partial and complete fills, library
 * building, empty input, a failed query and a table held by another program. They also cover
 * refusing a second start or a close during a run, the real closing box, and deleting the work
 * file on exit.
 */
#include "CandidateRows.h"
#include "core/session/Session.h"
#include "students/UPDKANNAME.h"
#include "support/HeldDatabase.h"
#include "support/TestDatabase.h"
#include "support/WindowBench.h"

#include <QCheckBox>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers every box and, at the first one (shown while the run still works), runs a hook.
class HookedMessages final : public MessageService
{
public:
    // Installing itself in the constructor and restoring the previous service in the destructor
    // limits the interception to this object's scope.
    HookedMessages() : m_previous(MessageService::current()) { MessageService::install(this); }
    ~HookedMessages() override { MessageService::install(m_previous); }

    std::function<void()> hook;
    QStringList texts;

    MsgAnswer show(const MsgBoxRequest &request) override
    {
        texts << request.text;
        if (hook)
            std::exchange(hook, {})();
        return MsgAnswer::Ok;
    }

private:
    MessageService *m_previous;
};

} // namespace

class tst_UPDKANNAME : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_tdb;
    WindowBench m_bench;
    QPointer<UPDKANNAME> m_window;

    void upload(bool updateLibrary)
    {
        // The check box selects the mode: unchecked fills names from the library, checked learns
        // word pairs into it.
        m_window->chk(0)->setChecked(updateLibrary);
        m_window->cmd(1)->click();
    }

private slots:
    void init()
    {
        m_tdb = std::make_unique<TestDatabase>();
        QVERIFY2(m_tdb->isOpen(), m_tdb->errorText());
        m_tdb->makeSessionConnection();
        QVERIFY(m_bench.start());
        m_window = m_bench.open(new UPDKANNAME);
        // Opening through the bench makes the window the session's active form.
        QCOMPARE(Session::current().gActiveForm.data(), m_window.data());
    }
    void cleanup()
    {
        m_bench.finish();
        m_tdb.reset();
    }

    void activationEnablesOnlyExit()
    {
        QCOMPARE(m_bench.host->enabledCommands(), QStringList{"exit"});
        QCOMPARE(m_bench.host->statusPanel(5), QStringLiteral("Update Kannada Names . . ."));
        QCOMPARE(m_window->PB()->value(), 0);
        QVERIFY(m_window->PB()->isVisible());
    }

    void fillWritesOnlyWhenEveryWordIsFound()
    {
        const QSqlDatabase db = m_tdb->db();
        // The name has three words but the library gets only two of them, so the first run must
        // write nothing for R1.
        QVERIFY(addCandidate(db, {.regNo = "R1", .name = "Rama Krishna Rao", .nameKan = ""}));
        QVERIFY(addWordPair(db, QStringLiteral("RAMA"), QStringLiteral("k1")));
        QVERIFY(addWordPair(db, QStringLiteral("RAO"), QStringLiteral("k3")));
        QSignalSpy progress(m_window->PB(), &QProgressBar::valueChanged);

        upload(false);
        QCOMPARE(candidateColumn(db, QStringLiteral("fnamekan"), QStringLiteral("R1")), QStringLiteral(""));
        QCOMPARE(m_bench.dialogs->shown().size(), 1);
        // The run still reports success, followed by a count of skipped candidates and their
        // register numbers.
        QVERIFY(m_bench.dialogs->lastText().startsWith(QLatin1String("Library Updated Successfully\n\n1 candidate(s) skipped")));
        QVERIFY(m_bench.dialogs->lastText().endsWith(QLatin1String("R1")));

        QVERIFY(addWordPair(db, QStringLiteral("KRISHNA"), QStringLiteral("k2")));
        upload(false);
        // With KRISHNA added, each word of "Rama Krishna Rao" is looked up in upper case and the
        // Kannada words are joined by spaces in the name's order: "k1 k2 k3".
        QCOMPARE(candidateColumn(db, QStringLiteral("fnamekan"), QStringLiteral("R1")), QStringLiteral("k1 k2 k3"));
        QCOMPARE(m_bench.dialogs->lastText(), QStringLiteral("Library Updated Successfully"));
        QCOMPARE(m_bench.dialogs->shown().last().icon, MsgIcon::Information);
        QCOMPARE(m_bench.dialogs->shown().last().title, programTitle());
        QVERIFY(progress.contains(QVariantList{100}));
        // Progress reaches 100 during the run, then the bar and status panel 1 are reset.
        QCOMPARE(m_window->PB()->value(), 0);
        QCOMPARE(m_window->statusPanel(1), QString());
    }

    void buildLearnsTheWordPairs()
    {
        QVERIFY(addCandidate(m_tdb->db(), {.regNo = "R1", .name = "Rama Krishna", .nameKan = "k1 k2"}));
        upload(true);
        // Build mode pairs name words with Kannada words by position: Rama with k1, Krishna with
        // k2.
        QCOMPARE(libraryPairs(m_tdb->db()), (QStringList{"KRISHNA=k2", "RAMA=k1"}));
        QCOMPARE(m_bench.dialogs->texts(), QStringList{"Library Updated Successfully"});
        QVERIFY(m_window->chk(0)->isChecked());
    }

    void nothingToDo_data()
    {
        QTest::addColumn<bool>("updateLibrary");
        QTest::addColumn<QString>("status");
        QTest::newRow("fill") << false << "Updating Kannada Names";
        QTest::newRow("build") << true << "Building Library...";
    }
    void nothingToDo()
    {
        QFETCH(bool, updateLibrary);
        QFETCH(QString, status);
        // With no candidates seeded, both modes show the same warning and leave their own mode's
        // text in status panel 1.
        upload(updateLibrary);
        QCOMPARE(m_bench.dialogs->texts(), QStringList{"No Names available for Updation"});
        QCOMPARE(m_bench.dialogs->shown().first().icon, MsgIcon::Exclamation);
        QCOMPARE(m_window->statusPanel(1), status);
    }

    void failureIsShownAndTheWindowStays()
    {
        QVERIFY(addCandidate(m_tdb->db(), {.regNo = "R1", .name = "Rama", .nameKan = "k1"}));
        // Without kanlib the build fails: one warning box, the window stays, and the button is
        // enabled again.
        QVERIFY(Sql::execute(m_tdb->db(), QStringLiteral("DROP TABLE kanlib")));
        upload(true);
        QCOMPARE(m_bench.dialogs->shown().size(), 1);
        QCOMPARE(m_bench.dialogs->shown().first().icon, MsgIcon::Exclamation);
        QVERIFY(m_window && m_window->isVisible());
        QVERIFY(m_window->cmd(1)->isEnabled());
    }

    // Another program holds the table the run writes: the box gives the database's code and text
    // and says that nothing was written; the run started again once it is free writes.
    void refusedRunSaysNothingWasWritten_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("updateLibrary");
        QTest::addColumn<QString>("table");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("fill %s", qPrintable(backend)) << backend << false << "convo";
            QTest::addRow("build %s", qPrintable(backend)) << backend << true << "kanlib";
        }
    }
    void refusedRunSaysNothingWasWritten()
    {
        QFETCH(QString, backend);
        QFETCH(bool, updateLibrary);
        QFETCH(QString, table);
        // The session's connection is dropped before the old test database is replaced and
        // destroyed, and the new one then becomes the session connection.
        if (backend != m_tdb->backend()) {
            Session::current().gConn = QSqlDatabase();
            m_tdb = std::make_unique<TestDatabase>(backend);
            QVERIFY2(m_tdb->isOpen(), m_tdb->errorText());
            m_tdb->makeSessionConnection();
        }
        const QSqlDatabase db = m_tdb->db();
        // Fill mode needs an empty Kannada name plus both word pairs, and build mode needs the
        // Kannada name, so that each run has something to write to its table.
        QVERIFY(addCandidate(db, {.regNo = "R1",
                                  .name = "Rama Rao",
                                  .nameKan = updateLibrary ? QStringLiteral("k1 k3") : QStringLiteral("")}));
        if (!updateLibrary)
            QVERIFY(addWordPair(db, QStringLiteral("RAMA"), QStringLiteral("k1")) &&
                    addWordPair(db, QStringLiteral("RAO"), QStringLiteral("k3")));
        const QStringList libraryBefore = libraryPairs(db);
        QVERIFY(HeldDatabase::waitBriefly(db));
        {
            // The other connection holds the table only inside this block, so the first upload is
            // refused and the second, after the block, finds it free.
            HeldDatabase other(m_tdb->target(), table);
            QVERIFY(other.isHeld());
            upload(updateLibrary);
        }
        const bool postgres = m_tdb->isPostgres();
        const QString shown = m_bench.dialogs->lastText();
        QCOMPARE(m_bench.dialogs->texts().size(), 1);
        // The box text is the database's code, a space, its message, and then the note that
        // nothing was written.
        QVERIFY2(shown.startsWith(postgres ? QStringLiteral("55P03 ") : QStringLiteral("5 ")) &&
                     shown.contains(postgres ? QStringLiteral("lock timeout") : QStringLiteral("database is locked")) &&
                     shown.endsWith(QStringLiteral("\rNothing of this run was written.")),
                 qPrintable(shown));
        QCOMPARE(candidateColumn(db, QStringLiteral("fnamekan"), QStringLiteral("R1")),
                 updateLibrary ? QStringLiteral("k1 k3") : QStringLiteral(""));
        QCOMPARE(libraryPairs(db), libraryBefore);

        upload(updateLibrary);
        QCOMPARE(m_bench.dialogs->lastText(), QStringLiteral("Library Updated Successfully"));
        QCOMPARE(candidateColumn(db, QStringLiteral("fnamekan"), QStringLiteral("R1")), QStringLiteral("k1 k3"));
        // Both modes end the same: fill writes "k1 k3" from the seeded pairs, and build learns
        // RAMA=k1 and RAO=k3 from the name.
        QCOMPARE(libraryPairs(db), (QStringList{"RAMA=k1", "RAO=k3"}));
    }

    // While the run works, neither its button nor "exit" nor a close starts or ends anything.
    void runCannotBeStartedTwiceNorClosed()
    {
        QVERIFY(addCandidate(m_tdb->db(), {.regNo = "R1", .name = "Rama", .nameKan = "k1"}));
        HookedMessages messages;
        bool buttonEnabled = true;
        bool closed = true;
        // The hook runs inside the success box, while the run is still going. It calls cmd_Click
        // directly, bypassing the disabled button, then tries exit and a close. A deleted window
        // counts as closed.
        messages.hook = [&] {
            buttonEnabled = m_window->cmd(1)->isEnabled();
            m_window->cmd_Click(1);
            m_bench.host->DoCommand(QStringLiteral("exit"));
            closed = m_window.isNull() || m_window->closeForm();
        };
        upload(true);
        // A single text shows the second start did nothing.
        QCOMPARE(messages.texts, QStringList{"Library Updated Successfully"});
        QVERIFY(!buttonEnabled);
        QVERIFY(!closed);
        QVERIFY(m_window && m_window->isVisible());
        QVERIFY(m_window->cmd(1)->isEnabled());
    }

    // The closing message is a real box, shown while the run still holds its input block: Enter
    // must reach it. (A box that takes no key is closed after a while, and the test fails.)
    void closingMessageTakesARealKey()
    {
        QVERIFY(addCandidate(m_tdb->db(), {.regNo = "R1", .name = "Rama", .nameKan = "k1"}));
        MessageService *scripted = MessageService::current();
        // With no service installed the run shows a real QMessageBox, which only a key press can
        // answer.
        MessageService::install(nullptr);
        QString answered;
        bool forced = false;
        QTimer press;
        press.setInterval(100);
        connect(&press, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // At the first sight of a box, a three-second timer is armed that hides it and
                // sets forced, so a box that ignores Return fails the test instead of hanging it.
                if (answered.isEmpty())
                    QTimer::singleShot(3000, box, [&forced, box] { forced = true; box->hide(); });
                answered = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        press.start();
        upload(true);
        press.stop();
        MessageService::install(scripted);
        QCOMPARE(answered, QStringLiteral("Library Updated Successfully"));
        QVERIFY(!forced);
        QVERIFY(m_window->cmd(1)->isEnabled());
    }

    void exitDeletesTheWorkFile()
    {
        QTemporaryDir dir;
        const QString work = dir.filePath(QStringLiteral("work.txt"));
        // An empty file is enough, since only its removal is checked.
        QFile file(work);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        m_window->setWorkFile(work);
        m_bench.host->DoCommand(QStringLiteral("exit"));
        // The window is deleted after the exit command rather than at once, so the check is
        // retried until the pointer clears.
        QTRY_VERIFY(m_window.isNull());
        QVERIFY(!QFile::exists(work));
    }
};

// The window needs a full widget application.
QTEST_MAIN(tst_UPDKANNAME)
#include "tst_UPDKANNAME.moc"
