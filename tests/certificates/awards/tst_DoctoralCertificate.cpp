/*
 * Tests the doctoral certificate layout in two ways. One way builds a single certificate into an
 * in-memory Document through a DocumentCursor, then inspects the typed runs, their fonts and
 * paragraph formats, and the floating pictures. The other drives a full CertificateRun against a
 * test database and checks the certificate numbers, print times, host messages and page setup it
 * leaves behind. initTestCase writes the shared fixtures that later tests read: a texts file with
 * shortened Kannada lines and three solid pictures. Built and build() wrap the prepare-then-build
 * order for direct tests, and World bundles database, rows, host and layout for run-level tests.
 */
#include "certificates/awards/DoctoralCertificate.h"
#include "certificates/printing/CertificateRun.h"
#include "certificates/printing/DocumentRuns.h"
#include "certificates/printing/RunFixtures.h"
#include "platform/db/Sql.h"
#include "platform/docs/DocsFixtures.h"
#include "platform/docs/DocumentLayout.h"
#include "platform/kannada/KannadaFonts.h"
#include "platform/kannada/KannadaText.h"
#include "support/CandidateRows.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

using DocumentRuns::TypedRun;
using DocumentRuns::typedRuns;

// Passed as the settings colour number; the wording test expects the "Certify that" run in exactly
// this colour, so that run takes its colour from the settings.
const quint32 ochre = 3381708;

QString samplePath()
{
    // Resolved against the source tree, so every test reads the checked-in sample configuration
    // rather than a copy.
    return QDir(TestDataFolder::sourceDir()).filePath(QStringLiteral("config/samples/doctoral-certificate.ini"));
}

QString kan(const char *hex)
{
    // Turns space-separated hex glyph codes into a Kannada string, so the candidate's fields and
    // the expected runs are built the same way; kan("D1 D2") is the degree name the wording test
    // expects back.
    return KannadaText::fromHex(QString::fromLatin1(hex)).value();
}

// A Kannada text of the sample configuration.
QString sample(const char *key)
{
    // Asks only for the one requested key, so each call reloads the sample file; the load result
    // and message are not checked here.
    CertificateTexts texts(QStringLiteral("sample"), {}, {QLatin1String(key)});
    QString message;
    texts.load(samplePath(), &message);
    return texts.kannada(QLatin1String(key));
}

QStringList texts(const Document &doc)
{
    QStringList list;
    for (const TypedRun &run : typedRuns(doc))
        list << run.text;
    return list;
}

} // namespace

