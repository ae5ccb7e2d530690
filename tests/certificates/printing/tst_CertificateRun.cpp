/*
 * Tests the certificate run that the printing layouts share, along with its checks before
 * printing, its number look-ups, its page and margin rules and the naming of depository PDFs. Most
 * tests build a World: a test database for one backend with master rows, a temporary data folder
 * for photos and PDFs, a TestRunHost that gives scripted operator answers and records what the run
 * shows, and a TestLayout that types only the number and records what it was given. A
 * CertificateRun is made from the World's context, host and layout and run over a selection. The
 * test then compares the outcome, the host's recorded messages, serials and documents, and the
 * candidate rows read back from the database. Hooks on the host and layout (onQuestion,
 * onRetryQuestion, sideEffect, onExport) let a test act at a fixed point in the run, such as
 * opening a second connection or holding a lock while the operator confirms a sheet.
 */
#include "RunFixtures.h"
#include "certificates/awards/DoctoralCertificate.h"
#include "certificates/institution/Institution003Certificate.h"
#include "certificates/institution/VrdaCertificate.h"
#include "certificates/older/OlderCertificate.h"
#include "certificates/printing/CertPrintStore.h"
#include "certificates/printing/CertificateChecks.h"
#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificatePieces.h"
#include "certificates/printing/CertificateRun.h"
#include "certificates/printing/CertificateSheet.h"
#include "certificates/printing/DepositoryPdf.h"
#include "certificates/printing/standard/StandardCertificate.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/docs/DocumentLayout.h"
#include "support/CandidateRows.h"
#include "support/ConnectionKiller.h"
#include "support/HeldDatabase.h"
#include "support/RecordingLossService.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The selection checks, the number check and the certificate run shared by the layouts.
class tst_CertificateRun : public QObject
{
    Q_OBJECT

    struct World
    {
        // The backend name comes from the test's data row or is given directly as sqlite. A failed
        // open is not reported here: openWorld reads it through tdb.isOpen(), and tests that build
        // a World on the stack go straight on to adding the masters.
        explicit World(const QString &backend)
            : tdb(backend)
            , rows(tdb.db())
        {
        }
        // Must stay declared before rows. rows is initialised with tdb.db(), and members are
        // initialised in declaration order, so moving tdb below rows would give rows a database
        // that is not yet opened.
        TestDatabase tdb;
        CandidateRows rows;
        // The temporary data folder. context() takes the Photos folder from it, and the depository
        // tests point the run's PDF folder at its CSV/DCPDF subfolder.
        TestDataFolder folder;
        // host and layout are shared by every run() call of one World, so messages, serials and
        // built certificates pile up across runs unless a test clears them or replaces the host,
        // as several tests below do between their two runs.
        TestRunHost host;
        TestLayout layout;

        // C24 is the convocation the stores below are opened with, OPERATOR is what fprintedby
        // reads after a write-back, and 003 is the unit that shows in the DC_003_ file names.
        // pageSetUp and the racing test copy this context and change the database name or the
        // connection.
        CertificateRun::Context context() const
        {
            return {tdb.db(), QStringLiteral("C24"), QStringLiteral("OPERATOR"), QStringLiteral("003"),
                    QStringLiteral("CONVO"), folder.file(QStringLiteral("Photos"))};
        }
        // A new CertificateRun is built for each call, so a run carries nothing into the next
        // except what the host, the layout and the database keep. Tests that need setPdfFolder or
        // missingPdfs build their own run instead.
        CertificateRun::Outcome run(const CertificateSelection &selection)
        {
            CertificateRun run(context(), host, layout);
            return run.run(selection);
        }
        // Another operator's program can write R1's row at once: this connection holds no lock.
        bool writableElsewhere() const
        {
            const QString name = QStringLiteral("writer elsewhere");
            bool written = false;
            {
                // Opens a second connection under its own name, waits until the database answers
                // on it, then makes a no-op update of R1's row. Success shows that no lock held by
                // the World's own connection stands in the way.
                const OpenResult other = openConnection(tdb.target(), name);
                // Each step runs only if the one before it succeeded, so a connection that did not
                // open, or a database still busy after the brief wait, gives false without the
                // update being tried.
                written = other.ok() && HeldDatabase::waitBriefly(other.db) &&
                          Sql::execute(other.db, QStringLiteral("update convo set fname = fname where fregno = 'R1'"));
            }
            // Called after the inner block ends, so the OpenResult and its database handle are
            // already gone when the named connection is removed.
            closeConnection(name);
            return written;
        }
    };

    // Sets only the register number; every other column keeps CandidateRow's defaults. The tests
    // read such rows back under degree BSC and take them as members of convocation C24.
    static CandidateRow candidate(const QString &fregno)
    {
        CandidateRow row;
        row.fregno = fregno;
        return row;
    }

    // The whole-range selection from RunFixtures: every BSC college and register number, prefix A
    // from serial 12, so the first number a printing run gives is A000012.
    static CertificateSelection selection(const QString &operation = QStringLiteral("print"))
    {
        return wholeRangeSelection(operation);
    }

    // Held as a member rather than on the stack, so that a test can return early after openWorld
    // fails and cleanup still releases the database and the folder.
    std::unique_ptr<World> m_world;

    // The world of the current backend row, with the masters; null (and the test failed) when
    // it could not be made.
    World *openWorld()
    {
        // QFETCH needs a backend column in the calling test's data function. This is why each test
        // that uses openWorld has a _data function that adds that column.
        QFETCH(QString, backend);
        // Replaces any World that is left over. cleanup has normally dropped it already, so each
        // data row starts on a fresh database.
        m_world = std::make_unique<World>(backend);
        // A failed open and a failed addition of the master rows each fail the test with their own
        // error text and fall through to the null return.
        if (!m_world->tdb.isOpen())
            QTest::qFail(m_world->tdb.errorText().constData(), __FILE__, __LINE__);
        else if (!m_world->rows.addMasters())
            QTest::qFail(qPrintable(m_world->rows.lastError()), __FILE__, __LINE__);
        else
            return m_world.get();
        // Callers check for null and return at once. QTest::qFail has already marked the test
        // failed, so nothing more needs to be reported.
        return nullptr;
    }

private slots:
    // QTest calls cleanup after every test function and after every data row, so the database, the
    // folder and the recorded host state never outlive one row.
    void cleanup() { m_world.reset(); }

