/*
 * Checks the data functions behind the printed-certificate register against small seeded tables:
 * the datewise list, the all-convocation summary, the convocation ledger, the CSV export and the
 * online update. Each slot builds a ReportWorld on a test database and seeds masters with
 * addReportMasters and candidates with addCandidate. It then runs one writer through w.target()
 * and compares the lines read back with w.lines(). Slots with a _data twin run once per backend
 * row from TestDatabase. The online update also needs a MariaDB server described in the
 * environment and is skipped without one.
 */
#include "ReportRows.h"
#include "import/data/OnlineDb.h"
#include "platform/files/IniFile.h"
#include "reports/data/PrintedRegister.h"
#include "support/MySqlServer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

namespace {
// The 80-column ruler that frames each report. A page ends with the ruler followed by a form feed,
// so indexOf(pageEnd) finds the first page break.
const QString rule = QString(80, QLatin1Char('='));
const QString pageEnd = rule + QChar(12);

// Selects convocation C26 between two days of one month, with the degree bounds 00000–ZZZZZ and
// the college bounds 0000–ZZZZ open, so the ranges never filter the seeded rows.
PrintedSelection march(int fromDay, int toDay)
{
    PrintedSelection s;
    s.convoCode = QStringLiteral("C26");
    s.convoName = QStringLiteral("March 2026");
    s.fromDate = QDate(2026, 3, fromDay);
    s.toDate = QDate(2026, 3, toDay);
    s.ranges = {QStringLiteral("00000"), QStringLiteral("ZZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")};
    return s;
}

// A printed certificate: number, certificate date (none when null) and print day.
Columns printed(const QString &certNo, const QDate &certDate, const QDateTime &printDay, const QSqlDatabase &db)
{
    // A missing certificate date is stored as a null QVariant rather than passed through
    // Sql::toDbValue. fexamtype is always R here, and the CSV test reads it back.
    return {{QStringLiteral("fcertno"), certNo},
            {QStringLiteral("fdate"), certDate.isValid() ? Sql::toDbValue(db, certDate) : QVariant()},
            {QStringLiteral("fprintdate"), Sql::toDbValue(db, printDay)},
            {QStringLiteral("fexamtype"), QStringLiteral("R")}};
}
} // namespace