// The doctoral degree certificate: its run rules, wording, closing block and pictures.
class tst_DoctoralCertificate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pictures;
    // Receives the shortened texts file from initTestCase; World-based tests point the layout at
    // it through fittingTexts().
    QTemporaryDir m_texts;

    // The sample texts with every Kannada line cut to its first sixteen glyph codes: the site's
    // Kannada font is narrower than the tests' stand-in, under which the whole lines wrap.
    QString fittingTexts() const { return m_texts.filePath(DoctoralCertificate::textsFileName()); }
    static QByteArray cutKannadaLines(const QByteArray &sample)
    {
        // Walks the file line by line, remembering which section the last header opened, and
        // shortens only value lines inside [Kannada].
        QList<QByteArray> lines = sample.split('\n');
        bool kannada = false;
        for (QByteArray &line : lines) {
            // Every header line resets the flag, so only the lines up to the next header are cut,
            // whatever section follows [Kannada].
            if (line.startsWith('['))
                kannada = line.startsWith("[Kannada]");
            else if (kannada && !line.startsWith(';') && line.contains('='))
                line = line.left(line.indexOf('=') + 1 + 3 * 16).trimmed();
        }
        // A line with more than 48 characters after '=' loses the rest; 48 is sixteen codes of two
        // hex digits plus a blank each. For example, "Key=" followed by twenty codes keeps "Key="
        // and the first sixteen. trimmed() then drops the blank after the sixteenth. Comment lines
        // starting with ';' and lines without '=' pass through unchanged.
        return lines.join('\n');
    }

    static CertificateCandidate candidate()
    {
        // Upper-case degree and dates go in deliberately: the wording and closing tests expect
        // them back as "Doctor of Philosophy In Chemistry", "(Organic Chemistry)", "March 2013 "
        // and "12th March 2013 ".
        CertificateCandidate c;
        c.fregno = QStringLiteral("PH1001");
        c.fname = QStringLiteral("ANU RAO");
        c.fcollcode = QStringLiteral("C001");
        c.fdescpn = QStringLiteral("DOCTOR OF PHILOSOPHY IN CHEMISTRY");
        c.fdescpnkan = kan("D1 D2");
        c.fspecial = QStringLiteral("organic chemistry");
        c.fspecialkan = kan("D3 D4");
        c.fexamdate = QStringLiteral("MARCH 2013");
        c.convoFdate = QStringLiteral("12TH MARCH 2013");
        c.fconvoname = QStringLiteral("Ninety Third");
        c.fconvonamekan = kan("F1 F2");
        return c;
    }

    static CertificateSettings settings()
    {
        // degkan must be exactly "T" for the Kannada degree lines to be typed; the wording test's
        // "t" row types none. certificateDateText is what appears after "Date of Issue : ".
        CertificateSettings s;
        s.certificateDate = QDate(2013, 3, 12);
        s.certificateDateText = QStringLiteral("12/03/2013");
        s.databaseName = QStringLiteral("CONVO");
        s.unitCode = QStringLiteral("003");
        s.degkan = QStringLiteral("T");
        s.colourNumber = ochre;
        return s;
    }

    struct Built
    {
        // Result of one direct build: ok stays false when prepare refuses, and then doc holds
        // nothing typed and message explains why.
        Document doc;
        bool ok = false;
        QString message;
        // Copied from kanSpecialityTyped(), i.e. whether the layout typed the bracketed Kannada
        // speciality line.
        bool kanSpeciality = false;
    };

    Built build(const CertificateCandidate &c, const CertificateSettings &s) const
    {
        Built built;
        // Uses the pictures written by initTestCase; the font check is turned off so the tests run
        // on machines without the Kannada font.
        DoctoralCertificate layout(samplePath(), m_pictures.path());
        layout.setCheckKannadaFont(false);
        // prepare must succeed before build; on refusal the document is returned untouched so
        // callers can compare the message.
        if (!layout.prepare(s, &built.message))
            return built;
        DocumentCursor cursor(built.doc);
        // build may fail part-way; the document then keeps what was typed so far, which
        // kannadaDegreeChecks relies on.
        built.ok = layout.build(c, s, cursor, &built.message);
        built.kanSpeciality = layout.kanSpecialityTyped();
        return built;
    }

    // A convocation with its masters, a run of the layout on it and what the run showed.
    struct World
    {
        explicit World(const QString &texts, const QString &pictures, const QString &backend = QStringLiteral("sqlite"),
                       const QString &convoCode = QStringLiteral("C24"))
            : tdb(backend), rows(tdb.db()), layout(texts, pictures), convo(convoCode)
        {
            layout.setCheckKannadaFont(false);
        }
        TestDatabase tdb;
        CandidateRows rows;
        TestDataFolder folder;
        TestRunHost host;
        DoctoralCertificate layout;
        QString convo;
        // The database name handed to the run; margins and closing-block cases switch it to
        // CONVODIST.
        QString database = QStringLiteral("CONVO");

        bool add(const QString &regNo, const QString &classCode = QStringLiteral("FC"),
                 const QString &funivcode = QString())
        {
            CandidateRow row;
            row.fregno = regNo;
            row.fconvocode = convo;
            row.fclasscode = classCode;
            row.funivcode = funivcode;
            row.fnamekan = QStringLiteral("\u00C1"); // differs from the English name: not checked here
            // Returns false when the insert fails, which callers wrap in QVERIFY.
            return rows.add(row);
        }
        CertificateRun::Outcome run(const CertificateSelection &selection)
        {
            // Unit code "003" is the own university in the margins cases; a candidate with another
            // university code gets a heading and a smaller top margin.
            CertificateRun run({tdb.db(), convo, QStringLiteral("OPERATOR"), QStringLiteral("003"), database,
                                folder.file(QStringLiteral("Photos"))},
                               host, layout);
            // A fixed clock makes print time and date predictable: the run test expects "03:07:09
            // PM" and 13 March 2013, while fdate comes from the selection's 12/03/2013.
            run.setClock([] { return QDateTime(QDate(2013, 3, 13), QTime(15, 7, 9)); });
            return run.run(selection);
        }
    };

    static CertificateSelection selection(const QString &operation)
    {
        // College and register ranges span everything added, so each candidate of the convocation
        // is selected.
        CertificateSelection s;
        s.degree = QStringLiteral("BSC");
        s.fromCollege = QStringLiteral("0000");
        s.toCollege = QStringLiteral("ZZZZ");
        s.fromRegNo = QStringLiteral("00000000");
        s.toRegNo = QStringLiteral("ZZZZZZZZ");
        s.prefix = QStringLiteral("PH");
        // Prefix "PH" and start serial 7 give the first number PH000007: the serial is zero-padded
        // to six digits, as run and oneSheetOneNumber both expect.
        s.startSerial = QStringLiteral("7");
        s.certType = QStringLiteral("3");
        s.certDate = QStringLiteral("12/03/2013");
        s.operation = operation;
        return s;
    }

