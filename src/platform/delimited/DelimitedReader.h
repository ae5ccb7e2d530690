#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads a "|"-separated text file line by line. A line ends at CR LF, CR or LF. Text is decoded as
// windows-1252 (the colleges' 8-bit files), as UTF-8 when the file starts with a UTF-8 byte-order mark.
class DelimitedReader
{
public:
    static constexpr QChar separator() { return QLatin1Char('|'); }

    // Reads the whole file; false with errorString() when it cannot be read.
    bool open(const QString &path);
    void setBytes(const QByteArray &bytes);
    QString errorString() const { return m_error; }

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    // The next line as decoded text, without its line end; raw bytes in rawLine when asked.
    QString readLine(QByteArray *rawLine = nullptr);

    // The fields of a line, split at every separator; no quoting, nothing trimmed.
    static QStringList split(const QString &line) { return line.split(separator()); }
    // The line without leading and trailing spaces (only spaces: tabs stay).
    static QString trimBlanks(const QString &line);

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    bool m_utf8 = false;
    QString m_error;
};
