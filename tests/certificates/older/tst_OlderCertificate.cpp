/*
 * Tests the older standard certificate layout under CertificateRun against each database backend.
 * The tests cover that layout choice never picks it, numbering across one college, the Kannada and
 * English runs of the document, the photograph's height, the checks that fail a run, and the
 * speciality line. World bundles a test database, its candidate rows, a data folder with
 * photographs and a TestRunHost that records documents, messages, questions and serials.
 * World::run builds a fresh layout from the sample ini, with today fixed and the Kannada font
 * check off. openWorld needs the "backend" data column of the running test, and cleanup drops the
 * World after each test.
 */
#include "../printing/RunFixtures.h"
#include "certificates/older/OlderCertificate.h"
#include "certificates/printing/CertificateLayouts.h"
#include "platform/db/Sql.h"
#include "platform/kannada/KannadaText.h"
#include "support/CandidateRows.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QImage>
#include <QTest>

namespace {

// Fixed day for the layout, so the typed "Date : 20/03/2024" is stable; the fdate written to rows
// still follows the real clock.
const QDate today(2024, 3, 20);

QString samplePath()
{
    return QDir(TestDataFolder::sourceDir()).filePath(QStringLiteral("config/samples/older-certificate.ini"));
}

// Texts are made from hex and compared only with texts made the same way, so no test depends on
// the characters themselves.
QString kan(const char *hex)
{
    return KannadaText::fromHex(QString::fromLatin1(hex)).value();
}

struct TypedRun
{
    QString text;
    CharFormat format;
    ParagraphFormat paragraph;
};

// Flattens every text run of every paragraph with its paragraph's format; other blocks and
// non-text runs are skipped.
QList<TypedRun> typedRuns(const Document &doc)
{
    QList<TypedRun> runs;
    for (const Block &block : doc.blocks)
        if (const auto *p = std::get_if<Paragraph>(&block))
            for (const Run &run : p->runs)
                if (run.kind == RunKind::Text)
                    runs.append({run.text, run.format, p->format});
    return runs;
}

// Matches a whole run exactly and returns the first; "R1 " is found, "R1" would not be.
std::optional<TypedRun> runWith(const Document &doc, const QString &text)
{
    for (const TypedRun &run : typedRuns(doc))
        if (run.text == text)
            return run;
    return std::nullopt;
}

// A photograph the document layer can read.
void writePhoto(const TestDataFolder &folder, const QString &regNo)
{
    const QString name = QStringLiteral("Photos/") + regNo + QStringLiteral(".jpg");
    folder.write(name);
    // A small 30 by 40 gray JPEG is enough for a photograph to count as present.
    QImage image(QSize(30, 40), QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.save(folder.file(name), "JPG");
}

} // namespace

// The older standard certificate: its run's rules, its Kannada and English paragraphs and the
// checks that stop the run.
class tst_OlderCertificate : public QObject
{
    Q_OBJECT

    struct World
    {
        // tdb is declared before rows, so it is built first and rows can take its connection.
        explicit World(const QString &backend) : tdb(backend), rows(tdb.db()) {}
        TestDatabase tdb;
        CandidateRows rows;
        TestDataFolder folder;
        TestRunHost host; // keeps every document printed or previewed

        bool execute(const QString &sql, const QVariantList &values = {})
        {
            return Sql::execute(tdb.db(), sql, values);
        }
        // Kannada texts for every master, and the word library of the exam date "April 2023".
        bool addKannada()
        {
            // Chained with &&, so the first failing statement stops the rest and returns false.
            return execute(QStringLiteral("update class set fclassdesckan = ?"), {kan("C1 C2")})
                && execute(QStringLiteral("update degree set fdescpnkan = ?, fspecialkan = ?"),
                           {kan("D1 D2"), kan("E1")})
                && execute(QStringLiteral("update masconvo set fconvonamekan = ?, fdatekan = ?"),
                           {kan("F1"), kan("F2")})
                && execute(QStringLiteral("insert into kanlib (fengname, fkanname) values ('APRIL', ?)"), {kan("A1")})
                && execute(QStringLiteral("insert into kanlib (fengname, fkanname) values ('2023', ?)"), {kan("A2 ")});
        }
        // Arguments are the connection, convocation C24, user OPERATOR, unit 001, database CONVO
        // and the photo folder. specialityLine is read from the layout after the run, before it
        // goes out of scope.
        CertificateRun::Outcome run(const CertificateSelection &selection)
        {
            OlderCertificate layout(samplePath(), folder.path());
            layout.setCheckKannadaFonts(false);
            layout.setToday([] { return today; });
            CertificateRun run({tdb.db(), QStringLiteral("C24"), QStringLiteral("OPERATOR"), QStringLiteral("001"),
                                QStringLiteral("CONVO"), folder.file(QStringLiteral("Photos"))},
                               host, layout);
            const CertificateRun::Outcome outcome = run.run(selection);
            specialityLine = layout.specialityLineTyped();
            return outcome;
        }
        bool specialityLine = false;
    };

