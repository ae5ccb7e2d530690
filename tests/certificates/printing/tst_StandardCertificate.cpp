/*
 * Tests the standard certificate layout with Qt Test. Most tests open a World: a test database
 * seeded with KANLIB and MASUNIV rows, plus solid-colour JPEGs in a temporary folder. They then
 * build one certificate from a fixed candidate and settings, calling prepare and then build on a
 * DocumentCursor. They check text runs, paragraph formats, empty spacer paragraphs and floating
 * shapes. Other tests cover text loading from the sample ini, error messages that name missing
 * texts and data, refusal without Kannada fonts, and the text helpers. The last test drives a
 * registered layout through a CertificateRun of three candidates, previewed and then printed to
 * PDFs that are read back; openWorld must come before settings() or build(), which both read
 * m_world.
 */
#include "DocumentRuns.h"
#include "RunFixtures.h"
#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificatePieces.h"
#include "certificates/printing/CertificateRun.h"
#include "certificates/printing/standard/StandardCertificate.h"
#include "platform/db/Sql.h"
#include "platform/docs/DocsFixtures.h"
#include "platform/docs/PdfExport.h"
#include "platform/kannada/KannadaFonts.h"
#include "platform/kannada/KannadaText.h"
#include "support/CandidateRows.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace DocumentRuns;

namespace {

// Colour expected on candidate-specific runs: the Kannada name and exam date, the English name,
// the register tail, the convocation name and the class.
const quint32 field = 0x675825;
// Colour expected on degree runs, the Kannada and English speciality lines and the college line.
const quint32 degree = 0xC0;

QString samplePath()
{
    // Resolved against the source tree, so each test reads the checked-in sample, not a copy in
    // the per-test data folder.
    return QDir(TestDataFolder::sourceDir()).filePath(QStringLiteral("config/samples/standard-certificate.ini"));
}

// A Kannada text of the sample configuration.
QString sampleKannada(const char *key)
{
    // The load result is ignored here; sampleTextsLoad is the test that requires the sample to
    // load.
    StandardCertificateTexts texts;
    QString message;
    texts.load(samplePath(), &message);
    return texts.kannada(QLatin1String(key));
}

QString kan(const char *hex)
{
    // Every Kannada value in these tests, whether expected in a run or inserted into a table, goes
    // through this conversion, so both sides are written in the same hex notation.
    return KannadaText::fromHex(QString::fromLatin1(hex)).value();
}

} // namespace

// Data-driven tests that need a database fetch a "backend" column. openWorld replaces m_world on
// each call, so every data row starts from a fresh database and fresh picture folder.
class tst_StandardCertificate : public QObject
{
    Q_OBJECT

    struct World
    {
        // Members initialise in declaration order, so tdb is open before rows takes its
        // connection; moving rows above tdb would hand it an unopened database.
        explicit World(const QString &backend) : tdb(backend), rows(tdb.db()) {}
        TestDatabase tdb;
        CandidateRows rows;
        TestDataFolder folder;
        // Picture folder handed to the layout by build(); the pictures test deletes files here to
        // exercise missing signatures.
        QTemporaryDir pictures;
        // Path of the generated photo.jpg, used as the settings' photo file and copied as each
        // candidate's photo in runOfThree.
        QString photo;

        // Inserts the KANLIB translations for MARCH and 2024, which are the two words of the
        // candidate's exam date. It also adds MASUNIV code 009, which the heading test uses as
        // another university. The && chain stops at the first failed insert and returns false.
        bool addLibrary()
        {
            const QSqlDatabase db = tdb.db();
            return Sql::execute(db, QStringLiteral("insert into kanlib (fengname, fkanname) values (?, ?)"),
                                {QStringLiteral("MARCH"), kan("B1 B2")})
                && Sql::execute(db, QStringLiteral("insert into kanlib (fengname, fkanname) values (?, ?)"),
                                {QStringLiteral("2024"), kan(" C1 C2 ")})
                && Sql::execute(db,
                                QStringLiteral("insert into masuniv (funivcode, funivname, fdeleted) values (?, ?, 'F')"),
                                {QStringLiteral("009"), QStringLiteral("Affiliated University")});
        }
        // Seal and both signature pictures can be left out. The photo is always written, and its
        // path is stored for settings().
        void addPictures(bool seal = true, bool vc = true, bool vcm = true)
        {
            if (seal)
                DocsFixtures::solidJpeg(pictures, QStringLiteral("seal.jpg"), {96, 96}, Qt::red);
            if (vc)
                DocsFixtures::solidJpeg(pictures, QStringLiteral("vc.jpg"), {180, 80}, Qt::blue);
            if (vcm)
                DocsFixtures::solidJpeg(pictures, QStringLiteral("vcm.jpg"), {180, 80}, Qt::green);
            photo = DocsFixtures::solidJpeg(pictures, QStringLiteral("photo.jpg"), {75, 95}, Qt::gray);
        }
    };

    // Owned per data row; replacing it destroys the previous World, whose QTemporaryDir removes
    // its folder.
    std::unique_ptr<World> m_world;

    // QFETCH requires the caller's _data function to provide a "backend" column. QTest::qFail only
    // records the failure, so the function returns nullptr and the caller's QVERIFY(w) ends the
    // test.
    World *openWorld()
    {
        QFETCH(QString, backend);
        m_world = std::make_unique<World>(backend);
        if (!m_world->tdb.isOpen()) {
            QTest::qFail(m_world->tdb.errorText().constData(), __FILE__, __LINE__);
            return nullptr;
        }
        if (!m_world->addLibrary()) {
            QTest::qFail("KANLIB and MASUNIV rows", __FILE__, __LINE__);
            return nullptr;
        }
        m_world->addPictures();
        return m_world.get();
    }

