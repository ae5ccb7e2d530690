#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The statement of the look-up list: one line per distinct code and description, ordered by
// description. The condition's values are bound, never pasted into the text.
struct HelpQuery
{
    QString sql;
    QVariantList values;
    QString codeColumn; // the bound column: the code expression's alias, else the expression
};

// Builds the statement from the look-up inputs: a table name, a select list of a code and a
// description expression ("a, b", or split at "|" when it holds CONCAT) and a condition with
// "?" placeholders for its values. Texts and text values are compared upper-cased, as typed
// codes are stored. Returns false with a reason when the inputs cannot make a statement.
bool buildHelpQuery(const QString &table, const QString &fields, const QString &condition,
                    const QVariantList &conditionValues, HelpQuery &query, QString &error);

struct HelpEntry
{
    QString code;
    QString description;
    friend bool operator==(const HelpEntry &a, const HelpEntry &b) = default;
};

class HelpListStore
{
public:
    explicit HelpListStore(QSqlDatabase db) : m_db(std::move(db)) {}
    // Runs the statement; false with the database's description on an error.
    bool load(const HelpQuery &query, QList<HelpEntry> &entries, QString &error) const;

private:
    QSqlDatabase m_db;
};
