/*
 * Encodes and writes "|"-separated lines: encode maps each UTF-16 unit to one byte, writeLine
 * checks and joins the fields and ends the line with CR LF, and close flushes and reports any
 * write error. open must come first, and a second open closes the file in use.
 */
#include "DelimitedWriter.h"

#include "platform/dbase/DbfCodePage.h"

#include <QHash>

namespace {
// The characters windows-1252 places at 0x80-0x9F, taken from the decoder so both agree.
const QHash<char16_t, char> &windows1252High()
{
    // Built on first use: each byte 0x80-0x9F is decoded, and where it gives a character above
    // U+00FF the reverse pair is kept. Bytes that decode to their own code need no entry, because
    // encode passes every code below 0x100 straight through.
    static const QHash<char16_t, char> map = [] {
        QHash<char16_t, char> m;
        const DbfCodePage windows1252;
        for (int byte = 0x80; byte < 0xA0; ++byte) {
            const char c = char(byte);
            const char16_t u = windows1252.decode(&c, 1).at(0).unicode();
            if (u >= 0x100)
                m.insert(u, c);
        }
        return m;
    }();
    return map;
}
} // namespace

QByteArray DelimitedWriter::encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Codes below 0x100 go out as that byte, so U+00E9 gives 0xE9 and U+0085 gives 0x85. Codes
        // above are looked up in the table, and '?' is the fallback.
        if (u < 0x100) {
            bytes += char(u);
            continue;
        }
        const auto it = windows1252High().constFind(u);
        bytes += it != windows1252High().constEnd() ? it.value() : '?';
    }
    return bytes;
}

bool DelimitedWriter::open(const QString &path)
{
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(path, m_file.errorString());
        return false;
    }
    m_error.clear();
    return true;
}

bool DelimitedWriter::writeLine(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString &field = fields.at(i);
        // Checked before any part of the line is written, so a refused line leaves the file as it
        // was.
        if (field.contains(QLatin1Char('|')) || field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'))) {
            m_error = QStringLiteral("The value \"%1\" holds a \"|\" or a line break, which the file cannot carry")
                          .arg(field);
            return false;
        }
        if (i > 0)
            line += '|';
        line += encode(field);
    }
    line += "\r\n";
    if (m_file.write(line) != line.size()) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    return true;
}

bool DelimitedWriter::close()
{
    if (!m_file.isOpen())
        return true;
    // The flush result is taken before close, and the file's error state after it, so a failure in
    // either is reported.
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    return true;
}