    // The start serial "12" gives the first number A000012; only the from-college is used, so a
    // candidate in C002 is left out.
    static CertificateSelection selection(const QString &operation = QStringLiteral("print"))
    {
        CertificateSelection s;
        s.degree = QStringLiteral("BSC");
        s.fromCollege = QStringLiteral("C001");
        s.toCollege = QStringLiteral("ZZZZ"); // not read: one college
        s.fromRegNo = QStringLiteral("00000000");
        s.toRegNo = QStringLiteral("ZZZZZZZZ");
        s.prefix = QStringLiteral("A");
        s.startSerial = QStringLiteral("12");
        s.certType = QStringLiteral("1");
        s.certDate = QStringLiteral("not a date"); // not read either
        s.operation = operation;
        return s;
    }

    std::unique_ptr<World> m_world;

    // On failure it reports through qFail and returns null, so the caller must return at once.
    // Once ok is false, later rows are not added but their photographs are still written.
    World *openWorld(const QStringList &regNos)
    {
        QFETCH(QString, backend);
        m_world = std::make_unique<World>(backend);
        if (!m_world->tdb.isOpen()) {
            QTest::qFail(m_world->tdb.errorText().constData(), __FILE__, __LINE__);
            return nullptr;
        }
        bool ok = m_world->rows.addMasters() && m_world->addKannada();
        for (const QString &reg : regNos) {
            CandidateRow row;
            row.fregno = reg;
            ok = ok && m_world->rows.add(row);
            writePhoto(m_world->folder, reg);
        }
        if (!ok) {
            QTest::qFail(qPrintable(m_world->rows.lastError()), __FILE__, __LINE__);
            return nullptr;
        }
        return m_world.get();
    }

private slots:
    void cleanup() { m_world.reset(); }

    // The layout is registered for this check and unregistered after it, so later tests start
    // without it.
    void notChosenByTheLayoutChoice()
    {
        OlderCertificate::registerLayout();
        QVERIFY(CertificateLayouts::isRegistered(OlderCertificate::procedure()));
        for (const char *unit : {"001", "003", "008"})
            for (const char *type : {"1", "2", "3", "R", "C", "G"})
                QVERIFY(CertificateLayouts::chooseProcedure(QLatin1String(unit), QLatin1String(type), false)
                        != OlderCertificate::procedure());
        CertificateLayouts::unregisterLayout(OlderCertificate::procedure());
    }