private slots:
    void initTestCase()
    {
        // Writes the shortened copy of the sample once; run, oneSheetOneNumber, margins and
        // refusesTheRun all read it.
        QFile sample(samplePath());
        QFile fitting(fittingTexts());
        QVERIFY(sample.open(QIODevice::ReadOnly) && fitting.open(QIODevice::WriteOnly));
        fitting.write(cutKannadaLines(sample.readAll()));
        // The picture sizes differ from where the layout places them (the 96 by 96 seal is placed
        // 72 by 72), so placement does not follow pixel size.
        DocsFixtures::solidJpeg(m_pictures, QStringLiteral("seal.jpg"), {96, 96}, Qt::red);
        DocsFixtures::solidJpeg(m_pictures, QStringLiteral("VC.JPG"), {180, 80}, Qt::blue);
        DocsFixtures::solidJpeg(m_pictures, QStringLiteral("vcm.jpg"), {180, 80}, Qt::green);
    }

    void sampleHoldsEveryText()
    {
        // A successful prepare on the sample shows every text the layout asks for is present
        // there.
        DoctoralCertificate layout(samplePath());
        layout.setCheckKannadaFont(false);
        QString message;
        QVERIFY2(layout.prepare(settings(), &message), qPrintable(message));
        // The glyph codes as written, blanks at the ends kept.
        QCOMPARE(sample("ConvocationDateLabel"),
                 kan("57 C0 6E 50 C9 C6 C3 76 C0 EC AA C0 20 A2 A3 C1 41 50 C0 20 2F 20"));
    }

    // A text missing from the installation's file refuses the run, naming file, section and key.
    void missingTextRefuses()
    {
        TestDataFolder folder;
        // The file sets only two English keys; the refusal names StateLine, so the check stops at
        // the first key it reports missing rather than listing all of them.
        folder.write(QStringLiteral("config/doctoral-certificate.ini"), "[English]\nCampusLine=A\nDistrictLine=B\n");
        // Default-constructed, the layout reads the installation's file, which the folder above
        // provides.
        DoctoralCertificate layout;
        layout.setCheckKannadaFont(false);
        QString message;
        QVERIFY(!layout.prepare(settings(), &message));
        QCOMPARE(message, QStringLiteral("The doctoral certificate cannot be printed: the text StateLine in section "
                                         "[English] of config/doctoral-certificate.ini is not set."));
    }

    void missingKannadaFontRefuses()
    {
        // With the font installed prepare would succeed, so the test can only run where it is
        // absent; here the font check is left on.
        if (KannadaFonts::isInstalled(QString::fromLatin1(KannadaFonts::brh)))
            QSKIP("the Kannada font is installed here");
        DoctoralCertificate layout(samplePath());
        QString message;
        QVERIFY(!layout.prepare(settings(), &message));
        // The refusal text comes from KannadaFonts itself, so the layout passes that message
        // through unchanged.
        QCOMPARE(message, KannadaFonts::missingFontMessage(QString::fromLatin1(KannadaFonts::brh)));
    }

    void wording_data()
    {
        QTest::addColumn<QString>("degkan");
        QTest::addColumn<bool>("diploma");
        QTest::addColumn<bool>("kanSpeciality");
        // Rows vary degkan case and diploma wording; kanSpeciality tells whether the bracketed
        // Kannada speciality is expected to be typed.
        QTest::newRow("Kannada degree") << "T" << false << true;
        QTest::newRow("no Kannada degree") << "t" << false << false;
        QTest::newRow("diploma") << "T" << true << true;
    }
    void wording()
    {
        QFETCH(QString, degkan);
        QFETCH(bool, diploma);
        QFETCH(bool, kanSpeciality);
        CertificateSettings s = settings();
        s.degkan = degkan;
        s.diploma = diploma;
        const Built b = build(candidate(), s);
        QVERIFY2(b.ok, qPrintable(b.message));
        QCOMPARE(b.kanSpeciality, kanSpeciality);

        const auto k = [](const char *key) { return sample(key); };
        // The name run ends in a blank, and diploma changes only the admission, recognition,
        // conferral and closing lines.
        QStringList expected{k("Chancellors"),
                             QStringLiteral("We, the Chancellor, the Pro-Chancellor, the Vice-Chancellor,"),
                             k("AcademicCouncil"),
                             QStringLiteral("the members of the Academic Council and the Syndicate"),
                             QStringLiteral("Certify that"),
                             QStringLiteral("ANU RAO "),
                             k("RecommendedByExaminers"),
                             diploma ? QStringLiteral("has been duly admitted to the")
                                     : QStringLiteral("on the recommendation of the Board of Examiners, admitted to "
                                                      "the degree of")};
        // Only exact "T" adds the Kannada degree and bracketed Kannada speciality before the
        // English degree.
        if (degkan == QLatin1String("T"))
            expected << kan("D1 D2") << QStringLiteral("(") + kan("D3 D4") + QStringLiteral(")");
        expected << QStringLiteral("Doctor of Philosophy In Chemistry") << QStringLiteral("(Organic Chemistry)")
                 << (diploma ? k("RecognitionDiploma") : k("Recognition"))
                 << QStringLiteral("in recognition of the fulfilment of requirements")
                 << kan("F1 F2") + (diploma ? k("ConferredDiploma") : k("Conferred"))
                 << (diploma ? QStringLiteral("as said, at the Ninety Third Convocation as indicated below:")
                             : QStringLiteral("for the said Degree at the Ninety Third Convocation"));
        const QStringList typed = texts(b.doc);
        // Only the opening sequence is compared; the closing block and address lines after it are
        // checked by closingBlock.
        QCOMPARE(typed.mid(0, expected.size()), expected);

        const QList<TypedRun> runs = typedRuns(b.doc);
        // Finds the first run with exactly this text, or a default TypedRun when there is none, so
        // a missing run fails a comparison instead of crashing.
        const auto run = [&runs](const QString &text) {
            for (const TypedRun &r : runs)
                if (r.text == text)
                    return r;
            return TypedRun{};
        };
        const TypedRun certify = run(QStringLiteral("Certify that"));
        QCOMPARE(certify.format.fontName, QStringLiteral("Old English Text MT"));
        QCOMPARE(certify.format.size, 20.0);
        QCOMPARE(certify.format.color, ochre);
        QVERIFY(certify.format.bold);
        const TypedRun name = run(QStringLiteral("ANU RAO "));
        QCOMPARE(name.format.fontName, QStringLiteral("Arial"));
        QCOMPARE(name.format.size, 18.0);
        QCOMPARE(name.format.color, quint32(13056));
        // expected[1] is the English chancellors line, standing for the centred italic English
        // lines.
        const TypedRun english = run(expected[1]);
        QVERIFY(english.format.italic && !english.format.bold);
        QCOMPARE(english.format.fontName, QStringLiteral("Times New Roman"));
        QCOMPARE(english.paragraphFormat.alignment, Alignment::Center);
        QCOMPARE(english.paragraphFormat.lineSpacing.value, 1.0);
        const TypedRun degree = run(QStringLiteral("Doctor of Philosophy In Chemistry"));
        QCOMPARE(degree.format.size, 22.0);
        // The spacer after the degree lines: 4 pt after Kannada degree lines, else 7 pt.
        const TypedRun speciality = run(QStringLiteral("(Organic Chemistry)"));
        // The block right after the speciality paragraph is taken to be the spacer paragraph;
        // std::get throws if it is not a Paragraph, and its mark size is the spacer height.
        QCOMPARE(std::get<Paragraph>(b.doc.blocks[speciality.paragraph + 1]).markFormat.size,
                 degkan == QLatin1String("T") ? 4.0 : 7.0);
        if (degkan == QLatin1String("T"))
            QCOMPARE(run(kan("D1 D2")).format.size, 21.0);
    }

    // With the degree in Kannada: a blank Kannada degree or speciality ends the run after what
    // was typed before it; only the blank counts as blank, not a glyph code.
    void kannadaDegreeChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("lastTyped");
        const QString examiners =
            QStringLiteral("on the recommendation of the Board of Examiners, admitted to the degree of");
        // A degree of two blanks counts as blank; the run stops after the examiners line, before
        // any Kannada degree is typed.
        QTest::newRow("blank degree") << "fdescpnkan" << "  "
                                      << "Error kannada degree for DOCTOR OF PHILOSOPHY IN CHEMISTRY" << examiners;
        // An empty Kannada speciality is refused only after the Kannada degree line was typed, so
        // kan("D1 D2") is the last run.
        QTest::newRow("blank speciality") << "fspecialkan" << ""
                                          << "Speciality in kannada not entered for degree" << kan("D1 D2");
        // A single glyph code is not blank and must pass without a message.
        QTest::newRow("glyph A0 degree") << "fdescpnkan" << kan("A0") << "" << "";
        // A blank English speciality is accepted, and the Kannada speciality is then not typed at
        // all.
        QTest::newRow("blank English speciality") << "fspecial" << "   " << "" << "";
    }
    void kannadaDegreeChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, lastTyped);
        CertificateCandidate c = candidate();
        if (field == QLatin1String("fdescpnkan"))
            c.fdescpnkan = value;
        else if (field == QLatin1String("fspecialkan"))
            c.fspecialkan = value;
        else
            c.fspecial = value;
        const Built b = build(c, settings());
        QCOMPARE(b.message, message);
        // Success and an empty message must go together; each row names the single outcome
        // expected.
        QCOMPARE(b.ok, message.isEmpty());
        if (!b.ok)
            QCOMPARE(texts(b.doc).last(), lastTyped);
        else if (field == QLatin1String("fspecial"))
            QVERIFY(!b.kanSpeciality && !texts(b.doc).contains(QLatin1Char('(') + c.fspecialkan + QLatin1Char(')')));
    }

    void closingBlock_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("fspecial");
        QTest::addColumn<QString>("fcollcode");
        // The count changes with speciality and database: 8 with a speciality, 9 without, 10 for
        // the distance database.
        QTest::addColumn<int>("emptyLines"); // between the seal sentence and the address lines
        QTest::newRow("speciality typed in Kannada") << "CONVO"
                                                     << "organic chemistry"
                                                     << "C001" << 8;
        QTest::newRow("no speciality") << "CONVO"
                                       << ""
                                       << "" << 9;
        QTest::newRow("distance") << "CONVODIST"
                                  << ""
                                  << "C001" << 10;
    }
    void closingBlock()
    {
        QFETCH(QString, database);
        QFETCH(QString, fspecial);
        QFETCH(QString, fcollcode);
        QFETCH(int, emptyLines);
        CertificateCandidate c = candidate();
        c.fspecial = fspecial;
        c.fcollcode = fcollcode;
        CertificateSettings s = settings();
        s.databaseName = database;
        const Built b = build(c, s);
        QVERIFY2(b.ok, qPrintable(b.message));
        const QStringList typed = texts(b.doc);
        // The index must be above zero because the Kannada notification label precedes this run.
        const qsizetype notified = typed.indexOf(QStringLiteral("Date of Notification : "));
        QVERIFY(notified > 0);
        // Seven runs in order: Kannada label, English label and value for notification, the same
        // for convocation, then the seal sentence.
        QCOMPARE(typed.mid(notified - 1, 7),
                 (QStringList{sample("NotificationDateLabel"), "Date of Notification : ", "March 2013 ",
                              sample("ConvocationDateLabel"), "Date of Convocation : ", "12th March 2013 ",
                              sample("SealSentence")}));
        QVERIFY(typed.contains(QStringLiteral("Date of Issue : 12/03/2013")));
        // The closing line is the college code only when the candidate has one.
        QCOMPARE(typed.last() == QLatin1String("C001"), !fcollcode.isEmpty());
        const QList<TypedRun> runs = typedRuns(b.doc);
        for (const TypedRun &run : runs) {
            if (run.text == QLatin1String("March 2013 ")) {
                QCOMPARE(run.format.fontName, QStringLiteral("Arial"));
                QCOMPARE(run.format.color, quint32(6684723));
            } else if (run.text == QLatin1String("C001") && run.paragraph > 30) {
                QCOMPARE(run.format.color, quint32(192));
            }
        }
        int seal = -1;
        int campus = -1;
        for (const TypedRun &run : runs) {
            if (run.text == QLatin1String("Given under the seal of the University."))
                seal = run.paragraph;
            if (run.text == QLatin1String("Jnana Campus, Sample Nagar - 570 000")) {
                campus = run.paragraph;
                QCOMPARE(run.format.size, 8.0);
                QCOMPARE(run.paragraphFormat.alignment, Alignment::Left);
            }
        }
        // Counts the paragraphs strictly between the seal sentence and the campus line, e.g. seal
        // at 40 and campus at 49 give 8.
        QCOMPARE(campus - seal - 1, emptyLines);
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("facsimile");
        QTest::addColumn<bool>("seal");
        QTest::addColumn<QStringList>("placed");
        QTest::newRow("facsimile") << true << true << QStringList{"seal", "VC", "photo"};
        QTest::newRow("manual signature") << false << true << QStringList{"seal", "vcm", "photo"};
        QTest::newRow("no seal") << true << false << QStringList{"VC", "photo"};
    }
    void pictures()
    {
        QFETCH(bool, facsimile);
        QFETCH(bool, seal);
        QFETCH(QStringList, placed);
        QTemporaryDir folder;
        // Without a seal the picture is simply not copied, and the layout then places nothing for
        // it instead of refusing.
        for (const QString &name : {QStringLiteral("seal.jpg"), QStringLiteral("VC.JPG"), QStringLiteral("vcm.jpg")})
            if (seal || name != QLatin1String("seal.jpg"))
                QVERIFY(QFile::copy(m_pictures.filePath(name), folder.filePath(name)));
        // The photo is 60 by 80 pixels, yet it is placed 75 by 95 points, so its frame is set by
        // the layout.
        const QString photo = DocsFixtures::solidJpeg(folder, QStringLiteral("photo.jpg"), {60, 80}, Qt::gray);
        CertificateSettings s = settings();
        s.facsimile = facsimile;
        // facsimile picks VC.JPG for the signature, otherwise vcm.jpg; both pictures sit in the
        // same frame.
        s.photoFile = photo;
        DoctoralCertificate layout(samplePath(), folder.path());
        layout.setCheckKannadaFont(false);
        QString message;
        QVERIFY(layout.prepare(s, &message));
        Document doc;
        DocumentCursor cursor(doc);
        QVERIFY2(layout.build(candidate(), s, cursor, &message), qPrintable(message));
        QStringList names;
        for (const FloatingShape &shape : doc.shapes) {
            names << QFileInfo(shape.picture->path).baseName();
            if (names.last() == QLatin1String("seal"))
                QCOMPARE(shape.rect, QRectF(262.8, 720, 72, 72));
            else if (names.last() == QLatin1String("photo"))
                QCOMPARE(shape.rect, QRectF(36, 626.4, 75, 95));
            else
                QCOMPARE(shape.rect, QRectF(446.4, 741.6, 110, 60));
        }
        // Shapes are placed in order seal, signature, photo, with the seal left out when its file
        // is absent.
        QCOMPARE(names, placed);
    }

    // Two certificates printed and confirmed, then a class made by an import ends the run.
    void run_data() { TestDatabase::addBackendColumn(); }
    void run()
    {
        QFETCH(QString, backend);
        World w(fittingTexts(), m_pictures.path(), backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText().constData());
        QVERIFY(w.rows.addMasters());
        QVERIFY(Sql::execute(w.tdb.db(), QStringLiteral("insert into class (fclasscode, fclassdesc) values ('NEW', ?)"),
                             {QStringLiteral("?\?\?\?")}));
        // With fdegkan 'F' no Kannada degree lines are checked or typed, so the candidates need no
        // Kannada degree.
        QVERIFY(Sql::execute(w.tdb.db(), QStringLiteral("update control set fdegkan = 'F'")));
        QVERIFY(w.add(QStringLiteral("P1")) && w.add(QStringLiteral("P2")) &&
                w.add(QStringLiteral("P3"), QStringLiteral("NEW")));
        CertificateSelection s = selection(QStringLiteral("print"));
        s.nameTop = QStringLiteral("0.2");
        // P3's class stops the run after P1 and P2 were printed and numbered, giving Stopped
        // rather than Completed or Failed.
        QCOMPARE(w.run(s), CertificateRun::Outcome::Stopped);

        const auto value = [&w](const char *regNo, const char *column) {
            return w.rows.value(QLatin1String(regNo), QStringLiteral("BSC"), QLatin1String(column));
        };
        QCOMPARE(value("P1", "fcertno"), QStringLiteral("PH000007"));
        QCOMPARE(value("P2", "fcertno"), QStringLiteral("PH000008"));
        // P3 gets no number even though a status line announced PH000009 for it: the class check
        // comes after that status.
        QCOMPARE(value("P3", "fcertno"), QString());
        QCOMPARE(value("P1", "fprinttime"), QStringLiteral("03:07:09 PM"));
        QCOMPARE(value("P1", "fprintedby"), QStringLiteral("OPERATOR"));
        QCOMPARE(w.rows.date(QStringLiteral("P1"), QStringLiteral("BSC"), QStringLiteral("fdate")), QDate(2013, 3, 12));
        QCOMPARE(w.rows.date(QStringLiteral("P1"), QStringLiteral("BSC"), QStringLiteral("fprintdate")),
                 QDate(2013, 3, 13));
        // The host receives the next serial after each printed certificate: 8 after PH000007, 9
        // after PH000008.
        QCOMPARE(w.host.serials, (QStringList{QStringLiteral("8"), QStringLiteral("9")}));
        QCOMPARE(w.host.statuses.first(), QStringLiteral("Printing Certificate PH000007 for Reg. No. - P1"));
        QCOMPARE(w.host.statuses.last(), QStringLiteral("Printing Certificate PH000009 for Reg. No. - P3"));
        QCOMPARE(w.host.messages, QStringList{QStringLiteral("Please check class description for NEW")});
        QCOMPARE(w.host.documents.size(), 2);
        const PageSetup &page = w.host.documents.first().page;
        QVERIFY(qAbs(page.leftMargin - 36.0) < 0.01); // 0.7 - 0.2 in
        QVERIFY(qAbs(page.topMargin - 241.2) < 0.01); // 3.35 in: no heading
    }

    // Under the tests' wide Kannada stand-in the sample's whole Kannada lines wrap and the
    // certificate runs onto a second page. A printed certificate takes one page and one number:
    // the run stops before one that does not fit, printing and numbering nothing for it, and
    // those before it keep their numbers.
    void oneSheetOneNumber_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("wholeKannadaLines");
        QTest::addColumn<QString>("longName"); // the register number with a name of fifty lines
        QTest::addColumn<int>("numbered");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            // Whole Kannada lines push even P1 onto a second page, so nothing is numbered.
            QTest::newRow(b + "whole Kannada lines") << backend << true << "" << 0;
            QTest::newRow(b + "cut Kannada lines") << backend << false << "" << 3;
            // Only P2 gets the fifty-line name, so P1 is numbered and the run stops at P2.
            QTest::newRow(b + "a name runs over") << backend << false << "P2" << 1;
        }
    }
    void oneSheetOneNumber()
    {
        QFETCH(QString, backend);
        QFETCH(bool, wholeKannadaLines);
        QFETCH(QString, longName);
        QFETCH(int, numbered);
        World w(wholeKannadaLines ? samplePath() : fittingTexts(), m_pictures.path(), backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText().constData());
        QVERIFY(w.rows.addMasters());
        QVERIFY(Sql::execute(w.tdb.db(), QStringLiteral("update control set fdegkan = 'T'")));
        QVERIFY(Sql::execute(w.tdb.db(), QStringLiteral("update degree set fdescpnkan = ? where fdegree = 'BSC'"),
                             {kan("D1 D2")}));
        const QStringList regNos{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
        for (const QString &regNo : regNos)
            QVERIFY(w.add(regNo));
        QVERIFY(Sql::execute(w.tdb.db(), QStringLiteral("update convo set fname = ? where fregno = ?"),
                             {QStringLiteral("1\r").repeated(50), longName}));
        // The outcome is not compared here; pages, numbers and messages carry the checks.
        w.run(selection(QStringLiteral("print")));

        int pages = 0;
        for (const Document &document : w.host.documents)
            pages += layoutDocument(document).pageCount();
        QStringList numbers;
        int written = 0;
        for (const QString &regNo : regNos) {
            numbers << w.rows.value(regNo, QStringLiteral("BSC"), QStringLiteral("fcertno"));
            written += numbers.last().isEmpty() ? 0 : 1;
        }
        // One printed page for each number written, in order; nothing for the refused certificate
        // and those after it.
        QCOMPARE(pages, written);
        QCOMPARE(written, numbered);
        for (int i = 0; i < regNos.size(); ++i)
            QCOMPARE(numbers[i], i < numbered ? QStringLiteral("PH%1").arg(7 + i, 6, 10, QLatin1Char('0')) : QString());
        if (numbered == regNos.size()) {
            // When every certificate fits, the only message is the success notice.
            QCOMPARE(w.host.messages, QStringList{QStringLiteral("Printed Successfully")});
            return;
        }
        QCOMPARE(w.host.messages.size(), 1);
        const QRegularExpression refusal(QStringLiteral("^Certificate of Reg\\. No\\. %1 does not fit on one sheet "
                                                        "\\(the text \".+\" in \"Arial\" on page 2\\)\\. Nothing "
                                                        "was printed for it\\.$")
                                             .arg(regNos[numbered]));
        QVERIFY2(refusal.match(w.host.messages.first()).hasMatch(), qPrintable(w.host.messages.first()));
    }

    void margins_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("convo");
        QTest::addColumn<QString>("funivcode");
        QTest::addColumn<QString>("nameTop");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("side");
        QTest::addColumn<QString>("heading");
        // The side margin is 0.7 inch minus the name top, and the top margin depends on
        // university, database and convocation.
        QTest::newRow("own, blank name top") << "CONVO"
                                             << "C24"
                                             << "003"
                                             << "" << 3.35 << 0.7 << "";
        QTest::newRow("no code, 0.2") << "CONVO"
                                      << "C24"
                                      << ""
                                      << "0.2" << 3.35 << 0.5 << "";
        // The number the box starts with counts; a box that starts with none is 0.
        QTest::newRow("0.2 and more") << "CONVO"
                                      << "C24"
                                      << "003"
                                      << "0.2." << 3.35 << 0.5 << "";
        // "-" starts with no number, so it counts as 0 and the side stays 0.7.
        QTest::newRow("no number") << "CONVO"
                                   << "C24"
                                   << "003"
                                   << "-" << 3.35 << 0.7 << "";
        QTest::newRow("other university") << "CONVO"
                                          << "C24"
                                          << "009"
                                          << "" << 3.25 << 0.7 << "AFFILIATED UNIVERSITY";
        QTest::newRow("distance, -0.1") << "CONVODIST"
                                        << "C24"
                                        << "003"
                                        << "-0.1" << 3.25 << 0.8 << "DISTANCE EDUCATION";
        QTest::newRow("convocation 027") << "CONVO"
                                         << "027"
                                         << "009"
                                         << "" << 3.0 << 0.7 << "AFFILIATED UNIVERSITY";
    }
    void margins()
    {
        QFETCH(QString, database);
        QFETCH(QString, convo);
        QFETCH(QString, funivcode);
        QFETCH(QString, nameTop);
        QFETCH(double, top);
        QFETCH(double, side);
        QFETCH(QString, heading);
        World w(fittingTexts(), m_pictures.path(), QStringLiteral("sqlite"), convo);
        w.database = database;
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText().constData());
        QVERIFY(w.rows.addMasters(convo));
        // The university row provides the heading text, typed in capitals for a candidate of
        // university 009.
        QVERIFY(Sql::execute(w.tdb.db(), QStringLiteral("insert into masuniv (funivcode, funivname, fdeleted)"
                                                        " values ('009', 'Affiliated University', 'F')")));
        QVERIFY(w.add(QStringLiteral("P1"), QStringLiteral("FC"), funivcode));
        CertificateSelection s = selection(QStringLiteral("preview"));
        s.nameTop = nameTop;
        // Preview completes for one candidate and hands over exactly one document.
        QCOMPARE(w.run(s), CertificateRun::Outcome::Completed);
        QCOMPARE(w.host.documents.size(), 1);
        const Document &doc = w.host.documents.first();
        // Margins are in points, 72 to the inch; the bottom margin is fixed at 18 points, a
        // quarter inch.
        QVERIFY2(qAbs(doc.page.topMargin - top * 72) < 0.01, qPrintable(QString::number(doc.page.topMargin)));
        QVERIFY(qAbs(doc.page.leftMargin - side * 72) < 0.01);
        QVERIFY(qAbs(doc.page.rightMargin - side * 72) < 0.01);
        QVERIFY(qAbs(doc.page.bottomMargin - 18) < 0.01);
        const TypedRun first = typedRuns(doc).first();
        // The first run is the heading exactly when a heading is expected, and then it is set in
        // Calibri.
        QCOMPARE(first.text == heading, !heading.isEmpty());
        if (!heading.isEmpty())
            QCOMPARE(first.format.fontName, QStringLiteral("Calibri"));
    }

    // Refusals of the run before its first certificate: nothing is printed or numbered.
    void refusesTheRun_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("nameTop");
        QTest::addColumn<QString>("message");
        // A colour that is not a number is refused before the first certificate, with the
        // type-mismatch message shown.
        QTest::newRow("colour box") << "red"
                                    << ""
                                    << "Error Message  : Err No. 13  Type mismatch";
        // 0.75 is refused because 0.7 - 0.75 would make the side margins negative.
        QTest::newRow("name top") << ""
                                  << "0.75"
                                  << "Name Top may be at most 0.7: the side margins cannot be negative.";
    }
    void refusesTheRun()
    {
        QFETCH(QString, colour);
        QFETCH(QString, nameTop);
        QFETCH(QString, message);
        World w(fittingTexts(), m_pictures.path());
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText().constData());
        QVERIFY(w.rows.addMasters());
        QVERIFY(w.add(QStringLiteral("P1")));
        CertificateSelection s = selection(QStringLiteral("print"));
        s.colour = colour;
        s.nameTop = nameTop;
        // Failed means nothing was printed, no serial was reported and no number was written, as
        // the checks below confirm.
        QCOMPARE(w.run(s), CertificateRun::Outcome::Failed);
        QCOMPARE(w.host.messages, QStringList{message});
        QCOMPARE(w.host.printedDocuments, 0);
        QVERIFY(w.host.serials.isEmpty());
        QCOMPARE(w.rows.value(QStringLiteral("P1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }
};

// QTEST_MAIN supplies main(), which creates the application and runs the private slots,
// initTestCase first.
QTEST_MAIN(tst_DoctoralCertificate)
#include "tst_DoctoralCertificate.moc"
