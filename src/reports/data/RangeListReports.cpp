/*
 * Writes three paged 80-column text reports over a degree range and a college range: the
 * activated-student list, the online fee-paid list and the cancelled-certificate list. Each report
 * opens a ReportWriter, runs a query whose first row selectFirstRow has already fetched, and loops
 * with do-while. A heading is written whenever the grouping key changes, and the query goes to
 * finishRows at the end. The activated list first reads the range's candidates and their stored
 * photo flags, scans the photo folder and stores ISEXIST in a transaction. Only then does it query
 * again, so its pending filter sees the new flags. Page-title lambdas capture locals by reference,
 * so values changed inside the loop show on the next page started.
 */
#include "RangeListReports.h"

#include "ReportHeadings.h"

#include "certificates/printing/CertificateRun.h"
#include "core/reports/ReportWriter.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/files/FolderIndex.h"

#include <QMap>
#include <QSqlQuery>

namespace {

// Range codes are compared trimmed and upper-cased, so a box holding " bsc " is matched as "BSC".
QString code(const QString &typed)
{
    return typed.trimmed().toUpper();
}

// The order matches the four placeholders of rangeJoin (degree from, degree to, college from,
// college to); callers append their own values after these four.
QVariantList rangeValues(const CodeRanges &r)
{
    return {code(r.fromDegree), code(r.toDegree), code(r.fromCollege), code(r.toCollege)};
}

// Shared tail of the candidate queries; both ranges are inclusive, and callers append further "
// and ..." conditions whose placeholders follow the four range values.
const QString rangeJoin = QStringLiteral(" from convo c join college g on g.fcollcode = c.fcollcode"
                                         " join degree d on d.fdegree = c.fdegree"
                                         " where c.fdegree between ? and ? and c.fcollcode between ? and ?");

// A scanned candidate: the key of its row and the photo flag stored before the scan.
struct ScannedCandidate
{
    QString regNo;
    QString degree;
    QString flag;
};

// Looks for every candidate's photograph in one read of the folder, then stores the flags in one
// short transaction: the convocation's unscanned candidates '0', and each scanned candidate's
// flag where it changed. Other operators can save while the folder is read.
bool scanPhotos(const QSqlDatabase &db, const ActivatedListSelection &s, const QList<ScannedCandidate> &rows,
                QSqlError &error)
{
    const FolderIndex photos(s.photoFolder);
    // flag -> degree -> register numbers to write
    QMap<QString, QMap<QString, QStringList>> changes;
    // A found photo means '1', otherwise '0'; only flags that differ from the stored one are
    // queued. Example: stored '' and no photo queues nothing, because the null update below makes
    // it '0'; stored '0' and a photo found queues '1'.
    for (const ScannedCandidate &row : rows) {
        const QString flag =
            CertificateRun::findPhoto(photos, row.regNo).isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        // An unscanned flag turns '0' below.
        if (flag != (row.flag.isEmpty() ? QStringLiteral("0") : row.flag))
            changes[flag][row.degree] << row.regNo;
    }

    // The folder has already been read, so the writing transaction covers only the updates.
    Transaction transaction(db, Transaction::Mode::Writing);
    if (!transaction.isActive()) {
        error = transaction.error();
        return false;
    }
    // This clears null flags for the whole convocation, not only for the range scanned.
    if (!Sql::execute(db, QStringLiteral("update convo set isexist = '0' where isexist is null and fconvocode = ?"),
                      {s.convoCode}, &error))
        return false;
    // Numbers go in bound batches: one pass over CONVO per batch rather than one per candidate
    // (the number first, the cheapest test of a row).
    constexpr qsizetype batchSize = 1000;
    // Grouping by flag and then degree lets each statement bind a single flag and degree. For
    // example, 2500 numbers sharing both go out as batches of 1000, 1000 and 500 placeholders.
    // Values are bound as flag, numbers, convocation, degree, matching the placeholder order.
    for (auto flag = changes.cbegin(); flag != changes.cend(); ++flag) {
        for (auto degree = flag->cbegin(); degree != flag->cend(); ++degree) {
            for (qsizetype from = 0; from < degree->size(); from += batchSize) {
                const QStringList batch = degree->mid(from, batchSize);
                QVariantList values{flag.key()};
                for (const QString &regNo : batch)
                    values << regNo;
                values << s.convoCode << degree.key();
                if (!Sql::execute(db,
                                  QStringLiteral("update convo set isexist = ? where fregno in (")
                                      + QStringList(batch.size(), QStringLiteral("?")).join(QLatin1Char(','))
                                      + QStringLiteral(") and fconvocode = ? and fdegree = ?"),
                                  values, &error))
                    return false;
            }
        }
    }
    if (!transaction.commit()) {
        error = transaction.error();
        return false;
    }
    return true;
}

// Second title line; with neither filter set it repeats the convocation title.
QString activatedTitle(const ActivatedListSelection &s, const QString &convoTitle)
{
    if (s.activeOnly && s.pendingOnly)
        return QStringLiteral("Student Details (Active only) - Pending Photos");
    if (s.pendingOnly)
        return QStringLiteral("Student Details (All) - Pending Photos");
    if (s.activeOnly)
        return QStringLiteral("Student Details (Active only)");
    return convoTitle;
}

} // namespace

