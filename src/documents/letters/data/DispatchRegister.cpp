/*
 * Writes the dispatch register as an 80-column text report: register and certificate number pairs
 * three to a line under college and degree headings, with a total per college, page breaks and a
 * grand total. writeDispatchRegister opens the report, selects rows ordered by college, degree and
 * register number, and passes each row to DispatchWriter::add. DispatchWriter keeps the open line
 * and its counters between calls, so add relies on rows arriving grouped by college and degree,
 * and finish must follow the last add. With ejectEachCollege each college starts a new page with
 * its name in the heading; otherwise colleges follow one another under their own underlined line.
 */
#include "DispatchRegister.h"

#include "CoveringQuery.h"

#include "core/reports/PageHeader.h"
#include "core/reports/ReportWriter.h"
#include "core/session/Session.h"

#include <QSqlQuery>

namespace {

constexpr int pageWidth = 80;
// Also passed to ReportWriter as its page length. A page takes 45 pairs: the counter starts at 1,
// reaches 46 after the 45th pair, and the next add breaks the page first.
constexpr int pairsPerPage = 45;
// Three pairs per line, matching the three Reg. No. and Cert. no. column pairs of the heading.
constexpr int pairsPerLine = 3;

const QString columnHeading =
    QStringLiteral("Reg. No.   Cert. no.    Reg. No.  Cert. no.     Reg. No.  Cert. no.");

// The register is written as a stream: pairs stay on the open line until it is ended.
class DispatchWriter
{
public:
    DispatchWriter(ReportWriter &writer, const CoveringSelection &s)
        : m_writer(writer)
        , m_selection(s)
        , m_title1((s.convoName + QStringLiteral(" Convocation")).toUpper())
        , m_title2(QStringLiteral("Certificate Printed Details : ") + s.fromText + QStringLiteral(" to ") + s.toText)
    {
    }

    void add(const QString &college, const QString &collegeLine, const QString &degree, const QString &degreeLine,
             const QString &regNo, const QString &certNo)
    {
        bool pageBroken = false;
        // Any pairs still on the open line are written before the closing rule and form feed.
        if (m_pageRecords > pairsPerPage) {
            endLine();
            m_writer.writeLine(m_writer.rule() + ReportWriter::FormFeed);
            m_pageRecords = 1;
            pageBroken = true;
        }
        // The plain page heading is indented two spaces; the heading after a college eject uses
        // four.
        if (m_first || pageBroken)
            pageHeading(collegeLine, QStringLiteral("  "));
        if (m_first || college != m_college) {
            if (!m_first) {
                // The first endLine writes the pending pairs and the second, with the line now
                // empty, writes a blank line.
                endLine();
                endLine();
                m_writer.writeLine(QStringLiteral("  College Total (") + m_college + QStringLiteral(") : ")
                                   + QString::number(m_collegeCount));
                m_collegeCount = 0;
                if (!m_selection.ejectEachCollege)
                    m_writer.writeThinRule();
            }
            // With eject on, a college change ends the page and restarts the page count; with it
            // off, only the thin rule above separates colleges.
            if (!m_first && m_selection.ejectEachCollege) {
                m_writer.writeLine(m_writer.rule() + ReportWriter::FormFeed);
                pageHeading(collegeLine, QStringLiteral("    "));
                m_pageRecords = 1;
            }
            if (!m_selection.ejectEachCollege) {
                m_writer.writeLine(collegeLine);
                m_writer.writeLine(QString(collegeLine.size(), QLatin1Char('~')));
            }
            // Clearing the degree state makes the new college's first degree always get a heading,
            // even when its code equals the previous college's last degree.
            m_pairs = 0;
            m_degree.clear();
            m_degreeSeen = false;
        }
        if (!m_degreeSeen || degree != m_degree) {
            // When m_pairs is 0 the line was already flushed after a third pair, so only a
            // part-filled line needs writing.
            if (m_pairs > 0) {
                endLine();
                endLine();
            }
            m_writer.writeLine(degreeLine);
            m_writer.writeLine(QString(degreeLine.size(), QLatin1Char('~')));
            m_pairs = 0;
        }
        // Each pair reads like "  1234 - 5678   " and waits on the open line.
        m_line += QStringLiteral("  ") + regNo + QStringLiteral(" - ") + certNo + QStringLiteral("   ");
        // m_pairs counts the pairs already on the line: 0, 1, then at 2 the third pair ends the
        // line with a blank line after it.
        if (m_pairs == pairsPerLine - 1) {
            endLine();
            endLine();
            m_pairs = 0;
        } else {
            ++m_pairs;
        }
        ++m_collegeCount;
        ++m_total;
        ++m_pageRecords;
        m_college = college;
        m_degree = degree;
        m_degreeSeen = true;
        m_first = false;
    }

