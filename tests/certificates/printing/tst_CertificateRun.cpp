#include "RunFixtures.h"
#include "certificates/printing/CertPrintStore.h"
#include "certificates/printing/CertificateChecks.h"
#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificateRun.h"
#include "platform/db/Sql.h"
#include "support/CandidateRows.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

// The selection checks, the number check and the certificate run shared by the layouts.
class tst_CertificateRun : public QObject
{
    Q_OBJECT

    struct World
    {
        explicit World(const QString &backend)
            : tdb(backend)
            , rows(tdb.db())
        {
        }
        TestDatabase tdb;
        CandidateRows rows;
        TestDataFolder folder;
        TestRunHost host;
        TestLayout layout;

        CertificateRun::Context context() const
        {
            return {tdb.db(), QStringLiteral("C24"), QStringLiteral("OPERATOR"), QStringLiteral("003"),
                    QStringLiteral("CONVO"), folder.file(QStringLiteral("Photos"))};
        }
        CertificateRun::Outcome run(const CertificateSelection &selection)
        {
            CertificateRun run(context(), host, layout);
            return run.run(selection);
        }
    };

    static CandidateRow candidate(const QString &fregno)
    {
        CandidateRow row;
        row.fregno = fregno;
        return row;
    }

    static CertificateSelection selection(const QString &operation = QStringLiteral("print"))
    {
        CertificateSelection s;
        s.degree = QStringLiteral("BSC");
        s.fromCollege = QStringLiteral("0000");
        s.toCollege = QStringLiteral("ZZZZ");
        s.fromRegNo = QStringLiteral("00000000");
        s.toRegNo = QStringLiteral("ZZZZZZZZ");
        s.prefix = QStringLiteral("A");
        s.startSerial = QStringLiteral("12");
        s.certType = QStringLiteral("1");
        s.convDate = QStringLiteral("12th March 2024");
        s.certDate = QStringLiteral("15/03/2024");
        s.operation = operation;
        return s;
    }

    std::unique_ptr<World> m_world;