ActivatedListResult writeActivatedList(const ReportTarget &target, const ActivatedListSelection &s)
{
    ReportWriter writer(target.session, 80, 45);
    ActivatedListResult result;
    if (!openReport(writer, target, result.outcome))
        return result;
    const QSqlDatabase db = target.session.gConn;
    target.status(QStringLiteral("Checking for the Photos . . ."));

    // The active filter holds no placeholder, and it goes into both the scan query and the list
    // query. With activeOnly set, inactive candidates are neither scanned nor listed.
    const QString active = s.activeOnly ? QStringLiteral(" and c.factive = 'T'") : QString();
    // These values (range codes, then the convocation) serve both queries, since neither the
    // active nor the pending condition adds a placeholder.
    QVariantList values = rangeValues(s.ranges);
    values << s.convoCode;
    QSqlQuery range(db);
    if (!Sql::exec(range, QStringLiteral("select c.fregno, c.fdegree, coalesce(c.isexist, '')") + rangeJoin + active
                              + QStringLiteral(" and c.fconvocode = ?"),
                   values)) {
        result.outcome = closeReport(writer, ReportOutcome::failed(range.lastError()));
        return result;
    }
    // All rows are read before scanning, and finish() releases the read query before scanPhotos
    // opens its writing transaction.
    QList<ScannedCandidate> rows;
    while (range.next())
        rows.append({range.value(0).toString(), range.value(1).toString(), range.value(2).toString()});
    if (range.lastError().isValid()) {
        result.outcome = closeReport(writer, ReportOutcome::failed(range.lastError()));
        return result;
    }
    range.finish();
    QSqlError error;
    // The scan runs even when rows is empty, so the convocation's null flags still become '0'.
    if (!scanPhotos(db, s, rows, error)) {
        result.outcome = closeReport(writer, ReportOutcome::failed(error));
        return result;
    }
    // noCandidates reports only an empty range. A range with candidates but none pending reaches
    // selectFirstRow instead, which sets the outcome.
    if (rows.isEmpty()) {
        result.noCandidates = true;
        result.outcome = closeReport(writer, ReportOutcome::nothingSelected());
        return result;
    }

    target.status(QStringLiteral("Generating, Please Wait ..."));
    QSqlQuery list(db);
    const QString pending = s.pendingOnly ? QStringLiteral(" and c.isexist = '0'") : QString();
    if (!selectFirstRow(list,
                        QStringLiteral("select c.fregno, c.fname, c.fexamdate, c.fdegree, c.fcollcode, g.fcollname, "
                                       "g.ftown, d.fdescpn, coalesce(d.fspecial, '')")
                            + rangeJoin + pending + active
                            + QStringLiteral(" and c.fconvocode = ? order by c.fcollcode, c.fdegree, c.fregno"),
                        values, result.outcome)) {
        result.outcome = closeReport(writer, result.outcome);
        return result;
    }

    const QString convoTitle = s.convoName + QStringLiteral(" Convocation");
    const QString secondTitle = activatedTitle(s, convoTitle);
    const QString &heading = ReportHeadings::activated;
    QString collegeLine;
    // collegeLine is captured by reference and set before startPageIfDue, so each new page titles
    // the college of the row about to be written.
    writer.setPageTitles([&](ReportWriter &w) {
        w.writeTitle(convoTitle);
        w.writeTitle(secondTitle);
        w.writeTitle(collegeLine);
        w.writeRule();
        w.writeLine(heading);
        w.writeRule();
    });

    qint64 serial = 1;
    QString previousCollege;
    QString previousDegree;
    do {
        const QString college = list.value(4).toString();
        const QString degree = list.value(3).toString();
        // Order matters: a full page is ended, a college change closes its section, then the new
        // college line is set before a page is started.
        writer.endPageIfFull();
        if (!previousCollege.isEmpty() && college != previousCollege) {
            // Every college starts on a page of its own, numbered from 1.
            writer.endSection(QStringLiteral("End of College"));
            // Clearing the degree forces a degree heading for the first degree of each college,
            // even when it has the same code as the last degree of the previous college.
            previousDegree.clear();
            serial = 1;
        }
        // Cut to 80 characters so the title fits the report width.
        collegeLine = (QStringLiteral("College : ") + college + QStringLiteral(" - ") + list.value(5).toString()
                       + QStringLiteral(", ") + list.value(6).toString())
                          .left(80);
        writer.startPageIfDue();
        if (degree != previousDegree) {
            const QString speciality = list.value(8).toString();
            writer.writeGroupHeading(QStringLiteral("Degree: ") + degree + QStringLiteral(" - ") + list.value(7).toString()
                                         + (speciality.isEmpty() ? QString() : QStringLiteral(" (") + speciality + QLatin1Char(')')),
                                     false);
        }
        // Columns: serial (6), register number (10), name (40), value 2 of the query (20).
        writer.writeDetail(ReportWriter::columns({ReportWriter::padNumber(QString::number(serial), 6),
                                                  ReportWriter::padText(list.value(0).toString(), 10),
                                                  ReportWriter::padText(list.value(1).toString(), 40),
                                                  ReportWriter::padText(list.value(2).toString(), 20)}));
        ++serial;
        previousDegree = degree;
        previousCollege = college;
    } while (list.next());
    result.outcome = finishRows(writer, list, [&writer] { writer.writeEnd(); });
    return result;
}