    // A number is the prefix followed by the serial padded to six digits. Under prefix A, serial
    // 12 gives A000012. A seven-digit serial is kept whole rather than cut, and serial 0 with no
    // prefix gives 000000.
    void certNo_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << "A" << qint64(12) << "A000012";
        QTest::newRow("seven digits kept") << "AB" << qint64(1234567) << "AB1234567";
        QTest::newRow("no prefix") << "" << qint64(0) << "000000";
    }
    void certNo()
    {
        QFETCH(QString, prefix);
        QFETCH(qint64, serial);
        QFETCH(QString, expected);
        QCOMPARE(CertNo(prefix, serial), expected);
    }

    // The chosen procedure depends on unit, type and the temp flag. Unit 001 uses one procedure
    // whatever the type. For 003 and 008 without temp, types 1 and 2 use the plain report. With
    // temp, 003 uses ZTB, while 008 uses VRDA for type 1 and VRDA_2 for type 2.
    void chooseProcedure_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("temp");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("001 any") << "001" << "R" << true << "Gen_Data_Report_Datareport";
        QTest::newRow("003 standard") << "003" << "1" << false << "Gen_Data_Report";
        QTest::newRow("008 standard") << "008" << "2" << false << "Gen_Data_Report";
        QTest::newRow("003 temp") << "003" << "2" << true << "Gen_Data_Report_ZTB";
        QTest::newRow("008 temp 1") << "008" << "1" << true << "Gen_Data_Report_VRDA";
        QTest::newRow("008 temp 2") << "008" << "2" << true << "Gen_Data_Report_VRDA_2";
        QTest::newRow("phd") << "003" << "3" << true << "Gen_Data_Report_Phd";
        // Type 3 with temp gives the Phd procedure, and R, G and C give Rank, Gold and Cash as
        // listed. A unit the table does not know, such as 9999 on a fresh database, gives an empty
        // name.
        QTest::newRow("rank") << "008" << "R" << false << "Gen_Data_Rank";
        QTest::newRow("gold") << "003" << "G" << false << "Gen_Data_Gold";
        QTest::newRow("cash") << "008" << "C" << true << "Gen_Data_Cash";
        QTest::newRow("fresh database") << "9999" << "1" << false << "";
    }
    void chooseProcedure()
    {
        QFETCH(QString, unit);
        QFETCH(QString, type);
        QFETCH(bool, temp);
        QFETCH(QString, procedure);
        QCOMPARE(CertificateLayouts::chooseProcedure(unit, type, temp), procedure);
    }

    // The rows show that part counts are compared, not letters. ANU RAO matches a b because each
    // has two parts. ANU K RAO has three parts against two and fails. A double blank counts an
    // extra empty part, so ANU  RAO matches a b c. Two empty names match; one empty name against a
    // filled one does not.
    void namesMatch_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("kannada");
        QTest::addColumn<bool>("match");
        QTest::newRow("same") << "ANU RAO" << "a b" << true;
        QTest::newRow("three and two") << "ANU K RAO" << "a b" << false;
        QTest::newRow("double blank counts a part") << "ANU  RAO" << "a b c" << true;
        QTest::newRow("both empty") << "" << "" << true;
        QTest::newRow("one empty") << "ANU" << "" << false;
    }
    void namesMatch()
    {
        QFETCH(QString, english);
        QFETCH(QString, kannada);
        QFETCH(bool, match);
        QCOMPARE(CertificateRun::namesMatch(english, kannada), match);
    }

    void photoSearch()
    {
        TestDataFolder folder;
        const QString photos = folder.file(QStringLiteral("Photos"));
        // With only R1.BMP in the folder, that file is the one found.
        folder.write(QStringLiteral("Photos/R1.BMP"));
        QCOMPARE(CertificateRun::findPhoto(photos, QStringLiteral("R1")), photos + QStringLiteral("/R1.BMP"));
        // Once a .jpeg for the same number also exists, it is chosen over the .BMP.
        folder.write(QStringLiteral("Photos/R1.jpeg"));
        QCOMPARE(CertificateRun::findPhoto(photos, QStringLiteral("R1")), photos + QStringLiteral("/R1.jpeg"));
        // r1.JPG is chosen over both, and its lower-case name still matches R1. The search ignores
        // case in the name and the extension, and prefers .jpg to .jpeg to .bmp.
        folder.write(QStringLiteral("Photos/r1.JPG"));
        QCOMPARE(CertificateRun::findPhoto(photos, QStringLiteral("R1")), photos + QStringLiteral("/r1.JPG"));
        // A register number never leads out of the folder.
        folder.write(QStringLiteral("secret.jpg"));
        // The result is empty even though ../secret.jpg names a real file beside the Photos
        // folder. The register number is not joined onto the folder path as given.
        QCOMPARE(CertificateRun::findPhoto(photos, QStringLiteral("../secret")), QString());
    }

    // Adds the backend column that openWorld reads, so the test runs once for each backend the
    // test database is set up for.
    void numberClashes_data() { TestDatabase::addBackendColumn(); }
    void numberClashes()
    {
        World *w = openWorld();
        if (!w)
            return;
        // 100 active candidates, 60 numbered; numbers held in other degrees count as well.
        CandidateRow pattern;
        // The 40 unnumbered rows take register numbers with prefix U. The pattern row keeps every
        // other default, so they fall in the BSC, C24 selection.
        QVERIFY(w->rows.addMany(pattern, QStringLiteral("U"), 40));
        for (int i = 1; i <= 60; ++i) {
            CandidateRow row;
            row.fregno = QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0'));
            // N0001 to N0058 hold AB000001 to AB000058, which lie below the range tried. N0059
            // holds AB000070 and N0060 holds AB000160, the two numbers inside the range that the
            // clash check must find among the BSC rows.
            row.fcertno = CertNo(QStringLiteral("AB"), i == 60 ? 160 : (i == 59 ? 70 : i));
            QVERIFY2(w->rows.add(row), qPrintable(w->rows.lastError()));
        }
        // The rows below are outside the BSC selection, either by degree or by convocation. They
        // show which held numbers count towards a clash anyway.
        CandidateRow other;
        other.fregno = QStringLiteral("M0001");
        other.fdegree = QStringLiteral("MSC");
        other.fcertno = QStringLiteral("AB000100");
        QVERIFY(w->rows.add(other));
        other.fregno = QStringLiteral("M0002");
        other.fcertno = QStringLiteral("AB000161"); // just past the range tried
        QVERIFY(w->rows.add(other));
        other.fregno = QStringLiteral("X0001");
        other.fcertno = QStringLiteral("AB000090");
        other.fconvocode = QStringLiteral("C23"); // another convocation does not count
        QVERIFY(w->rows.add(other));

        CertPrintStore store(w->tdb.db(), QStringLiteral("C24"));
        CertificateSelection s = selection();
        // Either counts all 100 BSC rows of C24. The MSC rows and X0001 of C23 are not selected,
        // so 40 rows count as unnumbered (the U rows) and 60 as numbered (the N rows).
        QCOMPARE(store.countInRange(s, CertPrintStore::Numbered::Either), 100);
        QCOMPARE(store.countInRange(s, CertPrintStore::Numbered::No), 40);
        QCOMPARE(store.countInRange(s, CertPrintStore::Numbered::Yes), 60);
        // Starting at 61 for 100 numbers, the range runs from AB000061 to AB000160. AB000070 and
        // AB000160 clash within BSC, AB000100 clashes from MSC, AB000161 is just past the end, and
        // AB000090 belongs to C23. The list comes in number order.
        const std::optional<QStringList> clashes = store.numberClashes(QStringLiteral("AB"), 61, 100);
        QVERIFY(clashes);
        QCOMPARE(*clashes, QStringList({QStringLiteral("N0059 - AB000070"), QStringLiteral("M0001 - AB000100"),
                                        QStringLiteral("N0060 - AB000160")}));
    }

    // An empty message column means the check passes. folders says whether CSV/DCPDF exists under
    // the data folder afterwards; the check makes it for types 1 and 2 even when a later step
    // refuses.
    void checksBeforePrinting_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("pdfMode");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("convDate");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("folders");
        QTest::newRow("passes") << "1" << false << "20" << "12th March" << "" << true;
        // The type is compared exactly. A lower-case r and a 1 with a trailing blank are both
        // refused before the folders are made.
        QTest::newRow("lower-case type") << "r" << false << "20" << "x" << "Invalid Certificate Type" << false;
        QTest::newRow("type with blank") << "1 " << false << "20" << "x" << "Invalid Certificate Type" << false;
        // R1 is unnumbered and N1 holds A000012. A start of 11 reaches 12 and clashes. The refusal
        // puts the title and the holder's line together with a carriage return between them.
        QTest::newRow("clash") << "2" << false << "11" << "x" << "Certificate No. already exist!!\rN1 - A000012"
                               << true;
        // 1O holds the letter O, so the serial is not a number. The folders already exist when
        // this refusal comes.
        QTest::newRow("serial not a number") << "1" << false << "1O" << "x" << "Type mismatch" << true;
        // In depository mode the same clashing start of 11 passes, since that mode gives no
        // numbers.
        QTest::newRow("depository mode ignores numbers") << "1" << true << "11" << "x" << "" << true;
        // Type R skips the serial and range checks and makes no folders, but it still needs a
        // convocation date. Its refusal is the only one here that asks to close the window.
        QTest::newRow("rank skips range checks") << "R" << false << "11" << "" << "Define Convocation Date in Control "
                                                                                  "Screen"
                                                 << false;
        // Type G with a convocation date of one blank and an empty serial passes, and no folders
        // are made.
        QTest::newRow("blank date passes") << "G" << false << "" << " " << "" << false;
    }
    void checksBeforePrinting()
    {
        QFETCH(QString, type);
        QFETCH(bool, pdfMode);
        QFETCH(QString, serial);
        QFETCH(QString, convDate);
        QFETCH(QString, message);
        QFETCH(bool, folders);
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        QVERIFY(w.rows.add(candidate(QStringLiteral("R1"))));
        CandidateRow numbered;
        numbered.fregno = QStringLiteral("N1");
        numbered.fcertno = QStringLiteral("A000012");
        QVERIFY(w.rows.add(numbered));
        CertPrintStore store(w.tdb.db(), QStringLiteral("C24"));
        CertificateSelection s = selection();
        s.certType = type;
        s.pdfMode = pdfMode;
        s.startSerial = serial;
        s.convDate = convDate;
        const PrintCheck check = checkBeforePrinting(store, s);
        QCOMPARE(check.message, message);
        // A pass and an empty message go together: every refusal in the table carries text.
        QCOMPARE(check.passed, message.isEmpty());
        // closeWindow is expected only for the Define Convocation Date refusal. Every other
        // refusal keeps the window open.
        QCOMPARE(check.closeWindow, message.startsWith(QLatin1String("Define")));
        // The check makes the folder itself, so after a pass or a late refusal it exists under the
        // World's data folder.
        QCOMPARE(QDir(w.folder.file(QStringLiteral("CSV/DCPDF"))).exists(), folders);
    }

    void checksNeedCandidates_data()
    {
        QTest::addColumn<bool>("pdfMode");
        QTest::addColumn<QString>("certno");
        QTest::addColumn<bool>("passes");
        // Printing selects unnumbered rows and the depository mode selects numbered ones. When R1
        // is of the wrong kind nothing is left in the range, and the check refuses and sends focus
        // to the degree box.
        QTest::newRow("printing, unnumbered") << false << "" << true;
        QTest::newRow("printing, all numbered") << false << "B000001" << false;
        QTest::newRow("depository, numbered") << true << "B000001" << true;
        QTest::newRow("depository, none numbered") << true << "" << false;
    }
    void checksNeedCandidates()
    {
        QFETCH(bool, pdfMode);
        QFETCH(QString, certno);
        QFETCH(bool, passes);
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        row.fcertno = certno;
        QVERIFY(w.rows.add(row));
        CertPrintStore store(w.tdb.db(), QStringLiteral("C24"));
        CertificateSelection s = selection();
        s.pdfMode = pdfMode;
        const PrintCheck check = checkBeforePrinting(store, s);
        QCOMPARE(check.passed, passes);
        if (!passes) {
            QCOMPARE(check.message, QStringLiteral("No records found for the given range"));
            QCOMPARE(check.focus, PrintCheck::Focus::Degree);
        }
    }

    void printsAndWritesBack_data() { TestDatabase::addBackendColumn(); }
    void printsAndWritesBack()
    {
        World *w = openWorld();
        if (!w)
            return;
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        QVERIFY(w->rows.add(row));
        row.fdegree = QStringLiteral("MSC"); // the same candidate's second degree stays unnumbered
        QVERIFY(w->rows.add(row));
        w->folder.write(QStringLiteral("Photos/R1.jpg"));
        // Yes to the single question, the print confirmation. Yes is also what askYesNo gives when
        // the queue is empty.
        w->host.answers << true;

        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);
        QCOMPARE(w->layout.numbers(), QStringList{QStringLiteral("A000012")});
        QCOMPARE(w->layout.built.first().photoFile, w->folder.file(QStringLiteral("Photos/R1.jpg")));
        QCOMPARE(w->host.printedDocuments, 1);
        // One delay for the one sheet under the default rules. rangeRules turns on secondDelay,
        // which gives two per sheet, as rangeEndsSilently counts.
        QCOMPARE(w->host.delays, 1);
        QCOMPARE(w->host.questions, QStringList{QStringLiteral("Is certificate printed Successfully?")});
        // After the sheet the serial box is moved to the next serial, 13. A preview never moves
        // it.
        QCOMPARE(w->host.serials, QStringList{QStringLiteral("13")});
        QCOMPARE(w->host.messages, QStringList{QStringLiteral("Printed Successfully")});
        QCOMPARE(w->host.statuses.first(), QStringLiteral("Printing Certificate A000012 for Reg. No. - R1"));

        // The write-back sets the number, the certificate date taken from 15/03/2024, today's date
        // as print date, a 12-hour time with AM or PM, and the operator from the context. The MSC
        // row of the same R1 stays unnumbered.
        const QString bsc = QStringLiteral("BSC");
        QCOMPARE(w->rows.value(QStringLiteral("R1"), bsc, QStringLiteral("fcertno")), QStringLiteral("A000012"));
        QCOMPARE(w->rows.date(QStringLiteral("R1"), bsc, QStringLiteral("fdate")), QDate(2024, 3, 15));
        QCOMPARE(w->rows.date(QStringLiteral("R1"), bsc, QStringLiteral("fprintdate")), QDate::currentDate());
        QVERIFY(QRegularExpression(QStringLiteral("^(0[1-9]|1[0-2]):[0-5]\\d:[0-5]\\d (AM|PM)$"))
                    .match(w->rows.value(QStringLiteral("R1"), bsc, QStringLiteral("fprinttime")))
                    .hasMatch());
        QCOMPARE(w->rows.value(QStringLiteral("R1"), bsc, QStringLiteral("fprintedby")), QStringLiteral("OPERATOR"));
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("MSC"), QStringLiteral("fcertno")), QString());
    }

    void printTimeText_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // Hours run 01 to 12 with two digits. 15:04:05 shows as 03:04:05 PM, 00:00:01 as 12:00:01
        // AM, and 12:30:00 as 12:30:00 PM.
        QTest::newRow("afternoon") << QTime(15, 4, 5) << "03:04:05 PM";
        QTest::newRow("midnight") << QTime(0, 0, 1) << "12:00:01 AM";
        QTest::newRow("noon") << QTime(12, 30, 0) << "12:30:00 PM";
    }
    void printTimeText()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(CertificateRun::printTimeText(time), text);
    }

    void unconfirmedPrintWritesNothing_data() { TestDatabase::addBackendColumn(); }
    void unconfirmedPrintWritesNothing()
    {
        World *w = openWorld();
        if (!w)
            return;
        CandidateRow row;
        QVERIFY(w->rows.addMany(row, QStringLiteral("R"), 2));
        w->folder.write(QStringLiteral("Photos/R0001.jpg"));
        w->folder.write(QStringLiteral("Photos/R0002.jpg"));
        // No to R0001's confirmation makes that sheet waste. Yes to R0002's confirmation records
        // it.
        w->host.answers << false << true;

        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);
        QCOMPARE(w->host.messages, QStringList({QStringLiteral("Remove the waste certificate and click ok to continue"),
                                               QStringLiteral("Printed Successfully")}));
        // The waste sheet used its serial; the next candidate gets the next one.
        QCOMPARE(w->host.serials, QStringList({QStringLiteral("13"), QStringLiteral("14")}));
        // The wasted sheet leaves R0001 with nothing written: no number and no operator.
        QCOMPARE(w->rows.value(QStringLiteral("R0001"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
        QCOMPARE(w->rows.value(QStringLiteral("R0001"), QStringLiteral("BSC"), QStringLiteral("fprintedby")), QString());
        // R0002 gets A000013, not A000012, because the wasted sheet used serial 12.
        QCOMPARE(w->rows.value(QStringLiteral("R0002"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("A000013"));
    }

    void skipsAreListed_data() { TestDatabase::addBackendColumn(); }
    void skipsAreListed()
    {
        World *w = openWorld();
        if (!w)
            return;
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        row.fname = QStringLiteral("ANU K RAO"); // three English parts, two Kannada
        QVERIFY(w->rows.add(row));
        row = CandidateRow();
        row.fregno = QStringLiteral("R2"); // no photo, refused
        QVERIFY(w->rows.add(row));
        row.fregno = QStringLiteral("R3"); // no photo, accepted
        QVERIFY(w->rows.add(row));
        // The answers are taken in the order the run asks its questions. The closing message below
        // shows R1 and R2 skipped and R3 printed without a photo.
        w->host.answers << false << true << true;

        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);
        QCOMPARE(w->layout.numbers(), QStringList{QStringLiteral("A000012")});
        // R3 is printed with an empty photo path, since no file was found for it.
        QCOMPARE(w->layout.built.first().photoFile, QString());
        // The skips follow the closing message after a blank line: a count, then one line per
        // candidate with its reason, in run order.
        QCOMPARE(w->host.messages.last(),
                 QStringLiteral("Printed Successfully\n\n2 candidate(s) skipped:\nR1 (English and Kannada names "
                                "differ)\nR2 (no photo)"));
        QCOMPARE(w->rows.value(QStringLiteral("R3"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("A000012"));
    }

    void previewKeepsSerialBox_data() { TestDatabase::addBackendColumn(); }
    void previewKeepsSerialBox()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.addMany(CandidateRow(), QStringLiteral("R"), 3));
        for (int i = 1; i <= 3; ++i)
            w->folder.write(QStringLiteral("Photos/R000%1.jpg").arg(i));

        // A preview numbers each sheet in the layout but records nothing and leaves the serial box
        // alone.
        QCOMPARE(w->run(selection(QStringLiteral("preview"))), CertificateRun::Outcome::Completed);
        QCOMPARE(w->layout.numbers(),
                 QStringList({QStringLiteral("A000012"), QStringLiteral("A000013"), QStringLiteral("A000014")}));
        QCOMPARE(w->host.previewedDocuments, 3);
        QCOMPARE(w->host.printedDocuments, 0);
        QVERIFY(w->host.serials.isEmpty());
        QCOMPARE(w->host.messages, QStringList{QStringLiteral("Printed Successfully")});
        QCOMPARE(w->rows.value(QStringLiteral("R0001"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());

        // Stop on the second ends the run at once, without a closing message.
        w->layout.built.clear();
        w->host.messages.clear();
        // Continue for the first preview and Stop for the second, so the third certificate is
        // never built.
        w->host.previewAnswers << true << false;
        QCOMPARE(w->run(selection(QStringLiteral("preview"))), CertificateRun::Outcome::Stopped);
        QCOMPARE(w->layout.built.size(), 2);
        QVERIFY(w->host.messages.isEmpty());
        QVERIFY(w->host.serials.isEmpty());
    }

    void refusesBeforeFirstCertificate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // 31/02/2024 is not a real date, and __/__/____ is an empty date mask. Both give the same
        // refusal.
        QTest::newRow("certificate date") << "certDate" << "31/02/2024"
                                          << "Enter a valid certificate date (dd/mm/yyyy) in the Printed box";
        QTest::newRow("empty date") << "certDate" << "__/__/____"
                                    << "Enter a valid certificate date (dd/mm/yyyy) in the Printed box";
        // 12A is not a number and is refused with error 13. A degree with no rows in the range
        // finds nothing to print.
        QTest::newRow("serial") << "startSerial" << "12A" << "Error Message  : Err No. 13  Type mismatch";
        QTest::newRow("nothing selected") << "degree" << "MSC" << "No Records found for the given range";
    }
    void refusesBeforeFirstCertificate()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        QVERIFY(w.rows.add(candidate(QStringLiteral("R1"))));
        CertificateSelection s = selection();
        if (field == QLatin1String("certDate"))
            s.certDate = value;
        else if (field == QLatin1String("startSerial"))
            s.startSerial = value;
        else
            s.degree = value;
        // Any outcome but Completed is accepted. The test pins down the single message, and that
        // no certificate was built and no number written.
        QVERIFY(w.run(s) != CertificateRun::Outcome::Completed);
        QCOMPARE(w.host.messages, QStringList{message});
        QVERIFY(w.layout.built.isEmpty());
        QCOMPARE(w.rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    void numberTakenDuringRunStops_data() { TestDatabase::addBackendColumn(); }
    void numberTakenDuringRunStops()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.addMany(CandidateRow(), QStringLiteral("R"), 2));
        CandidateRow msc;
        msc.fregno = QStringLiteral("M1");
        msc.fdegree = QStringLiteral("MSC");
        QVERIFY(w->rows.add(msc));
        w->folder.write(QStringLiteral("Photos/R0001.jpg"));
        w->folder.write(QStringLiteral("Photos/R0002.jpg"));
        // Another operator numbers a certificate with the run's next number meanwhile.
        QSqlDatabase db = w->tdb.db();
        // Runs inside build for each candidate. Right after R0001's certificate is built, M1 takes
        // A000013, the number R0002 would get next.
        w->layout.sideEffect = [db](const CertificateCandidate &) {
            Sql::execute(db, QStringLiteral("update convo set fcertno = 'A000013' where fregno = 'M1'"));
        };
        // The run checks the next number again before the next sheet, finds M1 holding it and
        // stops. R0001's certificate is the only one built.
        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Stopped);
        QCOMPARE(w->host.messages, QStringList{QStringLiteral("Certificate No. already exist!!\rM1 - A000013")});
        QCOMPARE(w->layout.built.size(), 1);
        QCOMPARE(w->rows.value(QStringLiteral("R0002"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    void writeBackMustChangeOneRow_data() { TestDatabase::addBackendColumn(); }
    void writeBackMustChangeOneRow()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.addMany(CandidateRow(), QStringLiteral("R"), 2));
        w->folder.write(QStringLiteral("Photos/R0001.jpg"));
        w->folder.write(QStringLiteral("Photos/R0002.jpg"));
        // The row is numbered elsewhere between the selection and the write-back.
        QSqlDatabase db = w->tdb.db();
        // Numbers the very row being built, so R0001's write-back finds that row already numbered
        // and changes no row.
        w->layout.sideEffect = [db](const CertificateCandidate &c) {
            Sql::execute(db, QStringLiteral("update convo set fcertno = 'Z999' where fregno = ?"), {c.fregno});
        };
        // The result is Failed rather than Stopped, and the message says the printed sheet's
        // number is not recorded.
        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Failed);
        QCOMPARE(w->host.messages,
                 QStringList{QStringLiteral("Certificate No. A000012 for Reg. No. R0001: its row is gone or already "
                                            "numbered. The sheet was printed; its number is not recorded. The run is "
                                            "stopped.")});
        // The other writer's Z999 remains: the write-back does not overwrite a row that is already
        // numbered.
        QCOMPARE(w->rows.value(QStringLiteral("R0001"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("Z999"));
        QCOMPARE(w->layout.built.size(), 1);
    }

    // Two operators print from the same serial, each on its own connection: while the first
    // waits for its operator's answer, the second prints and records the number. The first run
    // then records nothing and stops, naming the holder and the wasted sheet.
    void racingRunsGiveANumberOnce_data() { TestDatabase::addBackendColumn(); }
    void racingRunsGiveANumberOnce()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.add(candidate(QStringLiteral("R1"))));
        CandidateRow msc = candidate(QStringLiteral("M1"));
        msc.fdegree = QStringLiteral("MSC");
        QVERIFY(w->rows.add(msc));
        w->folder.write(QStringLiteral("Photos/R1.jpg"));
        w->folder.write(QStringLiteral("Photos/M1.jpg"));
        const QString name = QStringLiteral("second operator");
        // Starts as Failed, so a second run that never took place cannot pass the Completed check
        // below.
        CertificateRun::Outcome secondOutcome = CertificateRun::Outcome::Failed;
        // Declared outside the block, so that its messages can still be read after the second
        // connection is closed.
        TestRunHost secondHost;
        {
            const OpenResult second = openConnection(w->tdb.target(), name);
            QVERIFY2(second.ok(), qPrintable(second.error.text()));
            // Runs at the first run's confirmation question, after R1's sheet has gone to the
            // printer but before its number is written. The second run uses the other connection
            // and prints the MSC candidate M1 from the same serial 12.
            w->host.onQuestion = [&](const QString &) {
                CertificateRun::Context context = w->context();
                context.db = second.db;
                TestLayout layout;
                CertificateSelection s = selection();
                s.degree = QStringLiteral("MSC");
                secondOutcome = CertificateRun(context, secondHost, layout).run(s);
            };
            // The first run fails at its write-back, because A000012 now belongs to M1.
            QCOMPARE(w->run(selection()), CertificateRun::Outcome::Failed);
        }
        // Called only after the block has ended, so the OpenResult and its handle are gone before
        // the connection is removed.
        closeConnection(name);
        QCOMPARE(secondOutcome, CertificateRun::Outcome::Completed);
        QCOMPARE(secondHost.messages, QStringList{QStringLiteral("Printed Successfully")});
        QCOMPARE(w->host.messages,
                 QStringList{QStringLiteral("Certificate No. A000012 for Reg. No. R1: the number was given meanwhile "
                                            "to M1 - A000012. The sheet was printed and is waste. The run is "
                                            "stopped.")});
        // R1 stays unnumbered and M1 keeps A000012, so the number was given only once.
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
        QCOMPARE(w->rows.value(QStringLiteral("M1"), QStringLiteral("MSC"), QStringLiteral("fcertno")),
                 QStringLiteral("A000012"));
    }

    // Another program holds the database for longer than a writer waits: the sheet whose number
    // could not be recorded is not sent, and the run says so before anything is printed. On
    // SQLite an open read counts, as the write-back's commit would wait for it; PostgreSQL's
    // readers never hold up a writer.
    void heldDatabaseStopsBeforeTheSheet_data()
    {
        // Every backend gets a writing hold. The reading hold is added for SQLite alone, for the
        // reason given in the comment above.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("reading");
        for (const QString &backend : TestDatabase::backends())
            QTest::addRow("writing, %s", qPrintable(backend)) << backend << false;
        QTest::newRow("reading, sqlite") << QStringLiteral("sqlite") << true;
    }
    void heldDatabaseStopsBeforeTheSheet()
    {
        QFETCH(bool, reading);
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.add(candidate(QStringLiteral("R1"))));
        w->folder.write(QStringLiteral("Photos/R1.jpg"));
        // The World's own connection must answer before the hold is taken, so the run's failure
        // comes from the hold.
        QVERIFY(HeldDatabase::waitBriefly(w->tdb.db()));
        {
            // The hold lasts for this block only. The first run fails inside it, and the hold is
            // released before the second run below.
            HeldDatabase other(w->tdb.target(), QStringLiteral("convo"),
                               reading ? HeldDatabase::Hold::Reading : HeldDatabase::Hold::Writing);
            QVERIFY(other.isHeld());
            QCOMPARE(w->run(selection()), CertificateRun::Outcome::Failed);
        }
        // No sheet printed, no confirmation asked and no serial moved: the run gave up before
        // sending the sheet.
        QCOMPARE(w->host.printedDocuments, 0);
        QVERIFY(w->host.questions.isEmpty());
        QVERIFY(w->host.serials.isEmpty());
        QCOMPARE(w->host.messages.size(), 1);
        const QString message = w->host.messages.first();
        // The message carries the backend's error code and text: 55P03 with lock timeout on
        // PostgreSQL, and 5 with database is locked on SQLite.
        const QString code = w->tdb.isPostgres() ? QStringLiteral("55P03") : QStringLiteral("5");
        QVERIFY2(message.startsWith(QStringLiteral("Error Message  : Err No. %1  Certificate No. A000012 for Reg. No. "
                                                   "R1: ")
                                        .arg(code)),
                 qPrintable(message));
        QVERIFY2(message.endsWith(QLatin1String(": nothing was printed for it.")), qPrintable(message));
        const QString cause =
            w->tdb.isPostgres() ? QStringLiteral("lock timeout") : QStringLiteral("database is locked");
        QVERIFY2(message.contains(cause), qPrintable(message));
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
        // Once the other program lets go, the same run prints and records the sheet.
        w->host = TestRunHost();
        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("A000012"));
    }

    // The database is taken by another program while the operator looks at the printed sheet:
    // the write-back fails, and the operator retries it once the database is free, or cancels.
    // A lost connection is not offered a retry.
    void writeBackRetriedOrCancelled_data()
    {
        QTest::addColumn<QString>("backend");
        // Three cases for each backend: the hold is released and the write-back retried, the hold
        // stays and the operator cancels, or the connection is lost.
        QTest::addColumn<QString>("afterPrint");
        for (const QString &backend : TestDatabase::backends())
            for (const char *afterPrint : {"held, retried after release", "held, cancelled", "connection lost"})
                QTest::addRow("%s, %s", afterPrint, qPrintable(backend)) << backend << QString::fromLatin1(afterPrint);
    }
    void writeBackRetriedOrCancelled()
    {
        QFETCH(QString, afterPrint);
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.add(candidate(QStringLiteral("R1"))));
        w->folder.write(QStringLiteral("Photos/R1.jpg"));
        QSqlDatabase db = w->tdb.db();
        QVERIFY(HeldDatabase::waitBriefly(db));
        // Records connection losses while it exists. Only the lost case expects any error to be
        // recorded.
        RecordingLossService losses;
        const bool lost = afterPrint == QLatin1String("connection lost");
        const bool retried = afterPrint == QLatin1String("held, retried after release");
        // Stays empty until the confirmation question. A hold made there lasts across the retry
        // questions until it is reset, or until the run is over.
        std::optional<HeldDatabase> other;
        // Acts at the confirmation, after the sheet was printed. It first shows that another
        // connection can still write R1. Then it holds the convo table, ends the PostgreSQL
        // session, or deletes the SQLite file, as the case requires.
        w->host.onQuestion = [&](const QString &) {
            QVERIFY(w->writableElsewhere()); // nothing of the check before the sheet is kept
            if (!lost)
                other.emplace(w->tdb.target(), QStringLiteral("convo"));
            else if (w->tdb.isPostgres())
                QVERIFY(killPostgresSession(db, w->tdb.target()));
            else
                QVERIFY(QFile::remove(w->tdb.target().sqliteFile));
        };
        // At the second Retry question of the retried case, it releases the hold and shows the
        // table is free, so the answer that follows records the number.
        w->host.onRetryQuestion = [&] {
            if (retried && w->host.retryQuestions.size() == 2) {
                other.reset();
                QVERIFY(w->writableElsewhere()); // the write-back waits for the answer holding nothing
            }
        };
        // Retried while still held, then after the release; or cancelled at once.
        if (retried)
            w->host.retryAnswers << true << true;
        // With two Yes answers, the first Retry meets the hold still in place and asks again, and
        // the second comes after the release. With no queued answer, askRetry gives Cancel.
        QCOMPARE(w->run(selection()), retried ? CertificateRun::Outcome::Completed : CertificateRun::Outcome::Failed);
        other.reset();

        QCOMPARE(w->host.printedDocuments, 1);
        QCOMPARE(w->host.serials, QStringList{QStringLiteral("13")});
        // A lost connection is not asked, a cancel is asked once, and a retry is asked twice.
        QCOMPARE(w->host.retryQuestions.size(), lost ? 0 : retried ? 2 : 1);
        // Only the lost connection reports to the loss service. Lock waits do not.
        QCOMPARE(losses.errors.isEmpty(), !lost);
        for (const QString &question : std::as_const(w->host.retryQuestions))
            QVERIFY2(question.startsWith(QLatin1String("Error Message  : Err No. ")) &&
                         question.contains(QLatin1String("Certificate No. A000012 for Reg. No. R1: ")) &&
                         question.endsWith(QLatin1String(" The sheet was printed; its number is not recorded yet. "
                                                         "Retry records it; Cancel stops the run.")),
                     qPrintable(question));
        if (retried) {
            QCOMPARE(w->host.messages, QStringList{QStringLiteral("Printed Successfully")});
            QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                     QStringLiteral("A000012"));
            QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fprintedby")),
                     QStringLiteral("OPERATOR"));
            return;
        }
        QCOMPARE(w->host.messages.size(), 1);
        const QString message = w->host.messages.first();
        QVERIFY2(message.startsWith(QLatin1String("Error Message  : ")) &&
                     message.contains(QLatin1String("Certificate No. A000012 for Reg. No. R1: ")) &&
                     message.endsWith(QLatin1String(" The sheet was printed; its number is not recorded.")),
                 qPrintable(message));
        // After the lost case the row cannot be read back, so only the held case checks that R1
        // stayed unnumbered.
        if (!lost)
            QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    // Another operator's open transaction holds the candidate's row (a correction not yet
    // committed) or the certificate number lock while the printed sheet is confirmed: the
    // write-back waits no longer than the check before the sheet (the session sets no limit of
    // its own here), offers Retry, and records the number once after the release. Other writers'
    // waits stay without limit.
    void writeBackWaitsForAHeldLockBriefly_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("held");
        // Without the PostgreSQL backend there are no rows to run, so the whole test is skipped
        // from its data function.
        if (!TestDatabase::backends().contains(QStringLiteral("postgres")))
            QSKIP("DQX_TEST_PG is not set");
        QTest::newRow("row, postgres") << QStringLiteral("postgres")
                                       << QStringLiteral("update convo set fname = 'CORRECTED' where fregno = 'R1'");
        // pg_advisory_xact_lock takes the store's certificate-number lock key and keeps it until
        // the other transaction ends.
        QTest::newRow("number lock, postgres")
            << QStringLiteral("postgres")
            << QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(CertPrintStore::certificateNumberLockKey);
    }
    void writeBackWaitsForAHeldLockBriefly()
    {
        QFETCH(QString, held);
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.add(candidate(QStringLiteral("R1"))));
        w->folder.write(QStringLiteral("Photos/R1.jpg"));
        std::optional<HeldDatabase> other;
        QElapsedTimer waited;
        qint64 waitedMs = -1;
        w->host.onQuestion = [&](const QString &) {
            // Opens a transaction elsewhere that holds the row or the number lock and keeps it
            // open. The clock starts as the run goes on to its write-back.
            other.emplace(w->tdb.target(), QStringList{QStringLiteral("BEGIN"), held});
            QVERIFY(other->isHeld());
            waited.start();
        };
        // Stops the clock at the Retry question and releases the hold, so the single queued Retry
        // records the number.
        w->host.onRetryQuestion = [&] {
            waitedMs = waited.elapsed();
            other.reset();
        };
        w->host.retryAnswers << true;
        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);

        QCOMPARE(w->host.printedDocuments, 1);
        QCOMPARE(w->host.retryQuestions.size(), 1);
        const QString question = w->host.retryQuestions.first();
        QVERIFY2(question.startsWith(QLatin1String("Error Message  : Err No. 55P03  Certificate No. A000012 for Reg. "
                                                   "No. R1: ")),
                 qPrintable(question));
        // The holder gives up after a minute: a wait that long is the server's, not the program's.
        QVERIFY2(waitedMs >= 0 && waitedMs < 30000, qPrintable(QString::number(waitedMs)));
        QCOMPARE(w->host.messages, QStringList{QStringLiteral("Printed Successfully")});
        const QSqlDatabase db = w->tdb.db();
        // Exactly one row holds A000012 after the retry, so the waited and retried write-back
        // recorded the number once.
        QCOMPARE(Sql::scalar(db, QStringLiteral("select count(*) from convo where fcertno = 'A000012'"))->toInt(), 1);
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fprintedby")),
                 QStringLiteral("OPERATOR"));
        // The brief wait does not stay on the session: lock_timeout reads 0 afterwards, which is
        // PostgreSQL's value for no limit.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT current_setting('lock_timeout')"))->toString(),
                 QStringLiteral("0"));
    }

    void printerFailureNamesTheSheet()
    {
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        QVERIFY(w.rows.add(candidate(QStringLiteral("R1"))));
        w.folder.write(QStringLiteral("Photos/R1.jpg"));
        // Any text here makes printDocument fail with it. The run then stops before a confirmation
        // or a write-back.
        w.host.printerFault = QStringLiteral("The printer is off line.");
        QCOMPARE(w.run(selection()), CertificateRun::Outcome::Failed);
        // The printer's text sits between the sheet's number and register number and the note that
        // the sheet was not printed.
        QCOMPARE(w.host.messages, QStringList{QStringLiteral("Error Message  : Err No. 482  Certificate No. A000012 for "
                                                             "Reg. No. R1: The printer is off line. The sheet was not "
                                                             "printed.")});
        QCOMPARE(w.rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    void writeBackRefusesDuplicates_data() { TestDatabase::addBackendColumn(); }
    void writeBackRefusesDuplicates()
    {
        World *w = openWorld();
        if (!w)
            return;
        // Two BSC rows of C24 with the same register number R1, so the write-back's match covers
        // both.
        QVERIFY(w->rows.add(candidate(QStringLiteral("R1"))));
        QVERIFY(w->rows.add(candidate(QStringLiteral("R1"))));
        CertPrintStore store(w->tdb.db(), QStringLiteral("C24"));
        CertPrintStore::Printed printed{QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("A1"),
                                        QDate(2024, 3, 15), QDate(2024, 3, 16), QStringLiteral("10:00:00 AM"),
                                        QStringLiteral("OPERATOR")};
        // Both rows would take the number: the statement matches two rows, or the unique index
        // refuses it; either way nothing is kept.
        QVERIFY(store.writeBack(printed).changed != 1);
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    // A number logged as cancelled for a candidate of the convocation is used: the run refuses
    // it before the first sheet and the write-back under the lock refuses it as well.
    void cancelledNumberCountsAsUsed_data() { TestDatabase::addBackendColumn(); }
    void cancelledNumberCountsAsUsed()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.add(candidate(QStringLiteral("R1"))));
        CandidateRow released = candidate(QStringLiteral("K1"));
        released.fdegree = QStringLiteral("MSC");
        QVERIFY(w->rows.add(released));
        CandidateRow elsewhere = candidate(QStringLiteral("X1"));
        elsewhere.fconvocode = QStringLiteral("C23");
        QVERIFY(w->rows.add(elsewhere));
        w->folder.write(QStringLiteral("Photos/R1.jpg"));
        const QString cancel =
            QStringLiteral("insert into certcan (fdegree, fcollcode, fregno, fcertno) values (?, ?, ?, ?)");
        // K1 is an MSC candidate of C24 but the log names BSC. X1 is in C23, and its cancelled
        // A000012 must not count for C24.
        QSqlDatabase db = w->tdb.db();
        // The log names a degree of its own; the register number alone ties it to the convocation.
        QVERIFY(Sql::execute(
            db, cancel,
            {QStringLiteral("BSC"), QStringLiteral("C001"), QStringLiteral("K1"), QStringLiteral("A000013")}));
        QVERIFY(Sql::execute(
            db, cancel,
            {QStringLiteral("BSC"), QStringLiteral("C001"), QStringLiteral("X1"), QStringLiteral("A000012")}));

        CertificateSelection s = selection();
        // From serial 13 the first number is A000013, which K1's cancellation holds, so the run
        // stops before any sheet.
        s.startSerial = QStringLiteral("13");
        QCOMPARE(w->run(s), CertificateRun::Outcome::Stopped);
        QCOMPARE(w->host.messages,
                 QStringList{QStringLiteral("Certificate No. already exist!!\rK1 - A000013 (cancelled)")});
        QVERIFY(w->layout.built.isEmpty());
        QCOMPARE(w->host.printedDocuments, 0);

        // Another convocation's cancellation leaves the number free.
        CertPrintStore store(db, QStringLiteral("C24"));
        QCOMPARE(store.numberHolder(QStringLiteral("A000012")), QString());
        const CertPrintStore::WriteBack written =
            store.writeBack({QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("A000013"), QDate(2024, 3, 15),
                             QDate(2024, 3, 16), QStringLiteral("10:00:00 AM"), QStringLiteral("OPERATOR")});
        // Under the lock the write-back changes nothing and names the cancelled holder, in the
        // same text the run shows.
        QCOMPARE(written.changed, 0);
        QCOMPARE(written.holder, QStringLiteral("K1 - A000013 (cancelled)"));
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    // The number check sees what the unique index sees: the number (stored and asked for) and the
    // convocation trimmed, the convocation in capitals; a cancellation counts for a candidate of
    // the convocation, compared the same way.
    void numberHolderFindsHeldNumbers_data() { TestDatabase::addBackendColumn(); }
    void numberHolderFindsHeldNumbers()
    {
        World *w = openWorld();
        if (!w)
            return;
        // Stored values differ from the asked ones by surrounding blanks and letter case, to show
        // which comparisons trim or ignore case. The null numbers leave K1 and X1 without a number
        // of their own.
        const struct
        {
            const char *fregno;
            const char *fconvocode;
            const char *fcertno;
        } rows[] = {
            {"N1", "C24", "A000012"},
            {"N2", "C24", " A000013 "},
            {"N3", "c24 ", "A000014"}, // written before codes were stored in capitals
            {"N4", "C23", "A000015"},
            {"N5", "C24", "A000016"},
            {"K1", "C24", nullptr},
            {"X1", "C23", nullptr},
        };
        for (const auto &row : rows) {
            CandidateRow held = candidate(QLatin1String(row.fregno));
            held.fconvocode = QLatin1String(row.fconvocode);
            held.fcertno = QLatin1String(row.fcertno);
            QVERIFY2(w->rows.add(held), qPrintable(w->rows.lastError()));
        }
        // Only the register number and number are logged. The convocation comes from the
        // candidate's row, as the comment above the test says.
        const QString cancel = QStringLiteral("insert into certcan (fregno, fcertno) values (?, ?)");
        QSqlDatabase db = w->tdb.db();
        for (const auto &[fregno, fcertno] :
             {std::pair{"K1", "A000016"}, {"K1", " A000017"}, {"X1", "A000018"}, {"N3", "A000020"}})
            QVERIFY(Sql::execute(db, cancel, {QLatin1String(fregno), QLatin1String(fcertno)}));

        // A holder is shown as the register number, " - " and the number as stored, so N2 reads
        // "N2 -  A000013 " with its blanks. A live holder is named before a cancellation, as with
        // A000016.
        const struct
        {
            const char *certNo;
            const char *holder;
        } cases[] = {
            {"A000012", "N1 - A000012"},
            {"A000013", "N2 -  A000013 "},
            {"A000014", "N3 - A000014"},
            {"A000015", ""},             // held in another convocation
            {"A000016", "N5 - A000016"}, // a holder before a cancellation
            {"A000017", "K1 -  A000017 (cancelled)"},
            {"A000018", ""}, // cancelled in another convocation
            {"A000019", ""},
            {"A000020", "N3 - A000020 (cancelled)"}, // cancelled for a candidate stored under "c24 "
            {" A000012 ", "N1 - A000012"},           // a number typed with blanks around it
            {" A000017", "K1 -  A000017 (cancelled)"},
        };
        CertPrintStore store(db, QStringLiteral("C24"));
        // value_or turns a failed look-up into <error>, so it cannot pass as an empty holder.
        for (const auto &[certNo, holder] : cases)
            QCOMPARE(store.numberHolder(QLatin1String(certNo)).value_or(QStringLiteral("<error>")),
                     QLatin1String(holder));
        // The look-up keeps no read open: another operator's program can write meanwhile.
        QCOMPARE(store.numberHolder(QStringLiteral("A000012")), QStringLiteral("N1 - A000012"));
        // An empty result means the other connection's update of N1 went through while the store
        // was still open.
        QCOMPARE(w->tdb.executeElsewhere(QStringLiteral("update convo set fname = ? where fregno = ?"),
                                         {QStringLiteral("ANU"), QStringLiteral("N1")}),
                 QString());
        // A look-up that fails says so, and the next one, once the cause is gone, is made afresh.
        QVERIFY(Sql::execute(db, QStringLiteral("alter table certcan rename to certcan_away")));
        // With the log renamed, the look-up fails on the server and returns nullopt rather than an
        // empty holder, and lastError carries an error number.
        QCOMPARE(store.numberHolder(QStringLiteral("A000017")), std::nullopt);
        QVERIFY(!Sql::errorNumber(store.lastError()).isEmpty());
        // Once the table is renamed back, the same store answers again without being rebuilt.
        QVERIFY(Sql::execute(db, QStringLiteral("alter table certcan_away rename to certcan")));
        QCOMPARE(store.numberHolder(QStringLiteral("A000017")), QStringLiteral("K1 -  A000017 (cancelled)"));
    }

    // A run checks each of its numbers three times: each look-up goes through the unique index
    // and the cancellation log's index, never through every candidate.
    void numberLookUpUsesTheIndexes_data() { TestDatabase::addBackendColumn(); }
    void numberLookUpUsesTheIndexes()
    {
        World *w = openWorld();
        if (!w)
            return;
        CandidateRow numbered = candidate(QStringLiteral("N1"));
        numbered.fcertno = QStringLiteral("A000012");
        QVERIFY(w->rows.add(numbered));
        // Twenty unnumbered rows give the planner other rows to pass over. U0001's cancellation
        // gives the log an entry that differs from the number asked.
        QVERIFY(w->rows.addMany(candidate(QString()), QStringLiteral("U"), 20));
        QSqlDatabase db = w->tdb.db();
        QVERIFY(Sql::execute(db, QStringLiteral("insert into certcan (fregno, fcertno) values (?, ?)"),
                             {QStringLiteral("U0001"), QStringLiteral("A000001")}));

        if (!w->tdb.isPostgres()) {
            QSqlQuery plan(db);
            // The values are bound in the order the statement's placeholders expect: convocation,
            // number, number, convocation.
            QVERIFY(Sql::exec(plan, QStringLiteral("explain query plan ") + CertPrintStore::numberHolderStatement(),
                              {QStringLiteral("C24"), QStringLiteral("A000012"), QStringLiteral("A000012"),
                               QStringLiteral("C24")}));
            QStringList steps;
            // SQLite's EXPLAIN QUERY PLAN gives one row per step, with the step's description in
            // column 3.
            while (plan.next())
                steps << plan.value(3).toString();
            // Both steps must be index searches. A SCAN line for either table would mean every row
            // is read.
            for (const char *step : {"SEARCH convo USING INDEX CONVO_CERTNO (<expr>=? AND <expr>=?)",
                                     "SEARCH certcan USING INDEX CERTCAN_CERTNO (<expr>=?)"})
                QVERIFY2(steps.contains(QLatin1String(step)), qPrintable(steps.join(QLatin1Char('\n'))));
            return;
        }
        // The server reads small tables whole whatever their indexes: forbid that where an index
        // can serve, then count the scans of the look-ups (inside one transaction, where the
        // counts are this connection's own).
        Transaction transaction(db);
        QVERIFY(Sql::execute(db, QStringLiteral("set local enable_seqscan = off")));
        const auto scans = [&db]() {
            QList<int> counts;
            QSqlQuery query(db);
            // Ordered by table name, so the list is certcan's sequential and index scans, then
            // convo's.
            if (Sql::exec(query, QStringLiteral("select seq_scan, idx_scan from pg_stat_xact_user_tables"
                                                " where relname in ('convo', 'certcan') order by relname")))
                while (query.next())
                    counts << query.value(0).toInt() << query.value(1).toInt();
            return counts;
        };
        const QList<int> before = scans();
        // Four counts mean both tables appear in the statistics, and the indexes below are
        // positions in that order.
        QCOMPARE(before.size(), 4);
        CertPrintStore store(db, QStringLiteral("C24"));
        QCOMPARE(store.numberHolder(QStringLiteral("A000012")), QStringLiteral("N1 - A000012"));
        QCOMPARE(store.numberHolder(QStringLiteral("A000013")), QString());
        const QList<int> after = scans();
        // certcan, then convo: whole reads, then index look-ups.
        QCOMPARE(after.size(), 4);
        // Positions 0 and 2 are the sequential scans of certcan and convo: neither look-up read a
        // table whole.
        QCOMPARE(QList<int>({after[0] - before[0], after[2] - before[2]}), QList<int>({0, 0}));
        // Positions 1 and 3 are the index scans, which both look-ups must have raised.
        QVERIFY(after[1] > before[1] && after[3] > before[3]);
    }

    void pageSetUp_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("univ");
        QTest::addColumn<QString>("nameTop");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("side");
        // CONVO with unit 003, or with no unit code, gives top 3.3 and sides 0.7, and its nameTop
        // is ignored. Unit 005 with nameTop 0.2 gives 3.2 and 0.5. The CONVODIST database with
        // nameTop -0.1 gives 3.2 and 0.8.
        QTest::newRow("own institution") << "CONVO" << "003" << "" << 3.3 << 0.7;
        QTest::newRow("no univ code") << "CONVO" << "" << "abc" << 3.3 << 0.7;
        QTest::newRow("other institution") << "CONVO" << "005" << "0.2" << 3.2 << 0.5;
        QTest::newRow("district database") << "CONVODIST" << "003" << "-0.1" << 3.2 << 0.8;
    }
    void pageSetUp()
    {
        QFETCH(QString, database);
        QFETCH(QString, univ);
        QFETCH(QString, nameTop);
        QFETCH(double, top);
        QFETCH(double, side);
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        row.funivcode = univ;
        QVERIFY(w.rows.add(row));
        w.folder.write(QStringLiteral("Photos/R1.jpg"));
        CertificateRun::Context context = w.context();
        context.databaseName = database;
        CertificateRun run(context, w.host, w.layout);
        // A preview is enough, since only the page setup the layout was given is checked.
        CertificateSelection s = selection(QStringLiteral("preview"));
        s.nameTop = nameTop;
        QCOMPARE(run.run(s), CertificateRun::Outcome::Completed);
        const PageSetup page = w.layout.built.first().page;
        QCOMPARE(page.paper, PaperSize::A4);
        QCOMPARE(page.orientation, Orientation::Portrait);
        // Each expected value passes through float before the conversion to points, so it matches
        // a margin held in single precision exactly.
        QCOMPARE(page.topMargin, pointsFromInches(double(float(top))));
        QCOMPARE(page.bottomMargin, pointsFromInches(double(float(0.25))));
        QCOMPARE(page.leftMargin, pointsFromInches(double(float(side))));
        QCOMPARE(page.rightMargin, page.leftMargin);
    }

    void layoutMessageEndsRun()
    {
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        QVERIFY(w.rows.add(candidate(QStringLiteral("R1"))));
        w.folder.write(QStringLiteral("Photos/R1.jpg"));
        // Any text here makes build refuse with it. The run shows the text as it stands and stops
        // before printing.
        w.layout.failWith = QStringLiteral("Kannada exam date not found");
        QCOMPARE(w.run(selection()), CertificateRun::Outcome::Failed);
        QCOMPARE(w.host.messages, QStringList{QStringLiteral("Kannada exam date not found")});
        QCOMPARE(w.host.printedDocuments, 0);
        // The serial box never moved, since no sheet was made.
        QVERIFY(w.host.serials.isEmpty());
    }

    // The rules of a layout with its own stationery range, class check and silent photo skip.
    static CertificateRunRules rangeRules()
    {
        // Stationery range on, name check off, class check on, no question about a missing photo,
        // no confirmation after printing, two delays per sheet and the colour box read.
        CertificateRunRules rules;
        rules.serialRange = true;
        rules.nameCheck = false;
        rules.classCheck = true;
        rules.askWithoutPhoto = false;
        rules.confirmPrint = false;
        rules.secondDelay = true;
        rules.colourBox = true;
        return rules;
    }

    void serialRangeRefused_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("refused");
        // The range is refused when the start is above the end or the end box is empty.
        QTest::newRow("above the end") << "12" << "10" << true;
        QTest::newRow("empty end") << "1" << "" << true;
        // The serials are compared as numbers, so 9 against 10 passes even though the text 9 sorts
        // after 10.
        QTest::newRow("fewer digits, compared as numbers") << "9" << "10" << false;
        QTest::newRow("equal") << "10" << "10" << false;
    }
    void serialRangeRefused()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, refused);
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        QVERIFY(w.rows.add(candidate(QStringLiteral("R1"))));
        w.folder.write(QStringLiteral("Photos/R1.jpg"));
        w.layout.rules = rangeRules();
        CertificateSelection s = selection(QStringLiteral("preview"));
        s.startSerial = start;
        s.endSerial = end;
        s.certDate = QStringLiteral("bad"); // the range is checked before anything else
        w.run(s);
        if (refused) {
            // A refused range is shown as a titled message and sends focus to the end box.
            QCOMPARE(w.host.messages, QStringList{QStringLiteral("Value should be greater than From certificate no")});
            QCOMPARE(w.host.titles, QStringList{QStringLiteral("Certificate print")});
            QCOMPARE(w.host.endSerialFocus, 1);
        } else {
            // A range that passes lets the run reach the bad certificate date, which shows the
            // range was checked first.
            QCOMPARE(w.host.messages,
                     QStringList{QStringLiteral("Enter a valid certificate date (dd/mm/yyyy) in the Printed box")});
        }
    }

    void rangeEndsSilently_data() { TestDatabase::addBackendColumn(); }
    void rangeEndsSilently()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.addMany(CandidateRow(), QStringLiteral("R"), 4));
        // R0002 has no photo, and R0004 lies past the two-number range.
        for (const char *photo : {"Photos/R0001.jpg", "Photos/R0003.jpg", "Photos/R0004.jpg"})
            w->folder.write(QLatin1String(photo));
        w->layout.rules = rangeRules();
        CertificateSelection s = selection();
        s.prefix = QStringLiteral("AB");
        s.startSerial = QStringLiteral("61");
        s.endSerial = QStringLiteral("62");

        // Running out of range ends with its own outcome rather than Completed or Stopped.
        QCOMPARE(w->run(s), CertificateRun::Outcome::RangeEnded);
        // No question, no waste message; R0002 has no photo and is passed over unasked.
        QVERIFY(w->host.questions.isEmpty());
        QCOMPARE(w->layout.numbers(), QStringList({QStringLiteral("AB000061"), QStringLiteral("AB000062")}));
        // The serial box shows 62 after AB000061 and 63 after AB000062.
        QCOMPARE(w->host.serials, QStringList({QStringLiteral("62"), QStringLiteral("63")}));
        // Two delays for each of the two sheets, from secondDelay.
        QCOMPARE(w->host.delays, 4);
        const QString bsc = QStringLiteral("BSC");
        QCOMPARE(w->rows.value(QStringLiteral("R0001"), bsc, QStringLiteral("fcertno")), QStringLiteral("AB000061"));
        QCOMPARE(w->rows.value(QStringLiteral("R0002"), bsc, QStringLiteral("fcertno")), QString());
        QCOMPARE(w->rows.value(QStringLiteral("R0003"), bsc, QStringLiteral("fcertno")), QStringLiteral("AB000062"));
        // R0004 never gets a number, because the range ended after AB000062.
        QCOMPARE(w->rows.value(QStringLiteral("R0004"), bsc, QStringLiteral("fcertno")), QString());
        // The skip is still reported, alone.
        QCOMPARE(w->host.messages, QStringList{QStringLiteral("1 candidate(s) skipped:\nR0002 (no photo)")});
    }

    void rangeEndIsReadAgain()
    {
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        QVERIFY(w.rows.addMany(CandidateRow(), QStringLiteral("R"), 3));
        for (int i = 1; i <= 3; ++i)
            w.folder.write(QStringLiteral("Photos/R000%1.jpg").arg(i));
        w.layout.rules = rangeRules();
        // The operator lowers the end box after the first certificate.
        int asked = 0;
        // The first reading of the end box gives 20 and later readings give 12. After A000012 the
        // next serial, 13, is past 12, so the run ends without a message.
        w.host.endSerial = [&asked] { return QString::fromLatin1(asked++ == 0 ? "20" : "12"); };
        CertificateSelection s = selection();
        s.endSerial = QStringLiteral("20");
        QCOMPARE(w.run(s), CertificateRun::Outcome::RangeEnded);
        QCOMPARE(w.layout.numbers(), QStringList{QStringLiteral("A000012")});
        QVERIFY(w.host.messages.isEmpty());

        // The last candidate on the last serial ends with the closing message.
        w.layout.built.clear();
        // Unset, so the end box stays at the selection's 14 throughout.
        w.host.endSerial = nullptr;
        s.startSerial = QStringLiteral("13");
        s.endSerial = QStringLiteral("14");
        // R0001 holds A000012 from the first part, so R0002 and R0003 take 13 and 14. The last
        // candidate on the last serial ends with the closing message.
        QCOMPARE(w.run(s), CertificateRun::Outcome::Completed);
        QCOMPARE(w.layout.numbers(), QStringList({QStringLiteral("A000013"), QStringLiteral("A000014")}));
        QCOMPARE(w.host.messages, QStringList{QStringLiteral("Printed Successfully")});
    }

    void classCheckEndsRun()
    {
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        // \? keeps the four question marks from forming a trigraph. The class check refuses a
        // description made of them.
        QVERIFY(Sql::execute(w.tdb.db(), QStringLiteral("insert into class (fclasscode, fclassdesc) values ('X1', ?)"),
                             {QStringLiteral("?\?\?\?")}));
        QVERIFY(w.rows.addMany(CandidateRow(), QStringLiteral("R"), 2));
        CandidateRow imported;
        imported.fregno = QStringLiteral("R0003");
        imported.fclasscode = QStringLiteral("X1");
        imported.fname = QStringLiteral("ONE TWO THREE"); // names are not compared by this run
        QVERIFY(w.rows.add(imported));
        QVERIFY(w.rows.add(candidate(QStringLiteral("R0004"))));
        for (int i = 1; i <= 4; ++i)
            w.folder.write(QStringLiteral("Photos/R000%1.jpg").arg(i));
        w.layout.rules = rangeRules();
        CertificateSelection s = selection();
        s.endSerial = QStringLiteral("99");
        QCOMPARE(w.run(s), CertificateRun::Outcome::Stopped);
        // R0001 and R0002 are built before the run stops at R0003. R0004 is never reached.
        QCOMPARE(w.layout.built.size(), 2);
        QCOMPARE(w.host.messages, QStringList{QStringLiteral("Please check class description for X1")});
        // The serial box last showed 14, after the two sheets from 12.
        QCOMPARE(w.host.serials.last(), QStringLiteral("14"));
    }

    // A candidate whose code a master lacks is selected all the same: the run ends at it on every
    // layout and in the depository mode, the sheets before it printed and recorded; nothing says
    // the run went well or found nothing. R0003 and R0004 carry the code; a degree or convocation
    // row is that of the whole range.
    void missingMasterRowEndsRun_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("column"); // of R0003 and R0004
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("removal");
        QTest::addColumn<bool>("classCheck");
        QTest::addColumn<bool>("pdfMode");
        QTest::addColumn<int>("before"); // sheets before the candidate
        QTest::addColumn<QString>("message");
        // The class message is the same whether or not classCheck is on, and also in depository
        // mode. A class code with no master row stops every kind of run.
        const QString classMessage = QStringLiteral("Please check class description for X1");
        const QString collegeMessage =
            QStringLiteral("Reg. No. R0003: college C009 is not in the College master. The run is stopped.");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            QTest::newRow(b + "class, class check") << backend << "fclasscode"
                                                    << "X1"
                                                    << "" << true << false << 2 << classMessage;
            QTest::newRow(b + "class, no class check") << backend << "fclasscode"
                                                       << "X1"
                                                       << "" << false << false << 2 << classMessage;
            QTest::newRow(b + "class, depository") << backend << "fclasscode"
                                                   << "X1"
                                                   << "" << false << true << 2 << classMessage;
            QTest::newRow(b + "college") << backend << "fcollcode"
                                         << "C009"
                                         << "" << false << false << 2 << collegeMessage;
            QTest::newRow(b + "college, depository") << backend << "fcollcode"
                                                     << "C009"
                                                     << "" << true << true << 2 << collegeMessage;
            // Deleting the degree row stops the run at R0001, before any sheet. The convocation
            // case does the same in depository mode.
            QTest::newRow(b + "degree")
                << backend << ""
                << ""
                << "delete from degree where fdegree = 'BSC'" << true << false << 0
                << "Reg. No. R0001: degree BSC is not in the Degree master. The run is stopped.";
            QTest::newRow(b + "convocation")
                << backend << ""
                << ""
                << "delete from masconvo" << false << true << 0
                << "Reg. No. R0001: convocation C24 is not in the Convocation master. The run is stopped.";
        }
    }
    void missingMasterRowEndsRun()
    {
        QFETCH(QString, column);
        QFETCH(QString, code);
        QFETCH(QString, removal);
        QFETCH(bool, classCheck);
        QFETCH(bool, pdfMode);
        QFETCH(int, before);
        QFETCH(QString, message);
        World *w = openWorld();
        if (!w)
            return;
        CandidateRow row;
        for (int i = 1; i <= 4; ++i) {
            row.fregno = QStringLiteral("R000%1").arg(i);
            // In depository mode all four rows arrive numbered AB000061 to AB000064. When printing
            // they arrive unnumbered.
            row.fcertno = pdfMode ? QStringLiteral("AB00006%1").arg(i) : QString();
            QVERIFY2(w->rows.add(row), qPrintable(w->rows.lastError()));
            w->folder.write(QStringLiteral("Photos/") + row.fregno + QStringLiteral(".jpg"));
        }
        if (!column.isEmpty())
            QVERIFY(Sql::execute(w->tdb.db(),
                                 QStringLiteral("update convo set ") + column +
                                     QStringLiteral(" = ? where fregno in ('R0003', 'R0004')"),
                                 {code}));
        if (!removal.isEmpty())
            QVERIFY(Sql::execute(w->tdb.db(), removal));
        // The .keep file makes the CSV/DCPDF folder exist before the run starts.
        w->folder.write(QStringLiteral("CSV/DCPDF/.keep"));
        w->layout.rules = rangeRules();
        w->layout.rules.classCheck = classCheck;
        w->layout.rules.depositoryPdf = pdfMode;
        CertificateRun run(w->context(), w->host, w->layout);
        run.setPdfFolder(w->folder.file(QStringLiteral("CSV/DCPDF")));
        CertificateSelection s = selection();
        s.pdfMode = pdfMode;
        s.endSerial = QStringLiteral("99");

        QCOMPARE(run.run(s), CertificateRun::Outcome::Stopped);
        QCOMPARE(w->host.messages, QStringList{message});
        QCOMPARE(w->layout.built.size(), before);
        QCOMPARE(w->layout.exported.size(), pdfMode ? before : 0);
        for (int i = 1; i <= 4; ++i) {
            const QString regNo = QStringLiteral("R000%1").arg(i);
            // When printing with two sheets before the stop, R0001 holds A000012 and R0002
            // A000013, while R0003 and R0004 stay empty. Depository mode leaves each row's number
            // as it was.
            const QString number = pdfMode       ? QStringLiteral("AB00006%1").arg(i)
                                   : i <= before ? CertNo(QStringLiteral("A"), 11 + i)
                                                 : QString();
            QCOMPARE(w->rows.value(regNo, QStringLiteral("BSC"), QStringLiteral("fcertno")), number);
        }
    }

    // The stop at such a candidate lists the candidates skipped before it.
    void missingMasterRowStopListsSkips()
    {
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        QVERIFY(w.rows.addMany(CandidateRow(), QStringLiteral("R"), 2));
        CandidateRow other;
        other.fregno = QStringLiteral("R0003");
        other.fcollcode = QStringLiteral("C009");
        QVERIFY(w.rows.add(other));
        w.folder.write(QStringLiteral("Photos/R0002.jpg"));
        w.layout.rules = rangeRules();
        CertificateSelection s = selection();
        s.endSerial = QStringLiteral("99");
        QCOMPARE(w.run(s), CertificateRun::Outcome::Stopped);
        QCOMPARE(w.host.messages,
                 QStringList{QStringLiteral("Reg. No. R0003: college C009 is not in the College master. The run is "
                                            "stopped.\n\n1 candidate(s) skipped:\nR0001 (no photo)")});
        QCOMPARE(w.layout.numbers(), QStringList{QStringLiteral("A000012")});
    }

    void colourBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("colour"); // -1: refused
        // A blank box is not refused and yields a fixed colour. Decimal text and &H hexadecimal
        // with either case of h are read.
        QTest::newRow("blank") << "  " << qint64(3381708);
        QTest::newRow("decimal") << "255" << qint64(255);
        QTest::newRow("hexadecimal") << "&HFF0000" << qint64(0xFF0000);
        QTest::newRow("lower-case prefix") << "&h00675825" << qint64(0x675825);
        // 16777216, one past the largest 24-bit value, is refused, as are negatives, words and bad
        // hexadecimal digits.
        QTest::newRow("too large") << "16777216" << qint64(-1);
        QTest::newRow("negative") << "-1" << qint64(-1);
        QTest::newRow("a word") << "red" << qint64(-1);
        QTest::newRow("bad hexadecimal") << "&HGG" << qint64(-1);
    }
    void colourBox()
    {
        QFETCH(QString, text);
        QFETCH(qint64, colour);
        const std::optional<quint32> parsed =
            CertificatePieces::colourNumber(text, CertificatePieces::defaultCertificateColour);
        // -1 in the table stands for a refusal.
        QCOMPARE(parsed ? qint64(*parsed) : qint64(-1), colour);
        if (colour >= 0)
            return;
        // A run with the Color box refuses before its first certificate.
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        QVERIFY(w.rows.add(candidate(QStringLiteral("R1"))));
        w.folder.write(QStringLiteral("Photos/R1.jpg"));
        w.layout.rules = rangeRules();
        CertificateSelection s = selection();
        s.endSerial = QStringLiteral("99");
        // The refused text in the Color box stops the run with error 13 before any certificate is
        // built.
        s.colour = text;
        QCOMPARE(w.run(s), CertificateRun::Outcome::Failed);
        QCOMPARE(w.host.messages, QStringList{QStringLiteral("Error Message  : Err No. 13  Type mismatch")});
        QVERIFY(w.layout.built.isEmpty());
    }

    void topMargins_data()
    {
        QTest::addColumn<bool>("heading");
        QTest::addColumn<QString>("convo");
        QTest::addColumn<double>("inches");
        QTest::newRow("heading") << true << "C24" << 3.0;
        QTest::newRow("plain") << false << "C24" << 3.1;
        QTest::newRow("027 heading") << true << "027" << 2.9;
        QTest::newRow("027 plain") << false << "027" << 3.0;
    }
    void topMargins()
    {
        QFETCH(bool, heading);
        QFETCH(QString, convo);
        QFETCH(double, inches);
        // The first pair is the heading and plain margins for other convocations, the second pair
        // those for 027.
        const CertificateRunRules::TopMargins top{3.0, 3.1, 2.9, 3.0};
        QCOMPARE(top.inches(heading, convo), inches);
        // The default rules give 3.2 with a heading and 3.3 without, for 027 as well.
        QCOMPARE(CertificateRunRules().top.inches(heading, convo), heading ? 3.2 : 3.3);
    }

    void depositoryFileName_data()
    {
        QTest::addColumn<QString>("regNo");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("name");
        // DC_, the unit, the register number as given with any blanks, _F_, the year, an
        // underscore and the type, then .pdf.
        QTest::newRow("plain") << "16000001" << "2023" << "DC_003_16000001_F_2023_R.pdf";
        QTest::newRow("blanks kept") << "U1 " << "2023" << "DC_003_U1 _F_2023_R.pdf";
        // A slash, a backslash or .. in either part gives an empty name instead of a path.
        QTest::newRow("slash") << "U/1" << "2023" << "";
        QTest::newRow("backslash") << "U1" << "20\\23" << "";
        QTest::newRow("dots") << ".." << "2023" << "";
    }
    void depositoryFileName()
    {
        QFETCH(QString, regNo);
        QFETCH(QString, year);
        QFETCH(QString, name);
        QCOMPARE(DepositoryPdf::fileName(QStringLiteral("003"), regNo, year, QStringLiteral("R")), name);
    }

    void depositoryPdfMode_data() { TestDatabase::addBackendColumn(); }
    void depositoryPdfMode()
    {
        World *w = openWorld();
        if (!w)
            return;
        CandidateRow row;
        row.fdate = QDate(2024, 2, 10);
        const QStringList regNos{QStringLiteral("16000001"), QStringLiteral("16000002"), QStringLiteral("16000003"),
                                 QStringLiteral("16000004")};
        for (int i = 0; i < regNos.size(); ++i) {
            row.fregno = regNos[i];
            row.fcertno = QStringLiteral("AB00006%1").arg(i + 1);
            QVERIFY(w->rows.add(row));
            w->folder.write(QStringLiteral("Photos/") + regNos[i] + QStringLiteral(".jpg"));
        }
        QVERIFY(w->rows.add(candidate(QStringLiteral("16000009")))); // unnumbered: not selected
        // A file that differs only in letter case still counts, so 16000002 is skipped with the
        // reason PDF file exists.
        w->folder.write(QStringLiteral("CSV/DCPDF/dc_003_16000002_f_2023_r.PDF"));
        w->layout.rules = rangeRules();
        w->layout.rules.depositoryPdf = true;
        // The fourth export fails: reported, and the run goes on.
        w->layout.onExport = [w](const QString &certNo) {
            // onExport runs before exportPdf reads exportFailsWith, so this sets the failure for
            // the export in progress and clears it for every other number.
            w->layout.exportFailsWith = certNo == QLatin1String("AB000064") ? QStringLiteral("Disk full")
                                                                             : QString();
        };
        CertificateRun run(w->context(), w->host, w->layout);
        run.setPdfFolder(w->folder.file(QStringLiteral("CSV/DCPDF")));
        CertificateSelection s = selection();
        s.pdfMode = true;
        // In this mode each sheet carries its stored number; the serials only drive the serial
        // box.
        s.startSerial = QStringLiteral("1");
        s.endSerial = QStringLiteral("10");

        QCOMPARE(run.run(s), CertificateRun::Outcome::Completed);
        QCOMPARE(w->layout.exported, QStringList({QStringLiteral("DC_003_16000001_F_2023_R.pdf AB000061"),
                                                  QStringLiteral("DC_003_16000003_F_2023_R.pdf AB000063")}));
        QCOMPARE(w->host.printedDocuments, 0);
        // The box moves for each of the three sheets built, including the one whose export failed.
        QCOMPARE(w->host.serials, QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
        QCOMPARE(w->host.titles, QStringList{QStringLiteral("Error Creating PDF")});
        // The failed export is shown at once under its own title, then listed again in the closing
        // message after the skips.
        QCOMPARE(w->host.messages,
                 QStringList({QStringLiteral("Disk full"),
                              QStringLiteral("Printed Successfully\n\n1 candidate(s) skipped:\n16000002 (PDF file "
                                             "exists)\n\n1 PDF file(s) not made:\n16000004 (Disk full)")}));
        QCOMPARE(w->host.statuses.first(), QStringLiteral("Printing Certificate AB000061 for Reg. No. - 16000001"));
        // Nothing is written in this mode.
        QCOMPARE(w->rows.value(QStringLiteral("16000001"), QStringLiteral("BSC"), QStringLiteral("fprintedby")),
                 QString());
        QCOMPARE(w->rows.value(QStringLiteral("16000009"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QString());
    }

    void depositoryPdfAfterWriteBack_data() { TestDatabase::addBackendColumn(); }
    void depositoryPdfAfterWriteBack()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.addMany(CandidateRow(), QStringLiteral("R"), 3));
        for (int i = 1; i <= 3; ++i)
            w->folder.write(QStringLiteral("Photos/R000%1.jpg").arg(i));
        // An old file of a cancelled certificate keeps R0002 from being printed again.
        w->folder.write(QStringLiteral("CSV/DCPDF/DC_003_R0002_F_2023_R.pdf"));
        w->layout.rules = rangeRules();
        w->layout.rules.depositoryPdf = true;
        QStringList recordedAtExport;
        // Reads the stored number of the candidate just built at the moment of export, which shows
        // the write-back comes before the PDF.
        w->layout.onExport = [w, &recordedAtExport](const QString &) {
            recordedAtExport << w->rows.value(w->layout.built.last().fregno, QStringLiteral("BSC"),
                                               QStringLiteral("fcertno"));
        };
        CertificateRun run(w->context(), w->host, w->layout);
        run.setPdfFolder(w->folder.file(QStringLiteral("CSV/DCPDF")));
        CertificateSelection s = selection();
        s.endSerial = QStringLiteral("99");

        QCOMPARE(run.run(s), CertificateRun::Outcome::Completed);
        // Two exports, since R0002's old file keeps it from being printed.
        QCOMPARE(recordedAtExport, QStringList({QStringLiteral("A000012"), QStringLiteral("A000013")}));
        QCOMPARE(w->layout.exported, QStringList({QStringLiteral("DC_003_R0001_F_2023_R.pdf A000012"),
                                                  QStringLiteral("DC_003_R0003_F_2023_R.pdf A000013")}));
        QCOMPARE(w->host.printedDocuments, 2);
        QCOMPARE(w->rows.value(QStringLiteral("R0002"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());

        // A preview makes no PDF.
        QVERIFY(Sql::execute(w->tdb.db(), QStringLiteral("update convo set fcertno = null")));
        // R0002's old file and R0003's file from the first run remain, so R0001 is the only
        // candidate left to preview.
        QVERIFY(QFile::remove(w->folder.file(QStringLiteral("CSV/DCPDF/DC_003_R0001_F_2023_R.pdf"))));
        w->layout.exported.clear();
        s.operation = QStringLiteral("preview");
        QCOMPARE(run.run(s), CertificateRun::Outcome::Completed);
        QCOMPARE(w->host.previewedDocuments, 1);
        QVERIFY(w->layout.exported.isEmpty());
    }

    // A year that cannot name a depository PDF costs the PDF file only: printing
    // prints and records the sheet and lists the file as not made; the depository mode skips it.
    void unnamedPdfOnlyLosesTheFile_data()
    {
        QTest::addColumn<bool>("pdfMode");
        QTest::addColumn<QString>("certNo");
        QTest::addColumn<QString>("closing");
        const QString reason = QStringLiteral("year cannot name a PDF file");
        // Printing still prints and records the sheet, but the file is listed as not made. The
        // depository mode skips the candidate instead.
        QTest::newRow("printing")
            << false << "A000012"
            << QStringLiteral("Printed Successfully\n\n1 PDF file(s) not made:\nR1 (%1)").arg(reason);
        QTest::newRow("depository")
            << true << "AB000061"
            << QStringLiteral("Printed Successfully\n\n1 candidate(s) skipped:\nR1 (%1)").arg(reason);
    }
    void unnamedPdfOnlyLosesTheFile()
    {
        QFETCH(bool, pdfMode);
        QFETCH(QString, certNo);
        QFETCH(QString, closing);
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.rows.addMasters());
        CandidateRow row = candidate(QStringLiteral("R1"));
        // The slash keeps DepositoryPdf::fileName from making a name, as the depositoryFileName
        // rows show.
        row.fyear = QStringLiteral("23/4"); // a year no file name can carry
        if (pdfMode)
            row.fcertno = certNo;
        QVERIFY(w.rows.add(row));
        w.folder.write(QStringLiteral("Photos/R1.jpg"));
        w.layout.rules = rangeRules();
        w.layout.rules.depositoryPdf = true;
        CertificateRun run(w.context(), w.host, w.layout);
        run.setPdfFolder(w.folder.file(QStringLiteral("CSV/DCPDF")));
        CertificateSelection s = selection();
        s.pdfMode = pdfMode;
        s.endSerial = QStringLiteral("99");

        QCOMPARE(run.run(s), CertificateRun::Outcome::Completed);
        QCOMPARE(w.host.messages, QStringList{closing});
        QCOMPARE(w.host.printedDocuments, pdfMode ? 0 : 1);
        QVERIFY(w.layout.exported.isEmpty());
        QCOMPARE(w.rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), certNo);
        // Only printing lists the file as missing. In depository mode the candidate appears among
        // the skips instead.
        QCOMPARE(run.missingPdfs().size(), pdfMode ? 0 : 1);
    }

    // The run rules of each layout the shared run prints.
    static CertificateRunRules rulesOf(const QString &layout)
    {
        if (layout == QLatin1String("standard"))
            return StandardCertificate().runRules();
        if (layout == QLatin1String("institution-003"))
            return Institution003Certificate().runRules();
        if (layout == QLatin1String("VRDA"))
            return VrdaCertificate(VrdaCertificate::Kind::WithoutSpeciality).runRules();
        if (layout == QLatin1String("doctoral"))
            return DoctoralCertificate().runRules();
        // Any name not matched above falls back to the older certificate's rules.
        return OlderCertificate().runRules();
    }

    // A certificate takes exactly one sheet: under every layout's run rules, in preview, print and
    // depository-PDF modes, the run stops before the certificate that runs onto a second page and
    // shows, prints, files or numbers nothing for it; the one before it keeps its number and file.
    void overflowingCertificateIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("operation");
        // The pdf operation is listed only for layouts whose rules have depositoryPdf, since the
        // others make no depository files.
        for (const char *layout : {"standard", "institution-003", "VRDA", "doctoral", "older"})
            for (const char *operation : {"preview", "print", "pdf"})
                if (qstrcmp(operation, "pdf") != 0 || rulesOf(QLatin1String(layout)).depositoryPdf)
                    QTest::addRow("%s %s", layout, operation) << QStringLiteral("sqlite") << layout << operation;
    }
    void overflowingCertificateIsRefused()
    {
        QFETCH(QString, layout);
        QFETCH(QString, operation);
        World *w = openWorld();
        if (!w)
            return;
        const bool pdf = operation == QLatin1String("pdf");
        const bool print = operation == QLatin1String("print");
        CandidateRow row;
        row.fdate = QDate(2024, 2, 10);
        for (int i = 1; i <= 3; ++i) {
            row.fregno = QStringLiteral("R000%1").arg(i);
            row.fcertno = pdf ? QStringLiteral("B00000%1").arg(i) : QString();
            QVERIFY(w->rows.add(row));
            w->folder.write(QStringLiteral("Photos/") + row.fregno + QStringLiteral(".jpg"));
        }
        w->layout.rules = rulesOf(layout);
        // R0002's certificate gets a page break and a second text, so it overflows onto page 2.
        w->layout.overflowFor = QStringLiteral("R0002");
        w->folder.write(QStringLiteral("CSV/DCPDF/.keep"));
        CertificateRun run(w->context(), w->host, w->layout);
        run.setPdfFolder(w->folder.file(QStringLiteral("CSV/DCPDF")));
        // The depository mode runs as a print operation with pdfMode set.
        CertificateSelection s = selection(pdf ? QStringLiteral("print") : operation);
        s.pdfMode = pdf;
        s.fromCollege = QStringLiteral("C001"); // the older certificate's run takes one college
        s.endSerial = QStringLiteral("99");

        QCOMPARE(run.run(s), CertificateRun::Outcome::Stopped);
        QCOMPARE(w->host.messages, QStringList{QStringLiteral(
                                       "Certificate of Reg. No. R0002 does not fit on one sheet (the text \"Date "
                                       "of Issue\" in \"Times New Roman\" on page 2). Nothing was printed for it.")});
        // Depository mode shows or prints nothing. The other modes show R0001's document only.
        QCOMPARE(w->host.documents.size(), pdf ? 0 : 1);
        // Every document that reached the host fits on one page.
        for (const Document &document : w->host.documents)
            QCOMPARE(layoutDocument(document).pageCount(), 1);
        QCOMPARE(w->host.printedDocuments, print ? 1 : 0);
        const QString firstNumber = pdf ? QStringLiteral("B000001") : print ? QStringLiteral("A000012") : QString();
        // A PDF is filed in depository mode, or when printing under a layout whose rules have
        // depositoryPdf.
        const bool filed = pdf || (print && w->layout.rules.depositoryPdf);
        QCOMPARE(w->layout.exported,
                 filed ? QStringList{QStringLiteral("DC_003_R0001_F_2023_R.pdf ") + firstNumber} : QStringList());
        const QString bsc = QStringLiteral("BSC");
        QCOMPARE(w->rows.value(QStringLiteral("R0001"), bsc, QStringLiteral("fcertno")), firstNumber);
        // In depository mode R0002 and R0003 keep their stored numbers. Otherwise neither gets
        // one.
        QCOMPARE(w->rows.value(QStringLiteral("R0002"), bsc, QStringLiteral("fcertno")),
                 pdf ? QStringLiteral("B000002") : QString());
        QCOMPARE(w->rows.value(QStringLiteral("R0003"), bsc, QStringLiteral("fcertno")),
                 pdf ? QStringLiteral("B000003") : QString());
    }

    // The refusal names what left the sheet so that the operator can find it: a text as typed
    // (cut when long), Kannada glyph codes by their font alone, a picture by its file.
    void refusalNamesWhatLeftTheSheet_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("place"); // "carried", "picture" or "off"
        QTest::addColumn<QString>("named");
        QTest::newRow("text") << "Arial"
                              << "Date of Issue : 15/03/2024"
                              << "carried"
                              << "the text \"Date of Issue : 15/03/2024\" in \"Arial\" on page 2";
        // The text is cut after 40 characters, "Jnana Campus, Sample Nagar, Sample Distr",
        // followed by an ellipsis.
        QTest::newRow("long text") << "Arial"
                                   << "Jnana Campus, Sample Nagar, Sample District, Karnataka"
                                   << "carried"
                                   << "the text \"Jnana Campus, Sample Nagar, Sample Distr...\" in \"Arial\" on page 2";
        // Glyph codes in a Kannada font are named by the font alone, not quoted.
        QTest::newRow("Kannada") << "BRH Kannada"
                                 << "\u00AB\u00B1\u00C0 \u00E9"
                                 << "carried"
                                 << "Kannada text in \"BRH Kannada\" on page 2";
        QTest::newRow("picture") << "Arial"
                                 << ""
                                 << "picture"
                                 << "the picture seal.jpg on page 2";
        QTest::newRow("label") << "Algerian"
                               << "ANU RAO"
                               << "off"
                               << "the text \"ANU RAO\" in \"Algerian\" off the paper";
    }
    void refusalNamesWhatLeftTheSheet()
    {
        QFETCH(QString, font);
        QFETCH(QString, text);
        QFETCH(QString, place);
        QFETCH(QString, named);
        QTemporaryDir dir;
        Document document;
        DocumentCursor cursor(document);
        cursor.typeText(QStringLiteral("Certified that"));
        if (place == QLatin1String("off")) {
            // A text box at y 900 on an A4 page lies beyond the paper's height, so its text is off
            // the paper rather than on a second page.
            cursor.enterTextBox(QRectF(100, 900, 200, 30), false);
        } else {
            // Eighty empty paragraphs push the text, or the picture after it, onto page 2.
            for (int i = 0; i < 80; ++i)
                cursor.typeParagraph();
        }
        cursor.setFontName(font);
        cursor.typeText(text);
        if (place == QLatin1String("picture")) {
            // A real image file is written first, since addFloatingPicture is given the path and
            // its success is checked.
            QImage seal(20, 20, QImage::Format_RGB32);
            seal.fill(Qt::red);
            QVERIFY(seal.save(dir.filePath(QStringLiteral("seal.jpg"))));
            QVERIFY(cursor.addFloatingPicture(dir.filePath(QStringLiteral("seal.jpg")), QPointF(260, 700)));
        }
        QCOMPARE(CertificateSheet::refusal(document, QStringLiteral("R1")),
                 QStringLiteral("Certificate of Reg. No. R1 does not fit on one sheet (") + named +
                     QStringLiteral("). Nothing was printed for it."));
    }

    void closingListIsCutPerReason()
    {
        QList<std::pair<QString, QString>> entries;
        // Twenty-three no-photo entries. P1's entry is inserted second, yet it is printed after
        // the whole no-photo group.
        for (int i = 1; i <= 23; ++i)
            entries.append({QStringLiteral("no photo"), QStringLiteral("R%1").arg(i)});
        entries.insert(1, {QStringLiteral("PDF file exists"), QStringLiteral("P1")});
        const QStringList lines = CertificateRun::listByReason(entries).split(QLatin1Char('\n'));
        // 22 lines: 20 named no-photo entries, one "and 3 more" line, and P1. Each reason is cut
        // at 20 entries and grouped in order of its first entry.
        QCOMPARE(lines.size(), 22);
        QCOMPARE(lines.first(), QStringLiteral("R1 (no photo)"));
        QCOMPARE(lines.at(19), QStringLiteral("R20 (no photo)"));
        QCOMPARE(lines.at(20), QStringLiteral("and 3 more (no photo)"));
        QCOMPARE(lines.last(), QStringLiteral("P1 (PDF file exists)"));
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_CertificateRun)
#include "tst_CertificateRun.moc"
