/*
 * Reads a dBASE III/IV style table from a file or from a byte array, checks its header and field
 * descriptors, and gives typed text for each field of each record. A file is memory-mapped where
 * possible and otherwise read whole. open() and openBytes() set m_data and m_size, then parse()
 * validates the header. Every failure goes through fail(), which clears the fields, the record
 * count and the data pointer, so a failed table shows no records. The static helpers numberText(),
 * dateText(), logicalText() and isDamaged() work on raw field bytes; DbfQuery also uses
 * numberText().
 */
#include "DbfTable.h"

#include <QDate>
#include <QFileInfo>
#include <cstring>

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
// 2 GiB, checked before the file is mapped or read.
constexpr qint64 kLargestTable = qint64(2) * 1024 * 1024 * 1024; // dBASE IV's own limit

quint16 le16(const char *p)
{
    // Header numbers are stored little-endian; each byte is cast to quint8 first so sign extension
    // cannot leak into the high bits.
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

quint32 le32(const char *p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16
        | quint32(quint8(p[3])) << 24;
}

// Version bytes of tables laid out as dBASE III/IV/5 write them (with or without a memo file).
bool isDbaseVersion(quint8 version)
{
    switch (version) {
    case 0x03: case 0x05: case 0x43: case 0x63: case 0x83: case 0x8B: case 0x8E: case 0xCB: case 0xF5:
        return true;
    default:
        return false;
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\0';
}

// Strips spaces and NULs from both ends. An all-blank value gives an empty view.
QByteArrayView trimmedBlanks(QByteArrayView v)
{
    qsizetype begin = 0;
    qsizetype end = v.size();
    while (begin < end && isBlank(v[begin]))
        ++begin;
    while (end > begin && isBlank(v[end - 1]))
        --end;
    return v.sliced(begin, end - begin);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Eight digits "yyyymmdd" of a day the calendar has.
bool isCalendarDate(QByteArrayView v)
{
    // Exactly eight ASCII digits that QDate accepts as year, month and day. A month of 13, for
    // example, fails.
    if (v.size() != 8 || !std::all_of(v.begin(), v.end(), isDigit))
        return false;
    const auto number = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i)
            n = n * 10 + (v[i] - '0');
        return n;
    };
    return QDate::isValid(number(0, 4), number(4, 2), number(6, 2));
}

} // namespace

DbfTable::DbfTable() = default;
DbfTable::~DbfTable() = default;

// Leaves m_file and m_bytes alone. Clearing m_data, m_size and the fields is what makes the table
// read as empty.
bool DbfTable::fail(const QString &text)
{
    m_error = text;
    m_fields.clear();
    m_recordCount = 0;
    m_data = nullptr;
    m_size = 0;
    return false;
}

