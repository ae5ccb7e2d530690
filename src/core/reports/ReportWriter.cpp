/*
 * Writes a paged fixed-width report to a file. open truncates the file and resets the page and
 * line counters, and each row calls startRow: when a page is full it is closed with a rule and
 * form feed, and the page heading and the report's titles are written again. m_lineCounter grows
 * only through writeDetail, counted group headings and countLines, so lines written through
 * writeLine alone never move it. endSection or writeEnd finish the output, and only the first
 * write failure is kept in m_error for close to report.
 */
#include "ReportWriter.h"

#include "PageHeader.h"

#include <cmath>

ReportWriter::ReportWriter(Session &session, int width, int pageLength)
    : m_session(session)
    , m_width(width)
    , m_pageLength(pageLength)
{
}

ReportWriter::~ReportWriter()
{
    if (m_file.isOpen())
        m_file.close();
}

bool ReportWriter::open(const QString &path)
{
    m_error.clear();
    // Resetting here lets one writer produce several files, each starting with a pending first
    // page.
    m_pageNo = 0;
    m_lineCounter = 1;
    m_firstPagePending = true;
    if (m_file.isOpen())
        m_file.close();
    // An empty path is read as the caller having found no free REPnnn name, hence this message.
    if (path.isEmpty()) {
        m_error = QStringLiteral("No free report file name (REP001.Prn to REP999.Prn are all taken)");
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool ReportWriter::close()
{
    // With nothing open, success depends only on whether an earlier open or write recorded an
    // error.
    if (!m_file.isOpen())
        return m_error.isEmpty();
    const bool flushed = m_file.flush();
    // A flush failure fills m_error only when no write had failed before, so the first error is
    // the one reported.
    if (!flushed && m_error.isEmpty())
        m_error = m_file.errorString();
    m_file.close();
    return m_error.isEmpty();
}

void ReportWriter::message(const QString &text)
{
    m_messages << text;
    if (m_messageHandler)
        m_messageHandler(text);
}

QString ReportWriter::centred(const QString &title, int width)
{
    // The difference is whole, so its half is whole or a half; lrint rounds halves to even.
    const long blanks = std::lrint((width - title.size()) / 2.0);
    // Example: width 80 and a 23-character title give 57 / 2 = 28.5, which rounds to 28 blanks. A
    // 90-character title gives a negative count, clamped to none.
    return QString(int(std::max(0L, blanks)), QLatin1Char(' ')) + title;
}

QString ReportWriter::padText(const QString &value, int width)
{
    // The third argument cuts longer values, so "ABCDEF" in width 4 becomes "ABCD".
    return value.leftJustified(width, QLatin1Char(' '), true);
}

QString ReportWriter::padNumber(const QString &value, int width)
{
    // Unlike padText this keeps the end, so "123456" in width 4 becomes "3456".
    return value.size() >= width ? value.right(width) : value.rightJustified(width, QLatin1Char(' '));
}

QString ReportWriter::columns(const QStringList &cells)
{
    return cells.join(QStringLiteral("  "));
}

void ReportWriter::writeLine(const QString &line)
{
    if (!m_file.isOpen())
        return;
    // Widths count characters, not the UTF-8 bytes written.
    const QByteArray bytes = line.toUtf8() + "\r\n";
    if (m_file.write(bytes) != bytes.size() && m_error.isEmpty())
        m_error = m_file.errorString();
}

void ReportWriter::endPageIfFull()
{
    // Greater than, not equal: with pageLength 45 the counter starts at 1 and reaches 46 after the
    // 45th counted line, so the page ends before a 46th.
    if (m_lineCounter > m_pageLength)
        endPage();
}

void ReportWriter::endPage()
{
    // The form feed ends the rule's own line, so TextPages::split breaks the page there without
    // leaving an empty line.
    writeLine(rule() + FormFeed);
    m_lineCounter = 1;
}

void ReportWriter::startPageIfDue()
{
    // The heading is not counted, so the counter stays at 1 until the first row after endPage,
    // endSection or open is written.
    if (m_firstPagePending || m_lineCounter == 1) {
        m_firstPagePending = false;
        PrintPageHeader(m_width, *this, m_pageNo);
        if (m_titles)
            m_titles(*this);
    }
}

void ReportWriter::writeDetail(const QString &line)
{
    writeLine(line);
    ++m_lineCounter;
}

void ReportWriter::writeGroupHeading(const QString &heading, bool counted)
{
    writeLine();
    writeLine(heading);
    writeLine(QString(heading.size(), QLatin1Char('~')));
    // With counted false the three lines still appear but leave the page count unchanged.
    if (counted)
        m_lineCounter += 3;
}

void ReportWriter::endSection(const QString &endLine)
{
    writeRule();
    writeLine(endLine);
    writeLine(QString(endLine.size(), QLatin1Char('~')) + FormFeed);
    m_lineCounter = 1;
}

void ReportWriter::writeEnd(bool formFeed)
{
    const QString end = QStringLiteral("End of Report");
    writeRule();
    writeLine(end);
    // Unlike endSection, the counters are left untouched.
    writeLine(QString(end.size(), QLatin1Char('~')) + (formFeed ? QString(FormFeed) : QString()));
}
