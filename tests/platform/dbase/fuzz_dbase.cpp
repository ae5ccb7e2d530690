// libFuzzer entry: any bytes must open cleanly or be refused with a message, and every value of an
// opened table must read.
#include "platform/dbase/DbfQuery.h"
#include "platform/dbase/DbfTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DbfTable table;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!table.openBytes(bytes, QStringLiteral("fuzz.cnv")))
        return table.errorString().isEmpty() ? __builtin_trap(), 0 : 0;
    DbfQuery query;
    QStringList order;
    for (int f = 0; f < table.fieldCount() && f < 2; ++f)
        order << table.field(f).name;
    if (!query.open(table, order))
        return 0;
    for (int row = 0; row < query.rowCount(); ++row) {
        for (int f = 0; f < table.fieldCount(); ++f) {
            table.text(query.record(row), f);
            table.byteText(query.record(row), f);
        }
    }
    return 0;
}