bool DbfTable::open(const QString &path)
{
    m_bytes.clear();
    // Replacing m_file destroys the previous QFile, and any mapping it held goes with it.
    m_file = std::make_unique<QFile>(path);
    const QString name = QFileInfo(path).fileName();
    if (!m_file->open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot open the data file %1: %2").arg(name, m_file->errorString()));
    const qint64 size = m_file->size();
    if (size > kLargestTable)
        return fail(QStringLiteral("%1 is larger than a dBASE IV table can be (%2 bytes)").arg(name).arg(size));
    // An empty file leaves m_data unset. parse() rejects it on size before reading any byte.
    if (size > 0) {
        uchar *mapped = m_file->map(0, size);
        if (mapped) {
            m_data = reinterpret_cast<const char *>(mapped);
        } else {
            // When mapping fails, the whole file is read into m_bytes, which then owns the data; a
            // short read fails.
            m_bytes = m_file->readAll();
            if (m_bytes.size() != size)
                return fail(QStringLiteral("Cannot read the data file %1: %2").arg(name, m_file->errorString()));
            m_data = m_bytes.constData();
        }
    }
    m_size = size;
    return parse(name);
}

bool DbfTable::openBytes(const QByteArray &bytes, const QString &name)
{
    m_file.reset();
    // The copy kept in m_bytes backs m_data for as long as the table holds it.
    m_bytes = bytes;
    m_data = m_bytes.constData();
    m_size = m_bytes.size();
    if (m_size > kLargestTable)
        return fail(QStringLiteral("%1 is larger than a dBASE IV table can be").arg(name));
    return parse(name.isEmpty() ? QStringLiteral("The table") : name);
}

bool DbfTable::parse(const QString &name)
{
    m_error.clear();
    m_fields.clear();
    m_recordCount = 0;
    if (m_size < kHeaderSize)
        return fail(QStringLiteral("%1 is not a dBASE IV table: it is too short to hold a table header").arg(name));
    const char *h = m_data;
    m_version = quint8(h[0]);
    if (!isDbaseVersion(m_version)) {
        return fail(QStringLiteral("%1 is not a dBASE IV table (its version byte is 0x%2)")
                        .arg(name)
                        .arg(m_version, 2, 16, QLatin1Char('0')));
    }
    const quint32 recordCount = le32(h + 4);
    m_headerLength = le16(h + 8);
    m_recordLength = le16(h + 10);
    m_languageDriver = quint8(h[29]);
    m_codePage = DbfCodePage::forLanguageDriver(m_languageDriver);

    const QString damaged = QStringLiteral("The header of %1 is damaged: %2");
    // The header needs at least 65 bytes: 32 for the header, 32 for one descriptor and 1 for the
    // end mark.
    if (m_headerLength < kHeaderSize + kDescriptorSize + 1)
        return fail(damaged.arg(name, QStringLiteral("it holds no field")));
    if (m_headerLength > m_size) {
        return fail(QStringLiteral("%1 is cut off: its header needs %2 bytes, the file holds %3")
                        .arg(name)
                        .arg(m_headerLength)
                        .arg(m_size));
    }

    // Byte 0 of each record is the deletion flag, so the first field starts at offset 1.
    int offset = 1;
    int position = kHeaderSize;
    bool terminated = false;
    while (position < m_headerLength) {
        const char *d = h + position;
        if (d[0] == '\x0D') {
            terminated = true;
            break;
        }
        // A descriptor that would run past the header stops the scan without an end mark, and the
        // check after the loop then fails.
        if (position + kDescriptorSize > m_headerLength)
            break;
        DbfField field;
        // A name is at most 11 bytes and ends at the first NUL within them.
        const char *nul = static_cast<const char *>(std::memchr(d, 0, 11));
        field.name = QString::fromLatin1(d, nul ? nul - d : 11).trimmed();
        // A damaged name must not put control characters into messages.
        for (QChar &c : field.name) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char('?');
        }
        // Upper-cased so that lowercase type letters are accepted.
        field.type = char(QChar::toUpper(char32_t(quint8(d[11]))));
        field.length = quint8(d[16]);
        field.decimals = quint8(d[17]);
        field.offset = offset;
        // In messages, a field without a name is called by its 1-based position.
        const QString fieldName = field.name.isEmpty() ? QStringLiteral("%1").arg(m_fields.size() + 1) : field.name;
        if (field.name.isEmpty())
            return fail(damaged.arg(name, QStringLiteral("field %1 has no name").arg(fieldName)));
        switch (field.type) {
        case 'C':
        case 'N':
        case 'F':
            break;
        case 'D':
            if (field.length != 8) {
                return fail(damaged.arg(name, QStringLiteral("the date field %1 is %2 bytes long, not 8")
                                                  .arg(fieldName)
                                                  .arg(field.length)));
            }
            break;
        case 'L':
            if (field.length != 1) {
                return fail(damaged.arg(name, QStringLiteral("the logical field %1 is %2 bytes long, not 1")
                                                  .arg(fieldName)
                                                  .arg(field.length)));
            }
            break;
        case 'M':
        case 'B':
        case 'G':
        case 'P':
            return fail(QStringLiteral("%1 has the memo field %2: memo fields cannot be read, the data file "
                                       "is read without its memo file")
                            .arg(name, fieldName));
        default: {
            const quint8 type = quint8(d[11]);
            // A printable type byte is shown quoted; any other byte is shown in hex.
            const QString shown = (type > 0x20 && type < 0x7F)
                ? QStringLiteral("'%1'").arg(QLatin1Char(char(type)))
                : QStringLiteral("0x%1").arg(type, 2, 16, QLatin1Char('0'));
            return fail(QStringLiteral("%1 has the field %2 of type %3, which a dBASE IV table cannot hold")
                            .arg(name, fieldName, shown));
        }
        }
        if (field.length == 0)
            return fail(damaged.arg(name, QStringLiteral("the field %1 has no length").arg(fieldName)));
        offset += field.length;
        m_fields.append(field);
        position += kDescriptorSize;
    }
    if (!terminated)
        return fail(damaged.arg(name, QStringLiteral("the list of fields has no end mark")));
    if (m_fields.isEmpty())
        return fail(damaged.arg(name, QStringLiteral("it holds no field")));
    // offset ends one past the last field byte. For example, fields of 10 and 5 bytes give 16,
    // which must fit in the stated record length.
    if (offset > m_recordLength) {
        return fail(damaged.arg(name, QStringLiteral("its fields need %1 bytes a record, the header says %2")
                                          .arg(offset)
                                          .arg(m_recordLength)));
    }
    // Here the record length is at least offset, which is at least 2, so the division is well
    // defined. For example, a 1000-byte file with a 97-byte header and 30-byte records holds 903 /
    // 30 = 30 records.
    const qint64 available = (m_size - m_headerLength) / m_recordLength;
    if (qint64(recordCount) > available) {
        return fail(QStringLiteral("%1 is cut off: its header announces %2 records, the file holds %3")
                        .arg(name)
                        .arg(recordCount)
                        .arg(available));
    }
    // Surplus bytes after the announced records are ignored; only the header's count is used.
    m_recordCount = recordCount;
    return true;
}