    void printsOneCollegeAndWritesNumberAndDay_data() { TestDatabase::addBackendColumn(); }
    // R0 lies outside college C001 and R2 loses its photograph. Only R1 and R3 get numbers,
    // A000012 and A000013, and one question is asked per printed sheet. The host records serials
    // 13 and 14, and R2 is named in the final message as having no photo.
    void printsOneCollegeAndWritesNumberAndDay()
    {
        World *w = openWorld({QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")});
        if (!w)
            return;
        CandidateRow other;
        other.fregno = QStringLiteral("R0");
        other.fcollcode = QStringLiteral("C002");
        QVERIFY(w->rows.add(other));
        writePhoto(w->folder, QStringLiteral("R0"));
        QFile::remove(w->folder.file(QStringLiteral("Photos/R2.jpg"))); // skipped unasked

        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);
        const QString bsc = QStringLiteral("BSC");
        QCOMPARE(w->rows.value(QStringLiteral("R1"), bsc, QStringLiteral("fcertno")), QStringLiteral("A000012"));
        QCOMPARE(w->rows.value(QStringLiteral("R3"), bsc, QStringLiteral("fcertno")), QStringLiteral("A000013"));
        QCOMPARE(w->rows.value(QStringLiteral("R2"), bsc, QStringLiteral("fcertno")), QString());
        QCOMPARE(w->rows.value(QStringLiteral("R0"), bsc, QStringLiteral("fcertno")), QString());
        QCOMPARE(w->rows.date(QStringLiteral("R1"), bsc, QStringLiteral("fdate")), QDate::currentDate());
        QCOMPARE(w->rows.value(QStringLiteral("R1"), bsc, QStringLiteral("fprintdate")), QString());
        QCOMPARE(w->rows.value(QStringLiteral("R1"), bsc, QStringLiteral("fprintedby")), QString());
        QCOMPARE(w->host.serials, QStringList({"13", "14"}));
        QCOMPARE(w->host.questions, QStringList(2, QStringLiteral("Is certificate printed Successfully?")));
        QCOMPARE(w->host.messages.size(), 1);
        QVERIFY(w->host.messages.first().startsWith(QStringLiteral("Printed Successfully")));
        QVERIFY(w->host.messages.first().contains(QStringLiteral("R2 (no photo)")));

        const Document &doc = w->host.documents.first();
        // The page set-up takes single-precision inches.
        QVERIFY(qAbs(doc.page.topMargin - 3.3 * 72) < 0.001);
        QVERIFY(qAbs(doc.page.leftMargin - 0.7 * 72) < 0.001);
        QVERIFY(qAbs(doc.page.bottomMargin - 0.25 * 72) < 0.001);
    }

    // The exam date from the word library, word by word, in "Nudi 01 e" 16.
    void typesTheKannadaParagraph_data() { TestDatabase::addBackendColumn(); }
    // The exam words come from the kanlib entries added by addKannada, spaced and set centred and
    // bold in a fixed color.
    void typesTheKannadaParagraph()
    {
        World *w = openWorld({QStringLiteral("R1")});
        if (!w)
            return;
        QCOMPARE(w->run(selection()), CertificateRun::Outcome::Completed);
        const Document &doc = w->host.documents.first();
        const std::optional<TypedRun> exam = runWith(doc, QStringLiteral(" ") + kan("A1") + QStringLiteral(" ")
                                                              + kan("A2") + QStringLiteral(" "));
        QVERIFY(exam);
        QCOMPARE(exam->format.fontName, QStringLiteral("Nudi 01 e"));
        QCOMPARE(exam->format.size, 16.0);
        QCOMPARE(exam->format.color, 0x675825u);
        QVERIFY(exam->format.bold);
        QCOMPARE(exam->paragraph.alignment, Alignment::Center);

        QVERIFY(runWith(doc, QStringLiteral("R1 "))); // the register number's tail, twice
        const std::optional<TypedRun> cls = runWith(doc, QStringLiteral("First Class "));
        QVERIFY(cls);
        QCOMPARE(cls->format.fontName, QStringLiteral("Book Antiqua"));
        const std::optional<TypedRun> seal = runWith(doc, kan("AB B1 C0 E9 AB 7A C1 E5 A4 AE 41 69 C0 C4 7A C0 20 AA C9 C6 BA C0 6A A3 C9 C6 41 A2 55 C9 20 A4 C3 72 7A C9 2E"));
        QVERIFY(seal);
        QVERIFY(seal->format.italic);
        QVERIFY(runWith(doc, QStringLiteral("Date : 20/03/2024")));
        QVERIFY(runWith(doc, QStringLiteral("College / Dept. : C001")));
        // No speciality: the photograph lower, at 0.72 in.
        QVERIFY(!w->specialityLine);
        // The photograph is the only shape: 0.72 in is 51.84 pt from the left and 8.425 in is
        // 606.6 pt from the top, 75 by 95.
        QCOMPARE(doc.shapes.size(), 1);
        QCOMPARE(doc.shapes.first().rect, QRectF(0.72 * 72, 8.425 * 72, 75, 95));
    }

    // With a speciality the top depends on the type, 8.65 in for type 1 and 8.4 in for type 2;
    // without one it is 8.425 in.
    void photoTop_data()
    {
        QTest::addColumn<bool>("line");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("top");
        QTest::newRow("speciality, type 1") << true << "1" << 8.65;
        QTest::newRow("speciality, type 2") << true << "2" << 8.4;
        QTest::newRow("no speciality") << false << "1" << 8.425;
    }
    void photoTop()
    {
        QFETCH(bool, line);
        QFETCH(QString, type);
        QFETCH(double, top);
        QCOMPARE(OlderCertificate::photoTopInches(line, type), top);
    }

    // A missing Kannada text ends the run with its message; nothing is written.
    void missingKannadaStopsTheRun_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // Seven rows per backend, each breaking one input. The last has no change and no message
        // and tests a missing texts file instead.
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::newRow(b + " exam word") << backend << "delete from kanlib where fengname = '2023'"
                                            << "Error in kannada exam date April 2023";
            QTest::newRow(b + " class") << backend << "update class set fclassdesckan = ' '"
                                        << "Error kannada class for First Class";
            QTest::newRow(b + " convocation") << backend << "update masconvo set fconvonamekan = null"
                                              << "Error kannada convo name for CONVOCATION C24";
            QTest::newRow(b + " degree") << backend << "update degree set fdescpnkan = ''"
                                         << "Error kannada degree for Bachelor of Science";
            QTest::newRow(b + " speciality") << backend << "update degree set fspecial = 'Physics', fspecialkan = ''"
                                             << "Speciality in kannada not entered for degree";
            QTest::newRow(b + " exam date null") << backend << "update convo set fexamdate = null"
                                                 << "Error Message  : Err No. 94  Invalid use of Null";
            QTest::newRow(b + " texts file") << backend << "" << "";
        }
    }
    void missingKannadaStopsTheRun()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        World *w = openWorld({QStringLiteral("R1"), QStringLiteral("R2")});
        if (!w)
            return;
        CertificateSelection s = selection();
        // The texts-file case builds the layout from a file that does not exist, with empty user
        // and unit; the run fails before touching the database.
        if (change.isEmpty()) {
            OlderCertificate layout(w->folder.file(QStringLiteral("none.ini")));
            CertificateRun run({w->tdb.db(), QStringLiteral("C24"), QString(), QString(), QStringLiteral("CONVO"),
                                w->folder.file(QStringLiteral("Photos"))},
                               w->host, layout);
            QCOMPARE(run.run(s), CertificateRun::Outcome::Failed);
            QCOMPARE(w->host.messages.size(), 1);
            QVERIFY(w->host.messages.first().startsWith(
                QStringLiteral("The older standard certificate cannot be printed: the file config/none.ini")));
        } else {
            QVERIFY(w->execute(change));
            QCOMPARE(w->run(s), CertificateRun::Outcome::Failed);
            QCOMPARE(w->host.messages, QStringList{message});
        }
        // In every case nothing is printed, no serial is reported and R1 keeps an empty number.
        QCOMPARE(w->host.printedDocuments, 0);
        QVERIFY(w->host.serials.isEmpty());
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    // With a speciality the Kannada speciality line is typed and the photograph sits higher.
    void specialityLine_data() { TestDatabase::addBackendColumn(); }
    // A preview with speciality Physics: the Kannada line is typed at 14 pt in single spacing next
    // to the English "(Physics)".
    void specialityLine()
    {
        World *w = openWorld({QStringLiteral("R1")});
        if (!w)
            return;
        QVERIFY(w->execute(QStringLiteral("update degree set fspecial = 'Physics'")));
        QCOMPARE(w->run(selection(QStringLiteral("preview"))), CertificateRun::Outcome::Completed);
        QVERIFY(w->specialityLine);
        const Document &doc = w->host.documents.first();
        const std::optional<TypedRun> line = runWith(doc, QStringLiteral("(") + kan("E1") + QStringLiteral(")"));
        QVERIFY(line);
        QCOMPARE(line->format.size, 14.0);
        QCOMPARE(line->paragraph.lineSpacing, LineSpacing::lines(1));
        QVERIFY(runWith(doc, QStringLiteral("(Physics)")));
        // 8.65 * 72 = 622.8 pt, the same top photoTop gives for a speciality with type 1.
        QCOMPARE(doc.shapes.first().rect.top(), 8.65 * 72);
        // A preview writes nothing and keeps the serial box.
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
        QVERIFY(w->host.serials.isEmpty());
    }
};

QTEST_MAIN(tst_OlderCertificate)
#include "tst_OlderCertificate.moc"
