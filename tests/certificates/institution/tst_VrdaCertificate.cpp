/*
 * Checks the VRDA certificate layout in its two kinds, without and with speciality, both as single
 * pages and as a whole run. For a single page, build() creates a layout from the sample ini and
 * calls prepare and then build into a Document through a DocumentCursor. The tests then inspect
 * the typed runs, the paragraph formats and the floating shapes. The run tests drive
 * CertificateRun over a TestDatabase, and a TestRunHost records the messages, serials and
 * documents. initTestCase writes the pictures into m_folder once, and the page tests share them;
 * withoutSpecialityPage deletes vcm.jpg and writes it back before it returns.
 */
#include "../printing/DocumentRuns.h"
#include "../printing/RunFixtures.h"
#include "certificates/institution/VrdaCertificate.h"
#include "certificates/printing/CertificateRun.h"
#include "platform/db/Sql.h"
#include "platform/docs/DocsFixtures.h"
#include "platform/kannada/KannadaText.h"
#include "support/CandidateRows.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace DocumentRuns;
using Kind = VrdaCertificate::Kind;

namespace {

// Expected colours, compared directly against run format colours as plain quint32 values.
const quint32 darkRed = 192;
const quint32 green = 5287936;

QString samplePath()
{
    return QDir(TestDataFolder::sourceDir()).filePath(QStringLiteral("config/samples/vrda-certificate.ini"));
}

// Takes value() from the decoder's result unchecked, so every hex string in these tests has to be
// one the decoder accepts.
QString kan(const char *hex)
{
    return KannadaText::fromHex(QString::fromLatin1(hex)).value();
}

// The temporary directory is removed when it goes out of scope, so only the bytes are kept. An
// unreadable file gives an empty array.
QByteArray jpeg(QSize size, QColor colour)
{
    QTemporaryDir dir;
    QFile file(DocsFixtures::solidJpeg(dir, QStringLiteral("x.jpg"), size, colour));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page tests look up runs by these exact strings, so changing any field here changes what
// runWith has to find.
CertificateCandidate candidate()
{
    CertificateCandidate c;
    c.fregno = QStringLiteral("VR1001");
    c.fname = QStringLiteral("ANU RAO");
    c.fnamekan = kan("A1 A2");
    c.fcollcode = QStringLiteral("C001");
    c.fdescpn = QStringLiteral("BACHELOR OF ARTS");
    c.fdescpnkan = kan("D1 D2");
    c.fclassdesc = QStringLiteral("First Class");
    c.fclassdesckan = kan("E1 E2");
    c.fspecial = QStringLiteral("HISTORY");
    c.fspecialkan = kan("D5 D6");
    c.fexamdate = QStringLiteral("MARCH 2024");
    c.fexamdatekan = kan("B1 B2");
    c.convoFdate = QStringLiteral("12th March 2024");
    c.convoFdatekan = kan("F1 F2");
    return c;
}

} // namespace

// The VRDA institution's certificates without and with speciality: their pages and their run.
class tst_VrdaCertificate : public QObject
{
    Q_OBJECT

    TestDataFolder m_folder; // the pictures

    // With facsimile on, the signature shape uses vc.jpg; withoutSpecialityPage shows that turning
    // it off switches to vcm.jpg. photoFile names the picture written in initTestCase.
    CertificateSettings settings() const
    {
        CertificateSettings s;
        s.certificateDate = QDate(2024, 3, 20);
        s.certificateDateText = QStringLiteral("20/03/2024");
        s.photoFile = m_folder.file(QStringLiteral("Photos/VR1001.jpg"));
        s.facsimile = true;
        s.databaseName = QStringLiteral("CONVO");
        s.unitCode = QStringLiteral("008");
        s.convoCode = QStringLiteral("C24");
        return s;
    }

