/*
 * Drives the certificate printing window through the real main window, using scripted dialogs and
 * an output service that only counts calls. Tests can therefore check which messages appeared, how
 * many sheets were built or printed and what the candidate rows hold afterwards. Each test builds
 * a World that wires the session, test database, candidate rows and main menu, registers CERTPRINT
 * under two menu entries and opens it by triggering a menu action. Layouts are registered inside a
 * test under a procedure name, and cleanup removes the Gen_Data_Report one after each test
 * function.
 */
#include "../RunFixtures.h"
#include "certificates/printing/CertificateDelay.h"
#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/windows/CERTPRINT.h"
#include "core/forms/DateBox.h"
#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/WindowRegistry.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/docs/windows/DocumentOutput.h"
#include "support/CandidateRows.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// Output service that only counts calls: print reports success every time, preview always answers
// Continue, and open does nothing.
class RecordingOutput final : public DocumentOutputService
{
public:
    // Tests compare these counters with 0, 1 or 2 to see whether a run reached the output at all.
    int printed = 0;
    int previewed = 0;
    bool print(const DocumentLayout &, QString *) override
    {
        ++printed;
        return true;
    }
    PreviewChoice preview(const DocumentLayout &, PreviewMode, const QString &) override
    {
        ++previewed;
        return PreviewChoice::Continue;
    }
    void open(const DocumentLayout &, const QString &) override {}
};

} // namespace

// The printing window in the main window: modes, activation, field checks and VPSproc.
class tst_CERTPRINT : public QObject
{
    Q_OBJECT

    struct World
    {
        TestDataFolder folder;
        Session session;
        ScriptedDialogs dialogs;
        RecordingOutput output;
        TestDatabase tdb;
        // Declared after tdb because its initializer calls tdb.db(), and members are built in
        // declaration order.
        CandidateRows rows{tdb.db()};
        // Held by pointer so the destructor can destroy the main window before the output service
        // is uninstalled.
        std::unique_ptr<MdiMainMenu> main;

        World()
        {
            // The session is made current and the counting output installed before the main window
            // is constructed further down.
            Session::setCurrent(&session);
            DocumentOutputService::install(&output);
            tdb.makeSessionConnection();
            // The masconvo rows inserted in convocationMessages use this code, and candidate X1 in
            // fieldChecks is given C23 to fall outside it.
            session.gConvoCode = QStringLiteral("C24");
            session.gUserName = QStringLiteral("OPERATOR");
            // The main window reads the institution code from CONTROL when it shows.
            Sql::execute(tdb.db(), QStringLiteral("update control set funitcode = '003'"));
            // The 003 unit code written just above shows up in the PDF names checked in
            // institutionRunThroughWindow, e.g. DC_003_R1_….
            session.gDatabaseName = QStringLiteral("CONVO");
            main = std::make_unique<MdiMainMenu>(session);
            // Both entries map to the same factory. Opening through N2F gives the PDF-suffixed
            // caption and a locked, checked chk(0), while N24 gives the plain caption.
            for (const char *entry : {"N24", "N2F"})
                main->registry().registerWindow(QLatin1String(entry), [](QWidget *) { return new CERTPRINT; });
            main->show();
            // Waits for the main window to be active so later key clicks and focus checks reach
            // it.
            QVERIFY(QTest::qWaitForWindowActive(main.get()));
        }
        ~World()
        {
            // The main window goes first, while the counting output is still installed; the
            // remaining members are then destroyed in reverse declaration order.
            main.reset();
            DocumentOutputService::install(nullptr);
        }
        CERTPRINT *open(const char *entry)
        {
            // Triggering the action twice returns the window already loaded rather than a second
            // one, as modesAndActivation checks. Null comes back if no window named CERTPRINT is
            // loaded or it is of another type.
            main->menuAction(QLatin1String(entry))->trigger();
            return qobject_cast<CERTPRINT *>(main->registry().loadedWindow(QStringLiteral("CERTPRINT")));
        }
    };

