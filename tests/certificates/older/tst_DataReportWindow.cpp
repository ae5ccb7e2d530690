#include "certificates/older/DataReportCertificate.h"
#include "certificates/printing/CertificateDelay.h"
#include "certificates/printing/windows/CERTPRINT.h"
#include "platform/db/Sql.h"
#include "platform/docs/windows/DocumentOutput.h"
#include "support/CandidateRows.h"
#include "support/MainWindowBench.h"

#include <QLineEdit>

namespace {

class CountingOutput final : public DocumentOutputService
{
public:
    int printed = 0;
    bool print(const DocumentLayout &, QString *) override
    {
        ++printed;
        return true;
    }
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

private slots:
    void initTestCase()
    {
        CertificateDelay::setSeconds(0);
        DataReportCertificate::registerRun();
    }

    void printsFromTheWindow()
    {
        MainWindowBench bench;
        QVERIFY2(bench.database.isOpen(), bench.database.errorText().constData());
        CountingOutput output;
        DocumentOutputService::install(&output);
        bench.session.gConvoCode = QStringLiteral("C24");
        bench.session.gUserName = QStringLiteral("OPERATOR");
        bench.session.gDatabaseName = QStringLiteral("CONVO");
        CandidateRows rows(bench.database.db());
        QVERIFY(rows.addMasters(QStringLiteral("C24"), QStringLiteral("12/03/2024")));
        for (const char *reg : {"R1", "R2"}) {
            CandidateRow row;
            row.fregno = QLatin1String(reg);
            QVERIFY(rows.add(row));
        }
        QVERIFY(Sql::execute(bench.database.db(), QStringLiteral("update control set funitcode = '001'")));
        bench.show([](WindowRegistry &registry) {
            registry.registerWindow(QStringLiteral("N24"), [](QWidget *) { return new CERTPRINT; });
        });
        QPointer<CERTPRINT> w = bench.open<CERTPRINT>(QStringLiteral("N24"), QStringLiteral("CERTPRINT"));
        QVERIFY(w);
        const QStringList values{"BSC", "0000", "ZZZZ", "00000000", "ZZZZZZZZ", "A", "7", "99", "1"};
        const QList<int> boxes{0, 1, 28, 2, 3, 4, 5, 30, 6};
        for (int i = 0; i < boxes.size(); ++i)
            w->text(boxes[i])->setText(values[i]);
        QCOMPARE(w->text(26)->text(), QStringLiteral("12/03/2024"));

        // The desktop's message box, answered with a real key.
        QCOMPARE(bench.answerBoxesWith(Qt::Key_Return, QStringLiteral("print")),
                 QStringList{QStringLiteral("Printing of Certificates Completed Successfully")});
        QCOMPARE(output.printed, 2);
        QCOMPARE(rows.value(QStringLiteral("R2"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("A000008"));
        QCOMPARE(w->text(5)->text(), QStringLiteral("7"));
        QVERIFY(!w->running());
        DocumentOutputService::install(nullptr);
    }
};

QTEST_MAIN(tst_DataReportWindow)
#include "tst_DataReportWindow.moc"