    // Outcome of one page build. If prepare fails, ok stays false, the document stays empty and
    // message holds prepare's text; critical is only read after build.
    struct Built
    {
        Document doc;
        bool ok = false;
        bool critical = false;
        QString message;
    };
    // Creates a fresh layout for each call, with m_folder as its picture folder, so no state
    // carries over from one page to the next. The Kannada font check is switched off before
    // prepare.
    Built build(Kind kind, const CertificateCandidate &c, const CertificateSettings &s) const
    {
        Built built;
        VrdaCertificate layout(kind, samplePath(), m_folder.path());
        layout.setCheckKannadaFonts(false);
        // build is only reached after prepare has succeeded.
        if (!layout.prepare(s, &built.message))
            return built;
        DocumentCursor cursor(built.doc);
        built.ok = layout.build(c, s, cursor, &built.message);
        built.critical = layout.lastMessageIsCritical();
        return built;
    }

    // The run's selection: every candidate of BSC, numbers from VR000100.
    static CertificateSelection runSelection()
    {
        CertificateSelection s;
        s.degree = QStringLiteral("BSC");
        s.fromCollege = QStringLiteral("0000");
        s.toCollege = QStringLiteral("ZZZZ");
        s.fromRegNo = QStringLiteral("0");
        s.toRegNo = QStringLiteral("ZZZZ");
        s.prefix = QStringLiteral("VR");
        s.certDate = QStringLiteral("20/03/2024");
        // The prefix and the serial give the certificate number with the serial padded to six
        // digits: "VR" and 100 give "VR000100", as the runs test checks.
        s.startSerial = QStringLiteral("100");
        return s;
    }

private slots:
    // Writes one photo, 75x95, for VR1001 and two 180x80 signature pictures. The signatures differ
    // only in colour, so the two files are distinct.
    void initTestCase()
    {
        m_folder.write(QStringLiteral("Photos/VR1001.jpg"), jpeg({75, 95}, Qt::gray));
        m_folder.write(QStringLiteral("vc.jpg"), jpeg({180, 80}, Qt::blue));
        m_folder.write(QStringLiteral("vcm.jpg"), jpeg({180, 80}, Qt::green));
    }

    // Each row names a text key that prepare must require for that kind. The "both" row removes
    // VrdaPlace but not VrdaPlaceKan.
    void textsAreNeeded_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("type 1") << int(Kind::WithoutSpeciality) << "TextF";
        QTest::newRow("type 2") << int(Kind::WithSpeciality) << "VrdaPlaceKan";
        QTest::newRow("both") << int(Kind::WithSpeciality) << "VrdaPlace";
    }
    void textsAreNeeded()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QString message;
        // First shows that the unchanged sample prepares, so the later failure can only come from
        // the removed key.
        VrdaCertificate sample(Kind(kind), samplePath());
        sample.setCheckKannadaFonts(false);
        QVERIFY2(sample.prepare(CertificateSettings(), &message), qPrintable(message));

        TestDataFolder folder;
        QFile file(samplePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Matches on "key=" rather than on the bare key. Removing VrdaPlace therefore keeps the
        // VrdaPlaceKan lines, because "VrdaPlaceKan=" does not start with "VrdaPlace=".
        lines.removeIf([&key](const QString &line) { return line.startsWith(key + QLatin1Char('=')); });
        folder.write(QStringLiteral("config/vrda-certificate.ini"), lines.join(QLatin1Char('\n')).toUtf8());
        // This layout gets only its kind. The assertions below expect it to fail on the missing
        // key, so they depend on it reading the changed copy rather than the sample.
        VrdaCertificate layout{Kind(kind)};
        layout.setCheckKannadaFonts(false);
        QVERIFY(!layout.prepare(CertificateSettings(), &message));
        QVERIFY2(message.contains(QStringLiteral("text %1 in section").arg(key)), qPrintable(message));
    }