int DbfTable::fieldIndex(QStringView name) const
{
    // Trimmed and case-insensitive, so " fRegNo " finds FREGNO. With duplicate names, the first
    // one wins.
    const QStringView wanted = name.trimmed();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (wanted.compare(m_fields.at(i).name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArrayView DbfTable::raw(quint32 record, int field) const
{
    const DbfField &f = m_fields.at(field);
    return QByteArrayView(recordData(record) + f.offset, f.length);
}

QString DbfTable::text(quint32 record, int field) const
{
    return decodedText(record, field, false);
}

QString DbfTable::byteText(quint32 record, int field) const
{
    return decodedText(record, field, true);
}

QString DbfTable::decodedText(quint32 record, int field, bool byteForCodePoint) const
{
    const DbfField &f = m_fields.at(field);
    const char *value = recordData(record) + f.offset;
    switch (f.type) {
    case 'C': {
        // Only trailing blanks are dropped; leading spaces stay part of the text.
        qsizetype end = f.length;
        while (end > 0 && isBlank(value[end - 1]))
            --end;
        if (end == 0)
            return {};
        // byteText() maps each byte to the same code point through Latin-1 and ignores the table's
        // code page.
        return byteForCodePoint ? QString::fromLatin1(value, end) : m_codePage.decode(value, end);
    }
    case 'N':
    case 'F':
        return numberText(QByteArrayView(value, f.length));
    case 'D':
        return dateText(QByteArrayView(value, f.length));
    // parse() admits only C, N, F, D and L fields, so only logical fields reach this branch.
    default:
        return logicalText(QByteArrayView(value, f.length));
    }
}

QString DbfTable::numberText(QByteArrayView stored)
{
    const QByteArrayView v = trimmedBlanks(stored);
    if (v.isEmpty())
        return {};
    // A plain decimal is rebuilt without padding zeros. For example, "-007.50" splits into integer
    // "007" and fraction "50" and comes out as "-7.5".
    qsizetype i = 0;
    bool negative = false;
    if (v[0] == '-' || v[0] == '+') {
        negative = v[0] == '-';
        ++i;
    }
    const qsizetype intBegin = i;
    while (i < v.size() && isDigit(v[i]))
        ++i;
    QByteArrayView integer = v.sliced(intBegin, i - intBegin);
    QByteArrayView fraction;
    if (i < v.size() && v[i] == '.') {
        const qsizetype fracBegin = ++i;
        while (i < v.size() && isDigit(v[i]))
            ++i;
        fraction = v.sliced(fracBegin, i - fracBegin);
    }
    // Reached when characters are left over, or when there are no digits at all, e.g. "1.5E3" or a
    // lone ".".
    if (i != v.size() || (integer.isEmpty() && fraction.isEmpty())) {
        // Exponent forms of float fields; anything else stays as the file has it.
        bool ok = false;
        const double number = QByteArray(v.data(), v.size()).toDouble(&ok);
        if (ok && (v.contains('e') || v.contains('E')))
            return QString::number(number, 'g', 15);
        return QString::fromLatin1(v.data(), v.size());
    }
    while (!integer.isEmpty() && integer[0] == '0')
        integer = integer.sliced(1);
    while (!fraction.isEmpty() && fraction[fraction.size() - 1] == '0')
        fraction.chop(1);
    QString text;
    text.reserve(integer.size() + fraction.size() + 3);
    // The minus is kept only when a digit other than a padding zero remains, so "-0.00" gives "0".
    if (negative && (!integer.isEmpty() || !fraction.isEmpty()))
        text += QLatin1Char('-');
    if (integer.isEmpty())
        text += QLatin1Char('0');
    else
        text += QLatin1StringView(integer.data(), integer.size());
    if (!fraction.isEmpty()) {
        text += QLatin1Char('.');
        text += QLatin1StringView(fraction.data(), fraction.size());
    }
    return text;
}

bool DbfTable::isDamaged(char type, QByteArrayView stored)
{
    // A blank value is never counted as damaged.
    const QByteArrayView v = trimmedBlanks(stored);
    if (v.isEmpty())
        return false;
    if (type == 'N' || type == 'F') {
        // Scans the same shape as numberText(): an optional sign, digits, an optional point and
        // more digits.
        qsizetype i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
        qsizetype digits = 0;
        for (; i < v.size() && isDigit(v[i]); ++i)
            ++digits;
        if (i < v.size() && v[i] == '.')
            for (++i; i < v.size() && isDigit(v[i]); ++i)
                ++digits;
        // The whole value matched that shape, so it is damaged only without any digit, e.g. a lone
        // "-" or ".".
        if (i == v.size())
            return digits == 0;
        bool ok = false;
        QByteArray(v.data(), v.size()).toDouble(&ok);
        // Other text passes only as a number in exponent form, the one form numberText() rewrites.
        return !(ok && (v.contains('e') || v.contains('E')));
    }
    if (type == 'D')
        return v != QByteArrayView("00000000") && !isCalendarDate(v);
    return false;
}

QString DbfTable::dateText(QByteArrayView stored)
{
    const QByteArrayView v = trimmedBlanks(stored);
    if (v.isEmpty() || v == QByteArrayView("00000000"))
        return {};
    if (isCalendarDate(v)) {
        // Reorders the stored "yyyymmdd" digits as "dd/mm/yyyy".
        const char text[10] = {v[6], v[7], '/', v[4], v[5], '/', v[0], v[1], v[2], v[3]};
        return QString::fromLatin1(text, 10);
    }
    // A value that is not a calendar date is shown as stored.
    return QString::fromLatin1(v.data(), v.size());
}

QString DbfTable::logicalText(QByteArrayView stored)
{
    // Only the first byte decides. Anything other than the listed letters, a blank included, gives
    // empty text.
    switch (stored.isEmpty() ? ' ' : stored[0]) {
    case 'T': case 't': case 'Y': case 'y':
        return QStringLiteral("True");
    case 'F': case 'f': case 'N': case 'n':
        return QStringLiteral("False");
    default:
        return {};
    }
}
