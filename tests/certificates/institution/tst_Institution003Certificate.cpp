/*
 * Drives the institution-003 certificate layout through CertificateRun against a test database. A
 * TestRunHost records the documents, messages, printed count and serials of each run. World
 * bundles the database, candidate rows, data folder, host and layout for one test. openWorld
 * builds it and loads the master rows, and cleanup discards it before the next test function. The
 * checks read the typed runs, paragraphs and shapes of each built document, the certificate
 * numbers written back to the rows, and the PDF files left in CSV/DCPDF, named
 * DC_003_<regno>_F_2023_R.pdf.
 */
#include "../printing/DocumentRuns.h"
#include "../printing/RunFixtures.h"
#include "certificates/institution/Institution003Certificate.h"
#include "certificates/printing/CertificateRun.h"
#include "platform/db/Sql.h"
#include "platform/docs/DocsFixtures.h"
#include "platform/docs/PdfExport.h"
#include "platform/kannada/KannadaText.h"
#include "support/CandidateRows.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace DocumentRuns;

namespace {

// Expected colour of the certificate's coloured texts when the selection names no colour.
const quint32 certificateColour = 3381708;

QString samplePath()
{
    // Read from the source tree, so every test uses the same sample texts whatever its data folder
    // holds.
    return QDir(TestDataFolder::sourceDir())
        .filePath(QStringLiteral("config/samples/institution-003-certificate.ini"));
}

QString kan(const char *hex)
{
    // Turns the tests' space-separated hex notation into the text stored in the Kannada columns,
    // so the same call builds both the stored values and the expected runs.
    return KannadaText::fromHex(QString::fromLatin1(hex)).value();
}

// The layout with the sample texts, on a machine that may lack the Kannada fonts.
class TestedLayout : public Institution003Certificate
{
public:
    explicit TestedLayout(const QString &pictures)
        : Institution003Certificate(samplePath(), pictures)
    {
        setCheckKannadaFonts(false);
    }
    // Written in a free face where the Kannada font is missing.
    bool exportPdf(const Document &document, const QString &path, const QString &certNo, QString *error) override
    {
        // Swaps the faces first and then delegates, so the layout's own export does all the rest.
        return Institution003Certificate::exportPdf(withFreeKannadaFaces(document), path, certNo, error);
    }
};

} // namespace

// The institution-003 certificate: its page, its run rules and its depository PDF files.
class tst_Institution003Certificate : public QObject
{
    Q_OBJECT

    struct World
    {
        // Members are initialised in declaration order: tdb before rows, which needs tdb.db(), and
        // folder before layout, which needs folder.path().
        explicit World(const QString &backend)
            : tdb(backend)
            , rows(tdb.db())
            , layout(folder.path())
        {
        }
        TestDatabase tdb;
        CandidateRows rows;
        TestDataFolder folder;
        TestRunHost host;
        TestedLayout layout;
        // These defaults feed addMasters, add and run; a test that changes them must do so before
        // addMasters, because addMasters reads convo.
        QString database = QStringLiteral("CONVO");
        QString convo = QStringLiteral("C24");

