#include "RangeListReports.h"

#include "ReportHeadings.h"

#include "certificates/printing/CertificateRun.h"
#include "core/reports/ReportWriter.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace {

QString code(const QString &typed)
{
    return typed.trimmed().toUpper();
}

QVariantList rangeValues(const CodeRanges &r)
{
    return {code(r.fromDegree), code(r.toDegree), code(r.fromCollege), code(r.toCollege)};
}

const QString rangeJoin = QStringLiteral(" from convo c join college g on g.fcollcode = c.fcollcode"
                                         " join degree d on d.fdegree = c.fdegree"
                                         " where c.fdegree between ? and ? and c.fcollcode between ? and ?");

// Sets every scanned candidate's photo flag, and the convocation's unscanned ones to '0'.
bool scanPhotos(const QSqlDatabase &db, const ActivatedListSelection &s, const QList<std::pair<QString, QString>> &rows,
                QSqlError &error)
{
    Transaction transaction(db, Transaction::Mode::Writing);
    if (!transaction.isActive()) {
        error = transaction.error();
        return false;
    }
    QSqlQuery update(db);
    if (!Sql::exec(update, QStringLiteral("update convo set isexist = '0' where isexist is null and fconvocode = ?"),
                   {s.convoCode})) {
        error = update.lastError();
        return false;
    }
    if (!update.prepare(QStringLiteral("update convo set isexist = ? where fregno = ? and fdegree = ? and fconvocode = ?"))) {
        error = update.lastError();
        return false;
    }
    for (const auto &[regNo, degree] : rows) {
        const bool found = !CertificateRun::findPhoto(s.photoFolder, regNo).isEmpty();
        update.addBindValue(found ? QStringLiteral("1") : QStringLiteral("0"));
        update.addBindValue(regNo);
        update.addBindValue(degree);
        update.addBindValue(s.convoCode);
        if (!update.exec()) {
            error = update.lastError();
            return false;
        }
    }
    if (!transaction.commit()) {
        error = transaction.error();
        return false;
    }
    return true;
}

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

    const QString active = s.activeOnly ? QStringLiteral(" and c.factive = 'T'") : QString();
    QVariantList values = rangeValues(s.ranges);
    values << s.convoCode;
    QSqlQuery range(db);
    if (!Sql::exec(range, QStringLiteral("select c.fregno, c.fdegree") + rangeJoin + active
                              + QStringLiteral(" and c.fconvocode = ?"),
                   values)) {
        result.outcome = closeReport(writer, ReportOutcome::failed(range.lastError()));
        return result;
    }
    QList<std::pair<QString, QString>> rows;
    while (range.next())
        rows.append({range.value(0).toString(), range.value(1).toString()});
    if (range.lastError().isValid()) {
        result.outcome = closeReport(writer, ReportOutcome::failed(range.lastError()));
        return result;
    }
    range.finish();
    QSqlError error;
    if (!scanPhotos(db, s, rows, error)) {
        result.outcome = closeReport(writer, ReportOutcome::failed(error));
        return result;
    }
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
        writer.endPageIfFull();
        if (!previousCollege.isEmpty() && college != previousCollege) {
            // Every college starts on a page of its own, numbered from 1.
            writer.endSection(QStringLiteral("End of College"));
            previousDegree.clear();
            serial = 1;
        }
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
    const QString notActive = s.notActiveOnly ? QStringLiteral(" and coalesce(c.factive, '') <> 'T'") : QString();
    if (!selectFirstRow(query,
                   QStringLiteral("select c.fregno, c.fname, c.fdegree, d.fdescpn, c.fcollcode, coalesce(c.fconvocode, '')")
                       + rangeJoin + QStringLiteral(" and c.ffeepaid = 'T'") + notActive
                       + QStringLiteral(" order by coalesce(c.fconvocode, ''), c.fdegree, c.fcollcode, c.fregno"),
                   rangeValues(s.ranges), outcome))
        return closeReport(writer, outcome);

    const QString &heading1 = ReportHeadings::online1;
    const QString &heading2 = ReportHeadings::online2;
    const CodeRanges &r = s.ranges;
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