    void withoutSpecialityPage()
    {
        const Built b = build(Kind::WithoutSpeciality, candidate(), settings());
        QVERIFY2(b.ok, qPrintable(b.message));
        const Document &doc = b.doc;
        const auto runs = typedRuns(doc);
        // No heading for the institution's own candidate: three empty paragraphs, then the Kannada name.
        QCOMPARE(runs.first().text, kan("A1 A2"));
        // Paragraph 3 means paragraphs 0 to 2 come before the first text.
        QCOMPARE(runs.first().paragraph, 3);
        QCOMPARE(runs.first().format.size, 18.0);
        QCOMPARE(runs.first().format.color, darkRed);
        const auto kannadaClass = runWith(doc, kan("E1 E2"));
        QVERIFY(kannadaClass);
        QCOMPARE(kannadaClass->format.color, green);
        const auto kannadaDegree = runWith(doc, kan("D1 D2"));
        QVERIFY(kannadaDegree);
        QCOMPARE(kannadaDegree->format.size, 20.0);

        const auto name = runWith(doc, QStringLiteral("ANU RAO "));
        QVERIFY(name);
        QCOMPARE(name->format.fontName, QStringLiteral("Cooper Black"));
        QCOMPARE(name->format.color, darkRed);
        QVERIFY(runWith(doc, QStringLiteral("Reg.no : VR1001")));
        QVERIFY(runWith(doc, QStringLiteral("has passed the Bachelor's Degree Examination held in MARCH 2024")));
        // The class line in three runs.
        const auto in = runWith(doc, QStringLiteral("in "));
        const auto cls = runWith(doc, QStringLiteral("First Class "));
        const auto degreeOf = runWith(doc, QStringLiteral(" The Degree of "));
        QVERIFY(in && cls && degreeOf);
        QCOMPARE(in->format.fontName, QStringLiteral("Arial"));
        QCOMPARE(in->format.size, 12.0);
        QCOMPARE(cls->format.fontName, QStringLiteral("Calibri (Body)"));
        QCOMPARE(cls->format.size, 14.0);
        QVERIFY(cls->format.bold && !in->format.bold && !degreeOf->format.bold);
        QCOMPARE(cls->format.color, green);
        QCOMPARE(degreeOf->format.fontName, QStringLiteral("Arial"));
        QCOMPARE(degreeOf->format.color, quint32(0));
        QCOMPARE(cls->paragraph, in->paragraph);
        const auto degree = runWith(doc, QStringLiteral("BACHELOR OF ARTS "));
        QVERIFY(degree);
        QCOMPARE(degree->format.fontName, QStringLiteral("Monotype Corsiva"));
        QVERIFY(runWith(doc, QStringLiteral("has been conferred on her at Sample Nagar on the 12th March 2024")));

        // Both date lines: a tab, five blanks and the date, left, Arial 9.
        const QString date = QStringLiteral("\t     20/03/2024");
        // Exactly two runs must hold the date text exactly, one for each date line.
        QList<TypedRun> dates;
        for (const TypedRun &run : runs)
            if (run.text == date)
                dates << run;
        QCOMPARE(dates.size(), 2);
        for (const TypedRun &run : dates) {
            QCOMPARE(run.format.fontName, QStringLiteral("Arial"));
            QCOMPARE(run.format.size, 9.0);
            QVERIFY(!run.format.bold);
            QCOMPARE(run.paragraphFormat.alignment, Alignment::Left);
        }
        // The second date line is four paragraphs after the first. The paragraph just before it
        // has a 4-point mark, which acts as a small spacer.
        QCOMPARE(dates.last().paragraph, dates.first().paragraph + 4);
        QCOMPARE(paragraphAt(doc, dates.first().paragraph + 3).markFormat.size, 4.0);

        // Signature, then the photograph 1.09 x 1.3 in.
        QCOMPARE(doc.shapes.size(), 2);
        // The positions are given in inches and converted to points; the size is given in points.
        // The photo is 1.09 by 1.3 inches, which is 78.48 by 93.6 points at 72 points per inch.
        // The width and height use qFuzzyCompare because they come from floating products.
        QCOMPARE(doc.shapes[0].rect, QRectF(pointsFromInches(5.68), pointsFromInches(9.4), 110, 60));
        QVERIFY(doc.shapes[0].picture->path.endsWith(QLatin1String("/vc.jpg")));
        QCOMPARE(doc.shapes[1].rect.topLeft(), QPointF(pointsFromInches(6.55), pointsFromInches(2.82)));
        QVERIFY(qFuzzyCompare(doc.shapes[1].rect.width(), 78.48));
        QVERIFY(qFuzzyCompare(doc.shapes[1].rect.height(), 93.6));

        // Not ticked: vcm.jpg; missing: none, with no fall-back.
        CertificateSettings s = settings();
        s.facsimile = false;
        QVERIFY(build(Kind::WithoutSpeciality, candidate(), s).doc.shapes[0].picture->path.endsWith(
            QLatin1String("/vcm.jpg")));
        // With facsimile off and vcm.jpg gone, only the photo shape is left, so the count is 1.
        // The file is written back so later tests still find it.
        QFile::remove(m_folder.file(QStringLiteral("vcm.jpg")));
        QCOMPARE(build(Kind::WithoutSpeciality, candidate(), s).doc.shapes.size(), 1);
        m_folder.write(QStringLiteral("vcm.jpg"), jpeg({180, 80}, Qt::green));
    }