        bool addMasters()
        {
            const QSqlDatabase db = tdb.db();
            // The && chain stops at the first failed insert or update. BCOM has no speciality and
            // MCOM has the speciality 'banking'; university 009 is the only one added to masuniv.
            return rows.addMasters(convo)
                && Sql::execute(db,
                                QStringLiteral("insert into degree (fdegree, fdescpn, fdescpnkan, fspecial, fspecialkan)"
                                               " values ('BCOM', 'BACHELOR OF COMMERCE', ?, '', '')"),
                                {kan("D1 D2")})
                && Sql::execute(db,
                                QStringLiteral("insert into degree (fdegree, fdescpn, fdescpnkan, fspecial, fspecialkan)"
                                               " values ('MCOM', 'MASTER OF COMMERCE', ?, 'banking', ?)"),
                                {kan("D3"), kan("D4 D5")})
                && Sql::execute(db, QStringLiteral("update masconvo set fconvonamekan = ?"), {kan("F3 F4")})
                && Sql::execute(db,
                                QStringLiteral("insert into masuniv (funivcode, funivname, fdeleted)"
                                               " values ('009', 'Affiliated University', 'F')"));
        }
        // A candidate of BCOM with its photo.
        bool add(const QString &regNo, const QString &degree = QStringLiteral("BCOM"), const QString &certNo = {})
        {
            CandidateRow row;
            row.fregno = regNo;
            row.fdegree = degree;
            row.fcertno = certNo;
            row.fconvocode = convo;
            // This date is the one the depository PDF later shows as its date of issue
            // (20/11/2023), and its year appears in the PDF file names.
            row.fdate = QDate(2023, 11, 20);
            // The photo is 75 by 95, the size the page test expects for the photograph shape.
            folder.write(QStringLiteral("Photos/") + regNo + QStringLiteral(".jpg"),
                         photoBytes());
            return rows.add(row);
        }
        static QByteArray photoBytes()
        {
            // The temporary directory is removed when this function returns, so the file is read
            // into memory first.
            QTemporaryDir dir;
            QFile file(DocsFixtures::solidJpeg(dir, QStringLiteral("p.jpg"), {75, 95}, Qt::gray));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        void addPictures()
        {
            QTemporaryDir dir;
            const auto copy = [&](const QString &name, QSize size, QColor colour) {
                QFile file(DocsFixtures::solidJpeg(dir, QStringLiteral("x.jpg"), size, colour));
                // A failing QVERIFY returns only from the lambda, so addPictures still goes on to
                // the next picture after recording the failure.
                QVERIFY(file.open(QIODevice::ReadOnly));
                folder.write(name, file.readAll());
            };
            copy(QStringLiteral("seal.jpg"), {96, 96}, Qt::red);
            copy(QStringLiteral("vc.jpg"), {180, 80}, Qt::blue);
            copy(QStringLiteral("vcm.jpg"), {180, 80}, Qt::green);
        }
        CertificateRun::Outcome run(const CertificateSelection &selection)
        {
            // A new run per call, with the unit code 003 that appears in the PDF file names and
            // the Photos folder where add put the photos.
            CertificateRun run({tdb.db(), convo, QStringLiteral("OPERATOR"), QStringLiteral("003"), database,
                                folder.file(QStringLiteral("Photos"))},
                               host, layout);
            // openWorld writes CSV/DCPDF/.keep, so this folder already exists when the run exports
            // into it.
            run.setPdfFolder(folder.file(QStringLiteral("CSV/DCPDF")));
            return run.run(selection);
        }
        QString certNo(const QString &regNo) const
        {
            // Reads BCOM rows only; tests that add MCOM candidates read the number through
            // rows.value directly.
            return rows.value(regNo, QStringLiteral("BCOM"), QStringLiteral("fcertno"));
        }
    };

    static CertificateSelection selection(const QString &operation = QStringLiteral("preview"))
    {
        CertificateSelection s;
        s.degree = QStringLiteral("BCOM");
        s.fromCollege = QStringLiteral("0000");
        s.toCollege = QStringLiteral("ZZZZ");
        s.fromRegNo = QStringLiteral("00000000");
        s.toRegNo = QStringLiteral("ZZZZZZZZ");
        s.prefix = QStringLiteral("AB");
        // With prefix AB, serial 61 becomes certificate number AB000061 in the tests below; 61 to
        // 99 leaves room for every candidate they add.
        s.startSerial = QStringLiteral("61");
        s.endSerial = QStringLiteral("99");
        s.certType = QStringLiteral("1");
        s.certDate = QStringLiteral("15/03/2024");
        s.facsimile = true;
        s.operation = operation;
        return s;
    }

    std::unique_ptr<World> m_world;

    World *openWorld(const QString &backend)
    {
        // On failure the test is marked failed and nullptr is returned; every caller follows with
        // QVERIFY(w) so it stops there.
        m_world = std::make_unique<World>(backend);
        if (!m_world->tdb.isOpen())
            QTest::qFail(m_world->tdb.errorText().constData(), __FILE__, __LINE__);
        else if (!m_world->addMasters())
            QTest::qFail(qPrintable(m_world->rows.lastError()), __FILE__, __LINE__);
        else {
            m_world->folder.write(QStringLiteral("CSV/DCPDF/.keep"));
            return m_world.get();
        }
        return nullptr;
    }

private slots:
    void initTestCase() { qputenv("DQX_NO_OPEN", "1"); }
    void cleanup() { m_world.reset(); }

