/*
 * Checks four more report writers against small seeded tables: the activated-student list with its
 * photo scan, the online fee-paid list, the cancelled-certificate list by day and the mismatch
 * report. World extends ReportWorld with flag(), which reads back the isexist column the photo
 * scan writes. The activated helper builds selections with every range open. Each slot writes
 * through w.target() and compares w.lines(), and slots with a _data twin run once per backend.
 */
#include "ReportRows.h"
#include "reports/data/MismatchReport.h"
#include "reports/data/RangeListReports.h"

#include <QTest>

namespace {
// The 80-column ruler; a ruler followed by a form feed marks a page end.
const QString rule = QString(80, QLatin1Char('='));
const QString pageEnd = rule + QChar(12);
} // namespace

// The activated-student list with its photo scan, the online fee-paid list, the cancelled
// certificates and the mismatch report, written from small tables.
class tst_RangeListReports : public QObject
{
    Q_OBJECT

    struct World : ReportWorld
    {
        using ReportWorld::ReportWorld;
        // Returns "null" when the row exists with a null isexist and "none" when no convo row
        // matches, keeping both apart from the stored "0" and "1".
        QString flag(const QString &regNo) const
        {
            const auto value = Sql::scalar(tdb.db(), QStringLiteral("select coalesce(isexist, 'null') from convo where fregno = ?"),
                                           {regNo});
            return value ? value->toString() : QStringLiteral("none");
        }
    };

