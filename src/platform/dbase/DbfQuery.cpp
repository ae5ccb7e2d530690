/*
 * Builds the ordered list of live record numbers of a DbfTable. open() resolves each sort field to
 * its offset and length, collects the undeleted records and parses each numeric key once per
 * record. It then sorts by a packed 8-byte text prefix and falls back to a full key comparison
 * when prefixes are equal. Text keys compare byte by byte after folding ASCII case and treating
 * NUL as a blank. Numeric keys compare as doubles.
 */
#include "DbfQuery.h"

#include "DbfTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Upper case for ASCII letters, NUL as a blank: character values compare as the trimmed text does.
constexpr std::array<quint8, 256> foldTable()
{
    std::array<quint8, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = quint8((i >= 'a' && i <= 'z') ? i - 32 : i);
    // NUL folds to a space, so a value padded with NULs equals the same value padded with blanks.
    t[0] = ' ';
    return t;
}
constexpr std::array<quint8, 256> kFold = foldTable();

struct SortKey
{
    int offset = 0;
    int length = 0;
    bool numeric = false;
    // Indexed by record number, not by row, so it is sized to the full record count, deleted
    // records included.
    std::vector<double> numbers; // per record, for numeric keys; -inf for a blank value
};

int compareText(const char *a, const char *b, int length)
{
    for (int i = 0; i < length; ++i) {
        const quint8 x = kFold[quint8(a[i])];
        const quint8 y = kFold[quint8(b[i])];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace

QStringList DbfQuery::orderOf(DbfKind kind)
{
    switch (kind) {
    case DbfKind::Students:
        return {QStringLiteral("fcollcode"), QStringLiteral("fregno")};
    case DbfKind::Degrees:
        return {QStringLiteral("fdegree")};
    case DbfKind::Colleges:
        return {QStringLiteral("fcollcode")};
    }
    return {};
}

bool DbfQuery::open(const DbfTable &table, const QStringList &orderBy)
{
    m_rows.clear();
    m_error.clear();
    std::vector<SortKey> keys;
    for (const QString &name : orderBy) {
        const int index = table.fieldIndex(name);
        if (index < 0) {
            m_error = QStringLiteral("The data file has no field %1 to sort by").arg(name);
            return false;
        }
        const DbfField &field = table.field(index);
        SortKey key;
        key.offset = field.offset;
        key.length = field.length;
        key.numeric = field.type == 'N' || field.type == 'F';
        keys.push_back(std::move(key));
    }

    const quint32 count = table.recordCount();
    m_rows.reserve(count);
    for (quint32 r = 0; r < count; ++r) {
        // One record with an unknown deletion mark fails the whole open and leaves no rows.
        if (!table.hasValidFlag(r)) {
            m_error = QStringLiteral("The data file is damaged: record %1 has an unknown deletion mark").arg(r + 1);
            m_rows.clear();
            return false;
        }
        if (!table.isDeleted(r))
            m_rows.push_back(r);
    }
    for (SortKey &key : keys) {
        if (!key.numeric)
            continue;
        key.numbers.resize(count);
        for (quint32 r : m_rows) {
            const QString text = DbfTable::numberText(QByteArrayView(table.recordData(r) + key.offset, key.length));
            bool ok = false;
            const double value = text.toDouble(&ok);
            // An empty or unparsable value becomes -inf, so it sorts before every number.
            key.numbers[r] = ok ? value : -std::numeric_limits<double>::infinity();
        }
    }
    // Most comparisons end in the first eight bytes of the leading text keys: compare those as one number.
    struct Entry
    {
        quint64 prefix;
        quint32 record;
    };
    std::vector<Entry> entries;
    entries.reserve(m_rows.size());
    for (quint32 r : m_rows) {
        const char *data = table.recordData(r);
        quint64 prefix = 0;
        int taken = 0;
        for (const SortKey &key : keys) {
            // The prefix takes only text keys that come before the first numeric key. Bytes after
            // a numeric key would break its order.
            if (key.numeric)
                break;
            // Takes up to 8 folded bytes across keys, first byte highest, so integer order matches
            // byte order. For example, keys of 3 and 10 bytes give 3 bytes of the first and 5 of
            // the second.
            for (int i = 0; i < key.length && taken < 8; ++i, ++taken)
                prefix = prefix << 8 | kFold[quint8(data[key.offset + i])];
        }
        entries.push_back({prefix, r}); // the same bytes of every record, so prefixes compare
    }
    // Equal prefixes fall through to the full comparison, which rechecks those bytes. The record
    // number decides last, so the order is total and ties keep file order.
    std::sort(entries.begin(), entries.end(), [&](const Entry &ea, const Entry &eb) {
        if (ea.prefix != eb.prefix)
            return ea.prefix < eb.prefix;
        const quint32 a = ea.record;
        const quint32 b = eb.record;
        const char *ra = table.recordData(a);
        const char *rb = table.recordData(b);
        for (const SortKey &key : keys) {
            if (key.numeric) {
                if (key.numbers[a] != key.numbers[b])
                    return key.numbers[a] < key.numbers[b];
                continue;
            }
            const int c = compareText(ra + key.offset, rb + key.offset, key.length);
            if (c != 0)
                return c < 0;
        }
        return a < b;
    });
    // m_rows holds as many entries as were sorted, so it is rewritten in place.
    for (size_t i = 0; i < entries.size(); ++i)
        m_rows[i] = entries[i].record;
    return true;
}