    // Fixed candidate shared by most tests: the ten-digit register number yields the tail
    // 34567890, and both words of fexamdate have KANLIB rows. funivcode is left empty, so no
    // heading is expected by default.
    static CertificateCandidate candidate()
    {
        CertificateCandidate c;
        c.fregno = QStringLiteral("1234567890");
        c.fname = QStringLiteral("ANU RAO");
        c.fnamekan = kan("A1 A2 20 A3");
        c.fcollcode = QStringLiteral("C001");
        c.fdegree = QStringLiteral("BCOM");
        c.fdescpn = QStringLiteral("Bachelor of Commerce");
        c.fdescpnkan = kan("D1 D2");
        c.fclassdesc = QStringLiteral("FIRST CLASS");
        c.fclassdesckan = kan("E1 E2");
        c.fexamdate = QStringLiteral("MARCH 2024");
        c.convoFdate = QStringLiteral("12th March 2024");
        c.convoFdatekan = kan("F1 F2");
        c.fconvoname = QStringLiteral("Fifty Fourth");
        c.fconvonamekan = kan("F3 F4");
        return c;
    }

    // Dereferences m_world, so openWorld must have succeeded first. unitCode 003 is the code the
    // heading test treats as the university's own, and CONVO selects the non-distance layout.
    CertificateSettings settings() const
    {
        CertificateSettings s;
        s.certificateDate = QDate(2024, 3, 15);
        s.certificateDateText = QStringLiteral("15/03/2024");
        s.certNo = QStringLiteral("A000012");
        s.photoFile = m_world->photo;
        s.certType = QStringLiteral("1");
        s.databaseName = QStringLiteral("CONVO");
        s.unitCode = QStringLiteral("003");
        s.degkan = QStringLiteral("T");
        s.db = m_world->tdb.db();
        return s;
    }

    // ok stays false when prepare fails, so a failed prepare and a failed build look the same to
    // callers, and message holds the reason.
    struct Built
    {
        Document doc;
        bool ok = false;
        QString message;
        bool kanSpeciality = false;
    };

    // A fresh layout is built per call with the sample texts and the World's pictures. Font
    // checking is off so the tests run on machines without the Kannada fonts. If prepare fails,
    // build is never called and the document stays empty.
    Built build(const CertificateCandidate &c, const CertificateSettings &s) const
    {
        Built built;
        StandardCertificate layout(samplePath(), m_world->pictures.path());
        layout.setCheckKannadaFonts(false);
        if (!layout.prepare(s, &built.message))
            return built;
        DocumentCursor cursor(built.doc);
        built.ok = layout.build(c, s, cursor, &built.message);
        built.kanSpeciality = layout.kanSpecialityTyped();
        return built;
    }

private slots:
    // Set once for the whole process before any test function runs.
    void initTestCase() { qputenv("DQX_NO_OPEN", "1"); }

    // Every Kannada key must load as non-empty glyph text. The trailing full stop and trailing
    // space checked below show that loaded values keep their ends untrimmed.
    void sampleTextsLoad()
    {
        StandardCertificateTexts texts;
        QString message;
        QVERIFY2(texts.load(samplePath(), &message), qPrintable(message));
        QCOMPARE(texts.english(QStringLiteral("Country")), QStringLiteral("India"));
        for (const QString &key : StandardCertificateTexts::kannadaKeys())
            QVERIFY2(KannadaText::isGlyphText(texts.kannada(key)) && !texts.kannada(key).isEmpty(), qPrintable(key));
        QVERIFY(texts.kannada(QStringLiteral("AdmittedToDegree")).endsWith(QLatin1Char('.')));
        QVERIFY(texts.kannada(QStringLiteral("ThisPerson")).endsWith(QLatin1Char(' ')));
    }