    // The world of the current backend row, with the masters; null (and the test failed) when
    // it could not be made.
    World *openWorld()
    {
        QFETCH(QString, backend);
        m_world = std::make_unique<World>(backend);
        if (!m_world->tdb.isOpen())
            QTest::qFail(m_world->tdb.errorText().constData(), __FILE__, __LINE__);
        else if (!m_world->rows.addMasters())
            QTest::qFail(qPrintable(m_world->rows.lastError()), __FILE__, __LINE__);
        else
            return m_world.get();
        return nullptr;
    }

private slots:
    void cleanup() { m_world.reset(); }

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
        folder.write(QStringLiteral("Photos/R1.BMP"));
        QCOMPARE(CertificateRun::findPhoto(photos, QStringLiteral("R1")), photos + QStringLiteral("/R1.BMP"));
        folder.write(QStringLiteral("Photos/R1.jpeg"));
        QCOMPARE(CertificateRun::findPhoto(photos, QStringLiteral("R1")), photos + QStringLiteral("/R1.jpeg"));
        folder.write(QStringLiteral("Photos/r1.JPG"));
        QCOMPARE(CertificateRun::findPhoto(photos, QStringLiteral("R1")), photos + QStringLiteral("/r1.JPG"));
        // A register number never leads out of the folder.
        folder.write(QStringLiteral("secret.jpg"));
        QCOMPARE(CertificateRun::findPhoto(photos, QStringLiteral("../secret")), QString());
    }

    void numberClashes_data() { TestDatabase::addBackendColumn(); }
    void numberClashes()
    {
        World *w = openWorld();
        if (!w)
            return;
        // 100 active candidates, 60 numbered; numbers held in other degrees count as well.
        CandidateRow pattern;
        QVERIFY(w->rows.addMany(pattern, QStringLiteral("U"), 40));
        for (int i = 1; i <= 60; ++i) {
            CandidateRow row;
            row.fregno = QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0'));
            row.fcertno = CertNo(QStringLiteral("AB"), i == 60 ? 160 : (i == 59 ? 70 : i));
            QVERIFY2(w->rows.add(row), qPrintable(w->rows.lastError()));
        }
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
        QCOMPARE(store.countInRange(s, CertPrintStore::Numbered::Either), 100);
        QCOMPARE(store.countInRange(s, CertPrintStore::Numbered::No), 40);
        QCOMPARE(store.countInRange(s, CertPrintStore::Numbered::Yes), 60);
        const std::optional<QStringList> clashes = store.numberClashes(QStringLiteral("AB"), 61, 100);
        QVERIFY(clashes);
        QCOMPARE(*clashes, QStringList({QStringLiteral("N0059 - AB000070"), QStringLiteral("M0001 - AB000100"),
                                        QStringLiteral("N0060 - AB000160")}));
    }

    void checksBeforePrinting_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("pdfMode");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("convDate");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("folders");
        QTest::newRow("passes") << "1" << false << "20" << "12th March" << "" << true;
        QTest::newRow("lower-case type") << "r" << false << "20" << "x" << "Invalid Certificate Type" << false;
        QTest::newRow("type with blank") << "1 " << false << "20" << "x" << "Invalid Certificate Type" << false;
        QTest::newRow("clash") << "2" << false << "11" << "x" << "Certificate No. already exist!!\rN1 - A000012"
                               << true;
        QTest::newRow("serial not a number") << "1" << false << "1O" << "x" << "Type mismatch" << true;
        QTest::newRow("depository mode ignores numbers") << "1" << true << "11" << "x" << "" << true;
        QTest::newRow("rank skips range checks") << "R" << false << "11" << "" << "Define Convocation Date in Control "
                                                                                  "Screen"
                                                 << false;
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
        QCOMPARE(check.passed, message.isEmpty());
        QCOMPARE(check.closeWindow, message.startsWith(QLatin1String("Define")));
        QCOMPARE(QDir(w.folder.file(QStringLiteral("CSV/DCPDF"))).exists(), folders);
    }

    void checksNeedCandidates_data()
    {
        QTest::addColumn<bool>("pdfMode");
        QTest::addColumn<QString>("certno");
        QTest::addColumn<bool>("passes");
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
        w->host.answers << true;

        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);
        QCOMPARE(w->layout.numbers(), QStringList{QStringLiteral("A000012")});
        QCOMPARE(w->layout.built.first().photoFile, w->folder.file(QStringLiteral("Photos/R1.jpg")));
        QCOMPARE(w->host.printedDocuments, 1);
        QCOMPARE(w->host.delays, 1);
        QCOMPARE(w->host.questions, QStringList{QStringLiteral("Is certificate printed Successfully?")});
        QCOMPARE(w->host.serials, QStringList{QStringLiteral("13")});
        QCOMPARE(w->host.messages, QStringList{QStringLiteral("Printed Successfully")});
        QCOMPARE(w->host.statuses.first(), QStringLiteral("Printing Certificate A000012 for Reg. No. - R1"));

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
        w->host.answers << false << true;

        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);
        QCOMPARE(w->host.messages, QStringList({QStringLiteral("Remove the waste certificate and click ok to continue"),
                                               QStringLiteral("Printed Successfully")}));
        // The waste sheet used its serial; the next candidate gets the next one.
        QCOMPARE(w->host.serials, QStringList({QStringLiteral("13"), QStringLiteral("14")}));
        QCOMPARE(w->rows.value(QStringLiteral("R0001"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
        QCOMPARE(w->rows.value(QStringLiteral("R0001"), QStringLiteral("BSC"), QStringLiteral("fprintedby")), QString());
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
        w->host.answers << false << true << true;

        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);
        QCOMPARE(w->layout.numbers(), QStringList{QStringLiteral("A000012")});
        QCOMPARE(w->layout.built.first().photoFile, QString());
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
        QTest::newRow("certificate date") << "certDate" << "31/02/2024"
                                          << "Enter a valid certificate date (dd/mm/yyyy) in the Printed box";
        QTest::newRow("empty date") << "certDate" << "__/__/____"
                                    << "Enter a valid certificate date (dd/mm/yyyy) in the Printed box";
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
        w->layout.sideEffect = [db](const CertificateCandidate &) {
            Sql::execute(db, QStringLiteral("update convo set fcertno = 'A000013' where fregno = 'M1'"));
        };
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
        w->layout.sideEffect = [db](const CertificateCandidate &c) {
            Sql::execute(db, QStringLiteral("update convo set fcertno = 'Z999' where fregno = ?"), {c.fregno});
        };
        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Failed);
        QCOMPARE(w->host.messages,
                 QStringList{QStringLiteral("Certificate No. A000012 could not be recorded for Reg. No. R0001: its row "
                                            "is gone or already numbered. The run is stopped.")});
        QCOMPARE(w->rows.value(QStringLiteral("R0001"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("Z999"));
        QCOMPARE(w->layout.built.size(), 1);
    }

    void writeBackRefusesDuplicates_data() { TestDatabase::addBackendColumn(); }
    void writeBackRefusesDuplicates()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->rows.add(candidate(QStringLiteral("R1"))));
        QVERIFY(w->rows.add(candidate(QStringLiteral("R1"))));
        CertPrintStore store(w->tdb.db(), QStringLiteral("C24"));
        CertPrintStore::Printed printed{QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("A1"),
                                        QDate(2024, 3, 15), QDate(2024, 3, 16), QStringLiteral("10:00:00 AM"),
                                        QStringLiteral("OPERATOR")};
        QCOMPARE(store.writeBack(printed), 2);
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    void pageSetUp_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("univ");
        QTest::addColumn<QString>("nameTop");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("side");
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
        CertificateSelection s = selection(QStringLiteral("preview"));
        s.nameTop = nameTop;
        QCOMPARE(run.run(s), CertificateRun::Outcome::Completed);
        const PageSetup page = w.layout.built.first().page;
        QCOMPARE(page.paper, PaperSize::A4);
        QCOMPARE(page.orientation, Orientation::Portrait);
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
        w.layout.failWith = QStringLiteral("Kannada exam date not found");
        QCOMPARE(w.run(selection()), CertificateRun::Outcome::Failed);
        QCOMPARE(w.host.messages, QStringList{QStringLiteral("Kannada exam date not found")});
        QCOMPARE(w.host.printedDocuments, 0);
        QVERIFY(w.host.serials.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_CertificateRun)
#include "tst_CertificateRun.moc"