    // 30 characters keep the examination line at 12 points, and 31 drop it to 11 points, which
    // pins the point where the size changes.
    void withSpecialityPage_data()
    {
        QTest::addColumn<QString>("descpn");
        QTest::addColumn<double>("size");
        QTest::newRow("30 characters") << QString(30, QLatin1Char('B')) << 12.0;
        QTest::newRow("31 characters") << QString(31, QLatin1Char('B')) << 11.0;
    }
    void withSpecialityPage()
    {
        QFETCH(QString, descpn);
        QFETCH(double, size);
        CertificateCandidate c = candidate();
        c.fdescpn = descpn;
        c.fdescpnkan = kan("58 28 59 28 5A"); // "X(Y(Z"
        c.funivcode = QStringLiteral("009");
        CertificateSettings s = settings();
        // The CONVODIST database together with a masuniv row for university code 009 brings out
        // both heading lines. The university's name appears in upper case, so 'Affiliated
        // University' becomes "AFFILIATED UNIVERSITY".
        s.databaseName = QStringLiteral("CONVODIST");
        TestDatabase tdb;
        QVERIFY(tdb.isOpen());
        QVERIFY(Sql::execute(tdb.db(),
                             QStringLiteral("insert into masuniv (funivcode, funivname, fdeleted)"
                                            " values ('009', 'Affiliated University', 'F')")));
        s.db = tdb.db();
        const Built b = build(Kind::WithSpeciality, c, s);
        QVERIFY2(b.ok, qPrintable(b.message));
        const Document &doc = b.doc;
        const auto runs = typedRuns(doc);
        // Both heading lines on the distance-education database for another university.
        QCOMPARE(runs.at(0).text, QStringLiteral("DISTANCE EDUCATION"));
        QCOMPARE(runs.at(1).text, QStringLiteral("AFFILIATED UNIVERSITY"));
        QCOMPARE(runs.at(1).format.size, 14.0);

        const auto e3 = runWith(doc, QStringLiteral("has passed the ") + descpn
                                         + QStringLiteral(" Examination held in MARCH 2024"));
        QVERIFY(e3);
        QCOMPARE(e3->format.size, size);
        // The Kannada degree split at its first "(".
        QVERIFY(runWith(doc, kan("45 AA C0 67 C0 C4 20") + kan("B1 B2") + kan("67 C0 B0 E8 20 64 67 C0 C4 56 7A C0 20")
                                 + kan("58")));
        // The second run holds the rest of the degree's Kannada text from the split onward,
        // followed by further literal Kannada text.
        QVERIFY(runWith(doc, kan("28 59 28 5A") + kan("20 A5 C0 6A C3 50 C9 EB 41 69 C0 C4 B0 E8 20")));
        const auto kannadaSpeciality = runWith(doc, kan("D5 D6"));
        QVERIFY(kannadaSpeciality);
        QCOMPARE(kannadaSpeciality->format.size, 20.0);
        const auto speciality = runWith(doc, QStringLiteral("HISTORY "));
        QVERIFY(speciality);
        QCOMPARE(speciality->format.fontName, QStringLiteral("Monotype Corsiva"));
        // The place is read from the sample through CertificateTexts, so the expected sentence
        // follows the ini rather than a literal.
        CertificateTexts texts(QStringLiteral("sample"), {}, {QStringLiteral("VrdaPlaceKan")});
        QString error;
        QVERIFY(texts.load(samplePath(), &error));
        QVERIFY(runWith(doc, kan("20 A5 C0 7A C0 AB 41 69 C0 C4 A3 C0 C4 DF 20")
                                 + texts.kannada(QStringLiteral("VrdaPlaceKan")) + QLatin1Char(' ') + kan("F1 F2")
                                 + kan("20 67 C0 41 7A C0 C4")));
        // The with-speciality page puts ten blanks after the tab, where the page without
        // speciality puts five.
        QVERIFY(hasText(doc, QStringLiteral("\t          20/03/2024")));
        QCOMPARE(doc.shapes[0].rect.topLeft(), QPointF(pointsFromInches(5.5), pointsFromInches(9.05)));
    }