    // Puts a complete set of values in the boxes. These are degree BSC, college range 0000 to
    // ZZZZ, register range 00000000 to ZZZZZZZZ, series A, certificate numbers 12 to 99 and type
    // 1. Series A with from-number 12 gives the certificate number A000012 seen in the print
    // tests.
    static void fill(CERTPRINT *w)
    {
        w->text(0)->setText(QStringLiteral("BSC"));
        w->text(1)->setText(QStringLiteral("0000"));
        w->text(28)->setText(QStringLiteral("ZZZZ"));
        w->text(2)->setText(QStringLiteral("00000000"));
        w->text(3)->setText(QStringLiteral("ZZZZZZZZ"));
        w->text(4)->setText(QStringLiteral("A"));
        w->text(5)->setText(QStringLiteral("12"));
        w->text(30)->setText(QStringLiteral("99"));
        w->text(6)->setText(QStringLiteral("1"));
        // Unchecked even in N2F mode, where the box is disabled; institutionRunThroughWindow
        // checks it again after calling fill.
        w->chk(0)->setChecked(false);
    }

    // Leaves a field forwards with a value typed into it.
    static void leave(CERTPRINT *w, int index, const QString &value)
    {
        // Focus first, then text, then Tab, so the field's own leave handling runs as it would for
        // a user.
        w->text(index)->setFocus();
        w->text(index)->setText(value);
        QTest::keyClick(w->text(index), Qt::Key_Tab);
        // Delivers the focus-change events from the Tab before the caller inspects the boxes.
        QCoreApplication::processEvents();
    }

    // The printing window over candidate R1 of BSC (with its photo), its boxes filled.
    static CERTPRINT *openOverR1(World &world)
    {
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        // Any failed step returns null so the caller's QVERIFY(w) fails, instead of the test going
        // on with a half-built world.
        if (!world.rows.addMasters() || !world.rows.add(row))
            return nullptr;
        world.folder.write(QStringLiteral("Photos/R1.jpg"));
        CERTPRINT *w = world.open("N24");
        // Filling waits until the window is the session's active form, so the boxes are set after
        // the window has opened and become active.
        if (!w || !QTest::qWaitFor([&] { return world.session.gActiveForm.data() == w; }))
            return nullptr;
        fill(w);
        // Drops messages shown while opening so each test compares only the messages of its own
        // run.
        world.dialogs.clearShown();
        return w;
    }

private slots:
    // Zero seconds for every run in this executable, set before any window opens.
    void initTestCase() { CertificateDelay::setSeconds(0); }
    // Each test function therefore starts with Gen_Data_Report unregistered, which the first print
    // in printsThroughRegisteredLayout relies on.
    void cleanup() { CertificateLayouts::unregisterLayout(QStringLiteral("Gen_Data_Report")); }

