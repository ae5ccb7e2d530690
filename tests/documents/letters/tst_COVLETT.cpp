/*
 * Tests the covering-letter window COVLETT in the main window bench. The Fixture adds report
 * masters and one candidate, R1 of college 0012 with certificate A1 printed now, registers the
 * letter windows and opens COVLETT. The tests drive it with keys and check the date checks, the
 * range boxes' defaults, the four options that exclude each other, the register preview and its
 * file, and Student copy with its letterhead check and its question. OpenedDocuments is installed
 * as the document output so that the letters opened can be inspected.
 */
#include "../../reports/RegisterBench.h"
#include "../../reports/ReportRows.h"
#include "core/forms/DateBox.h"
#include "documents/letters/windows/COVLETT.h"
#include "documents/letters/windows/LetterWindows.h"

#include "platform/docs/windows/DocumentOutput.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <fontconfig/fontconfig.h>

namespace {

// Keeps the documents left open instead of showing them.
class OpenedDocuments final : public DocumentOutputService
{
public:
    // Every layout passed to open, in the order it was opened.
    QList<DocumentLayout> opened;
    // Printing reports success without doing anything.
    bool print(const DocumentLayout &, QString *) override { return true; }
    PreviewChoice preview(const DocumentLayout &, PreviewMode, const QString &) override
    {
        // Every preview answers Stop.
        return PreviewChoice::Stop;
    }
    void open(const DocumentLayout &layout, const QString &) override { opened << layout; }
};

} // namespace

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
            // A failure here only logs a warning, so a test fails later on its form or data checks
            // instead.
            if (!addReportMasters(db)
                || !addCandidate(db, QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                                 {{QStringLiteral("fcertno"), QStringLiteral("A1")},
                                  {QStringLiteral("fprintdate"), Sql::toDbValue(db, QDateTime::currentDateTime())}}))
                qWarning("rows not added");
            show(registerLetterWindows);
            // form is a QPointer, so it reads null once the window is deleted;
            // datesOptionsAndRegister waits for that after Ctrl+T.
            form = open<COVLETT>(QStringLiteral("N38"), QStringLiteral("COVLETT"));
        }
    };

private slots:
    void initTestCase()
    {
        // The letterhead's Kannada font is the site's own: a stand-in name for it here.
        const char *rule = "<fontconfig><alias><family>Nudi 01 k</family><prefer><family>DejaVu Sans</family>"
                           "</prefer></alias></fontconfig>";
        // Adds an alias to the current fontconfig configuration so that the letterhead's font
        // family resolves to an installed family.
        QVERIFY(FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8 *>(rule), FcTrue));
    }

    void datesOptionsAndRegister()
    {
        Fixture f;
        QVERIFY(f.form);
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // mskdt(1) is To Date, and it starts at today's date in dd/MM/yyyy.
        QCOMPARE(f.form->mskdt(1)->maskedText(), today);

        // To Date a day before From Date is refused when To Date is left.
        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("ddMMyyyy"));
        // Dates are typed as digits only, in ddMMyyyy order. Leaving the box with yesterday's date
        // shows the message and keeps focus there; today's date is then typed so the test can go
        // on.
        f.typeAndTab(f.form->mskdt(1), yesterday);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("From Date should be < To Date"));
        QCOMPARE(QApplication::focusWidget(), f.form->mskdt(1));
        f.typeAndTab(f.form->mskdt(1), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));

        // Typing 0 and Return fills the first range box to 00000 and the second to ZZZZZ. Typing 0
        // and Tab in box 2 gives ZZZZ in box 3.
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

    // Without the letterhead "Student copy" refuses before it asks anything.
    void studentCopyChecksTheLetterheadFirst()
    {
        Fixture f;
        QVERIFY(f.form);
        // Boxes 0 and 2 get "0" and boxes 1 and 3 get "ZZZZZ", the full ranges.
        for (int box = 0; box < 4; ++box)
            f.form->text(box)->setText(box % 2 ? QStringLiteral("ZZZZZ") : QStringLiteral("0"));
        f.form->chk(3)->setChecked(true);
        // Without config/letterhead.ini, Ctrl+W shows exactly one dialog, and that dialog names
        // the file.
        f.key(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(f.dialogs.texts().size(), 1);
        QVERIFY2(f.dialogs.lastText().contains(QStringLiteral("config/letterhead.ini")),
                 qPrintable(f.dialogs.lastText()));
    }

    // "Student copy" asks about the acknowledgement; the desktop's boxes are answered by keys.
    void studentCopyBothWays()
    {
        Fixture f;
        QVERIFY(f.form);
        // Adds a fee row for R1.
        QVERIFY(insertRow(f.database.db(), QStringLiteral("convofee"),
                          {{QStringLiteral("fappno"), QStringLiteral("AP1")},
                           {QStringLiteral("fregno"), QStringLiteral("R1")},
                           {QStringLiteral("famount"), 1500.0}}));
        f.folder.write(QStringLiteral("config/letterhead.ini"),
                       "[Letterhead]\nKannadaName=C9 CE\nName=Univ\nAddress=Road\nReferencePrefix=U/\n");
        for (int box = 0; box < 4; ++box)
            f.form->text(box)->setText(box % 2 ? QStringLiteral("ZZZZZ") : QStringLiteral("0"));
        f.form->chk(3)->setFocus();
        f.key(Qt::Key_Space);
        QVERIFY(!f.form->chk(1)->isEnabled());

        // MessageService is uninstalled so real QMessageBox windows appear. A 50 ms timer answers
        // the active modal box with the next queued key.
        OpenedDocuments output;
        DocumentOutputService::install(&output);
        MessageService::install(nullptr);
        QStringList shown;
        QList<Qt::Key> keys;
        QPointer<QMessageBox> answered;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A letter key clicks its button a moment later: answer each box once.
            if (box && box != answered && !keys.isEmpty()) {
                answered = box;
                shown << box->windowTitle() + QStringLiteral(": ") + box->text();
                QTest::keyClick(box, keys.takeFirst());
            }
        });
        answer.start(50);
        // The first Ctrl+W is answered with Y to the question and Return to the done box; the
        // second is answered with N and Return.
        keys = {Qt::Key_Y, Qt::Key_Return, Qt::Key_N, Qt::Key_Return};
        f.key(Qt::Key_W, Qt::ControlModifier);
        f.reactivate();
        f.key(Qt::Key_W, Qt::ControlModifier);
        answer.stop();
        // The services are put back before the checks, so failing checks do not leave real boxes
        // or the test output installed.
        MessageService::install(&f.dialogs);
        DocumentOutputService::install(nullptr);

        const QString question = QStringLiteral("Student Copy: Do you want Student copy with Acknowledgement?");
        const QString done = QStringLiteral("Report generation: Report Generated Successfully");
        // The first letter, answered Y, carries "Office Copy", and the second, answered N, does
        // not; both are addressed to R1.
        QCOMPARE(shown, (QStringList{question, done, question, done}));
        QCOMPARE(output.opened.size(), 2);
        QVERIFY(output.opened.at(0).pageText(0).contains(QStringLiteral("Mr / Mrs NAME OF R1")));
        QVERIFY(output.opened.at(0).pageText(0).contains(QStringLiteral("Office Copy")));
        QVERIFY(output.opened.at(1).pageText(0).contains(QStringLiteral("Mr / Mrs NAME OF R1")));
        QVERIFY(!output.opened.at(1).pageText(0).contains(QStringLiteral("Office Copy")));
    }
};

QTEST_MAIN(tst_COVLETT)
#include "tst_COVLETT.moc"
