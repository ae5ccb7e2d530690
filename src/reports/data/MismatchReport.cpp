/*
 * Lists the code values held in the convo table that are missing from their master tables, with a
 * section for each of degree, college and class. Each Section names a convo column, the master
 * table holding the same column, and a heading. A section with no rows is skipped. A present
 * section restarts page numbering, sets its page titles, writes numbered rows and closes with its
 * own end line. A query error at any point closes the report as failed.
 */
#include "MismatchReport.h"

#include "core/reports/ReportWriter.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace {

struct Section
{
    const char *column;
    const char *master;
    const char *name;
};

// Codes missing from the master table; a null code is no mismatch.
QString statement(const Section &s)
{
    // The master table is searched on the same column name as convo. distinct, together with the
    // order by, gives each missing code once, in sorted order.
    return QStringLiteral("select distinct c.%1 from convo c where c.%1 is not null and not exists "
                          "(select 1 from %2 m where m.%1 = c.%1) order by c.%1")
        .arg(QLatin1String(s.column), QLatin1String(s.master));
}

} // namespace

ReportOutcome writeMismatchReport(const ReportTarget &target)
{
    ReportWriter writer(target.session, 80, 45);
    ReportOutcome outcome;
    if (!openReport(writer, target, outcome))
        return outcome;
    const Section sections[] = {{"fdegree", "degree", "Degree"},
                                {"fcollcode", "college", "College"},
                                {"fclasscode", "class", "Class"}};
    for (const Section &section : sections) {
        QSqlQuery query(target.session.gConn);
        if (!Sql::exec(query, statement(section)))
            return closeReport(writer, ReportOutcome::failed(query.lastError()));
        // The first next() decides whether the section appears. false with no error means nothing
        // is missing.
        if (!query.next()) {
            if (query.lastError().isValid())
                return closeReport(writer, ReportOutcome::failed(query.lastError()));
            continue;
        }
        const QString name = QLatin1String(section.name);
        writer.restartPageNumbers();
        writer.setPageTitles([&name](ReportWriter &w) {
            w.writeTitle(QStringLiteral("Mismatch List (") + name + QLatin1Char(')'));
            w.writeRule();
            w.writeLine(QStringLiteral("Sl.  ") + name);
            w.writeLine(QStringLiteral("No.  "));
            w.writeRule();
        });
        qint64 serial = 1;
        // A do-while is used because the first row has already been fetched.
        do {
            writer.startRow();
            writer.writeDetail(ReportWriter::columns({ReportWriter::padNumber(QString::number(serial), 3),
                                                      ReportWriter::padText(query.value(0).toString(), 8)}));
            ++serial;
        } while (query.next());
        // next() also returns false on a failed fetch, so the error is checked after the loop.
        if (query.lastError().isValid())
            return closeReport(writer, ReportOutcome::failed(query.lastError()));
        writer.endSection(QStringLiteral("End of Report for ") + name);
    }
    return closeReport(writer, ReportOutcome::done());
}
