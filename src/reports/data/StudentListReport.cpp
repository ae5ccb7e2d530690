/*
 * Writes two 80-column text registers for the session's convocation. One lists the candidates of
 * one degree in a college range, college by college. The other counts eligible, printed and
 * pending certificates for each degree of the range. Each writer opens the report target and runs
 * one query that must return a first row. It then installs a page-title callback and writes one
 * detail line per row in a do-while, because the first row is already current. Finally it passes
 * the query and its closing lines to finishRows.
 */
#include "StudentListReport.h"

#include "RegisterStore.h"
#include "ReportHeadings.h"
#include "core/reports/ReportWriter.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace {

const QString dateFormat = QStringLiteral("dd/MM/yyyy");

// Typed codes are bound trimmed and upper-cased, so " ba01 " selects BA01.
QString code(const QString &typed)
{
    return typed.trimmed().toUpper();
}

// Without printedOnly this is "Student Details " with its trailing blank.
QString secondTitle(bool printedOnly)
{
    return QStringLiteral("Student Details ") + (printedOnly ? QStringLiteral("(Certificate Printed Only)") : QString());
}

// Shows the college codes as typed, untrimmed, although the query binds their trimmed upper-case
// form.
QString rangeTitle(const StudentListSelection &s)
{
    return QStringLiteral("College Range ") + s.fromCollege + QStringLiteral(" to ") + s.toCollege;
}

} // namespace

ReportOutcome writeStudentList(const ReportTarget &target, const StudentListSelection &s)
{
    // 80 characters wide and 45 lines a page.
    ReportWriter writer(target.session, 80, 45);
    ReportOutcome outcome;
    // When the target cannot be opened, openReport leaves the reason in outcome and nothing else
    // runs.
    if (!openReport(writer, target, outcome))
        return outcome;
    const QSqlDatabase db = target.session.gConn;

    QSqlQuery query(db);
    QString sql = QStringLiteral(
        "select c.fregno, c.fname, c.fyear, c.fclasscode, c.fcertno, c.fdate, c.fcollcode, g.fcollname"
        " from convo c join college g on g.fcollcode = c.fcollcode join degree d on d.fdegree = c.fdegree"
        " where c.fdegree = ? and c.fcollcode between ? and ?");
    // coalesce makes a null certificate number count as empty, so only rows that carry a number
    // are kept.
    if (s.printedOnly)
        sql += QStringLiteral(" and coalesce(c.fcertno, '') <> ''");
    // The convocation condition comes last so that the four bound values keep the order degree,
    // from college, to college, convocation.
    sql += QStringLiteral(" and c.fconvocode = ? order by c.fdegree, c.fcollcode, c.fregno");
    // If there is no row or the query fails, the reason is in outcome and the report is closed
    // with it.
    if (!selectFirstRow(query, sql, {code(s.degree), code(s.fromCollege), code(s.toCollege), s.convoCode}, outcome))
        return closeReport(writer, outcome);

    RegisterStore store(db);
    // A missing degree only drops its title lines; only a failed read stops the report.
    const std::optional<RegisterStore::Degree> degree = store.degree(s.degree);
    if (store.lastError().isValid())
        return closeReport(writer, ReportOutcome::failed(store.lastError()));
    const QString &heading1 = ReportHeadings::studentList1;
    const QString &heading2 = ReportHeadings::studentList2;
    // The callback is stored in the writer and captures by reference, so degree, s and the
    // headings must stay alive while this function prints.
    writer.setPageTitles([&](ReportWriter &w) {
        w.writeTitle(s.convoName + QStringLiteral(" Convocation"));
        w.writeTitle(secondTitle(s.printedOnly));
        if (degree) {
            w.writeTitle(degree->description);
            // A blank speciality adds no bracketed line.
            if (!degree->speciality.trimmed().isEmpty())
                w.writeTitle(QLatin1Char('(') + degree->speciality + QLatin1Char(')'));
        }
        w.writeTitle(rangeTitle(s));
        w.writeRule();
        w.writeLine(heading1);
        w.writeLine(heading2);
        w.writeRule();
    });

    // The serial runs on across colleges and is not restarted under each college heading.
    qint64 serial = 1;
    QString college;
    bool first = true;
    do {
        writer.startRow();
        const QString rowCollege = query.value(6).toString();
        // first forces a heading for the first row even when its college code is empty, which
        // would equal the initial empty college.
        if (first || rowCollege != college) {
            writer.writeGroupHeading(QStringLiteral("College: ") + rowCollege + QStringLiteral(" - ")
                                     + query.value(7).toString());
            college = rowCollege;
            first = false;
        }
        const QDate date = Sql::toDate(query.value(5));
        writer.writeDetail(ReportWriter::columns({ReportWriter::padNumber(QString::number(serial), 3),
                                                  ReportWriter::padText(query.value(0).toString(), 10),
                                                  ReportWriter::padText(query.value(1).toString(), 30),
                                                  ReportWriter::padText(query.value(2).toString(), 4),
                                                  ReportWriter::padText(query.value(3).toString(), 5),
                                                  ReportWriter::padText(query.value(4).toString(), 8),
                                                  ReportWriter::padText(date.toString(dateFormat), 10)}));
        ++serial;
    } while (query.next());
    return finishRows(writer, query, [&writer] { writer.writeEnd(); });
}

