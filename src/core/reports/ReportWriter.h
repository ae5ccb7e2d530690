#pragma once

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

class Session;

// Writes one fixed-width text report (UTF-8, CR LF line ends, widths in characters) with the
// page frame every register and list shares: page heading, the report's own titles, at most
// pageLength counted lines a page, a closing rule with a form feed at each page end and the end
// lines after the last row.
class ReportWriter
{
public:
    static constexpr QChar FormFeed = QChar(12);

    explicit ReportWriter(Session &session, int width = 80, int pageLength = 45);
    ~ReportWriter();
    ReportWriter(const ReportWriter &) = delete;
    ReportWriter &operator=(const ReportWriter &) = delete;

    // Creates or empties the file; false (see errorString) when it cannot be opened.
    bool open(const QString &path);
    // Flushes and closes; false when a write failed on the way.
    bool close();
    QString errorString() const { return m_error; }

    Session &session() const { return m_session; }
    int width() const { return m_width; }
    int pageLength() const { return m_pageLength; }
    int pageNumber() const { return m_pageNo; }
    int lineCounter() const { return m_lineCounter; }
    // The date the page heading prints (today unless set).
    QDate today() const { return m_today; }
    void setToday(const QDate &date) { m_today = date; }

    // What the page heading routine does with a failure it reports: shown by the windows that
    // run reports; by default only kept in messages().
    void setMessageHandler(std::function<void(const QString &text)> handler) { m_messageHandler = std::move(handler); }
    void message(const QString &text);
    const QStringList &messages() const { return m_messages; }

    // Text of the lines.
    QString rule() const { return QString(m_width, QLatin1Char('=')); }
    QString thinRule() const { return QString(m_width, QLatin1Char('-')); }
    // Title centred in width: (width - length) / 2 blanks, halves to the even number; a title
    // too long to centre starts in the first column.
    static QString centred(const QString &title, int width);
    // Text column: the value left-aligned, padded with blanks and cut to width.
    static QString padText(const QString &value, int width);
    // Number column: the value right-aligned; longer values keep their last width characters.
    static QString padNumber(const QString &value, int width);
    // Columns joined by two blanks; nothing trimmed from the end.
    static QString columns(const QStringList &cells);

    // Writing lines.
    void writeLine(const QString &line = {});
    void writeRule() { writeLine(rule()); }
    void writeThinRule() { writeLine(thinRule()); }
    // A report title: upper-cased and centred in the report width.
    void writeTitle(const QString &title) { writeLine(centred(title.toUpper(), m_width)); }

    // The report's own titles and column headings (with their rules), written after the page
    // heading on every page.
    void setPageTitles(std::function<void(ReportWriter &)> titles) { m_titles = std::move(titles); }
    // Call before each row: ends a full page and starts a page (heading and titles) as needed.
    void startRow() { endPageIfFull(); startPageIfDue(); }
    // The two halves of startRow, for reports that close a group in between.
    void endPageIfFull();
    // Ends the page now: the rule with a form feed; the next row starts a new page.
    void endPage();
    void startPageIfDue();
    // A detail line, counted.
    void writeDetail(const QString &line);
    // A group heading: an empty line, the heading and a "~" underline, counted as three lines
    // unless the report leaves its group lines uncounted.
    void writeGroupHeading(const QString &heading, bool counted = true);
    // Lines the report counts itself (totals, extra lines of one row).
    void countLines(int lines) { m_lineCounter += lines; }
    // Ends a section: the rule, its end line and a "~" underline with a form feed; the next row
    // starts a new page.
    void endSection(const QString &endLine);
    // The next row starts a fresh page numbering from 1.
    void restartPageNumbers()
    {
        m_pageNo = 0;
        m_lineCounter = 1;
        m_firstPagePending = true;
    }
    // After the last row: the rule, "End of Report" and its underline (with a form feed when
    // the report ends its last page with one).
    void writeEnd(bool formFeed = false);

private:
    Session &m_session;
    int m_width;
    int m_pageLength;
    int m_pageNo = 0;
    int m_lineCounter = 1;
    bool m_firstPagePending = true;
    QDate m_today = QDate::currentDate();
    QFile m_file;
    QString m_error;
    QStringList m_messages;
    std::function<void(const QString &)> m_messageHandler;
    std::function<void(ReportWriter &)> m_titles;
};
