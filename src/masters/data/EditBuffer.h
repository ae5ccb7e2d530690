#pragma once

#include <QList>
#include <QString>

// The rows a grid master window collects between loading its table and saving: one row per
// code, in the order the rows entered it (loaded rows first, then new rows as they first passed
// the row check). Belongs to one window; each load starts a new one.
class EditBuffer
{
public:
    // "E" loaded and unchanged (nothing to write), "A" added since loading, "U" loaded and
    // checked again with another name and its delete box clear, "D" its delete box was ticked
    // when last put in.
    struct Row
    {
        QString Freasoncd;
        QString Fdescpn;
        QChar mode;
        bool loaded = false; // the table held it when the grid was loaded
        QString storedName;  // a loaded row's name as the table held it: written only over it
    };

    void clear() { m_rows.clear(); }
    // A row of the table as the grid shows it, and its name as the table holds it.
    void addLoaded(const QString &code, const QString &name, const QString &storedName);
    void addLoaded(const QString &code, const QString &name) { addLoaded(code, name, name); }
    // The row checked in the grid: a code not yet held becomes "A"; a held one takes the name
    // and becomes "D" when ticked, else keeps "A", or becomes "E" with its loaded name (blanks
    // around it do not count) and "U" with another.
    void put(const QString &code, const QString &name, bool deleteTicked);
    // The row of a code; blanks around either side do not count. Null when none.
    const Row *find(const QString &code) const;

    bool isEmpty() const { return m_rows.isEmpty(); }
    const QList<Row> &rows() const { return m_rows; }

private:
    Row *findRow(const QString &code);

    QList<Row> m_rows;
};