    // The totals assume add has run at least once, which the do-while in writeDispatchRegister
    // ensures.
    void finish()
    {
        endLine();
        endLine();
        m_writer.writeLine(QStringLiteral("  College Total (") + m_college + QStringLiteral(") : ")
                           + QString::number(m_collegeCount));
        m_writer.writeLine();
        m_writer.writeThinRule();
        m_writer.writeLine(QStringLiteral("Total Certificates : ") + QString::number(m_total));
        m_writer.writeRule();
        m_writer.writeLine(QStringLiteral("End of Report"));
        m_writer.writeLine(QString(13, QLatin1Char('~')));
    }

private:
    // Writes the line even when empty, which is how a doubled call leaves a blank line.
    void endLine()
    {
        m_writer.writeLine(m_line);
        m_line.clear();
    }

    void pageHeading(const QString &collegeLine, const QString &headingIndent)
    {
        PrintPageHeader(pageWidth, m_writer, m_pageNo);
        m_writer.writeLine(ReportWriter::centred(m_title1, pageWidth));
        m_writer.writeLine(ReportWriter::centred(m_title2, pageWidth));
        if (m_selection.ejectEachCollege)
            m_writer.writeLine(ReportWriter::centred(collegeLine, pageWidth));
        m_writer.writeRule();
        m_writer.writeLine(headingIndent + columnHeading);
        m_writer.writeRule();
    }

    ReportWriter &m_writer;
    // Held by reference; the selection must outlive the writer, as it does in
    // writeDispatchRegister.
    const CoveringSelection &m_selection;
    QString m_title1;
    QString m_title2;
    QString m_line;
    QString m_college;
    QString m_degree;
    bool m_first = true;
    bool m_degreeSeen = false;
    int m_pageNo = 0;
    int m_pageRecords = 1;
    int m_pairs = 0;
    int m_collegeCount = 0;
    int m_total = 0;
};

} // namespace

ReportOutcome writeDispatchRegister(const ReportTarget &target, const CoveringSelection &s)
{
    ReportWriter writer(target.session, pageWidth, pairsPerPage);
    ReportOutcome outcome;
    // When the report cannot be opened, its outcome is returned and no query runs.
    if (!openReport(writer, target, outcome))
        return outcome;
    const QSqlDatabase db = target.session.gConn;
    QSqlQuery query(db);
    // Column order: 0 register number, 1 certificate number, 2 college code, 3 degree, 4 college
    // name, 5 town, 6 degree description; the default order by college gives add its grouping.
    if (!selectCovering(query, db,
                        QStringLiteral("c.fregno, c.fcertno, c.fcollcode, c.fdegree, g.fcollname, g.ftown, d.fdescpn"), s,
                        outcome))
        return closeReport(writer, outcome);

    DispatchWriter dispatch(writer, s);
    do {
        const QString college = query.value(2).toString();
        const QString degree = query.value(3).toString();
        // The whole line is upper-cased, e.g. "COLLEGE: C01 - NAME, TOWN".
        const QString collegeLine = (QStringLiteral("College: ") + college + QStringLiteral(" - ")
                                     + query.value(4).toString() + QStringLiteral(", ") + query.value(5).toString())
                                        .toUpper();
        dispatch.add(college, collegeLine, degree, degree + QStringLiteral(" - ") + query.value(6).toString(),
                     query.value(0).toString(), query.value(1).toString());
    } while (query.next());
    // finish is handed to finishRows, which runs it to write the closing totals and closes the
    // report.
    return finishRows(writer, query, [&dispatch] { dispatch.finish(); });
}