// The printed-certificate register: datewise list, summary of all convocations, ledger, CSV
// export and the online update.
class tst_PrintedRegister : public QObject
{
    Q_OBJECT

private slots:
    // Adds one row per backend, so the slot runs on each.
    void datewiseGroupsAndPages_data() { TestDatabase::addBackendColumn(); }
    void datewiseGroupsAndPages()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // Every listed row is printed late on the single selected day, so the to-date must cover
        // the whole day, while X4, printed at midnight of the following day, must not be listed.
        const QDateTime day3(QDate(2026, 3, 3), QTime(16, 45));
        // R000 has the earlier certificate date, so it forms the first group and takes serial 1.
        // The 46 others share the second date, so serial n holds R(n-1); for example, serial 45 is
        // R044.
        QVERIFY(addCandidate(db, QStringLiteral("R000"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             printed(QStringLiteral("A000100"), QDate(2026, 3, 1), day3, db)));
        for (int i = 1; i <= 46; ++i)
            QVERIFY(addCandidate(db, QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("BSC"),
                                 QStringLiteral("0012"), QStringLiteral("C26"),
                                 printed(QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2026, 3, 2), day3, db)));
        // Not listed: inactive, unprinted, another convocation, printed after the range.
        Columns inactive = printed(QStringLiteral("X1"), QDate(2026, 3, 1), day3, db);
        // X2 counts as unprinted because its certificate number is empty. The filter on "  X" at
        // the end confirms that none of the four rows is listed.
        inactive << std::pair{QStringLiteral("factive"), QVariant(QStringLiteral("F"))};
        QVERIFY(addCandidate(db, QStringLiteral("X1"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"), inactive));
        QVERIFY(addCandidate(db, QStringLiteral("X2"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             printed(QString(), QDate(2026, 3, 1), day3, db)));
        QVERIFY(addCandidate(db, QStringLiteral("X3"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C25"),
                             printed(QStringLiteral("X3"), QDate(2026, 3, 1), day3, db)));
        QVERIFY(addCandidate(db, QStringLiteral("X4"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             printed(QStringLiteral("X4"), QDate(2026, 3, 1), QDateTime(QDate(2026, 3, 4), QTime(0, 0)), db)));

        QVERIFY(writeDatewiseList(w.target(), march(3, 3)).written());
        const QStringList lines = w.lines();
        // The title is at index 5 and the column header at 7. Then come a blank line, the group
        // heading, a tilde underline as long as the heading's 16 characters, and the first row.
        QCOMPARE(lines.at(5), QString(26, u' ') + QStringLiteral("CERTIFICATE PRINTED DETAILS"));
        QCOMPARE(lines.at(7), QStringLiteral("Sl.  Reg.        Student                 Cert.   Degree           College      "));
        QCOMPARE(lines.mid(10, 4), (QStringList{QString(), QStringLiteral("Date: 01/03/2026"), QString(16, u'~'),
                                                QStringLiteral("  1  R000        NAME OF R000          A000100   "
                                                               "Bachelor of Sci  Govt College   ")}));
        QCOMPARE(lines.at(15), QStringLiteral("Date: 02/03/2026"));
        // 45 lines on page 1 (date groups uncounted), the 46th line on page 2 with no group.
        const qsizetype end = lines.indexOf(pageEnd);
        // The page number line comes four lines after the break, and rows resume seven lines
        // later, carrying on at serials 46 and 47 (R045 and R046).
        QVERIFY(lines.at(end - 1).startsWith(QStringLiteral(" 45  R044")));
        QVERIFY(lines.at(end + 4).endsWith(QStringLiteral("Page No :  2")));
        QVERIFY(lines.at(end + 11).startsWith(QStringLiteral(" 46  R045")));
        QVERIFY(lines.at(end + 12).startsWith(QStringLiteral(" 47  R046")));
        // After the last row come the ruler, End of Report and a 13-tilde underline, with no form
        // feed.
        QCOMPARE(lines.mid(end + 13), (QStringList{rule, QStringLiteral("End of Report"), QString(13, u'~')}));
        QCOMPARE(lines.filter(QStringLiteral("  X")).size(), 0);

        // A range that holds no print dates gives the Empty outcome rather than a report of bare
        // headings.
        QCOMPARE(writeDatewiseList(w.target(), march(5, 6)).kind, ReportOutcome::Kind::Empty);
    }

    void summaryOfAllConvocations()
    {
        ReportWorld w(QStringLiteral("sqlite"));
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        QVERIFY(insertRow(db, QStringLiteral("masconvo"), {{QStringLiteral("fconvocode"), QStringLiteral("C25")},
                                                          {QStringLiteral("fconvoname"), QStringLiteral("March 2025")}}));
        // All four candidates share one print day; the loop varies convocation, college and active
        // flag and numbers the certificates N1 to N4.
        const QDateTime day(QDate(2026, 3, 5), QTime(0, 0));
        int n = 0;
        // C26 twice (inactive counted, college ignored), C25 once, C99 has no master row.
        for (const auto &[convo, college, active] : {std::tuple{"C26", "0012", "T"}, std::tuple{"C26", "9999", "F"},
                                                     std::tuple{"C25", "0012", "T"}, std::tuple{"C99", "0012", "T"}}) {
            // Each pass increments n first, so the registration and certificate numbers run 1 to
            // 4.
            Columns columns = printed(QStringLiteral("N%1").arg(++n), QDate(2026, 3, 1), day, db);
            columns << std::pair{QStringLiteral("factive"), QVariant(QLatin1String(active))};
            QVERIFY(addCandidate(db, QStringLiteral("R%1").arg(n), QStringLiteral("BSC"), QLatin1String(college),
                                 QLatin1String(convo), columns));
        }
        int announced = 0;
        // The callback runs once for a written summary and never for an empty one.
        QVERIFY(writeConvocationSummary(w.target(), march(5, 5), [&announced] { ++announced; }).written());
        QCOMPARE(announced, 1);
        const QStringList lines = w.lines();
        // Names come out with " Convocation" appended. Rows are ordered by code, C25 before C26,
        // with a blank line after each.
        QCOMPARE(lines.mid(4, 4), (QStringList{QString(), QString(16, u' ') + QStringLiteral("CERTIFICATE PRINTED DETAILS (ALL CONVOCATIONS) "),
                                               QString(), QString(22, u' ') + QStringLiteral("DATE RANGE : 05/03/2026 TO 05/03/2026")}));
        QCOMPARE(lines.mid(9, 2), (QStringList{QStringLiteral("Sl.  Convo.    Convocation Name                    Total Cert."),
                                               QStringLiteral("No.  Code                                           Printed")}));
        // The total is 1 + 2 = 3: C99's candidate is left out of the total as well as the rows.
        QCOMPARE(lines.mid(12), (QStringList{
                                    QStringLiteral("  1    C25     March 2025 Convocation                     1"), QString(),
                                    QStringLiteral("  2    C26     March 2026 Convocation                     2"), QString(),
                                    QString(80, u'-'),
                                    QStringLiteral("         Total Certificates                               3"), rule,
                                    QStringLiteral("End of Report"), QString(13, u'~')}));

        announced = 0;
        QCOMPARE(writeConvocationSummary(w.target(), march(6, 7), [&announced] { ++announced; }).kind,
                 ReportOutcome::Kind::Empty);
        QCOMPARE(announced, 0);
    }

    void ledgerPagesByDegree_data() { TestDatabase::addBackendColumn(); }
    void ledgerPagesByDegree()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        const QDateTime day(QDate(2026, 3, 5), QTime(0, 0));
        // 26 printed BSC candidates at one college fill one page of 23 rows plus three rows on the
        // next.
        for (int i = 1; i <= 26; ++i)
            QVERIFY(addCandidate(db, QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("BSC"),
                                 QStringLiteral("0012"), QStringLiteral("C26"),
                                 printed(QStringLiteral("A%1").arg(i), QDate(2026, 3, 1), day, db)));
        // Not printed: only in the ledger of every active candidate, on a page of its degree.
        QVERIFY(addCandidate(db, QStringLiteral("B001"), QStringLiteral("BA"), QStringLiteral("0012"), QStringLiteral("C26")));

        // true limits the ledger to printed candidates. Each row is followed by a 120-dash line,
        // which is why the last row of page 1 sits two lines above the break.
        QVERIFY(writeConvocationLedger(w.target(), march(5, 5), true).written());
        QStringList lines = w.lines();
        const QString wideRule(120, u'=');
        // Headings are centred in 120 columns, so they are trimmed before comparing.
        QCOMPARE(lines.at(4).trimmed(), QStringLiteral("CONVOCATION LEDGER - MARCH 2026 CONVOCATION [12-03-2026]"));
        QCOMPARE(lines.at(6).trimmed(), QStringLiteral("COURSE: BSC - BACHELOR OF SCIENCE[PHYSICS]"));
        // The tilde underline is as long as the college heading's 27 characters; after the break
        // the next row comes 12 lines later.
        QCOMPARE(lines.mid(10, 4), (QStringList{wideRule, QStringLiteral("0012 - Govt College, Mysuru"), QString(27, u'~'),
                                                QStringLiteral("   1  R001        NAME OF R001                    FC       A1        "
                                                               "  05/03/2026    ")}));
        QCOMPARE(lines.at(14), QString(120, u'-'));
        // 23 candidates under the college heading, then page 2 with the other 3 and no heading.
        const qsizetype end = lines.indexOf(wideRule + QChar(12));
        QVERIFY(lines.at(end - 2).startsWith(QStringLiteral("  23  R023")));
        QVERIFY(lines.at(end + 12).startsWith(QStringLiteral("  24  R024")));
        QCOMPARE(lines.filter(QStringLiteral("B001")).size(), 0);

        // With false every active candidate is listed: 1 page for BA's single row plus 2 for BSC's
        // 26 (23 + 3) gives the 3 page numbers. Serials run on across degrees, so R001 is serial
        // 2.
        QVERIFY(writeConvocationLedger(w.target(), march(5, 5), false).written());
        lines = w.lines();
        // BA first, then BSC from a page of its own without a college heading: three pages.
        QCOMPARE(lines.filter(QStringLiteral("Page No :")).size(), 3);
        QCOMPARE(lines.at(6).trimmed(), QStringLiteral("COURSE: BA - BACHELOR OF ARTS"));
        // An unprinted row leaves the certificate and print-date columns blank, 26 spaces wide.
        QCOMPARE(lines.at(13), QStringLiteral("   1  B001        NAME OF B001                    FC       ") + QString(26, u' '));
        QCOMPARE(lines.at(15), QString(120, u'=') + QChar(12));
        QVERIFY(lines.at(27).startsWith(QStringLiteral("   2  R001")));
        // Both degrees share college 0012, so its heading appears only once, on the BA page.
        QCOMPARE(lines.filter(QStringLiteral("0012 - Govt College")).size(), 1);
    }

    void csvExport()
    {
        ReportWorld w(QStringLiteral("sqlite"));
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        const QDateTime day(QDate(2026, 3, 5), QTime(9, 0));
        QVERIFY(addCandidate(db, QStringLiteral("R001"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             printed(QStringLiteral("A000012"), QDate(2026, 3, 1), day, db)));
        QVERIFY(addCandidate(db, QStringLiteral("R002"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             printed(QStringLiteral("A,13"), QDate(), day, db)));
        QStringList statuses;
        // The status callback collects every progress text so that the last one can be checked.
        ReportTarget target{w.session, QString(), {}, [&statuses](const QString &text) { statuses << text; }};
        const QDate today(2026, 3, 5);
        // The date passed in, not the system date, names the file: CERTDET plus ddMMyyyy under CSV
        // in the given folder.
        RegisterRunResult result = exportPrintedCsv(target, march(5, 5), w.folder.path(), today);
        QVERIFY(result.outcome.written());
        QCOMPARE(result.count, 2);
        QCOMPARE(result.path, w.folder.file(QStringLiteral("CSV/CERTDET05032026.csv")));
        QFile file(result.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Fields are comma-separated with CRLF endings. A certificate number holding a comma is
        // quoted, and a null certificate date leaves the last field empty.
        QCOMPARE(file.readAll(), QByteArray("BSC,2025,R,0012,R002,\"A,13\",05/03/2026,\r\n"
                                            "BSC,2025,R,0012,R001,A000012,05/03/2026,01/03/2026\r\n"));
        // The last progress text names the last record written.
        QCOMPARE(statuses.last(), QStringLiteral("Exporting Data ... Regno: R001 - A000012..."));

        // Nothing selected: the export of the day stays.
        result = exportPrintedCsv(target, march(6, 6), w.folder.path(), today);
        QCOMPARE(result.outcome.kind, ReportOutcome::Kind::Empty);
        QVERIFY(QFileInfo(w.folder.file(QStringLiteral("CSV/CERTDET05032026.csv"))).size() > 0);
    }

    void onlineUpdate()
    {
        // Without a server described in the environment, present() is false and the slot is
        // skipped.
        const MySqlServer server = MySqlServer::fromEnvironment();
        if (!server.present())
            QSKIP("no MariaDB server (DQX_TEST_MYSQL)");
        ReportWorld w(QStringLiteral("sqlite"));
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // The process id in the database name keeps concurrent runs on one server apart.
        const QString database = QStringLiteral("dqx_reports_online_%1").arg(QCoreApplication::applicationPid());
        // The INI file holds the server login under ONLINE, config/online.ini maps unit 777 to the
        // scratch database, and gUnitCode selects that unit.
        IniFile ini(w.folder.file(QStringLiteral("Quillora.INI")));
        ini.setValue(QStringLiteral("ONLINE"), QStringLiteral("SERVER"), server.host);
        ini.setValue(QStringLiteral("ONLINE"), QStringLiteral("PORT"), QString::number(server.port));
        ini.setValue(QStringLiteral("ONLINE"), QStringLiteral("USERNAME"), server.user);
        ini.setValue(QStringLiteral("ONLINE"), QStringLiteral("PASSWORD"), server.password);
        w.folder.write(QStringLiteral("config/online.ini"),
                       QStringLiteral("[777]\nDATABASE=%1\nNAME=Test\n").arg(database).toUtf8());
        w.session.gUnitCode = QStringLiteral("777");
        {
            // Creates dcstud. R1's row has no certificate, R2's C26 row holds an old number, and
            // an R2 row for C25 must stay untouched. The block ends these handles before the later
            // removeDatabase, which Qt needs for a connection no longer in use.
            QSqlDatabase admin = server.connection(QStringLiteral("reports_admin"));
            QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
            QSqlQuery q(admin);
            for (const QString &statement :
                 {QStringLiteral("drop database if exists %1").arg(database), QStringLiteral("create database %1").arg(database),
                  QStringLiteral("create table %1.dcstud (fregno varchar(20) not null, fcollcode varchar(10), fdegree "
                                 "varchar(10), fcnvno varchar(10), fcertno varchar(20), fcertdate datetime null)")
                      .arg(database),
                  QStringLiteral("insert into %1.dcstud values ('R1', '0012', 'BSC', 'C26', null, '2000-01-01'), "
                                 "('R2', '0012', 'BSC', 'C26', 'OLD', '2000-01-01'), ('R2', '0012', 'BSC', 'C25', 'KEEP', null)")
                      .arg(database)})
                QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
        }
        const QDateTime day(QDate(2026, 3, 5), QTime(0, 0));
        // R1 has a certificate date, R2 has none and R3 has no online row. Only R1 has a convofee
        // row, so only R1 passes the fee-paid filter.
        QVERIFY(addCandidate(db, QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             printed(QStringLiteral("A1"), QDate(2026, 3, 1), day, db)));
        QVERIFY(addCandidate(db, QStringLiteral("R2"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             printed(QStringLiteral("A2"), QDate(), day, db)));
        QVERIFY(addCandidate(db, QStringLiteral("R3"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             printed(QStringLiteral("A3"), QDate(2026, 3, 2), day, db)));
        QVERIFY(insertRow(db, QStringLiteral("convofee"), {{QStringLiteral("fregno"), QStringLiteral("R1")}}));

        int opened = 0;
        // Counts every request for a connection, so the last check can prove that the empty run
        // never connects.
        auto open = [&] {
            ++opened;
            QString error;
            const bool ok = connectOnlineDb(w.session, &error);
            if (!ok)
                qWarning() << error;
            return ok;
        };
        const ReportTarget target{w.session, QString(), {}, {}};
        // The first run updates R1 and R2, reports R3 as not found online and closes the online
        // connection afterwards.
        RegisterRunResult result = updateOnlineCertificates(target, march(5, 5), false, open);
        QVERIFY(result.outcome.written());
        QCOMPARE(result.count, 2);
        QCOMPARE(result.notFound, QStringList{QStringLiteral("R3")});
        QVERIFY(!w.session.gOnlineConn.isOpen());
        // Fee-paid only: R1 alone, whose row already holds these values and still counts.
        result = updateOnlineCertificates(target, march(5, 5), true, open);
        QCOMPARE(result.count, 1);
        QVERIFY(result.notFound.isEmpty());
        // Nothing printed in the range: no connection.
        result = updateOnlineCertificates(target, march(6, 6), false, open);
        QCOMPARE(result.outcome.kind, ReportOutcome::Kind::Empty);
        // Only two opens in three runs: the empty range returns before connecting.
        QCOMPARE(opened, 2);

        {
            QSqlDatabase admin = QSqlDatabase::database(QStringLiteral("reports_admin"));
            QSqlQuery q(admin);
            QVERIFY(q.exec(QStringLiteral("select fregno, fcnvno, fcertno, fcertdate from %1.dcstud order by fregno, fcnvno")
                               .arg(database)));
            QStringList rows;
            while (q.next())
                rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                    q.value(3).isNull() ? QStringLiteral("null") : q.value(3).toDate().toString(Qt::ISODate)}
                            .join(QLatin1Char(' '));
            // R2's C26 row takes A2 and a null date in place of OLD and its stored date, and R2's
            // C25 row keeps KEEP, so rows are matched by registration and convocation together.
            QCOMPARE(rows, (QStringList{QStringLiteral("R1 C26 A1 2026-03-01"), QStringLiteral("R2 C25 KEEP null"),
                                        QStringLiteral("R2 C26 A2 null")}));
            // Drops the scratch database so that reruns start clean.
            QVERIFY(q.exec(QStringLiteral("drop database %1").arg(database)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reports_admin"));
    }
};

QTEST_MAIN(tst_PrintedRegister)
#include "tst_PrintedRegister.moc"
