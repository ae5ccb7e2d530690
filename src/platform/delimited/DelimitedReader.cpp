/*
 * Holds the whole file in memory and hands it out one line at a time. setBytes starts the position
 * after a UTF-8 mark when there is one, and readLine scans to the next CR or LF, steps over that
 * line end and decodes the bytes in between.
 */
#include "DelimitedReader.h"

#include "platform/dbase/DbfCodePage.h"

#include <QFile>

bool DelimitedReader::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        setBytes({});
        return false;
    }
    setBytes(file.readAll());
    m_error.clear();
    return true;
}

void DelimitedReader::setBytes(const QByteArray &bytes)
{
    m_bytes = bytes;
    m_utf8 = m_bytes.startsWith("\xEF\xBB\xBF");
    m_pos = m_utf8 ? 3 : 0;
}

QString DelimitedReader::readLine(QByteArray *rawLine)
{
    const qsizetype begin = m_pos;
    qsizetype end = begin;
    while (end < m_bytes.size() && m_bytes[end] != '\r' && m_bytes[end] != '\n')
        ++end;
    m_pos = end;
    // A CR and then an LF are each stepped over at most once, so "a\r\nb" gives "a" then "b",
    // while "a\n\rb" gives "a", an empty line and "b".
    if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\r')
        ++m_pos;
    if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\n')
        ++m_pos;
    const char *data = m_bytes.constData() + begin;
    if (rawLine)
        *rawLine = QByteArray(data, end - begin);
    if (m_utf8)
        return QString::fromUtf8(data, end - begin);
    // Built once and shared by every reader.
    static const DbfCodePage windows1252;
    return windows1252.decode(data, end - begin);
}

QString DelimitedReader::trimBlanks(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && line[end - 1] == QLatin1Char(' '))
        --end;
    return line.mid(begin, end - begin);
}