    void sampleTextsLoad()
    {
        // Loads the sample file by its path; the second layout is built without a path and must be
        // refused with a message naming the configuration file it looks for.
        Institution003Certificate layout(samplePath());
        layout.setCheckKannadaFonts(false);
        QString message;
        QVERIFY2(layout.prepare(CertificateSettings(), &message), qPrintable(message));
        // Without the file the run is refused, naming it.
        TestDataFolder folder;
        Institution003Certificate missing;
        missing.setCheckKannadaFonts(false);
        QVERIFY(!missing.prepare(CertificateSettings(), &message));
        QVERIFY2(message.contains(QLatin1String("config/institution-003-certificate.ini")), qPrintable(message));
    }

    void degreeText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        // The cases show that OF inside the title becomes lower case, IN keeps a capital, and a
        // trailing OF is capitalised like the other words.
        QTest::newRow("of") << "BACHELOR OF COMMERCE" << "Bachelor of Commerce";
        QTest::newRow("in stays") << "MASTER OF SCIENCE IN PHYSICS" << "Master of Science In Physics";
        QTest::newRow("of at the end stays") << "DOCTOR OF" << "Doctor Of";
    }
    void degreeText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QCOMPARE(Institution003Certificate::degreeText(stored), typed);
    }

    void page_data() { TestDatabase::addBackendColumn(); }
    void page()
    {
        QFETCH(QString, backend);
        World *w = openWorld(backend);
        QVERIFY(w);
        w->addPictures();
        // Unit code 003 and a blank university code make this the institution's own candidate,
        // whose page has no heading.
        QVERIFY(w->add(QStringLiteral("1234567890")));
        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);
        QCOMPARE(w->host.documents.size(), 1);
        const Document &doc = w->host.documents.first();

        // No heading for the institution's own candidate: top 3.1 in, the preamble first.
        QCOMPARE(doc.page.topMargin, pointsFromInches(double(float(3.1))));
        const auto runs = typedRuns(doc);
        QCOMPARE(runs.first().format.fontName, QStringLiteral("BRH Kannada"));
        QCOMPARE(runs.first().paragraphFormat.alignment, Alignment::Center);
        QCOMPARE(runs.first().paragraphFormat.lineSpacing, LineSpacing::lines(1));

        const auto certify = runWith(doc, QStringLiteral("Certify that"));
        QVERIFY(certify);
        QCOMPARE(certify->format.fontName, QStringLiteral("Old English Text MT"));
        QCOMPARE(certify->format.size, 20.0);
        QCOMPARE(certify->format.color, certificateColour);
        // add sets no name, so this text comes from the candidate row defaults.
        const auto name = runWith(doc, QStringLiteral("ANU RAO "));
        QVERIFY(name);
        QCOMPARE(name->format.fontName, QStringLiteral("Arial"));
        QCOMPARE(name->format.size, 18.0);
        QCOMPARE(name->format.color, quint32(13056));
        QVERIFY(name->format.bold && !name->format.italic);
        const auto admitted = runWith(doc, QStringLiteral("has been duly admitted to the Degree of"));
        QVERIFY(admitted);
        QCOMPARE(admitted->format.fontName, QStringLiteral("Times New Roman"));
        QVERIFY(admitted->format.italic && !admitted->format.bold);
        const auto degree = runWith(doc, QStringLiteral("Bachelor of Commerce"));
        QVERIFY(degree);
        QCOMPARE(degree->format.size, 22.0);
        QCOMPARE(degree->format.color, certificateColour);
        // Without the Kannada degree setting: no Kannada degree line, a 7 pt spacer after the degree.
        QVERIFY(!hasText(doc, kan("D1 D2")));
        // The paragraph right after the degree carries the 7 pt spacer through its paragraph-mark
        // format.
        QCOMPARE(paragraphAt(doc, degree->paragraph + 1).markFormat.size, 7.0);
        QVERIFY(runWith(doc, QStringLiteral("for the said Degree at the CONVOCATION C24 Convocation as indicated "
                                            "below:")));

        // The detail lines: Kannada label, English label, value.
        const auto regLabel = runWith(doc, QStringLiteral("Reg. No. : "));
        QVERIFY(regLabel);
        QCOMPARE(regLabel->format.fontName, QStringLiteral("Arial"));
        QCOMPARE(regLabel->format.size, 13.0);
        QVERIFY(!regLabel->format.bold);
        const auto regNo = runWith(doc, QStringLiteral("34567890"));
        QVERIFY(regNo);
        // Label and number share one paragraph, in different sizes, colours and weights.
        QCOMPARE(regNo->paragraph, regLabel->paragraph);
        QCOMPARE(regNo->format.size, 12.0);
        QCOMPARE(regNo->format.color, quint32(6684723));
        QVERIFY(regNo->format.bold);
        QVERIFY(runWith(doc, QStringLiteral("First Class ")));
        QVERIFY(runWith(doc, QStringLiteral("April 2023 ")));
        QVERIFY(runWith(doc, QStringLiteral("12th March 2024 ")));
        const auto seal = runWith(doc, QStringLiteral("Given under the seal of the University."));
        QVERIFY(seal);
        QVERIFY(seal->format.italic && seal->format.bold);
        const auto issue = runWith(doc, QStringLiteral("Date of Issue : 15/03/2024"));
        QVERIFY(issue);
        QCOMPARE(issue->format.fontName, QStringLiteral("Arial"));
        QCOMPARE(issue->format.size, 8.0);
        QCOMPARE(issue->paragraphFormat.alignment, Alignment::Left);
        const auto college = runWith(doc, QStringLiteral("C001"));
        QVERIFY(college);
        QCOMPARE(college->format.color, quint32(192));
        // The college code sits two paragraphs below the date of issue.
        QCOMPARE(college->paragraph, issue->paragraph + 2);

        // Seal, signature and photograph from the page's corner.
        QCOMPARE(doc.shapes.size(), 3);
        // The shapes are seal, signature and photograph, in that order. The signature from vc.jpg
        // (180 by 80) is placed in a 110 by 60 box, and the photograph keeps its 75 by 95 size.
        QCOMPARE(doc.shapes[0].rect.topLeft(), QPointF(pointsFromInches(3.65), pointsFromInches(10)));
        QCOMPARE(doc.shapes[1].rect, QRectF(pointsFromInches(6.2), pointsFromInches(10.3), 110, 60));
        QCOMPARE(doc.shapes[2].rect, QRectF(pointsFromInches(0.5), pointsFromInches(8.7), 75, 95));
        QVERIFY(doc.shapes[1].picture->path.endsWith(QLatin1String("/vc.jpg")));
    }

    void kannadaDegreeAndPhotoTop_data()
    {
        QTest::addColumn<QString>("degree");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("convo");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("photoTop");
        // Each row pairs a degree, database and convocation with the expected top margin and
        // photograph top in inches. For example, the distance database with a speciality moves the
        // margin from 3.1 to 3.0 and the photograph from 8.7 to 8.2.
        QTest::newRow("speciality, distance") << "MCOM" << "CONVODIST" << "C24" << "" << 3.0 << 8.2;
        QTest::newRow("speciality, own university") << "MCOM" << "CONVO" << "C24" << "255" << 3.1 << 8.8;
        QTest::newRow("no speciality") << "BCOM" << "CONVO" << "C24" << "&HFF0000" << 3.1 << 8.7;
        QTest::newRow("027, distance") << "MCOM" << "CONVODIST" << "027" << "" << 2.9 << 8.5;
        QTest::newRow("027") << "BCOM" << "CONVO" << "027" << "" << 3.0 << 8.7;
    }
    void kannadaDegreeAndPhotoTop()
    {
        QFETCH(QString, degree);
        QFETCH(QString, database);
        QFETCH(QString, convo);
        QFETCH(QString, colour);
        QFETCH(double, top);
        QFETCH(double, photoTop);
        // Built here instead of through openWorld, so that database and convo are set before
        // addMasters reads convo.
        m_world = std::make_unique<World>(QStringLiteral("sqlite"));
        World *w = m_world.get();
        w->database = database;
        w->convo = convo;
        QVERIFY(w->addMasters());
        // Turns on the Kannada degree line that the page test, without this setting, finds absent.
        QVERIFY(Sql::execute(w->tdb.db(), QStringLiteral("update control set fdegkan = 'T'")));
        QVERIFY(w->add(QStringLiteral("R1"), degree));
        CertificateSelection s = selection();
        s.degree = degree;
        s.colour = colour;
        QCOMPARE(w->run(s), CertificateRun::Outcome::Completed);
        const Document &doc = w->host.documents.first();
        QCOMPARE(doc.page.topMargin, pointsFromInches(double(float(top))));
        QCOMPARE(doc.shapes.last().rect.top(), pointsFromInches(photoTop));

        // An empty colour means the default colour, "255" means 255, and any other value here, the
        // "&HFF0000" row, means 0xFF0000.
        const quint32 expected = colour.isEmpty() ? certificateColour : colour == QLatin1String("255") ? 255 : 0xFF0000;
        const bool speciality = degree == QLatin1String("MCOM");
        const auto kannadaDegree = runWith(doc, speciality ? kan("D3") : kan("D1 D2"));
        QVERIFY(kannadaDegree);
        QCOMPARE(kannadaDegree->format.size, 21.0);
        QCOMPARE(kannadaDegree->format.color, expected);
        if (speciality) {
            // The speciality run is built from the same codes stored for MCOM's Kannada
            // speciality, plus extra codes around them.
            const auto kannadaSpeciality = runWith(doc, kan("28 D4 D5 29"));
            QVERIFY(kannadaSpeciality);
            QCOMPARE(kannadaSpeciality->format.size, 14.0);
            const auto english = runWith(doc, QStringLiteral("(Banking)"));
            QVERIFY(english);
            QCOMPARE(english->format.fontName, QStringLiteral("Arial"));
            QCOMPARE(english->format.color, expected);
        }
        if (database == QLatin1String("CONVODIST"))
            QCOMPARE(typedRuns(doc).first().text, QStringLiteral("DISTANCE EDUCATION"));
    }

    void checksEndRun_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("message");
        // The first two rows blank or null MCOM's Kannada texts; the third gives R2 university
        // 077, which masuniv lacks because addMasters adds only 009.
        QTest::newRow("kannada degree") << "update degree set fdescpnkan = '  ' where fdegree = 'MCOM'"
                                        << "Error kannada degree for MASTER OF COMMERCE";
        QTest::newRow("kannada speciality") << "update degree set fspecialkan = null where fdegree = 'MCOM'"
                                            << "Speciality in kannada not entered for degree";
        QTest::newRow("university") << "update convo set funivcode = '077' where fregno = 'R2'" << "Error in University";
    }
    void checksEndRun()
    {
        QFETCH(QString, update);
        QFETCH(QString, message);
        World *w = openWorld(QStringLiteral("sqlite"));
        QVERIFY(w);
        QVERIFY(Sql::execute(w->tdb.db(), QStringLiteral("update control set fdegkan = 'T'")));
        QVERIFY(w->add(QStringLiteral("R1"), QStringLiteral("MCOM")));
        QVERIFY(w->add(QStringLiteral("R2"), QStringLiteral("MCOM")));
        // R1 gets a blank university code, so in the university case R1 is printed before R2
        // fails.
        QVERIFY(Sql::execute(w->tdb.db(), QStringLiteral("update convo set funivcode = '' where fregno = 'R1'")));
        if (!update.contains(QLatin1String("funivcode")))
            QVERIFY(Sql::execute(w->tdb.db(), update));
        CertificateSelection s = selection(QStringLiteral("print"));
        s.degree = QStringLiteral("MCOM");
        if (update.contains(QLatin1String("funivcode"))) {
            QVERIFY(Sql::execute(w->tdb.db(), update));
            // R1, a blank university code, is the institution's own and is printed first.
            QCOMPARE(w->run(s), CertificateRun::Outcome::Failed);
            // One sheet (R1) was printed before R2's university check ended the run.
            QCOMPARE(w->host.printedDocuments, 1);
        } else {
            QCOMPARE(w->run(s), CertificateRun::Outcome::Failed);
            // The Kannada checks fail before any sheet is printed, so R1 gets no number either.
            QCOMPARE(w->host.printedDocuments, 0);
            QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("MCOM"), QStringLiteral("fcertno")), QString());
        }
        QCOMPARE(w->host.messages.last(), message);
        // R2 is never numbered, whichever check ends the run.
        QCOMPARE(w->rows.value(QStringLiteral("R2"), QStringLiteral("MCOM"), QStringLiteral("fcertno")), QString());
    }

    // A class code the class master lacks (a new one of a college's data file) ends the run at
    // its first candidate, printing or making the depository's files; the ones before it keep
    // their sheets, numbers and files.
    void missingClassEndsRun_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("pdfMode");
        QTest::addColumn<QStringList>("lacking");
        QTest::addColumn<int>("before");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            QTest::newRow(b + "printing") << backend << false << QStringList{"R2"} << 1;
            QTest::newRow(b + "depository") << backend << true << QStringList{"R2"} << 1;
            // When every candidate has the missing class, nothing is made before the stop.
            QTest::newRow(b + "the whole range") << backend << false << QStringList{"R1", "R2", "R3"} << 0;
        }
    }
    void missingClassEndsRun()
    {
        QFETCH(QString, backend);
        QFETCH(bool, pdfMode);
        QFETCH(QStringList, lacking);
        QFETCH(int, before);
        World *w = openWorld(backend);
        QVERIFY(w);
        const QStringList regNos{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")};
        for (int i = 0; i < regNos.size(); ++i)
            QVERIFY(
                w->add(regNos[i], QStringLiteral("BCOM"), pdfMode ? CertNo(QStringLiteral("AB"), 61 + i) : QString()));
        for (const QString &regNo : lacking)
            QVERIFY(Sql::execute(w->tdb.db(), QStringLiteral("update convo set fclasscode = 'X9' where fregno = ?"),
                                 {regNo}));
        CertificateSelection s = selection(QStringLiteral("print"));
        s.pdfMode = pdfMode;

        QCOMPARE(w->run(s), CertificateRun::Outcome::Stopped);
        QCOMPARE(w->host.messages, QStringList{QStringLiteral("Please check class description for X9")});
        // Depository mode prints nothing; printing mode prints one sheet for each candidate before
        // the stop.
        QCOMPARE(w->host.printedDocuments, pdfMode ? 0 : before);
        for (int i = 0; i < regNos.size(); ++i) {
            const bool made = i < before;
            // Stored numbers stay in depository mode; in printing mode only the candidates made
            // before the stop get a number.
            QCOMPARE(w->certNo(regNos[i]), pdfMode || made ? CertNo(QStringLiteral("AB"), 61 + i) : QString());
            const QString pdf = QStringLiteral("CSV/DCPDF/DC_003_%1_F_2023_R.pdf").arg(regNos[i]);
            // In both modes a PDF exists only for the candidates handled before the stop.
            QCOMPARE(QFile::exists(w->folder.file(pdf)), made);
        }
    }

    void depositoryMode_data() { TestDatabase::addBackendColumn(); }
    void depositoryMode()
    {
        QFETCH(QString, backend);
        World *w = openWorld(backend);
        QVERIFY(w);
        // A watermark twice as high as wide.
        {
            QTemporaryDir dir;
            QFile mark(DocsFixtures::solidJpeg(dir, QStringLiteral("m.jpg"), {100, 200}, QColor(230, 230, 230)));
            QVERIFY(mark.open(QIODevice::ReadOnly));
            // The watermark is written to img/mcwm.jpg in the data folder before the run.
            w->folder.write(QStringLiteral("img/mcwm.jpg"), mark.readAll());
        }
        QVERIFY(w->add(QStringLiteral("16000001"), QStringLiteral("BCOM"), QStringLiteral("AB000061")));
        QVERIFY(w->add(QStringLiteral("16000002"), QStringLiteral("BCOM"), QStringLiteral("AB000062")));
        QVERIFY(w->add(QStringLiteral("16000003"), QStringLiteral("BCOM"), QStringLiteral("AB000063")));
        // An existing PDF for 16000002 makes the run skip that candidate and list it in the
        // closing message.
        w->folder.write(QStringLiteral("CSV/DCPDF/DC_003_16000002_F_2023_R.pdf"), "old");
        CertificateSelection s = selection(QStringLiteral("print"));
        s.pdfMode = true;
        s.startSerial = QStringLiteral("1");
        s.endSerial = QStringLiteral("10");
        s.certDate = QStringLiteral("01/01/2025");

        QCOMPARE(w->run(s), CertificateRun::Outcome::Completed);
        QCOMPARE(w->host.printedDocuments, 0);
        QCOMPARE(w->host.serials.last(), QStringLiteral("3"));
        QCOMPARE(w->host.messages,
                 QStringList{QStringLiteral("Printed Successfully\n\n1 candidate(s) skipped:\n16000002 (PDF file "
                                            "exists)")});
        // Depository mode writes no printed-by user back to the row.
        QCOMPARE(w->rows.value(QStringLiteral("16000001"), QStringLiteral("BCOM"), QStringLiteral("fprintedby")),
                 QString());
        const QString pdf = w->folder.file(QStringLiteral("CSV/DCPDF/DC_003_16000001_F_2023_R.pdf"));
        QVERIFY(QFile::exists(pdf));
        QVERIFY(QFile::exists(w->folder.file(QStringLiteral("CSV/DCPDF/DC_003_16000003_F_2023_R.pdf"))));
        const QString text = DocsFixtures::pdfText(pdf);
        // The PDF carries the stored certificate number, not one counted from the selection's
        // start serial of 1.
        QVERIFY2(text.contains(QLatin1String("AB000061")), qPrintable(text));
        // The date of issue is the one stored when the certificate was printed.
        QVERIFY2(text.contains(QLatin1String("Date of Issue : 20/11/2023")), qPrintable(text));
    }

    void printingWritesBackThenExports_data() { TestDatabase::addBackendColumn(); }
    void printingWritesBackThenExports()
    {
        QFETCH(QString, backend);
        World *w = openWorld(backend);
        QVERIFY(w);
        for (const char *regNo : {"R1", "R2", "R3"})
            QVERIFY(w->add(QLatin1String(regNo)));
        CertificateSelection s = selection(QStringLiteral("print"));
        // Serials 61 and 62 cover two certificates. R1 gets AB000061 and R2 gets AB000062, R3 gets
        // none, and the host's last serial is 63, the next unused number.
        s.endSerial = QStringLiteral("62");

        QCOMPARE(w->run(s), CertificateRun::Outcome::RangeEnded);
        QVERIFY(w->host.messages.isEmpty());
        QVERIFY(w->host.questions.isEmpty());
        QCOMPARE(w->host.serials.last(), QStringLiteral("63"));
        QCOMPARE(w->certNo(QStringLiteral("R1")), QStringLiteral("AB000061"));
        QCOMPARE(w->certNo(QStringLiteral("R2")), QStringLiteral("AB000062"));
        QCOMPARE(w->certNo(QStringLiteral("R3")), QString());
        // The printed sheet carries no number box; its PDF does.
        QCOMPARE(w->host.documents.first().shapes.size(), 1); // the photograph alone
        const QString text =
            DocsFixtures::pdfText(w->folder.file(QStringLiteral("CSV/DCPDF/DC_003_R2_F_2023_R.pdf")));
        QVERIFY2(text.contains(QLatin1String("AB000062")), qPrintable(text));
        // R3 got no number, so it has no exported file either.
        QVERIFY(!QFile::exists(w->folder.file(QStringLiteral("CSV/DCPDF/DC_003_R3_F_2023_R.pdf"))));
    }
};

QTEST_MAIN(tst_Institution003Certificate)
#include "tst_Institution003Certificate.moc"
