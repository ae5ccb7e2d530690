/*
 * Tests that the CERTPRINT window, opened through a main-window bench, prints two certificates and
 * records their numbers, including when the database is locked while the first sheet prints. A
 * Fixture installs a CountingOutput as the document output service and seeds a master and
 * candidates R1 and R2. It then sets the control unit code, opens the window through a registered
 * factory and fills its boxes. Its destructor uninstalls the output. CountingOutput counts print
 * calls and can run a hook during a print, which the lock test uses to take the database mid-run.
 * initTestCase must run before any Fixture so the run needs no delay and the data-report run is
 * registered.
 */
#include "certificates/older/DataReportCertificate.h"
#include "certificates/printing/CertificateDelay.h"
#include "certificates/printing/windows/CERTPRINT.h"
#include "platform/db/Sql.h"
#include "platform/docs/windows/DocumentOutput.h"
#include "support/CandidateRows.h"
#include "support/HeldDatabase.h"
#include "support/MainWindowBench.h"

#include <QLineEdit>
#include <QTimer>
#include <optional>

namespace {

// Stands in for the real document output so no sheet reaches a printer and the number of print
// calls can be checked.
class CountingOutput final : public DocumentOutputService
{
public:
    int printed = 0;
    std::function<void()> whilePrinting;
    // std::exchange empties whilePrinting before calling the old hook, so a hook set once fires on
    // the first print only, even if the hook itself leads to another print.
    bool print(const DocumentLayout &, QString *) override
    {
        ++printed;
        if (whilePrinting)
            std::exchange(whilePrinting, {})();
        return true;
    }
    // Always answers Continue, so a preview never stops the run; open does nothing.
    PreviewChoice preview(const DocumentLayout &, PreviewMode, const QString &) override
    {
        return PreviewChoice::Continue;
    }
    void open(const DocumentLayout &, const QString &) override {}
};

} // namespace

// The report-designer certificate from the printing window of institution "001", its closing
// message shown by the desktop and answered with Enter.
class tst_DataReportWindow : public QObject
{
    Q_OBJECT

    // The printing window of institution "001" over R1 and R2 of BSC, its boxes filled.
    struct Fixture
    {
        MainWindowBench bench;
        CountingOutput output;
        QPointer<CERTPRINT> w; // null when it did not open

        // The output is installed before the window opens so every print of the run reaches the
        // counter. The window is only opened on an open database, which is why each test checks
        // isOpen before w.
        Fixture()
        {
            DocumentOutputService::install(&output);
            if (bench.database.isOpen())
                w = openFilled(bench);
        }
        // Installs null so the service is not left holding the address of this fixture's output
        // member.
        ~Fixture() { DocumentOutputService::install(nullptr); }
    };

    // Returns null as soon as any setup step fails; the master's date "12/03/2024" is what box 26
    // later shows.
    static QPointer<CERTPRINT> openFilled(MainWindowBench &bench)
    {
        bench.session.gConvoCode = QStringLiteral("C24");
        bench.session.gUserName = QStringLiteral("OPERATOR");
        bench.session.gDatabaseName = QStringLiteral("CONVO");
        CandidateRows rows(bench.database.db());
        if (!rows.addMasters(QStringLiteral("C24"), QStringLiteral("12/03/2024")))
            return nullptr;
        for (const char *reg : {"R1", "R2"}) {
            CandidateRow row;
            row.fregno = QLatin1String(reg);
            if (!rows.add(row))
                return nullptr;
        }
        // The unit code '001' is the institution whose printing window is tested.
        if (!Sql::execute(bench.database.db(), QStringLiteral("update control set funitcode = '001'")))
            return nullptr;
        // The factory for "N24" must be registered while the bench is shown, before open asks for
        // that window.
        bench.show([](WindowRegistry &registry) {
            registry.registerWindow(QStringLiteral("N24"), [](QWidget *) { return new CERTPRINT; });
        });
        QPointer<CERTPRINT> w = bench.open<CERTPRINT>(QStringLiteral("N24"), QStringLiteral("CERTPRINT"));
        if (!w)
            return nullptr;
        // values[i] goes into box boxes[i]. For example, box 4 gets "A" and box 5 gets "7", and
        // the numbers recorded are A000007 and A000008.
        const QStringList values{"BSC", "0000", "ZZZZ", "00000000", "ZZZZZZZZ", "A", "7", "99", "1"};
        const QList<int> boxes{0, 1, 28, 2, 3, 4, 5, 30, 6};
        for (int i = 0; i < boxes.size(); ++i)
            w->text(boxes[i])->setText(values[i]);
        return w;
    }

private slots:
    // Zero seconds so runs do not wait between sheets; the run is registered once for the whole
    // test case.
    void initTestCase()
    {
        CertificateDelay::setSeconds(0);
        DataReportCertificate::registerRun();
    }