ReportOutcome writeDegreeSummary(const ReportTarget &target, const StudentListSelection &s)
{
    // 80 characters wide and 50 lines a page.
    ReportWriter writer(target.session, 80, 50);
    ReportOutcome outcome;
    if (!openReport(writer, target, outcome))
        return outcome;

    QSqlQuery query(target.session.gConn);
    // Counts a candidate as printed when the certificate number is neither null nor empty.
    const QString printed = QStringLiteral("sum(case when coalesce(c.fcertno, '') <> '' then 1 else 0 end)");
    // The label joins description and speciality with a blank. Grouping by the degree code
    // together with both texts gives one line per degree, ordered by description and then by code.
    const QString sql = QStringLiteral(
        "select coalesce(d.fdescpn, '') || ' ' || coalesce(d.fspecial, '') as fdescpn, count(c.fregno) as ftotcnt, "
        "%1 as fprinted from convo c join degree d on d.fdegree = c.fdegree"
        " where c.fcollcode between ? and ? and c.fconvocode = ?"
        " group by c.fdegree, d.fdescpn, coalesce(d.fspecial, '')"
        " order by coalesce(d.fdescpn, ''), c.fdegree").arg(printed);
    if (!selectFirstRow(query, sql, {code(s.fromCollege), code(s.toCollege), s.convoCode}, outcome))
        return closeReport(writer, outcome);

    const QString &heading1 = ReportHeadings::summary1;
    const QString &heading2 = ReportHeadings::summary2;
    writer.setPageTitles([&](ReportWriter &w) {
        w.writeTitle(s.convoName + QStringLiteral(" Convocation"));
        w.writeTitle(secondTitle(s.printedOnly));
        w.writeTitle(rangeTitle(s));
        w.writeRule();
        w.writeLine(heading1);
        w.writeLine(heading2);
        w.writeRule();
    });

    // Pending is total minus printed: 40 eligible with 25 printed prints 15 pending.
    auto line = [](const QString &serial, const QString &text, qint64 total, qint64 printedCount) {
        return ReportWriter::columns({ReportWriter::padNumber(serial, 3), ReportWriter::padText(text, 50),
                                      ReportWriter::padNumber(QString::number(total), 6),
                                      ReportWriter::padNumber(QString::number(printedCount), 6),
                                      ReportWriter::padNumber(QString::number(total - printedCount), 6)});
    };
    qint64 serial = 1;
    // Running totals across all degree lines feed the closing Total line.
    qint64 eligible = 0;
    qint64 printedTotal = 0;
    do {
        writer.startRow();
        const qint64 total = query.value(1).toLongLong();
        const qint64 printedCount = query.value(2).toLongLong();
        writer.writeDetail(line(QString::number(serial), query.value(0).toString(), total, printedCount));
        eligible += total;
        printedTotal += printedCount;
        ++serial;
    } while (query.next());
    // The Total line leaves the serial blank and prints the summed eligible, printed and pending
    // counts under the same columns.
    return finishRows(writer, query, [&] {
        writer.writeRule();
        writer.writeLine(line(QString(), QStringLiteral("Total"), eligible, printedTotal));
        writer.writeEnd(true);
    });
}