    void modesAndActivation()
    {
        World world;
        QVERIFY(world.rows.addMasters());
        CERTPRINT *w = world.open("N2F");
        QVERIFY(w);
        QTRY_COMPARE(world.session.gActiveForm.data(), w);
        // The N2F opening appends pdfSuffix to the base caption.
        QCOMPARE(w->windowTitle(), CERTPRINT::baseCaption() + CERTPRINT::pdfSuffix());
        // In this mode chk(0) is checked and cannot be changed.
        QVERIFY(w->chk(0)->isChecked());
        QVERIFY(!w->chk(0)->isEnabled());
        QCOMPARE(w->text(26)->text(), QStringLiteral("12th March 2024"));
        QCOMPARE(w->mskdt(0)->maskedText(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Commands the main window offers while this window is active: preview, print and exit on;
        // add, spool and save off.
        for (const char *word : {"preview", "print", "exit"})
            QVERIFY(world.main->commandEnabled(QLatin1String(word)));
        for (const char *word : {"add", "spool", "save"})
            QVERIFY(!world.main->commandEnabled(QLatin1String(word)));

        // The other entry changes nothing while the window is open; a new activation adds no
        // second suffix.
        QCOMPARE(world.open("N24"), w);
        // The tag set by the N2F opening survives the N24 trigger.
        QCOMPARE(w->Tag(), QStringLiteral("P"));
        // Deactivating and reactivating the subwindow runs activation again, and the caption must
        // still carry the suffix only once.
        world.main->mdiArea()->setActiveSubWindow(nullptr);
        world.main->mdiArea()->setActiveSubWindow(w->subWindow());
        QCOMPARE(w->windowTitle(), CERTPRINT::baseCaption() + CERTPRINT::pdfSuffix());
    }

    // Each row gives how many masconvo rows with code C24 to insert, their date, and the message
    // the window must show on opening.
    void convocationMessages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << 0 << "" << "Activate Convocation Date in Convocation Screen";
        QTest::newRow("two") << 2 << "x" << "More than one Convocation is Activated!!. Activate One Convocation at a Time";
        // A date of spaces counts as no date, unlike the "x" of the two-row case, which gets the
        // more-than-one message instead.
        QTest::newRow("blank date") << 1 << "   " << "Define Convocation Date in Control Screen";
    }
    void convocationMessages()
    {
        QFETCH(int, rows);
        QFETCH(QString, date);
        QFETCH(QString, message);
        World world;
        // No addMasters here, so the only convocation rows are the ones inserted in this loop.
        for (int i = 0; i < rows; ++i)
            QVERIFY(Sql::execute(world.tdb.db(),
                                 QStringLiteral("insert into masconvo (fconvocode, fdate) values ('C24', ?)"), {date}));
        CERTPRINT *w = world.open("N24");
        QVERIFY(w);
        // Retried until timeout because the message may appear only after the window has been
        // activated.
        QTRY_VERIFY(world.dialogs.texts().contains(message));
        QVERIFY(!w->chk(0)->isChecked());
        QVERIFY(w->chk(0)->isEnabled());
        // Opened through N24, so the caption carries no suffix.
        QCOMPARE(w->windowTitle(), CERTPRINT::baseCaption());
    }

    void fieldChecks()
    {
        World world;
        QVERIFY(world.rows.addMasters());
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        row.factive = QStringLiteral("F");
        QVERIFY(world.rows.add(row));
        // The same row object is reused, so R2 keeps factive F from R1, and X1 keeps it too while
        // its college goes back to C001.
        row.fregno = QStringLiteral("R2"); // of a college the master lacks
        row.fcollcode = QStringLiteral("C009");
        QVERIFY(world.rows.add(row));
        row.fregno = QStringLiteral("X1"); // a candidate of another convocation only
        row.fcollcode = QStringLiteral("C001");
        row.fconvocode = QStringLiteral("C23");
        QVERIFY(world.rows.add(row));
        CERTPRINT *w = world.open("N24");
        QVERIFY(w);
        QTRY_COMPARE(world.session.gActiveForm.data(), w);

        // Leaving the from-college box with a blank-padded zero leaves it reading 0000, and the
        // to-college box reads ZZZZ.
        leave(w, 1, QStringLiteral(" 0 "));
        QCOMPARE(w->text(1)->text(), QStringLiteral("0000"));
        QCOMPARE(w->text(28)->text(), QStringLiteral("ZZZZ"));

        world.dialogs.clearShown();
        // X1 belongs only to convocation C23. Leaving it in the from-register box shows no
        // message, copies X1 into the to-register box and leaves the college box as it was.
        leave(w, 2, QStringLiteral("X1"));
        QVERIFY(world.dialogs.shown().isEmpty());
        QCOMPARE(w->text(3)->text(), QStringLiteral("X1"));
        QCOMPARE(w->text(1)->text(), QStringLiteral("0000"));

        // The queued Yes answers a question the check may ask. Only the inactive message is shown,
        // the college name fills text(8), and focus returns to the register box.
        world.dialogs.answer(MsgAnswer::Yes);
        leave(w, 2, QStringLiteral("R1"));
        QCOMPARE(world.dialogs.texts(), QStringList{QStringLiteral("Student is not active for printing")});
        QCOMPARE(w->text(8)->text(), QStringLiteral("First College, Mysore"));
        QCOMPARE(QApplication::focusWidget(), w->text(2));
        // A college the master lacks does not let the candidate pass unchecked.
        world.dialogs.clearShown();
        world.dialogs.answer(MsgAnswer::Yes);
        leave(w, 2, QStringLiteral("R2"));
        QCOMPARE(world.dialogs.texts(), QStringList{QStringLiteral("Student is not active for printing")});
        // R2's college code is copied into the college box, but the name box stays empty because
        // the master has no C009 row.
        QCOMPARE(w->text(1)->text(), QStringLiteral("C009"));
        QCOMPARE(w->text(8)->text(), QString());

        world.dialogs.clearShown();
        w->text(5)->setText(QStringLiteral("10"));
        // From-number 10 and to-number 9: the to-box refuses a value not greater than the from-box
        // and shows the message under the title "Certificate print".
        leave(w, 30, QStringLiteral("9"));
        QCOMPARE(world.dialogs.texts(), QStringList{QStringLiteral("Value should be greater than From certificate no")});
        QCOMPARE(world.dialogs.shown().first().title, QStringLiteral("Certificate print"));

        // The type box keeps one of the six types, typed in upper case.
        w->text(6)->setFocus();
        w->text(6)->clear();
        QTest::keyClicks(w->text(6), QStringLiteral("r"));
        QCOMPARE(w->text(6)->text(), QStringLiteral("R"));
        // A character outside the six types empties the box rather than being appended.
        QTest::keyClicks(w->text(6), QStringLiteral("2"));
        QCOMPARE(w->text(6)->text(), QString());
        // The Top / Left boxes take numbers only.
        w->text(11)->setFocus();
        // Only the digits, the minus sign and the point of "a-1/.,5" are kept, giving -1.5.
        QTest::keyClicks(w->text(11), QStringLiteral("a-1/.,5"));
        QCOMPARE(w->text(11)->text(), QStringLiteral("-1.5"));
    }

    void printsThroughRegisteredLayout()
    {
        World world;
        QVERIFY(world.rows.addMasters());
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        QVERIFY(world.rows.add(row));
        world.folder.write(QStringLiteral("Photos/R1.jpg"));
        CERTPRINT *w = world.open("N24");
        QVERIFY(w);
        QTRY_COMPARE(world.session.gActiveForm.data(), w);
        fill(w);

        // Until the layout exists, choosing it changes nothing.
        world.dialogs.clearShown();
        // With no layout registered, print only shows the not-available text, and R1 gets no
        // certificate number.
        world.main->DoCommand(QStringLiteral("print"));
        QCOMPARE(world.dialogs.texts(), QStringList{CertificateLayouts::notAvailableText(QStringLiteral("Gen_Data_Report"))});
        QCOMPARE(world.rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());

        // With a layout: a run that cannot be started twice and whose window stays open.
        int built = 0; // the layout lives for one run: count its sheets here
        int closeRefused = 0;
        CertificateLayouts::registerLayout(QStringLiteral("Gen_Data_Report"), [&built, &closeRefused, &world, w] {
            auto made = std::make_unique<TestLayout>();
            made->sideEffect = [&built, &closeRefused, &world, w](const CertificateCandidate &) {
                ++built;
                // Issuing print again and closing the window from inside the running layout. The
                // checks below expect one sheet built and one refused close, so neither starts a
                // second run nor closes the window mid-run.
                world.main->DoCommand(QStringLiteral("print"));
                if (!w->closeForm())
                    ++closeRefused;
            };
            return made;
        });
        world.dialogs.clearShown();
        // The queued Yes answers "Is certificate printed Successfully?", after which the success
        // message follows.
        world.dialogs.answer(MsgAnswer::Yes);
        world.main->DoCommand(QStringLiteral("print"));
        QCOMPARE(built, 1);
        QCOMPARE(closeRefused, 1);
        QCOMPARE(world.output.printed, 1);
        QCOMPARE(world.dialogs.texts(), QStringList({QStringLiteral("Is certificate printed Successfully?"),
                                                     QStringLiteral("Printed Successfully")}));
        QCOMPARE(world.rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("A000012"));
        // The from-number moves past the one certificate printed: 12 becomes 13.
        QCOMPARE(w->text(5)->text(), QStringLiteral("13"));
        QCOMPARE(w->statusPanel(1), QString());
        // After the run the status panel is empty and the window no longer reports running.
        QVERIFY(!w->running());
    }

    // Ctrl+P on a run whose start number the cancellation log holds: nothing printed, the number named.
    void cancelledNumberIsNotPrinted()
    {
        World world;
        CERTPRINT *w = openOverR1(world);
        QVERIFY(w);
        CandidateRow row;
        row.fregno = QStringLiteral("K1");
        row.fdegree = QStringLiteral("MSC");
        QVERIFY(world.rows.add(row));
        QVERIFY(Sql::execute(
            world.tdb.db(),
            QStringLiteral("insert into certcan (fdegree, fcollcode, fregno, fcertno) values (?, ?, ?, ?)"),
            {QStringLiteral("MSC"), QStringLiteral("C001"), QStringLiteral("K1"), QStringLiteral("A000012")}));
        int built = 0;
        CertificateLayouts::registerLayout(QStringLiteral("Gen_Data_Report"), [&built] {
            auto made = std::make_unique<TestLayout>();
            made->sideEffect = [&built](const CertificateCandidate &) { ++built; };
            return made;
        });
        w->text(0)->setFocus();
        // Ctrl+P in the degree box starts the run the same way the print command does.
        QTest::keyClick(w->text(0), Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE(world.dialogs.texts(),
                     QStringList{QStringLiteral("Certificate No. already exist!!\rK1 - A000012 (cancelled)")});
        QCOMPARE(built, 0);
        QCOMPARE(world.output.printed, 0);
        // Refused before any sheet: the layout is never called and R1 keeps no certificate number.
        QCOMPARE(world.rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    // A layout message meant without a title shows an empty title bar, not the program's title.
    void untitledLayoutMessage()
    {
        World world;
        QVERIFY(openOverR1(world));
        CertificateLayouts::registerLayout(QStringLiteral("Gen_Data_Report"), [] {
            auto made = std::make_unique<TestLayout>();
            made->failWith = QStringLiteral("Speciality in Degree name not defined");
            made->failUntitled = true;
            return made;
        });
        world.main->DoCommand(QStringLiteral("print"));
        // The layout's own failure text is shown as it stands, and the run stops there.
        QCOMPARE(world.dialogs.texts(), QStringList{QStringLiteral("Speciality in Degree name not defined")});
        QCOMPARE(world.dialogs.shown().last().title, QString());
    }

    void depositoryModeRunsOnlyPdf()
    {
        World world;
        QVERIFY(world.rows.addMasters());
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        row.fcertno = QStringLiteral("A000001");
        QVERIFY(world.rows.add(row));
        // A layout with default rules under Gen_Data_Report. This differs from
        // institutionRunThroughWindow, which registers another procedure name with depositoryPdf
        // set, fills chk(0) as checked and gives the candidates photos.
        CertificateLayouts::registerLayout(QStringLiteral("Gen_Data_Report"), [] { return std::make_unique<TestLayout>(); });
        CERTPRINT *w = world.open("N2F");
        QVERIFY(w);
        QTRY_COMPARE(world.session.gActiveForm.data(), w);
        fill(w);
        world.dialogs.clearShown();
        world.main->DoCommand(QStringLiteral("print"));
        // Exactly one message; nothing is printed and the stored A000001 stays.
        QCOMPARE(world.dialogs.shown().size(), 1);
        QVERIFY(world.dialogs.lastText().startsWith(QLatin1String("Only the PDF files of the depository")));
        QCOMPARE(world.output.printed, 0);
        QCOMPARE(world.rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("A000001"));
    }

    void institutionRunThroughWindow()
    {
        World world;
        QVERIFY(world.rows.addMasters());
        CandidateRow row;
        for (const char *regNo : {"R1", "R2"}) {
            row.fregno = QLatin1String(regNo);
            // Certificate numbers are built from the register number's last character: R1 gives
            // AB000061 and R2 gives AB000062.
            row.fcertno = QStringLiteral("AB00006") + row.fregno.right(1);
            QVERIFY(world.rows.add(row));
            world.folder.write(QStringLiteral("Photos/") + row.fregno + QStringLiteral(".jpg"));
        }
        // Writes a file inside CSV/DCPDF so that folder is present for the PDF files checked
        // below.
        world.folder.write(QStringLiteral("CSV/DCPDF/.keep"));
        const QString procedure = QStringLiteral("Gen_Data_Report_ZTB");
        QStringList exported; // the layout lives for one run: what it wrote is kept here
        int built = 0;
        CertificateLayouts::registerLayout(procedure, [&exported, &built] {
            auto made = std::make_unique<TestLayout>();
            made->rules.serialRange = true;
            made->rules.askWithoutPhoto = false;
            made->rules.depositoryPdf = true;
            made->sideEffect = [&built](const CertificateCandidate &) { ++built; };
            made->onExport = [&exported](const QString &certNo) { exported << certNo; };
            return made;
        });
        CERTPRINT *w = world.open("N2F");
        QVERIFY(w);
        QTRY_COMPARE(world.session.gActiveForm.data(), w);
        fill(w);
        w->chk(0)->setChecked(true);
        w->text(5)->setText(QStringLiteral("12"));
        w->text(30)->setText(QStringLiteral("10"));

        // The range is refused with its own title, the focus in the ending box.
        world.dialogs.clearShown();
        // VPSproc is called directly with the command word rather than through the main window's
        // DoCommand.
        w->VPSproc(QStringLiteral("print"));
        QCOMPARE(world.dialogs.texts(), QStringList{QStringLiteral("Value should be greater than From certificate no")});
        QCOMPARE(world.dialogs.shown().first().title, QStringLiteral("Certificate print"));
        // Retried because focus moves to the ending box only after events are processed.
        QTRY_COMPARE(QApplication::focusWidget(), w->text(30));
        QCOMPARE(built, 0);

        // The window's boxes drive the depository run: one PDF per numbered candidate, nothing printed.
        w->text(5)->setText(QStringLiteral("1"));
        world.dialogs.clearShown();
        w->VPSproc(QStringLiteral("print"));
        // From 1 to 10 covers both numbered candidates: two sheets built and exported in register
        // order.
        QCOMPARE(built, 2);
        QCOMPARE(exported, QStringList({QStringLiteral("AB000061"), QStringLiteral("AB000062")}));
        QVERIFY(QFile::exists(world.folder.file(QStringLiteral("CSV/DCPDF/DC_003_R1_F_2023_R.pdf"))));
        QVERIFY(QFile::exists(world.folder.file(QStringLiteral("CSV/DCPDF/DC_003_R2_F_2023_R.pdf"))));
        QCOMPARE(world.output.printed, 0);
        // The from-number moves past the two certificates: 1 becomes 3.
        QCOMPARE(w->text(5)->text(), QStringLiteral("3"));
        // Unlike the printed run, no "printed successfully?" question is asked before the success
        // message.
        QCOMPARE(world.dialogs.texts(), QStringList{QStringLiteral("Printed Successfully")});
        // cleanup only removes Gen_Data_Report, so this procedure's layout is removed here.
        CertificateLayouts::unregisterLayout(procedure);
    }
};

QTEST_MAIN(tst_CERTPRINT)
#include "tst_CERTPRINT.moc"