    // Each row gives the start of the sample line to replace, its replacement and the text the
    // error must contain. An empty replacement blanks the line, so the key is gone. An empty
    // prefix writes no file at all, so the configuration file itself is missing.
    void missingTextIsNamed_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("newLine");
        QTest::addColumn<QString>("named");
        QTest::newRow("english key gone") << "PostalCode=" << "" << "PostalCode in section [English]";
        QTest::newRow("kannada key empty") << "HeldOn=" << "HeldOn=  " << "HeldOn in section [Kannada]";
        QTest::newRow("kannada not hex") << "DateWord=" << "DateWord=zz" << "DateWord in section [Kannada]";
        QTest::newRow("file missing") << "" << "" << "config/standard-certificate.ini";
    }

    void missingTextIsNamed()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, newLine);
        QFETCH(QString, named);
        TestDataFolder folder;
        // The edited sample is written into the data folder at the path a default-constructed
        // layout reads from.
        if (!prefix.isEmpty()) {
            QFile sample(samplePath());
            QVERIFY(sample.open(QIODevice::ReadOnly));
            QStringList lines = QString::fromUtf8(sample.readAll()).split(QLatin1Char('\n'));
            for (QString &line : lines)
                if (line.startsWith(prefix))
                    line = newLine;
            folder.write(QStringLiteral("config/standard-certificate.ini"), lines.join(QLatin1Char('\n')).toUtf8());
        }
        // The run asks the layout before the first certificate.
        StandardCertificate layout;
        layout.setCheckKannadaFonts(false);
        QString message;
        // Default settings are enough because prepare fails on the texts before anything in the
        // settings matters.
        QVERIFY(!layout.prepare(CertificateSettings(), &message));
        QVERIFY2(message.contains(named), qPrintable(message));
    }

    void missingKannadaFontRefusesRun()
    {
        // The check can only be seen failing where the font is absent; the font check is left on,
        // unlike in build().
        if (KannadaFonts::isInstalled(QString::fromLatin1(KannadaFonts::brh)))
            QSKIP("the Kannada fonts are installed here");
        StandardCertificate layout(samplePath());
        QString message;
        QVERIFY(!layout.prepare(CertificateSettings(), &message));
        // The whole message must match the font library's own wording for the missing face.
        QCOMPARE(message, KannadaFonts::missingFontMessage(QString::fromLatin1(KannadaFonts::brh)));
    }

    void helpers()
    {
        // Double spaces and the trailing space are kept; only the letter after each whitespace
        // character is raised, and the rest of each word is lowered.
        QCOMPARE(CertificatePieces::properCase(QStringLiteral("FIRST CLASS  WITH distinction ")),
                 QStringLiteral("First Class  With Distinction "));
        // Tabs, line ends and nulls start words too; apostrophes and hyphens do not.
        QCOMPARE(CertificatePieces::properCase(QStringLiteral("a\tb\nc\vd\fe\rf") + QChar(0) + QStringLiteral("g O'NEIL-RAO")),
                 QStringLiteral("A\tB\nC\vD\fE\rF") + QChar(0) + QStringLiteral("G O'neil-rao"));
        // Ten characters lose their first two, so "1234567890" gives "34567890"; a six-character
        // number comes back unchanged.
        QCOMPARE(CertificatePieces::registerTail(QStringLiteral("1234567890")), QStringLiteral("34567890"));
        QCOMPARE(CertificatePieces::registerTail(QStringLiteral("123456")), QStringLiteral("123456"));
    }

    // Only the backend column is needed, because this test uses the default candidate and
    // settings.
    void kannadaBlock_data() { TestDatabase::addBackendColumn(); }
    void kannadaBlock()
    {
        World *w = openWorld();
        QVERIFY(w);
        const Built b = build(candidate(), settings());
        QVERIFY2(b.ok, qPrintable(b.message));
        const Document &doc = b.doc;
        // No heading: the certifying sentence opens the page, centred, bold, 1.2 lines.
        const auto runs = typedRuns(doc);
        // typedRuns lists text runs in document order, so the first run tells what opens the page.
        QVERIFY(!runs.isEmpty());
        QCOMPARE(runs.first().format.fontName, QStringLiteral("BRH Kannada"));
        QCOMPARE(runs.first().format.size, 15.0);
        QVERIFY(runs.first().format.bold);
        QCOMPARE(runs.first().paragraphFormat.alignment, Alignment::Center);
        QCOMPARE(runs.first().paragraphFormat.lineSpacing, LineSpacing::lines(1.2));
        QCOMPARE(runs.first().paragraphFormat.spaceAfter, 0.0);

        // runWith returns the first run whose text matches, or an empty result when none does.
        const auto name = runWith(doc, kan("A1 A2 20 A3"));
        QVERIFY(name);
        QCOMPARE(name->format.fontName, QStringLiteral("Nudi 01 e"));
        QCOMPARE(name->format.size, 19.0);
        QCOMPARE(name->format.color, field);
        // Register number tail in the English face, then the exam date from KANLIB, trimmed words.
        // The register number's tail, first in the Kannada block (again in the English one).
        std::optional<TypedRun> regNo;
        // The tail appears twice, so only the first match, the one in the Kannada block, is kept.
        for (const TypedRun &run : runs)
            if (!regNo && run.text == QLatin1String("34567890 "))
                regNo = run;
        QVERIFY(regNo);
        QCOMPARE(regNo->format.fontName, QStringLiteral("Book Antiqua"));
        QCOMPARE(regNo->format.size, 13.0);
        // The tail's paragraph follows the Kannada name's paragraph directly.
        QCOMPARE(regNo->paragraph, name->paragraph + 1);
        // The expected exam run combines the two KANLIB values with their padding trimmed.
        const auto exam = runWith(doc, kan("20 B1 B2 20 C1 C2 20"));
        QVERIFY(exam);
        QCOMPARE(exam->format.fontName, QStringLiteral("Nudi 01 e"));
        QCOMPARE(exam->format.size, 16.0);
        QCOMPARE(exam->format.color, field);
        const auto cls = runWith(doc, kan("E1 E2 20"));
        QVERIFY(cls);
        // The Kannada class starts the paragraph after the exam date.
        QCOMPARE(cls->paragraph, exam->paragraph + 1);
        const auto deg = runWith(doc, kan("D1 D2"));
        QVERIFY(deg);
        QCOMPARE(deg->format.size, 19.0);
        QCOMPARE(deg->format.color, degree);
        QCOMPARE(deg->paragraphFormat.lineSpacing, LineSpacing::lines(1.2));
        // An empty 3 pt line on each side of the degree on CONVO.
        QVERIFY(paragraphAt(doc, deg->paragraph - 1).isEmpty());
        QCOMPARE(paragraphAt(doc, deg->paragraph - 1).markFormat.size, 3.0);
        // The candidate has no speciality, so no Kannada speciality line is typed.
        QVERIFY(!b.kanSpeciality);
    }

    // photoTop is in inches and is multiplied by 72 in the test; for example, plain CONVO gives
    // 8.425 × 72 = 606.6 pt, the same top the pictures test expects. With degkan F the speciality
    // is not typed in Kannada even though fspecial is set.
    void degreeAndSpeciality_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("degkan");
        QTest::addColumn<QString>("special");
        QTest::addColumn<QString>("certType");
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("kanSpeciality");
        QTest::addColumn<double>("photoTop");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            QTest::newRow(b + "plain CONVO") << backend << "T" << "" << "1" << "CONVO" << false << 8.425;
            QTest::newRow(b + "plain CONVODIST") << backend << "T" << "" << "1" << "CONVODIST" << false << 8.4;
            QTest::newRow(b + "speciality type 1") << backend << "T" << "Physics" << "1" << "CONVO" << true << 8.65;
            QTest::newRow(b + "speciality distance") << backend << "T" << "Physics" << "1" << "CONVODIST" << true
                                                     << 8.7;
            QTest::newRow(b + "speciality type 2") << backend << "T" << "Physics" << "2" << "CONVODIST" << true << 8.43;
            QTest::newRow(b + "no kannada degree") << backend << "F" << "Physics" << "1" << "CONVO" << false << 8.425;
        }
    }
    void degreeAndSpeciality()
    {
        QFETCH(QString, degkan);
        QFETCH(QString, special);
        QFETCH(QString, certType);
        QFETCH(QString, database);
        QFETCH(bool, kanSpeciality);
        QFETCH(double, photoTop);
        World *w = openWorld();
        QVERIFY(w);
        CertificateCandidate c = candidate();
        // fspecialkan is always filled; only the degkan, speciality and database columns decide
        // whether it is typed.
        c.fspecial = special;
        c.fspecialkan = kan("D5 D6");
        CertificateSettings s = settings();
        s.degkan = degkan;
        s.certType = certType;
        s.databaseName = database;
        const Built b = build(c, s);
        QVERIFY2(b.ok, qPrintable(b.message));
        QCOMPARE(b.kanSpeciality, kanSpeciality);
        // The Kannada degree appears only when degkan is T.
        QCOMPARE(hasText(b.doc, kan("D1 D2")), degkan == QLatin1String("T"));
        if (kanSpeciality) {
            const auto spec = runWith(b.doc, kan("28 D5 D6 29"));
            QVERIFY(spec);
            QCOMPARE(spec->format.size, 14.0);
            QCOMPARE(spec->format.color, degree);
            QCOMPARE(spec->paragraphFormat.lineSpacing, LineSpacing::lines(1));
        }
        if (!special.isEmpty()) {
            const auto english = runWith(b.doc, QStringLiteral("(Physics)"));
            QVERIFY(english);
            QCOMPARE(english->format.fontName, QStringLiteral("Verdana"));
            QCOMPARE(english->format.size, 10.0);
            QCOMPARE(english->format.color, degree);
        }
        // The photograph is the last shape: 75 x 95 pt at 0.6 in and the top of its case.
        QCOMPARE(b.doc.shapes.size(), 3);
        QCOMPARE(b.doc.shapes.last().rect, QRectF(43.2, photoTop * 72, 75, 95));
        // The empty paragraph after the seal sentence goes when the speciality line was typed.
        const auto given = runWith(b.doc, QStringLiteral("Given under the seal of the University."));
        QVERIFY(given);
        // The seal sentence is followed by 4 empty paragraphs on CONVO or 5 on CONVODIST, plus one
        // more when no speciality was typed. For example, plain CONVO puts the campus line at
        // given + 5, with given + 1 to given + 4 empty.
        const int afterSeal = database == QLatin1String("CONVODIST") ? 5 : 4;
        const int campus = given->paragraph + afterSeal + (kanSpeciality ? 0 : 1);
        const auto campusRun = runWith(b.doc, sampleKannada("CampusLine"));
        QVERIFY(campusRun);
        QCOMPARE(campusRun->paragraph, campus);
        for (int i = given->paragraph + 1; i < campus; ++i)
            QVERIFY(paragraphAt(b.doc, i).isEmpty());
        // The spacer just before the campus line is 5 pt on CONVODIST and 12 pt otherwise.
        QCOMPARE(paragraphAt(b.doc, campus - 1).markFormat.size,
                 database == QLatin1String("CONVODIST") ? 5.0 : 12.0);
    }

    void englishBlock_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("certType");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(": type 1"))) << backend << "1";
            QTest::newRow(qPrintable(backend + QStringLiteral(": type 2"))) << backend << "2";
        }
    }
    void englishBlock()
    {
        QFETCH(QString, certType);
        World *w = openWorld();
        QVERIFY(w);
        CertificateSettings s = settings();
        s.certType = certType;
        // Type 1 adds the register and exam phrases; type 2 instead adds the board-of-examiners
        // phrase and a smaller "admitted" line.
        const bool one = certType == QLatin1String("1");
        const Built b = build(candidate(), s);
        QVERIFY2(b.ok, qPrintable(b.message));
        const Document &doc = b.doc;

        const auto opening = runWith(doc, QStringLiteral("We, the Chancellor, the Pro-Chancellor, the Vice-Chancellor, "
                                                         "the members of the Academic Council and Syndicate of the "
                                                         "Sample University, certify that, "));
        QVERIFY(opening);
        QCOMPARE(opening->format.fontName, QStringLiteral("Book Antiqua"));
        QCOMPARE(opening->format.size, 12.0);
        QCOMPARE(opening->format.color, 0u);
        // The board-of-examiners phrase appears exactly when the type is not 1.
        QCOMPARE(hasText(doc, QStringLiteral("on the recommendation of the Board of Examiners,")), !one);

        const auto name = runWith(doc, QStringLiteral("ANU RAO "));
        QVERIFY(name);
        QCOMPARE(name->format.fontName, QStringLiteral("Verdana"));
        QCOMPARE(name->format.size, 14.0);
        QCOMPARE(name->format.color, field);
        // A 3 pt empty paragraph sits on each side of the English name.
        QCOMPARE(paragraphAt(doc, name->paragraph - 1).markFormat.size, 3.0);
        QCOMPARE(paragraphAt(doc, name->paragraph + 1).markFormat.size, 3.0);

        const auto admitted = runWith(doc, QStringLiteral("has been admitted to the degree of "));
        QVERIFY(admitted);
        QCOMPARE(admitted->format.size, one ? 13.0 : 12.0);
        QCOMPARE(admitted->format.color, 0u);
        QCOMPARE(hasText(doc, QStringLiteral("bearing Register Number ")), one);
        // On type 1 the tail must appear exactly twice, both times at 13 pt in the field colour.
        if (one) {
            const auto regNo = typedRuns(doc);
            // The register number tail appears in the Kannada and in the English block.
            int tails = 0;
            for (const TypedRun &r : regNo)
                if (r.text == QLatin1String("34567890 ")) {
                    ++tails;
                    QCOMPARE(r.format.size, 13.0);
                    QCOMPARE(r.format.color, field);
                }
            QCOMPARE(tails, 2);
        }

        const auto degreeRun = runWith(doc, QStringLiteral("Bachelor of Commerce"));
        QVERIFY(degreeRun);
        QCOMPARE(degreeRun->format.fontName, QStringLiteral("Verdana"));
        QCOMPARE(degreeRun->format.size, 14.0);
        QCOMPARE(degreeRun->format.color, degree);

        const auto convo = runWith(doc, QStringLiteral("Fifty Fourth"));
        QVERIFY(convo);
        QCOMPARE(convo->format.size, 13.0);
        QCOMPARE(convo->format.color, field);
        const auto held = runWith(doc, QStringLiteral(" Convocation held on "));
        QVERIFY(held);
        QCOMPARE(held->format.size, 13.0);
        QCOMPARE(held->format.color, 0u);
        QVERIFY(runWith(doc, QStringLiteral("12th March 2024 ")));
        // The exam date is proper-cased from "MARCH 2024" and appears only on type 1, together
        // with the class phrase.
        QCOMPARE(hasText(doc, QStringLiteral("March 2024 ")) && hasText(doc, QStringLiteral("and placed in ")), one);
        if (one) {
            // The class is proper-cased from "FIRST CLASS" and shares the convocation name's
            // paragraph.
            const auto cls = runWith(doc, QStringLiteral("First Class "));
            QVERIFY(cls);
            QCOMPARE(cls->format.color, field);
            QCOMPARE(cls->paragraph, convo->paragraph);
            // Two paragraph marks in the class's colour close the paragraph.
            QVERIFY(paragraphAt(doc, cls->paragraph + 1).isEmpty());
            QCOMPARE(paragraphAt(doc, cls->paragraph + 1).markFormat.color, field);
        }

        // Seal sentence italic, then the address block left-aligned at one line.
        const auto seal = runWith(doc, sampleKannada("SealSentence"));
        QVERIFY(seal);
        QVERIFY(seal->format.italic);
        QCOMPARE(seal->format.size, 13.0);
        // The address block changes to 8 pt bold, non-italic, left-aligned single spacing, while
        // the seal sentence above stays italic.
        const auto pin = runWith(doc, QStringLiteral("Pin code : 570 000"));
        QVERIFY(pin);
        QCOMPARE(pin->format.size, 8.0);
        QVERIFY(!pin->format.italic);
        QVERIFY(pin->format.bold);
        QCOMPARE(pin->paragraphFormat.alignment, Alignment::Left);
        QCOMPARE(pin->paragraphFormat.lineSpacing, LineSpacing::lines(1));
        QVERIFY(runWith(doc, QStringLiteral("Karnataka")));
        const auto date = runWith(doc, QStringLiteral("Date : 15/03/2024"));
        QVERIFY(date);
        const auto college = runWith(doc, QStringLiteral("College / Dept. : C001"));
        QVERIFY(college);
        QCOMPARE(college->format.color, degree);
        QCOMPARE(college->paragraph, date->paragraph + 1);
        // The college line must be the final block; the next test removes it and expects the date
        // to end the document.
        QCOMPARE(college->paragraph, int(doc.blocks.size()) - 1); // the document ends on it
    }

    void noCollegeEndsOnDate_data() { TestDatabase::addBackendColumn(); }
    void noCollegeEndsOnDate()
    {
        World *w = openWorld();
        QVERIFY(w);
        CertificateCandidate c = candidate();
        // An empty college code drops the college line entirely.
        c.fcollcode.clear();
        const Built b = build(c, settings());
        QVERIFY2(b.ok, qPrintable(b.message));
        const auto date = runWith(b.doc, QStringLiteral("Date : 15/03/2024"));
        QVERIFY(date);
        QCOMPARE(date->paragraph, int(b.doc.blocks.size()) - 1);
        QVERIFY(!hasText(b.doc, QStringLiteral("College / Dept.")));
    }

    // Code 003 matches settings' unitCode and an empty code gives no heading. Code 009 gives the
    // MASUNIV name in capitals at 14 pt. CONVODIST gives "DISTANCE EDUCATION" at 16 pt for code
    // 009. size is unused when no heading is expected.
    void heading_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("funivcode");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<double>("size");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            QTest::newRow(b + "own") << backend << "CONVO" << "003" << "" << 0.0;
            QTest::newRow(b + "no code") << backend << "CONVO" << "" << "" << 0.0;
            QTest::newRow(b + "other") << backend << "CONVO" << "009" << "AFFILIATED UNIVERSITY" << 14.0;
            QTest::newRow(b + "distance") << backend << "CONVODIST" << "009" << "DISTANCE EDUCATION" << 16.0;
        }
    }
    void heading()
    {
        QFETCH(QString, database);
        QFETCH(QString, funivcode);
        QFETCH(QString, heading);
        QFETCH(double, size);
        World *w = openWorld();
        QVERIFY(w);
        CertificateCandidate c = candidate();
        c.funivcode = funivcode;
        CertificateSettings s = settings();
        s.databaseName = database;
        const Built b = build(c, s);
        QVERIFY2(b.ok, qPrintable(b.message));
        const TypedRun first = typedRuns(b.doc).first();
        // Without a heading the Kannada certifying sentence is the first run, as in kannadaBlock.
        if (heading.isEmpty()) {
            QCOMPARE(first.format.fontName, QStringLiteral("BRH Kannada"));
            return;
        }
        QCOMPARE(first.text, heading);
        QCOMPARE(first.format.fontName, QStringLiteral("Calibri"));
        QCOMPARE(first.format.size, size);
        // A heading is the document's first paragraph.
        QCOMPARE(first.paragraph, 0);
        // On the distance database the two 3 pt lines around the Kannada degree are left out.
        const auto deg = runWith(b.doc, kan("D1 D2"));
        QVERIFY(deg);
        QCOMPARE(paragraphAt(b.doc, deg->paragraph - 1).isEmpty(), database != QLatin1String("CONVODIST"));
    }

    // Each row breaks one field: code 777 is not in MASUNIV, and 2025 has no KANLIB row. Blank or
    // empty Kannada class, convocation name and degree each fail, as does a blank speciality when
    // fspecial is set. The exam-date message repeats fexamdate exactly as given, double space
    // included.
    void checksEndTheRun_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            QTest::newRow(b + "university") << backend << "funivcode" << "Error in University";
            QTest::newRow(b + "exam date") << backend << "fexamdate" << "Error in kannada exam date MARCH  2025";
            QTest::newRow(b + "class") << backend << "fclassdesckan" << "Error kannada class for FIRST CLASS";
            QTest::newRow(b + "convo name") << backend << "fconvonamekan" << "Error kannada convo name for Fifty Fourth";
            QTest::newRow(b + "degree") << backend << "fdescpnkan" << "Error kannada degree for Bachelor of Commerce";
            QTest::newRow(b + "speciality") << backend << "fspecialkan" << "Speciality in kannada not entered for degree";
        }
    }
    void checksEndTheRun()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        World *w = openWorld();
        QVERIFY(w);
        CertificateCandidate c = candidate();
        // The speciality is set on every row, so the speciality check runs too; the valid value is
        // replaced only in the last row.
        c.fspecial = QStringLiteral("Physics");
        c.fspecialkan = kan("D5");
        if (what == QLatin1String("funivcode"))
            c.funivcode = QStringLiteral("777");
        else if (what == QLatin1String("fexamdate"))
            c.fexamdate = QStringLiteral("MARCH  2025");
        else if (what == QLatin1String("fclassdesckan"))
            c.fclassdesckan = QStringLiteral("  ");
        else if (what == QLatin1String("fconvonamekan"))
            c.fconvonamekan.clear();
        else if (what == QLatin1String("fdescpnkan"))
            c.fdescpnkan.clear();
        else
            c.fspecialkan = QStringLiteral(" ");
        const Built b = build(c, settings());
        // Each failure ends the build with ok false and the message matched word for word.
        QVERIFY(!b.ok);
        QCOMPARE(b.message, message);
    }

    // The facsimile selects vc.jpg and a manual signature selects vcm.jpg. A missing facsimile
    // picture is simply left out while the build still succeeds, and a blank photo path leaves out
    // the photo. placed gives the expected shape order.
    void pictures_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("facsimile");
        QTest::addColumn<bool>("vcPresent");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<QStringList>("placed");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            QTest::newRow(b + "facsimile") << backend << true << true << true << QStringList{"seal", "vc", "photo"};
            QTest::newRow(b + "manual signature") << backend << false << true << true
                                                  << QStringList{"seal", "vcm", "photo"};
            QTest::newRow(b + "facsimile missing") << backend << true << false << true << QStringList{"seal", "photo"};
            QTest::newRow(b + "no photo") << backend << true << true << false << QStringList{"seal", "vc"};
        }
    }
    void pictures()
    {
        QFETCH(bool, facsimile);
        QFETCH(bool, vcPresent);
        QFETCH(bool, photo);
        QFETCH(QStringList, placed);
        World *w = openWorld();
        QVERIFY(w);
        // Removes the facsimile from the World's picture folder so the layout finds no vc.jpg.
        if (!vcPresent)
            QVERIFY(QFile::remove(w->pictures.filePath(QStringLiteral("vc.jpg"))));
        CertificateSettings s = settings();
        s.facsimile = facsimile;
        // A path of only spaces counts as no photo.
        if (!photo)
            s.photoFile = QStringLiteral("  ");
        const Built b = build(candidate(), s);
        QVERIFY2(b.ok, qPrintable(b.message));
        QStringList names;
        // Every shape must be a picture placed in front of the text. The photo sits at 0.6 in from
        // the left and 8.425 in from the top, while the signature is placed at 90 × 40 pt from a
        // 180 × 80 px picture.
        for (const FloatingShape &shape : b.doc.shapes) {
            QVERIFY(shape.picture);
            QVERIFY(!shape.behindText);
            names << QFileInfo(shape.picture->path).baseName();
            const QString n = names.last();
            if (n == QLatin1String("seal"))
                QCOMPARE(shape.rect, QRectF(262.8, 727.2, 72, 72)); // its own size
            else if (n.startsWith(QLatin1String("vc")))
                QCOMPARE(shape.rect, QRectF(446.4, 770.4, 90, 40));
            else
                QCOMPARE(shape.rect, QRectF(43.2, 606.6, 75, 95));
        }
        QCOMPARE(names, placed);
    }

    void unreadablePictureEndsRun_data() { TestDatabase::addBackendColumn(); }
    // The photo path in settings still points at photo.jpg, which now holds bytes no image reader
    // accepts.
    void unreadablePictureEndsRun()
    {
        World *w = openWorld();
        QVERIFY(w);
        QFile bad(w->pictures.filePath(QStringLiteral("photo.jpg")));
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("not a picture");
        bad.close();
        const Built b = build(candidate(), settings());
        QVERIFY(!b.ok);
        // Only the message start is fixed; the error number and text that follow come from the
        // failed picture load.
        QVERIFY2(b.message.startsWith(QLatin1String("Error Message  : Err No. ")), qPrintable(b.message));
    }

    // The run with this layout: page set-up, three candidates previewed, then printed as PDF.
    void runOfThree_data() { TestDatabase::addBackendColumn(); }
    // Fills the master tables so every Kannada check passes. It gives three candidates their
    // photos in the data folder, copies the sample texts and pictures there, runs preview then
    // print through the layout registry, and checks page set-up, shapes, PDF text and stored
    // certificate numbers. It ends with a distance-database preview.
    void runOfThree()
    {
        World *w = openWorld();
        QVERIFY(w);
        const QSqlDatabase db = w->tdb.db();
        // Master rows must exist before the Kannada columns below are filled in.
        QVERIFY2(w->rows.addMasters(), qPrintable(w->rows.lastError()));
        // Gives every convocation, class and degree row a Kannada value and sets fdegkan to T, so
        // none of the checks in checksEndTheRun stop this run.
        QVERIFY(Sql::execute(db, QStringLiteral("update masconvo set fconvonamekan = ?, fdatekan = ?"),
                             {kan("F3 F4"), kan("F1 F2")}));
        QVERIFY(Sql::execute(db, QStringLiteral("update class set fclassdesckan = ?"), {kan("E1 E2")}));
        QVERIFY(Sql::execute(db, QStringLiteral("update degree set fdescpnkan = ?"), {kan("D1 D2")}));
        QVERIFY(Sql::execute(db, QStringLiteral("update control set fdegkan = 'T'")));
        QVERIFY(Sql::execute(db, QStringLiteral("insert into kanlib (fengname, fkanname) values (?, ?), (?, ?)"),
                             {QStringLiteral("April"), kan("B3"), QStringLiteral("2023"), kan("B4")}));
        const QStringList names{QStringLiteral("ANU RAO"), QStringLiteral("BINDU K"), QStringLiteral("CHETAN M")};
        // Candidates U01 to U03 get the same Kannada name and each gets a copy of the World's
        // photo under Photos; if the photo cannot be read, an empty file is written.
        for (int i = 0; i < names.size(); ++i) {
            CandidateRow row;
            row.fregno = QStringLiteral("U0%1").arg(i + 1);
            row.fname = names[i];
            row.fnamekan = kan("A1 20 A2");
            QVERIFY2(w->rows.add(row), qPrintable(w->rows.lastError()));
            w->folder.write(QStringLiteral("Photos/") + row.fregno + QStringLiteral(".jpg"),
                            [&] {
                                QFile f(w->photo);
                                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                            }());
        }
        // The layout reads its texts and pictures from the data folder.
        QFile sample(samplePath());
        QVERIFY(sample.open(QIODevice::ReadOnly));
        w->folder.write(QStringLiteral("config/standard-certificate.ini"), sample.readAll());
        // Only seal and vc are copied, because the selection asks for a facsimile and never uses
        // vcm.
        for (const char *picture : {"seal.jpg", "vc.jpg"})
            QVERIFY(QFile::copy(w->pictures.filePath(QLatin1String(picture)), w->folder.file(QLatin1String(picture))));

        // Documents shown and printed are kept; printing writes the PDF the printer would get.
        struct Host : TestRunHost
        {
            QList<Document> previewed;
            QList<Document> printed;
            QString pdfFolder;
            bool previewDocument(const Document &doc) override
            {
                previewed << doc;
                return TestRunHost::previewDocument(doc);
            }
            bool printDocument(const Document &doc, QString *error) override
            {
                printed << doc;
                // Files are numbered by print order, page1.pdf to page3.pdf, which the checks
                // below read back by index.
                const QString pdf = pdfFolder + QStringLiteral("/page%1.pdf").arg(printed.size());
                return PdfExport::writeDocument(withFreeKannadaFaces(doc), pdf, error)
                    && TestRunHost::printDocument(doc, error);
            }
        } host;
        QTemporaryDir pdfs;
        host.pdfFolder = pdfs.path();

        // The college and register ranges cover all three candidates. Prefix A and start serial 12
        // give A000012 to A000014, and nameTop 0.2 sets the side margins checked below.
        CertificateSelection sel;
        sel.degree = QStringLiteral("BSC");
        sel.fromCollege = QStringLiteral("0000");
        sel.toCollege = QStringLiteral("ZZZZ");
        sel.fromRegNo = QStringLiteral("00");
        sel.toRegNo = QStringLiteral("ZZ");
        sel.prefix = QStringLiteral("A");
        sel.startSerial = QStringLiteral("12");
        sel.certType = QStringLiteral("1");
        sel.convDate = QStringLiteral("12th March 2024");
        sel.certDate = QStringLiteral("15/03/2024");
        sel.nameTop = QStringLiteral("0.2");
        sel.facsimile = true;

        // Unregistering first lets registerLayout run even if the layout is already registered
        // from earlier in the process.
        CertificateLayouts::unregisterLayout(StandardCertificate::procedure());
        StandardCertificate::registerLayout();
        QVERIFY(CertificateLayouts::isRegistered(StandardCertificate::procedure()));
        const auto runOnce = [&](const QString &operation) {
            // Each run gets a fresh layout from the registry; the cast relies on the factory for
            // this procedure producing a StandardCertificate.
            std::unique_ptr<CertificateLayout> layout = CertificateLayouts::create(StandardCertificate::procedure());
            static_cast<StandardCertificate *>(layout.get())->setCheckKannadaFonts(false);
            CertificateRun::Context context{db,
                                            QStringLiteral("C24"),
                                            QStringLiteral("OPERATOR"),
                                            QStringLiteral("003"),
                                            QStringLiteral("CONVO"),
                                            w->folder.file(QStringLiteral("Photos"))};
            CertificateRun run(context, host, *layout);
            sel.operation = operation;
            return run.run(sel);
        };
        // Preview and print each go through all three candidates.
        QCOMPARE(runOnce(QStringLiteral("preview")), CertificateRun::Outcome::Completed);
        QCOMPARE(host.previewed.size(), 3);
        QCOMPARE(runOnce(QStringLiteral("print")), CertificateRun::Outcome::Completed);
        QCOMPARE(host.printed.size(), 3);

        for (int i = 0; i < 3; ++i) {
            const Document &doc = host.printed[i];
            // Page set-up: A4 portrait, 3.3 in at the top, "Name Top" 0.2 leaves 0.5 in at the sides.
            QCOMPARE(doc.page.paper, PaperSize::A4);
            QCOMPARE(doc.page.orientation, Orientation::Portrait);
            // Margins are compared in points within 0.01, since the inch values scale by 72.
            QVERIFY(qAbs(doc.page.topMargin - 3.3 * 72) < 0.01);
            QVERIFY(qAbs(doc.page.bottomMargin - 0.25 * 72) < 0.01);
            QVERIFY(qAbs(doc.page.leftMargin - 0.5 * 72) < 0.01);
            QVERIFY(qAbs(doc.page.rightMargin - 0.5 * 72) < 0.01);
            QCOMPARE(doc.shapes.size(), 3);
            // Shapes come in the order seal, signature, photo, at the same places the pictures
            // test expects.
            QCOMPARE(doc.shapes[1].rect, QRectF(446.4, 770.4, 90, 40));
            QCOMPARE(doc.shapes[2].rect, QRectF(43.2, 606.6, 75, 95));
            QCOMPARE(doc.shapes[0].rect.topLeft(), QPointF(262.8, 727.2));

            const QString text = DocsFixtures::pdfText(pdfs.filePath(QStringLiteral("page%1.pdf").arg(i + 1)));
            QVERIFY2(text.contains(names[i]), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Bachelor of Science")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("U0%1").arg(i + 1)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Date : 15/03/2024")), qPrintable(text));
            // The number goes to the candidate's row; the stationery carries it printed.
            QCOMPARE(w->rows.value(QStringLiteral("U0%1").arg(i + 1), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                     QStringLiteral("A%1").arg(12 + i, 6, 10, QLatin1Char('0')));
        }
        // A preview on the distance database has a heading line and 3.2 in at the top.
        CertificateRun::Context distance{db,
                                         QStringLiteral("C24"),
                                         QStringLiteral("OPERATOR"),
                                         QStringLiteral("003"),
                                         QStringLiteral("CONVODIST"),
                                         w->folder.file(QStringLiteral("Photos"))};
        // Clears the numbers stored by the print run, returning the rows to their state before
        // printing.
        QVERIFY(Sql::execute(db, QStringLiteral("update convo set fcertno = null")));
        host.previewed.clear();
        // Built directly, without the registry, to show the constructor alone is enough for a run.
        StandardCertificate layout;
        layout.setCheckKannadaFonts(false);
        CertificateRun run(distance, host, layout);
        sel.operation = QStringLiteral("preview");
        QCOMPARE(run.run(sel), CertificateRun::Outcome::Completed);
        QCOMPARE(host.previewed.size(), 3);
        QVERIFY(qAbs(host.previewed[0].page.topMargin - 3.2 * 72) < 0.01);
        QCOMPARE(typedRuns(host.previewed[0]).first().text, QStringLiteral("DISTANCE EDUCATION"));
        // The photo top on CONVODIST is 8.4 in, matching the plain CONVODIST row of
        // degreeAndSpeciality.
        QCOMPARE(host.previewed[0].shapes[2].rect.top(), 8.4 * 72);
    }
};

QTEST_MAIN(tst_StandardCertificate)
#include "tst_StandardCertificate.moc"
