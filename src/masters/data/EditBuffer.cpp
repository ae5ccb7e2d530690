/*
 * Keeps a grid's rows in a list, looked up by trimmed code. addLoaded appends table rows as "E",
 * put adds a row or changes its name and mode, and find returns the first row whose trimmed code
 * matches.
 */
#include "EditBuffer.h"

void EditBuffer::addLoaded(const QString &code, const QString &name, const QString &storedName)
{
    // Appended without looking for the code: loading a code twice leaves two rows, and find
    // returns the first.
    m_rows.append(Row{code, name, QLatin1Char('E'), true, storedName});
}

void EditBuffer::put(const QString &code, const QString &name, bool deleteTicked)
{
    Row *row = findRow(code);
    if (!row) {
        // A new row is "A" and not loaded; a tick given with it is ignored.
        m_rows.append(Row{code, name.trimmed(), QLatin1Char('A'), false, {}});
        return;
    }
    row->Fdescpn = name.trimmed();
    // A tick wins over every other mode. Otherwise a loaded row whose typed name matches its
    // stored one after trimming goes back to "E" (stored "Physics " and typed "Physics" give "E").
    // An "A" row stays "A" whatever its name, so it is inserted rather than updated.
    if (deleteTicked)
        row->mode = QLatin1Char('D');
    else if (row->loaded && row->Fdescpn == row->storedName.trimmed())
        row->mode = QLatin1Char('E'); // passed without a change: another operator's change to it stands
    else if (row->mode != QLatin1Char('A'))
        row->mode = QLatin1Char('U');
}

const EditBuffer::Row *EditBuffer::find(const QString &code) const
{
    const QString key = code.trimmed();
    for (const Row &row : m_rows) {
        if (row.Freasoncd.trimmed() == key)
            return &row;
    }
    return nullptr;
}

EditBuffer::Row *EditBuffer::findRow(const QString &code)
{
    // Reuses the const lookup; removing the const is sound because this is called only on a
    // non-const buffer.
    return const_cast<Row *>(static_cast<const EditBuffer *>(this)->find(code));
}
