/*
 * Drives the PHOTOPASTE window inside the main window with keystrokes and checks what Ctrl+W
 * produces. Fixture seeds two candidates, R1 active and R2 inactive, shows the main window, sets
 * the session's unit code and company, and opens the window. typeRanges then fills the range boxes
 * by key. Each test reads back the bench's opened documents, saved workbooks and dialogs, and the
 * photo-paste mark stored in the database. In these tests unit 001 yields an opened document,
 * while 027 yields a saved workbook with nothing opened.
 */
#include "SheetWindowBench.h"
#include "PhotoPasteRows.h"
#include "documents/sheets/windows/PHOTOPASTE.h"
#include "documents/sheets/windows/SheetWindows.h"
#include "support/XlsxReader.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

// The photo-paste window in the program's main window, driven by its keys.
class tst_PHOTOPASTE : public QObject
{
    Q_OBJECT

    struct Fixture : SheetWindowBench
    {
        // A QPointer, so it reads null if the window is destroyed; every test checks it before
        // use.
        QPointer<PHOTOPASTE> form;

        explicit Fixture(const QString &unitCode, const QString &company = QStringLiteral("University of Testing"))
        {
            qputenv("DQX_NO_OPEN", "1");
            const QSqlDatabase db = database.db();
            // A failed insert only warns, so the cause shows in the log while the later
            // comparisons fail.
            if (!addReportMasters(db) || !addOwnCandidate(db, QStringLiteral("R1"), QStringLiteral("0012"), QStringLiteral("00001"))
                || !addOwnCandidate(db, QStringLiteral("R2"), QStringLiteral("0012"), QStringLiteral("00002"),
                                    {{QStringLiteral("factive"), QStringLiteral("F")}}))
                qWarning("rows not added");
            show(registerSheetWindows);
            // After the main window read the institution's row.
            session.gUnitCode = unitCode;
            session.gCompany = company;
            form = open<PHOTOPASTE>(QStringLiteral("N37"), QStringLiteral("PHOTOPASTE"));
        }

        // The range boxes by key: "0" widens each range.
        void typeRanges()
        {
            // Starts in the first box; each pass types "0" and presses Return twice, and after
            // three passes focus rests on text(5), as documentAndMark checks.
            form->text(0)->setFocus();
            for (int i = 0; i < 3; ++i) {
                type(QStringLiteral("0"));
                key(Qt::Key_Return);
                key(Qt::Key_Return);
            }
        }
    };

private slots:
    void documentAndMark()
    {
        Fixture f(QStringLiteral("001"));
        QVERIFY(f.form);
        // All three options start checked.
        for (int option = 0; option < 3; ++option)
            QVERIFY(f.form->chk(option)->isChecked());
        f.typeRanges();
        // The widened values typeRanges leaves in the boxes it passed through.
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("00000"));
        QCOMPARE(f.form->text(3)->text(), QStringLiteral("ZZZZZ"));
        QCOMPARE(f.form->text(2)->text(), QStringLiteral("ZZZZ"));
        QCOMPARE(f.form->text(4)->text(), QStringLiteral("0"));
        QCOMPARE(f.form->text(5)->text(), QStringLiteral("ZZZZZZZZ"));
        QCOMPARE(QApplication::focusWidget(), f.form->text(5));

        // Another code copied into the To box, whatever it held.
        f.form->text(0)->setFocus();
        // Ctrl+A selects the "00000" already there, so the typed code replaces it, and Return
        // copies it over the "ZZZZZ" in the To box.
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.type(QStringLiteral("BSC"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.form->text(3)->text(), QStringLiteral("BSC"));

        // Options independent: "Active only" cleared alone.
        f.form->chk(2)->setChecked(false);
        QVERIFY(f.form->chk(0)->isChecked() && f.form->chk(1)->isChecked());

        // With Active only cleared, the inactive R2 is on the page too, but only the active R1
        // gets the "T" mark.
        f.key(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(f.output.opened.size(), 1);
        QVERIFY(f.output.opened.first().pageText(0).contains(QStringLiteral("R2 - 00002")));
        QCOMPARE(photoPasteMark(f.database.db(), QStringLiteral("R1")), QStringLiteral("T"));
        QCOMPARE(photoPasteMark(f.database.db(), QStringLiteral("R2")), QString());

        // Only the inactive one is still fresh; with "Active only" nobody: the desktop's box,
        // answered with Enter.
        f.form->chk(2)->setChecked(true);
        QCOMPARE(f.previewAnsweringWithEnter(), QStringLiteral("DQX|No records found"));
        // Afterwards focus returns to the first range box, no second output opens and no override
        // cursor is left set.
        QCOMPARE(QApplication::focusWidget(), f.form->text(0));
        QCOMPARE(f.output.opened.size(), 1);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // No display name configured: the first line names CONTROL's institution, in the document
    // and in the workbook.
    void firstLineFallsBackToTheControlRow_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("document") << QStringLiteral("001");
        QTest::newRow("workbook") << QStringLiteral("027");
    }
    void firstLineFallsBackToTheControlRow()
    {
        QFETCH(QString, unit);
        // An empty company leaves no display name, so the first line has to come from the control
        // table.
        Fixture f(unit, QString());
        QVERIFY(f.form);
        // The control table is reduced to one row whose fcompany is the expected first line.
        QVERIFY(Sql::execute(f.database.db(), QStringLiteral("delete from control")));
        QVERIFY(Sql::execute(f.database.db(), QStringLiteral("insert into control (fcompany) values (?)"),
                             {QStringLiteral("Control University")}));
        f.typeRanges();
        f.key(Qt::Key_W, Qt::ControlModifier);
        // Unit 001 opens a document whose first page starts with the name; for 027 the workbook is
        // read back from the Workbooks folder instead.
        if (unit == QLatin1String("001")) {
            QCOMPARE(f.output.opened.size(), 1);
            QVERIFY(f.output.opened.first().pageText(0).startsWith(QStringLiteral("Control University")));
            return;
        }
        const QDir workbooks(f.folder.file(QStringLiteral("Workbooks")));
        const QStringList saved = workbooks.entryList(QDir::Files);
        QCOMPARE(saved.size(), 1);
        XlsxReader reader;
        QVERIFY2(reader.open(workbooks.filePath(saved.first())), qPrintable(reader.error()));
        // The saved centre header: &C for the centre section, the bold font at size 18, then the
        // name and a line break.
        QVERIFY(reader.sheetAt(0)->header.startsWith(QStringLiteral("&C&\"-,Bold\"&18Control University\n")));
    }

    void workbookForItsInstitution()
    {
        Fixture f(QStringLiteral("027"));
        QVERIFY(f.form);
        f.typeRanges();
        f.key(Qt::Key_W, Qt::ControlModifier);
        // For 027 nothing opens and no dialog appears; one workbook is saved with a name starting
        // "Photo Paste ", and R1 is marked just as after a document.
        QVERIFY(f.output.opened.isEmpty());
        const QStringList saved = QDir(f.folder.file(QStringLiteral("Workbooks"))).entryList(QDir::Files);
        QCOMPARE(saved.size(), 1);
        QVERIFY(saved.first().startsWith(QStringLiteral("Photo Paste ")));
        QCOMPARE(photoPasteMark(f.database.db(), QStringLiteral("R1")), QStringLiteral("T"));
        QVERIFY(f.dialogs.shown().isEmpty());
    }
};

QTEST_MAIN(tst_PHOTOPASTE)
#include "tst_PHOTOPASTE.moc"