    void specialityChecks_data()
    {
        QTest::addColumn<bool>("kannada");
        QTest::addColumn<QString>("message");
        QTest::newRow("kannada") << true << "Speciality in Degree name (Kannada) not defined";
        QTest::newRow("english") << false << "Speciality in Degree name not defined";
    }
    void specialityChecks()
    {
        QFETCH(bool, kannada);
        QFETCH(QString, message);
        // fspecial is always cleared. In the Kannada row, fspecialkan holds only blanks, which
        // must count as not defined. Both failures are critical.
        CertificateCandidate c = candidate();
        c.fspecial.clear();
        if (kannada)
            c.fspecialkan = QStringLiteral("  ");
        const Built b = build(Kind::WithSpeciality, c, settings());
        QVERIFY(!b.ok);
        QVERIFY(b.critical);
        QCOMPARE(b.message, message);
        // The Kannada check comes before the English block is typed.
        QCOMPARE(hasText(b.doc, QStringLiteral("Reg.no : ")), !kannada);
    }

    // The speciality messages end the run with an error whose title bar is empty.
    void specialityMessageHasNoTitle()
    {
        // Every degree gets an English speciality and an empty Kannada one, so the first candidate
        // fails the Kannada check. endSerial 999 keeps the range from being what stops the run.
        TestDatabase tdb(QStringLiteral("sqlite"));
        QVERIFY2(tdb.isOpen(), tdb.errorText().constData());
        CandidateRows rows(tdb.db());
        QVERIFY(rows.addMasters());
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        QVERIFY(rows.add(row));
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("update degree set fspecial = 'HISTORY', fspecialkan = ''")));
        TestDataFolder data;
        data.write(QStringLiteral("Photos/R1.jpg"), jpeg({75, 95}, Qt::gray));
        TestRunHost host;
        VrdaCertificate layout(Kind::WithSpeciality, samplePath(), data.path());
        layout.setCheckKannadaFonts(false);
        CertificateRun run({tdb.db(), QStringLiteral("C24"), QStringLiteral("OPERATOR"), QStringLiteral("008"),
                            QStringLiteral("CONVO"), data.file(QStringLiteral("Photos"))},
                           host, layout);
        CertificateSelection s = runSelection();
        s.endSerial = QStringLiteral("999");
        s.operation = QStringLiteral("print");
        QCOMPARE(run.run(s), CertificateRun::Outcome::Failed);
        QCOMPARE(host.messages, QStringList{QStringLiteral("Speciality in Degree name (Kannada) not defined")});
        // One message with an empty title, and nothing printed.
        QCOMPARE(host.titles, QStringList{QString()});
        QCOMPARE(host.printedDocuments, 0);
    }

    void runs_data() { TestDatabase::addBackendColumn(); }
    void runs()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText().constData());
        CandidateRows rows(tdb.db());
        QVERIFY(rows.addMasters());
        TestDataFolder data;
        // Four candidates are added, and R2 is the only one without a photo.
        for (const char *regNo : {"R1", "R2", "R3", "R4"}) {
            CandidateRow row;
            row.fregno = QLatin1String(regNo);
            QVERIFY(rows.add(row));
            if (row.fregno != QLatin1String("R2"))
                data.write(QStringLiteral("Photos/") + row.fregno + QStringLiteral(".jpg"), jpeg({75, 95}, Qt::gray));
        }
        TestRunHost host;
        VrdaCertificate layout(Kind::WithoutSpeciality, samplePath(), data.path());
        layout.setCheckKannadaFonts(false);
        CertificateRun run({tdb.db(), QStringLiteral("C24"), QStringLiteral("OPERATOR"), QStringLiteral("008"),
                            QStringLiteral("CONVO"), data.file(QStringLiteral("Photos"))},
                           host, layout);
        CertificateSelection s = runSelection();
        s.colour = QStringLiteral("not a colour"); // the Color box changes nothing here
        s.endSerial = QStringLiteral("101");

        // A preview of them all keeps the database and the serial box as they were.
        s.operation = QStringLiteral("preview");
        s.endSerial = QStringLiteral("999");
        QCOMPARE(run.run(s), CertificateRun::Outcome::Completed);
        // Three pages because R2 is skipped. No serial is handed back and no fcertno is written.
        QCOMPARE(host.previewedDocuments, 3);
        QVERIFY(host.serials.isEmpty());
        QCOMPARE(rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());

        // Print 100 to 101: R2 has no photo, R4 is past the range.
        host.messages.clear();
        s.operation = QStringLiteral("print");
        // The serials 100 to 101 cover two certificates: R1 gets VR000100, R2 is skipped without
        // using a serial, R3 gets VR000101, and R4 finds the range used up, which gives
        // RangeEnded.
        s.endSerial = QStringLiteral("101");
        QCOMPARE(run.run(s), CertificateRun::Outcome::RangeEnded);
        // 3.35 inches rounded to float precision before the conversion to points.
        QCOMPARE(host.documents.last().page.topMargin, pointsFromInches(double(float(3.35))));
        QCOMPARE(rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("VR000100"));
        QCOMPARE(rows.value(QStringLiteral("R3"), QStringLiteral("BSC"), QStringLiteral("fcertno")),
                 QStringLiteral("VR000101"));
        QCOMPARE(rows.value(QStringLiteral("R4"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
        // The host receives the next free serial, 102.
        QCOMPARE(host.serials.last(), QStringLiteral("102"));
        QVERIFY(host.questions.isEmpty());
        QCOMPARE(host.messages, QStringList{QStringLiteral("1 candidate(s) skipped:\nR2 (no photo)")});

        // The last candidate on the last serial: "Printed Successfully".
        host.messages.clear();
        // A range of one serial, 102, leaves R4 as the last candidate. The run completes, and the
        // success message still carries R2's skip.
        s.startSerial = QStringLiteral("102");
        s.endSerial = QStringLiteral("102");
        QCOMPARE(run.run(s), CertificateRun::Outcome::Completed);
        QCOMPARE(host.messages.last(), QStringLiteral("Printed Successfully\n\n1 candidate(s) skipped:\nR2 (no photo)"));
    }
};

QTEST_MAIN(tst_VrdaCertificate)
#include "tst_VrdaCertificate.moc"
