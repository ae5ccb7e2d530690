#include "../../reports/RegisterBench.h"
#include "../../reports/ReportRows.h"
#include "core/forms/DateBox.h"
#include "documents/letters/windows/COVLETT.h"
#include "documents/letters/windows/LetterWindows.h"

#include <QCheckBox>
#include <QLineEdit>

// The covering-letter window in the program's main window, driven by its keys.
class tst_COVLETT : public QObject
{
    Q_OBJECT

    struct Fixture : RegisterBench
    {
        QPointer<COVLETT> form;

        Fixture()
        {
            const QSqlDatabase db = database.db();
            if (!addReportMasters(db)
                || !addCandidate(db, QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                                 {{QStringLiteral("fcertno"), QStringLiteral("A1")},
                                  {QStringLiteral("fprintdate"), Sql::toDbValue(db, QDateTime::currentDateTime())}}))
                qWarning("rows not added");
            show(registerLetterWindows);
            form = open<COVLETT>(QStringLiteral("N38"), QStringLiteral("COVLETT"));
        }
    };

private slots:
    void datesOptionsAndRegister()
    {
        Fixture f;
        QVERIFY(f.form);
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(f.form->mskdt(1)->maskedText(), today);

        // To Date a day before From Date is refused when To Date is left.
        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("ddMMyyyy"));
        f.typeAndTab(f.form->mskdt(1), yesterday);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("From Date should be < To Date"));
        QCOMPARE(QApplication::focusWidget(), f.form->mskdt(1));
        f.typeAndTab(f.form->mskdt(1), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));

        f.type(QStringLiteral("0"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("00000"));
        QCOMPARE(f.form->text(1)->text(), QStringLiteral("ZZZZZ"));
        f.typeAndTab(f.form->text(2), QStringLiteral("0"));
        QCOMPARE(f.form->text(3)->text(), QStringLiteral("ZZZZ"));

        // One option ticked disables the others; unticking enables all four.
        f.form->chk(2)->setFocus();
        f.key(Qt::Key_Space);
        for (int other : {0, 1, 3})
            QVERIFY(!f.form->chk(other)->isEnabled());
        f.key(Qt::Key_Space);
        for (int index = 0; index < 4; ++index)
            QVERIFY(f.form->chk(index)->isEnabled());

        // No option: the dispatch register in the preview, closed with Esc.
        f.preview();
        QCOMPARE(f.previewed.size(), 1);
        QVERIFY(f.previewed.first().contains(QStringLiteral("  R1 - A1   ")));
        const QString report = f.form->reportPath();
        QVERIFY(QFile::exists(report));

        // A day that cannot be read is refused before any query.
        f.form->mskdt(0)->setMaskedText(QStringLiteral("1_/02/2026"));
        f.preview();
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid date format"));
        QCOMPARE(f.previewed.size(), 1);

        // Closing deletes the register's file.
        f.key(Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(!f.form);
        QVERIFY(!QFile::exists(report));
    }
};

QTEST_MAIN(tst_COVLETT)
#include "tst_COVLETT.moc"