    // The database taken by another program while the first sheet prints: the desktop's
    // Retry/Cancel box, answered with Enter (Retry) until the other program lets go, records
    // the number once.
    void writeBackRetriedFromTheWindow()
    {
        Fixture f;
        QVERIFY2(f.bench.database.isOpen(), f.bench.database.errorText().constData());
        QVERIFY(f.w);
        QVERIFY(HeldDatabase::waitBriefly(f.bench.database.db()));
        // other stays empty until the first print takes the database under another connection. The
        // single-shot release resets it 400 ms later, and it only fires while message boxes keep
        // the event loop running.
        std::optional<HeldDatabase> other;
        QTimer release;
        release.setSingleShot(true);
        connect(&release, &QTimer::timeout, this, [&other] { other.reset(); });
        f.output.whilePrinting = [&] {
            other.emplace(f.bench.database.target(), QStringLiteral("convo"));
            release.start(400);
        };

        // Each box shown before the hold ends is the lock error for R1, answered Retry by Enter;
        // the last is the completion message.
        const QStringList shown = f.bench.answerBoxesWith(Qt::Key_Return, QStringLiteral("print"));
        QVERIFY(shown.size() >= 2);
        for (qsizetype i = 0; i + 1 < shown.size(); ++i)
            QVERIFY2(shown[i].startsWith(QLatin1String("Error Message  : Err No. 5  Certificate No. A000007 for Reg. "
                                                       "No. R1: database is locked The sheet was printed; its number "
                                                       "is not recorded yet.")),
                     qPrintable(shown[i]));
        QCOMPARE(shown.last(), QStringLiteral("Printing of Certificates Completed Successfully"));
        // Still two prints: retrying records R1's number without printing its sheet again.
        QCOMPARE(f.output.printed, 2);
        CandidateRows rows(f.bench.database.db());
        QCOMPARE(rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("A000007"));
        QCOMPARE(rows.value(QStringLiteral("R2"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("A000008"));
        QVERIFY(!f.w->running());
    }

    void printsFromTheWindow()
    {
        Fixture f;
        QVERIFY2(f.bench.database.isOpen(), f.bench.database.errorText().constData());
        QVERIFY(f.w);
        CandidateRows rows(f.bench.database.db());
        QCOMPARE(f.w->text(26)->text(), QStringLiteral("12/03/2024"));

        // The desktop's message box, answered with a real key.
        QCOMPARE(f.bench.answerBoxesWith(Qt::Key_Return, QStringLiteral("print")),
                 QStringList{QStringLiteral("Printing of Certificates Completed Successfully")});
        QCOMPARE(f.output.printed, 2);
        QCOMPARE(rows.value(QStringLiteral("R2"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("A000008"));
        // The serial box keeps "7" after a print run.
        QCOMPARE(f.w->text(5)->text(), QStringLiteral("7"));
        QVERIFY(!f.w->running());
    }
};

QTEST_MAIN(tst_DataReportWindow)
#include "tst_DataReportWindow.moc"
