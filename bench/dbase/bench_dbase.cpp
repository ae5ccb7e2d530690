// Reads a 100,000-record (or the size given) student file as the folder import does (students query, every field the
// imports read, by name) and prints the records read per second, best of five runs.
#include "BenchSize.h"
#include "platform/dbase/DbfQuery.h"
#include "platform/dbase/DbfTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

struct Spec
{
    const char *name;
    char type;
    int length;
};

constexpr Spec kFields[] = {
    {"FREGNO", 'C', 12},   {"FNAME", 'C', 60},     {"FDEGREE", 'C', 5},    {"FSUBDEGREE", 'C', 5},
    {"FCOLLCODE", 'C', 4}, {"FCLASSDESC", 'C', 30}, {"FCLASSSHT", 'C', 5}, {"FEXAMDATE", 'C', 20},
    {"FCEXAM", 'C', 20},   {"FYEAR", 'C', 4},      {"FCYEAR", 'N', 4},     {"FEXAMTYPE", 'C', 10},
    {"FSEX", 'C', 1},      {"FCASTE", 'C', 10},    {"FFATNAME", 'C', 60},  {"FMOTNAME", 'C', 60},
    {"FCLMAX", 'N', 7},    {"FCLSEC", 'N', 7}};

// Cuts value to the field length and pads it with blanks, on the left for numeric fields and on
// the right for the others. "600.00" in a 7-byte N field becomes " 600.00".
QByteArray pad(const QByteArray &value, const Spec &spec)
{
    const QByteArray v = value.left(spec.length);
    const QByteArray blanks(spec.length - v.size(), ' ');
    return spec.type == 'N' ? blanks + v : v + blanks;
}

// Builds the whole DBF file in memory: a 32-byte header, a 32-byte descriptor per field, a 0x0D
// terminator, the records, then 0x1A. For the 18 fields the header is 32 + 576 + 1 = 609 bytes,
// and each record is 1 + 324 = 325 bytes.
QByteArray studentFile(int records)
{
    const int fieldCount = int(std::size(kFields));
    const int headerLength = 32 + 32 * fieldCount + 1;
    int recordLength = 1;
    for (const Spec &s : kFields)
        recordLength += s.length;
    QByteArray b(32, '\0');
    b[0] = 0x03;
    // The record count is stored little-endian in bytes 4 to 7; the header and record lengths
    // below are stored the same way.
    for (int i = 0; i < 4; ++i)
        b[4 + i] = char((records >> (8 * i)) & 0xFF);
    b[8] = char(headerLength & 0xFF);
    b[9] = char(headerLength >> 8);
    b[10] = char(recordLength & 0xFF);
    b[11] = char(recordLength >> 8);
    b[29] = 0x57;
    for (const Spec &s : kFields) {
        QByteArray d(32, '\0');
        // The name starts at byte 0 of the descriptor, the type sits at byte 11 and the length at
        // byte 16; every other byte stays zero.
        d.replace(0, int(qstrlen(s.name)), s.name);
        d[11] = s.type;
        d[16] = char(s.length);
        b += d;
    }
    b += '\x0D';
    b.reserve(b.size() + qsizetype(records) * recordLength + 1);
    for (int r = 0; r < records; ++r) {
        // Colleges and register numbers out of order, so the query really sorts.
        const int college = (r * 7919) % 250;
        // The first byte of each record is a blank, which marks the record as not deleted.
        b += ' ';
        // The 64-bit product keeps r * 104729 from overflowing: r = 1 gives 10104729, so the
        // register is "U10104729", and its college is 7919 % 250 = 169, "C169". Every fifth record
        // gets the sub-degree "BSCC".
        const QByteArray values[] = {
            "U" + QByteArray::number(10000000 + (qint64(r) * 104729) % 900000), "CANDIDATE NAME " + QByteArray::number(r),
            "BSC", (r % 5 == 0) ? "BSCC" : "", "C" + QByteArray::number(college).rightJustified(3, '0'),
            "FIRST CLASS WITH DISTINCTION", "FCD", "APRIL/MAY 2024", "APRIL/MAY 2024", "2024", "2024", "REGULAR",
            (r % 2) ? "M" : "F", "GM", "FATHER NAME " + QByteArray::number(r), "MOTHER NAME " + QByteArray::number(r),
            "1200.00", QByteArray::number(600 + r % 600) + ".00"};
        for (int f = 0; f < fieldCount; ++f)
            b += pad(values[f], kFields[f]);
    }
    b += '\x1A';
    return b;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int records = benchSize(argc, argv, 100000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A01STU.cnv"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(studentFile(records)) < 0)
        return 1;
    out.close();

    double best = 0;
    qsizetype checksum = 0;
    // Each of the five runs times opening the table, looking up the columns and running the query
    // from scratch.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        DbfTable table;
        if (!table.open(path)) {
            std::fprintf(stderr, "%s\n", qPrintable(table.errorString()));
            return 1;
        }
        QList<int> columns;
        for (const Spec &s : kFields)
            columns << table.fieldIndex(QString::fromLatin1(s.name).toLower());
        DbfQuery query;
        if (!query.open(table, DbfKind::Students))
            return 1;
        for (int row = 0; row < query.rowCount(); ++row) {
            const quint32 record = query.record(row);
            for (int column : std::as_const(columns))
                checksum += table.text(record, column).size();
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // Keeps the highest rate, rows divided by seconds, over the runs.
        best = std::max(best, query.rowCount() / seconds);
    }
    QTextStream(stdout) << "checksum " << checksum << "\n"
                        << "dbase_read: " << qint64(best) << " records_per_s\n";
    return 0;
}