ReportOutcome writeOnlineList(const ReportTarget &target, const OnlineListSelection &s)
{
    ReportWriter writer(target.session, 80, 45);
    ReportOutcome outcome;
    if (!openReport(writer, target, outcome))
        return outcome;
    QSqlQuery query(target.session.gConn);
    // coalesce makes a null FACTIVE count as not active.
    const QString notActive = s.notActiveOnly ? QStringLiteral(" and coalesce(c.factive, '') <> 'T'") : QString();
    // No convocation condition: every convocation is listed, with a null code sorted first as an
    // empty string.
    if (!selectFirstRow(query,
                   QStringLiteral("select c.fregno, c.fname, c.fdegree, d.fdescpn, c.fcollcode, coalesce(c.fconvocode, '')")
                       + rangeJoin + QStringLiteral(" and c.ffeepaid = 'T'") + notActive
                       + QStringLiteral(" order by coalesce(c.fconvocode, ''), c.fdegree, c.fcollcode, c.fregno"),
                   rangeValues(s.ranges), outcome))
        return closeReport(writer, outcome);

    const QString &heading1 = ReportHeadings::online1;
    const QString &heading2 = ReportHeadings::online2;
    const CodeRanges &r = s.ranges;
    // The titles show the ranges as the boxes hold them, untrimmed and in the typed case, while
    // the query compares the upper-cased codes.
    writer.setPageTitles([&](ReportWriter &w) {
        w.writeTitle(QStringLiteral("Online Fee Paid Student Details"));
        w.writeTitle(QStringLiteral("Course between ") + r.fromDegree + QStringLiteral(" and ") + r.toDegree);
        w.writeTitle(QStringLiteral("College between ") + r.fromCollege + QStringLiteral(" and ") + r.toCollege);
        w.writeRule();
        w.writeLine(heading1);
        w.writeLine(heading2);
        w.writeRule();
    });
    qint64 serial = 1;
    QString previousConvo;
    do {
        writer.startRow();
        const QString convo = query.value(5).toString();
        // previousConvo starts empty, so leading rows with an empty convocation code get no
        // heading; a heading appears only at the first non-empty code.
        if (convo != previousConvo) {
            writer.writeGroupHeading(QStringLiteral("Convocation: ") + convo, false);
            previousConvo = convo;
        }
        writer.writeDetail(ReportWriter::columns(
            {ReportWriter::padNumber(QString::number(serial), 3), ReportWriter::padText(query.value(0).toString(), 10),
             ReportWriter::padText(query.value(1).toString(), 25),
             ReportWriter::padText(query.value(2).toString() + QStringLiteral(" - ") + query.value(3).toString(), 30),
             ReportWriter::padText(query.value(4).toString(), 4)}));
        ++serial;
    } while (query.next());
    return finishRows(writer, query, [&writer] { writer.writeEnd(); });
}

