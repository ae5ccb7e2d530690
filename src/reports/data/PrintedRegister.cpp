/*
 * Selects candidates whose certificates were printed within a day range and turns them into
 * listings, a convocation summary, a ledger, a CSV file, or updates on the online database.
 * printedSql and printedValues build the shared statement and bind values in matching order, and
 * dayRange makes the day bounds half-open. Each function calls selectFirstRow, then walks the rows
 * in a do-while that starts on the first row already fetched. Reports end through finishRows with
 * their closing lines. The CSV and online functions check errors themselves.
 */
#include "PrintedRegister.h"

#include "ReportHeadings.h"
#include "core/reports/ReportWriter.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

namespace {

const QString dateFormat = QStringLiteral("dd/MM/yyyy");

// Codes are compared trimmed and upper-case: " ba " becomes "BA".
QString code(const QString &typed)
{
    return typed.trimmed().toUpper();
}

QString dayText(const QVariant &value)
{
    return Sql::toDate(value).toString(dateFormat);
}

// The print days from..to as bound values: from the first day up to the day after the last,
// whatever time of day a row carries.
QVariantList dayRange(const QSqlDatabase &db, const PrintedSelection &s)
{
    // From day D to day E binds D and E+1. The statement compares >= D and < E+1, so a row stamped
    // late on day E still counts.
    return {Sql::toDbValue(db, s.fromDate), Sql::toDbValue(db, s.toDate.addDays(1))};
}

// The active, printed candidates of the convocation printed in the day range, in the order of
// their certificate date (none first), degree, college and register number.
QString printedSql(const QString &columns, bool feePaidOnly)
{
    // The fee join keeps only candidates that have a convofee row.
    return QStringLiteral("select ") + columns
           + QStringLiteral(" from convo c join college g on g.fcollcode = c.fcollcode join degree d on d.fdegree = c.fdegree")
           + (feePaidOnly ? QStringLiteral(" join convofee f on f.fregno = c.fregno") : QString())
           + QStringLiteral(" where c.factive = 'T' and coalesce(c.fcertno, '') <> ''"
                            " and c.fprintdate >= ? and c.fprintdate < ?"
                            " and c.fdegree between ? and ? and c.fcollcode between ? and ? and c.fconvocode = ?"
                            " order by case when c.fdate is null then 0 else 1 end, c.fdate, c.fdegree, c.fcollcode,"
                            " c.fregno");
}

QVariantList printedValues(const QSqlDatabase &db, const PrintedSelection &s)
{
    // The values are bound in the order of the statement's ? marks: two day bounds, degree range,
    // college range, convocation code.
    QVariantList values = dayRange(db, s);
    values << code(s.ranges.fromDegree) << code(s.ranges.toDegree) << code(s.ranges.fromCollege)
           << code(s.ranges.toCollege) << s.convoCode;
    return values;
}

// A CSV field as RFC 4180 has it: quoted when it holds a comma, a quote or a line break.
QString csvField(const QString &value)
{
    // A field that needs no quoting is returned unchanged. Otherwise inner quotes are doubled and
    // the field is quoted: a,"b becomes "a,""b".
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\r'))
        && !value.contains(QLatin1Char('\n')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

ReportOutcome writeDatewiseList(const ReportTarget &target, const PrintedSelection &s)
{
    ReportWriter writer(target.session, 80, 45);
    ReportOutcome outcome;
    if (!openReport(writer, target, outcome))
        return outcome;
    const QSqlDatabase db = target.session.gConn;
    QSqlQuery query(db);
    // When selectFirstRow returns false, the report is closed with the outcome it filled.
    if (!selectFirstRow(query,
                   printedSql(QStringLiteral("c.fregno, c.fname, c.fcertno, d.fdescpn, g.fcollname, c.fdate"), false),
                   printedValues(db, s), outcome))
        return closeReport(writer, outcome);

    writer.setPageTitles([&s](ReportWriter &w) {
        w.writeTitle(s.convoName + QStringLiteral(" Convocation"));
        w.writeTitle(QStringLiteral("Certificate Printed Details"));
        w.writeRule();
        w.writeLine(ReportHeadings::datewise1);
        w.writeLine(ReportHeadings::datewise2);
        w.writeRule();
    });
    qint64 serial = 1;
    QString previousDate;
    bool first = true;
    do {
        writer.startRow();
        const QString date = dayText(query.value(5));
        // first is needed because previousDate starts empty, and an empty day text would otherwise
        // match it and skip the first heading.
        if (first || date != previousDate) {
            writer.writeGroupHeading(QStringLiteral("Date: ") + date, false);
            previousDate = date;
            first = false;
        }
        writer.writeDetail(ReportWriter::columns(
            {ReportWriter::padNumber(QString::number(serial), 3), ReportWriter::padText(query.value(0).toString(), 10),
             ReportWriter::padText(query.value(1).toString(), 20), ReportWriter::padText(query.value(2).toString(), 8),
             ReportWriter::padText(query.value(3).toString(), 15), ReportWriter::padText(query.value(4).toString(), 15)}));
        ++serial;
    } while (query.next());
    return finishRows(writer, query, [&writer] { writer.writeEnd(); });
}

ReportOutcome writeConvocationSummary(const ReportTarget &target, const PrintedSelection &s,
                                      const std::function<void()> &announce)
{
    ReportWriter writer(target.session, 80, 45);
    ReportOutcome outcome;
    if (!openReport(writer, target, outcome))
        return outcome;
    const QSqlDatabase db = target.session.gConn;
    QSqlQuery query(db);
    // The degree bounds here are bound as typed, and they come before the day bounds, matching the
    // order of the ? marks.
    QVariantList values{s.ranges.fromDegree, s.ranges.toDegree};
    values += dayRange(db, s);
    if (!selectFirstRow(query,
                   QStringLiteral("select c.fconvocode, m.fconvoname, count(c.fdegree) from convo c join masconvo m"
                                  " on m.fconvocode = c.fconvocode where coalesce(c.fconvocode, '') <> ''"
                                  " and coalesce(c.fdegree, '') <> '' and coalesce(c.fcertno, '') <> ''"
                                  " and c.fdegree between ? and ? and c.fprintdate >= ? and c.fprintdate < ?"
                                  " group by c.fconvocode, m.fconvoname order by c.fconvocode, m.fconvoname"),
                   values, outcome))
        return closeReport(writer, outcome);
    // announce runs only after rows were found.
    if (announce)
        announce();

    const QString range = QStringLiteral("Date Range : ") + s.fromDate.toString(dateFormat) + QStringLiteral(" to ")
                          + s.toDate.toString(dateFormat);
    writer.setPageTitles([&range](ReportWriter &w) {
        w.writeLine();
        w.writeTitle(QStringLiteral("Certificate Printed Details (All Convocations) "));
        w.writeLine();
        w.writeTitle(range);
        w.writeRule();
        w.writeLine(ReportHeadings::convoSummary1);
        w.writeLine(ReportHeadings::convoSummary2);
        w.writeRule();
    });
    qint64 serial = 1;
    qint64 total = 0;
    do {
        writer.startRow();
        // Each row carries one convocation's count; the counts are added up for the total line.
        const qint64 count = query.value(2).toLongLong();
        writer.writeDetail(ReportWriter::padNumber(QString::number(serial), 3) + QStringLiteral("  ")
                           + ReportWriter::padNumber(query.value(0).toString(), 5) + QString(5, QLatin1Char(' '))
                           + ReportWriter::padText(query.value(1).toString() + QStringLiteral(" Convocation"), 35)
                           + QStringLiteral("  ") + ReportWriter::padNumber(QString::number(count), 7));
        writer.writeLine();
        total += count;
        ++serial;
    } while (query.next());
    return finishRows(writer, query, [&] {
        writer.writeThinRule();
        writer.writeLine(QString(9, QLatin1Char(' ')) + QStringLiteral("Total Certificates").leftJustified(43, QLatin1Char(' '))
                         + ReportWriter::padNumber(QString::number(total), 7));
        writer.writeEnd();
    });
}

ReportOutcome writeConvocationLedger(const ReportTarget &target, const PrintedSelection &s, bool printedOnly)
{
    ReportWriter writer(target.session, 120, 25);
    ReportOutcome outcome;
    if (!openReport(writer, target, outcome))
        return outcome;
    const QSqlDatabase db = target.session.gConn;
    QSqlQuery query(db);
    QVariantList values;
    QString printed;
    // The printed filter comes before the range conditions in the SQL, so its two day bounds come
    // first in values.
    if (printedOnly) {
        printed = QStringLiteral(" and coalesce(c.fcertno, '') <> '' and c.fprintdate >= ? and c.fprintdate < ?");
        values = dayRange(db, s);
    }
    values << code(s.ranges.fromDegree) << code(s.ranges.toDegree) << code(s.ranges.fromCollege)
           << code(s.ranges.toCollege) << s.convoCode;
    // The convocation's own date is kept apart from the candidate's certificate date.
    if (!selectFirstRow(query,
                   QStringLiteral("select c.fregno, c.fname, c.fclasscode, c.fcertno, c.fprintdate, c.fexamdate, c.fdegree,"
                                  " c.fcollcode, d.fdescpn, coalesce(d.fspecial, ''), m.fdate as convodate, g.fcollname,"
                                  " g.ftown from convo c join degree d on d.fdegree = c.fdegree"
                                  " join masconvo m on m.fconvocode = c.fconvocode"
                                  " join college g on g.fcollcode = c.fcollcode where c.factive = 'T'")
                       + printed
                       + QStringLiteral(" and c.fdegree between ? and ? and c.fcollcode between ? and ?"
                                        " and c.fconvocode = ? order by c.fcollcode, c.fdegree, c.fregno"),
                   values, outcome))
        return closeReport(writer, outcome);

    // The titles read the query's current row, so each page shows the degree and year of the row
    // that starts it. This is why a change of degree forces a new page.
    writer.setPageTitles([&query, &s](ReportWriter &w) {
        const QString speciality = query.value(9).toString();
        w.writeTitle(QStringLiteral("Convocation Ledger - ") + s.convoName + QStringLiteral(" Convocation [")
                     + query.value(10).toString() + QLatin1Char(']'));
        w.writeTitle(QStringLiteral("Year of Passing: ") + query.value(5).toString());
        w.writeTitle(QStringLiteral("Course: ") + query.value(6).toString() + QStringLiteral(" - ")
                     + query.value(8).toString()
                     + (speciality.isEmpty() ? QString() : QLatin1Char('[') + speciality + QLatin1Char(']')));
        w.writeRule();
        w.writeLine(ReportHeadings::ledger1);
        w.writeLine(ReportHeadings::ledger2);
        w.writeRule();
    });
    qint64 serial = 1;
    QString previousDegree;
    QString previousCollege;
    bool first = true;
    do {
        const QString degree = query.value(6).toString();
        const QString college = query.value(7).toString();
        // A new degree always starts a new page.
        if (writer.lineCounter() > writer.pageLength() || (!previousDegree.isEmpty() && degree != previousDegree))
            writer.endPage();
        writer.startPageIfDue();
        // A college heading is written on the first row and whenever the college changes. Its two
        // lines are added to the writer's line count with countLines.
        if (first || college != previousCollege) {
            const QString heading = college + QStringLiteral(" - ") + query.value(11).toString() + QStringLiteral(", ")
                                    + query.value(12).toString();
            writer.writeLine(heading);
            writer.writeLine(QString(heading.size(), QLatin1Char('~')));
            writer.countLines(2);
            first = false;
        }
        // The last cell is empty, which leaves a blank column at the end of each detail line.
        QStringList cells{ReportWriter::padNumber(QString::number(serial), 4),
                          ReportWriter::padText(query.value(0).toString(), 10),
                          ReportWriter::padText(query.value(1).toString(), 30),
                          ReportWriter::padText(query.value(2).toString(), 7),
                          ReportWriter::padText(query.value(3).toString(), 10),
                          ReportWriter::padText(dayText(query.value(4)), 12), QString()};
        writer.writeDetail(ReportWriter::columns(cells));
        writer.writeThinRule();
        ++serial;
        previousDegree = degree;
        previousCollege = college;
    } while (query.next());
    return finishRows(writer, query, [&writer] { writer.writeEnd(); });
}

RegisterRunResult exportPrintedCsv(const ReportTarget &target, const PrintedSelection &s, const QString &dataFolder,
                                   const QDate &today)
{
    RegisterRunResult result;
    const QSqlDatabase db = target.session.gConn;
    QSqlQuery query(db);
    // Nothing selected: an earlier export of the day stays as it was.
    if (!selectFirstRow(query,
                        printedSql(QStringLiteral("c.fdegree, c.fyear, c.fexamtype, c.fcollcode, c.fregno, c.fcertno, "
                                                  "c.fprintdate, c.fdate"),
                                   false),
                        printedValues(db, s), result.outcome))
        return result;
    const QDir folder(dataFolder);
    // mkpath also succeeds when the CSV folder already exists.
    if (!folder.mkpath(QStringLiteral("CSV"))) {
        result.outcome = ReportOutcome::failed(QStringLiteral("0"), QStringLiteral("The folder CSV cannot be made"));
        return result;
    }
    result.path = folder.filePath(QStringLiteral("CSV/CERTDET") + today.toString(QStringLiteral("ddMMyyyy"))
                                  + QStringLiteral(".csv"));
    // QSaveFile writes to a temporary file and replaces the target only on commit. An early return
    // discards the new data and keeps the old file.
    QSaveFile file(result.path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.outcome = ReportOutcome::failed(QStringLiteral("0"), file.errorString());
        return result;
    }
    do {
        const QString regNo = query.value(4).toString();
        const QString certNo = query.value(5).toString();
        target.status(QStringLiteral("Exporting Data ... Regno: ") + regNo + QStringLiteral(" - ") + certNo
                      + QStringLiteral("..."));
        QStringList fields;
        // The first six columns are CSV-quoted as needed. The two dates are written as dd/MM/yyyy
        // text, which never needs quoting.
        for (int column = 0; column < 6; ++column)
            fields << csvField(query.value(column).toString());
        fields << dayText(query.value(6)) << dayText(query.value(7));
        // Each record ends in CRLF and is encoded as UTF-8.
        file.write((fields.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
        ++result.count;
    } while (query.next());
    if (query.lastError().isValid()) {
        result.outcome = ReportOutcome::failed(query.lastError());
        return result;
    }
    if (!file.commit()) {
        result.outcome = ReportOutcome::failed(QStringLiteral("0"), file.errorString());
        return result;
    }
    result.outcome = ReportOutcome::done();
    return result;
}

RegisterRunResult updateOnlineCertificates(const ReportTarget &target, const PrintedSelection &s, bool feePaidOnly,
                                           const std::function<bool()> &openOnline)
{
    RegisterRunResult result;
    Session &session = target.session;
    QSqlQuery query(session.gConn);
    if (!selectFirstRow(query,
                        printedSql(QStringLiteral("c.fregno, c.fcertno, c.fdate, c.fdegree, c.fcollcode, c.fconvocode"),
                                   feePaidOnly),
                        printedValues(session.gConn, s), result.outcome))
        return result;
    // The online connection is opened only once there are rows to send.
    if (!openOnline()) {
        // The connection's own message has been shown; the run ends, the program goes on.
        result.connectionFailed = true;
        result.outcome = ReportOutcome::failed(QString(), QString());
        return result;
    }
    QSqlQuery update(session.gOnlineConn);
    // fail sets the outcome, releases the update query, closes the online connection, and returns
    // the result so far, including the rows already counted.
    auto fail = [&](const QSqlError &error) {
        result.outcome = ReportOutcome::failed(error);
        update = QSqlQuery();
        session.gOnlineConn.close();
        return result;
    };
    // The statement is prepared once; each row then binds its six values in the order of the ?
    // marks.
    if (!update.prepare(QStringLiteral("update dcstud set fcertno = ?, fcertdate = ? where fdegree = ? and fregno = ?"
                                       " and fcollcode = ? and fcnvno = ?")))
        return fail(update.lastError());
    do {
        const QString regNo = query.value(0).toString();
        const QString certNo = query.value(1).toString();
        target.status(QStringLiteral("Updating... Regno: ") + regNo + QStringLiteral(" - ") + certNo
                      + QStringLiteral("..."));
        const QDate date = Sql::toDate(query.value(2));
        update.addBindValue(certNo);
        // A missing date is bound as a null QDate, so fcertdate becomes null.
        update.addBindValue(date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)));
        update.addBindValue(query.value(3).toString());
        update.addBindValue(regNo);
        update.addBindValue(query.value(4).toString());
        update.addBindValue(query.value(5).toString());
        if (!update.exec())
            return fail(update.lastError());
        // The connection counts matched rows, so a row already holding these values counts too.
        if (update.numRowsAffected() > 0)
            ++result.count;
        else
            result.notFound << regNo;
    } while (query.next());
    if (query.lastError().isValid())
        return fail(query.lastError());
    // The query is released before the connection is closed, the same order fail uses.
    update = QSqlQuery();
    session.gOnlineConn.close();
    result.outcome = ReportOutcome::done();
    return result;
}
