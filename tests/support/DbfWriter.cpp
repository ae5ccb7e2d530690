/*
 * Builds a dBASE table in memory and writes it to disk. The field list is fixed by the
 * constructor; version and languageDriver change two header bytes and return the writer for
 * chaining. Each record call appends one fixed-width row. bytes lays out the header, the field
 * descriptors, the rows and an end marker, and save writes that result to a path.
 */
#include "DbfWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Writes the low byte first: 300 becomes 0x2C then 0x01. Any bits above 16 are dropped.
void putLe16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
} // namespace

DbfWriter::DbfWriter(const QList<Field> &fields)
    : m_fields(fields)
{
}

DbfWriter &DbfWriter::version(quint8 version)
{
    m_version = version;
    return *this;
}

DbfWriter &DbfWriter::languageDriver(quint8 driver)
{
    m_driver = driver;
    return *this;
}

DbfWriter &DbfWriter::record(const QList<QByteArray> &values, bool deleted)
{
    // The first byte is the deletion flag. A value longer than its field is cut to the field
    // length. A missing value is padded to a blank field, and values beyond the field count are
    // ignored. N and F values are right-aligned: "12" in an N field of length 4 becomes "  12".
    QByteArray rec(1, deleted ? '*' : ' ');
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        QByteArray v = values.value(i).left(f.length);
        const QByteArray pad(f.length - v.size(), ' ');
        rec += (f.type == 'N' || f.type == 'F') ? pad + v : v + pad;
    }
    m_records.append(rec);
    return *this;
}

QByteArray DbfWriter::bytes() const
{
    // This is the 32-byte header, 32 bytes per field descriptor and one terminator byte; the 18
    // studentFields give 32 + 576 + 1 = 609. Each record is one flag byte plus the field lengths.
    const int headerLength = 32 + 32 * int(m_fields.size()) + 1;
    int recordLength = 1;
    for (const Field &f : m_fields)
        recordLength += f.length;
    QByteArray b(32, '\0');
    b[0] = char(m_version);
    b[1] = char(124);
    b[2] = 1;
    b[3] = 1;
    const quint32 count = quint32(m_records.size());
    // The record count is stored little-endian over four bytes.
    for (int i = 0; i < 4; ++i)
        b[4 + i] = char((count >> (8 * i)) & 0xFF);
    putLe16(b, 8, headerLength);
    putLe16(b, 10, recordLength);
    b[29] = char(m_driver);
    for (const Field &f : m_fields) {
        QByteArray d(32, '\0');
        // Names are cut to 10 bytes, and the rest of the descriptor stays zero, so a name always
        // ends with a zero byte. Length and decimals each get one byte, so values above 255 wrap.
        for (int i = 0; i < f.name.size() && i < 10; ++i)
            d[i] = f.name[i];
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        b += d;
    }
    // The 0x0D byte ends the field descriptors, and the 0x1A byte after the rows ends the file.
    b += '\x0D';
    for (const QByteArray &r : m_records)
        b += r;
    b += '\x1A';
    return b;
}

bool DbfWriter::save(const QString &path) const
{
    // The result of mkpath is not checked. A failure shows up only as false from the open or the
    // write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes()) >= 0;
}

QList<DbfWriter::Field> DbfWriter::studentFields()
{
    return {{"FREGNO", 'C', 12}, {"FNAME", 'C', 60},    {"FDEGREE", 'C', 5},   {"FSUBDEGREE", 'C', 5},
            {"FCOLLCODE", 'C', 4}, {"FCLASSDESC", 'C', 30}, {"FCLASSSHT", 'C', 5}, {"FEXAMDATE", 'C', 20},
            {"FCEXAM", 'C', 20},  {"FYEAR", 'C', 4},     {"FCYEAR", 'N', 4},    {"FEXAMTYPE", 'C', 10},
            {"FSEX", 'C', 1},     {"FCASTE", 'C', 10},   {"FFATNAME", 'C', 60}, {"FMOTNAME", 'C', 60},
            {"FCLMAX", 'N', 6, 2}, {"FCLSEC", 'N', 6, 2}};
}