ReportOutcome writeCancelledList(const ReportTarget &target, const CancelledListSelection &s)
{
    ReportWriter writer(target.session, 80, 45);
    ReportOutcome outcome;
    if (!openReport(writer, target, outcome))
        return outcome;
    const QSqlDatabase db = target.session.gConn;
    QSqlQuery query(db);
    // Cancellation days from the first up to the last, whatever time of day a row carries.
    QVariantList values{Sql::toDbValue(db, s.fromDate), Sql::toDbValue(db, s.toDate.addDays(1))};
    values += rangeValues(s.ranges);
    values << s.convoCode;
    // CONVO is joined on degree, college and register number so the convocation test applies to
    // the cancelled candidate's own row. The range tests use the codes stored in CERTCAN.
    if (!selectFirstRow(query,
                   QStringLiteral("select k.fregno, c.fname, k.fcertno, k.fdegree, k.fcollcode, k.fremarks, k.fdate"
                                  " from certcan k join convo c on c.fdegree = k.fdegree and c.fcollcode = k.fcollcode"
                                  " and c.fregno = k.fregno join degree d on d.fdegree = k.fdegree"
                                  " join college g on g.fcollcode = k.fcollcode"
                                  " where k.fdate >= ? and k.fdate < ? and k.fdegree between ? and ?"
                                  " and k.fcollcode between ? and ? and c.fconvocode = ?"
                                  " order by k.fdate, k.fdegree, k.fcollcode, k.fregno"),
                   values, outcome))
        return closeReport(writer, outcome);

    const QString &heading1 = ReportHeadings::cancelled1;
    const QString &heading2 = ReportHeadings::cancelled2;
    writer.setPageTitles([&](ReportWriter &w) {
        w.writeTitle(s.convoName + QStringLiteral(" Convocation"));
        w.writeTitle(QStringLiteral("Certificates Cancelled Details"));
        w.writeRule();
        w.writeLine(heading1);
        w.writeLine(heading2);
        w.writeRule();
    });
    qint64 serial = 1;
    QDate previousDate;
    // previousDate starts as a null QDate, and a row whose date converts to a null QDate would
    // compare equal to it. The flag makes sure the first row always gets a date heading.
    bool first = true;
    do {
        writer.startRow();
        const QDate day = Sql::toDate(query.value(6));
        if (first || day != previousDate) {
            writer.writeGroupHeading(QStringLiteral("Date: ") + day.toString(QStringLiteral("dd/MM/yyyy")), false);
            previousDate = day;
            first = false;
        }
        writer.writeDetail(ReportWriter::columns(
            {ReportWriter::padNumber(QString::number(serial), 3), ReportWriter::padText(query.value(0).toString(), 10),
             ReportWriter::padText(query.value(1).toString(), 20), ReportWriter::padText(query.value(2).toString(), 8),
             ReportWriter::padText(query.value(3).toString(), 5), ReportWriter::padText(query.value(4).toString(), 4),
             ReportWriter::padText(query.value(5).toString(), 20)}));
        ++serial;
    } while (query.next());
    return finishRows(writer, query, [&writer] { writer.writeEnd(); });
}