    // pendingOnly narrows the list to candidates without a photo; photoFolder is where the scan
    // looks.
    static ActivatedListSelection activated(const QString &photos, bool pendingOnly)
    {
        ActivatedListSelection s;
        s.convoCode = QStringLiteral("C26");
        s.convoName = QStringLiteral("March 2026");
        s.ranges = {QStringLiteral("0000"), QStringLiteral("ZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")};
        s.pendingOnly = pendingOnly;
        s.photoFolder = photos;
        return s;
    }

private slots:
    void photoScanAndPendingList_data() { TestDatabase::addBackendColumn(); }
    void photoScanAndPendingList()
    {
        QFETCH(QString, backend);
        World w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        QVERIFY(addReportMasters(w.tdb.db()));
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addCandidate(db, QStringLiteral("R001"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26")));
        QVERIFY(addCandidate(db, QStringLiteral("R002"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26")));
        // Outside the range (no college master): not scanned, but its null flag becomes '0'.
        QVERIFY(addCandidate(db, QStringLiteral("R009"), QStringLiteral("BSC"), QStringLiteral("0099"), QStringLiteral("C26")));
        // X001 belongs to C25, so the scan leaves its flag null.
        QVERIFY(addCandidate(db, QStringLiteral("X001"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C25")));
        // A photograph named in other letter case counts.
        QVERIFY(addCandidate(db, QStringLiteral("R003"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26")));
        // Only R001 and R003 get photo files. r003.JPEG differs in the case of both its name and
        // its extension, and .JPEG is accepted as well as .jpg.
        w.folder.write(QStringLiteral("Photos/R001.jpg"), "x");
        w.folder.write(QStringLiteral("Photos/r003.JPEG"), "x");
        const QString photos = w.folder.file(QStringLiteral("Photos"));

        ActivatedListResult result = writeActivatedList(w.target(), activated(photos, true));
        QVERIFY(result.outcome.written());
        // The expected flags are 1 for a photo found, 0 for none, and null outside the
        // convocation.
        QCOMPARE(w.flag(QStringLiteral("R001")), QStringLiteral("1"));
        QCOMPARE(w.flag(QStringLiteral("R002")), QStringLiteral("0"));
        QCOMPARE(w.flag(QStringLiteral("R003")), QStringLiteral("1"));
        QCOMPARE(w.flag(QStringLiteral("R009")), QStringLiteral("0"));
        QCOMPARE(w.flag(QStringLiteral("X001")), QStringLiteral("null"));
        QStringList lines = w.lines();
        // Only R002 is pending and listed, under its degree heading, whose tilde underline matches
        // the heading's 43 characters.
        QCOMPARE(lines.at(5), QString(21, u' ') + QStringLiteral("STUDENT DETAILS (ALL) - PENDING PHOTOS"));
        QCOMPARE(lines.at(6).trimmed(), QStringLiteral("COLLEGE : 0012 - GOVT COLLEGE, MYSURU"));
        QCOMPARE(lines.mid(10, 4), (QStringList{QString(), QStringLiteral("Degree: BSC - Bachelor of Science (Physics)"),
                                                QString(43, u'~'),
                                                QStringLiteral("     1  R002        NAME OF R002") + QString(50, u' ')}));
        QCOMPARE(lines.mid(14), (QStringList{rule, QStringLiteral("End of Report"), QString(13, u'~')}));

        // A photo removed since returns its candidate to pending.
        QVERIFY(QFile::remove(w.folder.file(QStringLiteral("Photos/R001.jpg"))));
        QVERIFY(writeActivatedList(w.target(), activated(photos, true)).outcome.written());
        QCOMPARE(w.flag(QStringLiteral("R001")), QStringLiteral("0"));
        QCOMPARE(w.lines().filter(QStringLiteral("  R00")).size(), 2);

        // No candidate in the range at all.
        ActivatedListSelection none = activated(photos, false);
        none.ranges.fromDegree = none.ranges.toDegree = QStringLiteral("MSC");
        result = writeActivatedList(w.target(), none);
        QVERIFY(result.noCandidates);
        QVERIFY(!result.outcome.written());
    }

    void activatedListByCollege()
    {
        World w(QStringLiteral("sqlite"));
        QVERIFY(addReportMasters(w.tdb.db()));
        const QSqlDatabase db = w.tdb.db();
        // Three candidates with an exam-date text: two degrees at college 0012 and one at 0020.
        for (const auto &[regNo, degree, college] :
             {std::tuple{"R1", "BA", "0012"}, std::tuple{"R2", "BSC", "0012"}, std::tuple{"R3", "BSC", "0020"}})
            QVERIFY(addCandidate(db, QLatin1String(regNo), QLatin1String(degree), QLatin1String(college),
                                 QStringLiteral("C26"), {{QStringLiteral("fexamdate"), QStringLiteral("April 2025")}}));
        // No photo files are written here and pendingOnly is off, so every candidate is listed
        // regardless of photos.
        QVERIFY(writeActivatedList(w.target(), activated(w.folder.file(QStringLiteral("Photos")), false)).outcome.written());
        const QStringList lines = w.lines();
        // Neither option: the convocation line twice.
        QCOMPARE(lines.at(4), lines.at(5));
        QCOMPARE(lines.at(7), rule);
        QCOMPARE(lines.at(8), QStringLiteral("Sl.No.  Reg. No.    Student Name                              Exam Date"));
        QCOMPARE(lines.at(13), QStringLiteral("     1  R1          NAME OF R1") + QString(32, u' ') + QStringLiteral("April 2025          "));
        QVERIFY(lines.at(17).startsWith(QStringLiteral("     2  R2")));
        // Each college ends with its own trailer, whose 14-tilde underline of "End of College"
        // carries the form feed.
        QCOMPARE(lines.mid(18, 3), (QStringList{rule, QStringLiteral("End of College"), QString(14, u'~') + QChar(12)}));
        // The next college on a page of its own, numbered on, its serials from 1.
        QVERIFY(lines.at(24).endsWith(QStringLiteral("Page No :  2")));
        QCOMPARE(lines.at(27).trimmed(), QStringLiteral("COLLEGE : 0020 - CITY COLLEGE,"));
        QCOMPARE(lines.at(32), QStringLiteral("Degree: BSC - Bachelor of Science (Physics)"));
        QVERIFY(lines.at(34).startsWith(QStringLiteral("     1  R3")));
    }

    void onlineListByConvocation()
    {
        World w(QStringLiteral("sqlite"));
        QVERIFY(addReportMasters(w.tdb.db()));
        const QSqlDatabase db = w.tdb.db();
        // Only rows with ffeepaid T are fee-paid. R4 lacks it and R5 falls outside the BA-to-BA
        // degree range, so neither appears.
        const Columns paid{{QStringLiteral("ffeepaid"), QStringLiteral("T")}};
        QVERIFY(addCandidate(db, QStringLiteral("R1"), QStringLiteral("BA"), QStringLiteral("0012"), QStringLiteral("C2"), paid));
        QVERIFY(addCandidate(db, QStringLiteral("R2"), QStringLiteral("BA"), QStringLiteral("0012"), QStringLiteral("C1"), paid));
        // R3's factive is null, which makes it the one candidate the notActiveOnly run keeps.
        QVERIFY(addCandidate(db, QStringLiteral("R3"), QStringLiteral("BA"), QStringLiteral("0012"), QStringLiteral("C1"),
                             paid + Columns{{QStringLiteral("factive"), QVariant()}}));
        QVERIFY(addCandidate(db, QStringLiteral("R4"), QStringLiteral("BA"), QStringLiteral("0012"), QStringLiteral("C1")));
        QVERIFY(addCandidate(db, QStringLiteral("R5"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C1"), paid));

        OnlineListSelection s;
        s.ranges = {QStringLiteral("BA"), QStringLiteral("BA"), QStringLiteral("0000"), QStringLiteral("ZZZZ")};
        // Rows are grouped by convocation in code order, C1 before C2, under headings with
        // 15-tilde underlines. Serials run on across groups, so R1 in C2 is serial 3.
        QVERIFY(writeOnlineList(w.target(), s).written());
        QStringList lines = w.lines();
        QCOMPARE(lines.at(4), QString(24, u' ') + QStringLiteral("ONLINE FEE PAID STUDENT DETAILS"));
        QCOMPARE(lines.at(5).trimmed(), QStringLiteral("COURSE BETWEEN BA AND BA"));
        QCOMPARE(lines.at(8), QStringLiteral("Sl.  Reg.        Student                    Degree                       College"));
        QCOMPARE(lines.mid(11, 4), (QStringList{QString(), QStringLiteral("Convocation: C1"), QString(15, u'~'),
                                                QStringLiteral("  1  R2          NAME OF R2                 BA - Bachelor of Arts           0012")}));
        QVERIFY(lines.at(15).startsWith(QStringLiteral("  2  R3")));
        QCOMPARE(lines.at(17), QStringLiteral("Convocation: C2"));
        QVERIFY(lines.at(19).startsWith(QStringLiteral("  3  R1")));
        QCOMPARE(lines.filter(QStringLiteral("R4")).size() + lines.filter(QStringLiteral("R5")).size(), 0);

        // R3 is then the only row and sits at the first row position, index 14.
        s.notActiveOnly = true;
        QVERIFY(writeOnlineList(w.target(), s).written());
        lines = w.lines();
        QCOMPARE(lines.filter(QStringLiteral("NAME OF R")).size(), 1);
        QVERIFY(lines.at(14).startsWith(QStringLiteral("  1  R3")));
    }

    void cancelledByDay_data() { TestDatabase::addBackendColumn(); }
    void cancelledByDay()
    {
        QFETCH(QString, backend);
        World w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        QVERIFY(addReportMasters(w.tdb.db()));
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addCandidate(db, QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26")));
        QVERIFY(addCandidate(db, QStringLiteral("R2"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26")));
        QVERIFY(addCandidate(db, QStringLiteral("X1"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C25")));
        // Each cancellation carries degree, college, certificate and a 27-character reason, of
        // which the report shows only the first 20.
        auto cancel = [&](const char *regNo, const QDateTime &when, const char *certNo) {
            return insertRow(db, QStringLiteral("certcan"),
                             {{QStringLiteral("fdegree"), QStringLiteral("BSC")}, {QStringLiteral("fcollcode"), QStringLiteral("0012")},
                              {QStringLiteral("fregno"), QLatin1String(regNo)}, {QStringLiteral("fcertno"), QLatin1String(certNo)},
                              {QStringLiteral("fdate"), Sql::toDbValue(db, when)},
                              {QStringLiteral("fremarks"), QStringLiteral("A REASON LONGER THAN TWENTY")}});
        };
        QVERIFY(cancel("R2", QDateTime(QDate(2026, 3, 10), QTime(0, 0)), "A000002"));
        // R1's afternoon cancellation on the selected day is listed, so the to-date covers the
        // whole day. X1 is dropped because its candidate is in C25, and R1's later cancellation
        // falls outside the range.
        QVERIFY(cancel("R1", QDateTime(QDate(2026, 3, 10), QTime(15, 30)), "A000001"));
        QVERIFY(cancel("X1", QDateTime(QDate(2026, 3, 10), QTime(0, 0)), "A000009"));
        QVERIFY(cancel("R1", QDateTime(QDate(2026, 3, 11), QTime(0, 0)), "A000011"));

        CancelledListSelection s;
        s.convoCode = QStringLiteral("C26");
        s.convoName = QStringLiteral("March 2026");
        s.fromDate = s.toDate = QDate(2026, 3, 10);
        s.ranges = {QStringLiteral("00000"), QStringLiteral("ZZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")};
        QVERIFY(writeCancelledList(w.target(), s).written());
        const QStringList lines = w.lines();
        QCOMPARE(lines.at(5), QString(25, u' ') + QStringLiteral("CERTIFICATES CANCELLED DETAILS"));
        QCOMPARE(lines.at(7), QStringLiteral("Sl.  Reg.        Student                Cert.    Deg.   Coll. Reason     "));
        QCOMPARE(lines.mid(10, 5),
                 (QStringList{QString(), QStringLiteral("Date: 10/03/2026"), QString(16, u'~'),
                              QStringLiteral("  1  R2          NAME OF R2            A000002   BSC    0012  A REASON LONGER THAN"),
                              QStringLiteral("  2  R1          NAME OF R1            A000001   BSC    0012  A REASON LONGER THAN")}));
        QCOMPARE(lines.mid(15), (QStringList{rule, QStringLiteral("End of Report"), QString(13, u'~')}));

        // A range holding no cancellations returns Empty.
        s.fromDate = QDate(2026, 3, 12);
        s.toDate = QDate(2026, 3, 31);
        QCOMPARE(writeCancelledList(w.target(), s).kind, ReportOutcome::Kind::Empty);
    }

    void mismatchSections_data() { TestDatabase::addBackendColumn(); }
    void mismatchSections()
    {
        QFETCH(QString, backend);
        World w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        // A degree row without a code hides nothing; colleges all known; class PC missing twice.
        QVERIFY(insertRow(db, QStringLiteral("degree"), {{QStringLiteral("fdegree"), QVariant()}}));
        QVERIFY(insertRow(db, QStringLiteral("college"), {{QStringLiteral("fcollcode"), QStringLiteral("0012")}}));
        QVERIFY(insertRow(db, QStringLiteral("class"), {{QStringLiteral("fclasscode"), QStringLiteral("FC")}}));
        // R1 and R2 share degree XYZ and class PC, yet each code is listed once; R3's null class
        // is not reported as a mismatch.
        QVERIFY(addCandidate(db, QStringLiteral("R1"), QStringLiteral("XYZ"), QStringLiteral("0012"), QStringLiteral("C1"),
                             {{QStringLiteral("fclasscode"), QStringLiteral("PC")}}));
        QVERIFY(addCandidate(db, QStringLiteral("R2"), QStringLiteral("XYZ"), QStringLiteral("0012"), QStringLiteral("C2"),
                             {{QStringLiteral("fclasscode"), QStringLiteral("PC")}}));
        QVERIFY(addCandidate(db, QStringLiteral("R3"), QStringLiteral("ABC"), QStringLiteral("0012"), QStringLiteral("C2"),
                             {{QStringLiteral("fclasscode"), QVariant()}}));
        QVERIFY(writeMismatchReport(w.target()).written());
        const QStringList lines = w.lines();
        const QStringList degree{QString(29, u' ') + QStringLiteral("MISMATCH LIST (DEGREE)"), rule, QStringLiteral("Sl.  Degree"),
                                 QStringLiteral("No.  "), rule, QStringLiteral("  1  ABC     "), QStringLiteral("  2  XYZ     "), rule,
                                 QStringLiteral("End of Report for Degree"), QString(24, u'~') + QChar(12)};
        // The degree section has a header block, one row per distinct unknown code in sorted
        // order, and its own trailer ending in a form feed.
        QCOMPARE(lines.mid(4, 10), degree);
        // The college section is left out; the class section starts again at page 1.
        QVERIFY(lines.at(17).endsWith(QStringLiteral("Page No :  1")));
        QCOMPARE(lines.mid(18), (QStringList{QString(30, u' ') + QStringLiteral("MISMATCH LIST (CLASS)"), rule,
                                             QStringLiteral("Sl.  Class"), QStringLiteral("No.  "), rule,
                                             QStringLiteral("  1  PC      "), rule, QStringLiteral("End of Report for Class"),
                                             QString(23, u'~') + QChar(12)}));
    }
};

QTEST_MAIN(tst_RangeListReports)
#include "tst_RangeListReports.moc"
