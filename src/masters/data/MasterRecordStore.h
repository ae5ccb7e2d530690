#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class NavRecordset;

// A column a one-record master window writes besides its key.
struct RecordColumn
{
    QString name;
    QString label; // names the field in a refusal
    int width = 0;
    bool trimOnUpdate = false;
};

// A master table edited one record at a time: its key, the columns the window writes (in field
// order) and the tables whose rows refer to a code (candidates first).
struct RecordTable
{
    QString table;
    QString keyColumn;
    QString keyLabel;
    int keyWidth = 0;
    QList<RecordColumn> columns;
    bool trimOnInsert = false;
    QList<QStringList> references; // {table, column}

    static const RecordTable &degree();
    static const RecordTable &classes();
    static const RecordTable &convocation();
};

// Reads and writes one master table by its code. Codes are stored trimmed and in capitals and
// compared that way; every value is bound and each write runs in one transaction.
class MasterRecordStore
{
public:
    MasterRecordStore(const QSqlDatabase &db, const RecordTable &table) : m_db(db), m_table(table) {}

    const RecordTable &table() const { return m_table; }

    // Every row in code order, for browsing; null on failure.
    std::shared_ptr<NavRecordset> navigation(QSqlError *error = nullptr) const;
    // The first row holding the code; nothing when there is none or on failure (then *error is set).
    std::optional<QSqlRecord> find(const QString &code, QSqlError *error = nullptr) const;
    // Whether the table holds no row; nothing on failure (then *error is set).
    std::optional<bool> isEmpty(QSqlError *error = nullptr) const;
    // The column values of a row in column order, a null column as an empty text.
    QStringList values(const QSqlRecord &row) const;

    enum class Result { Done, Refused, Failed };
    struct Outcome
    {
        Result result = Result::Done;
        QString message; // the refusal, shown as it is
        QSqlError error; // the database's error
        // An update refused because the row no longer holds what the window opened.
        bool changedElsewhere = false;
        bool ok() const { return result == Result::Done; }
    };

    // Adds a row; a code already present is refused.
    Outcome insert(const QString &code, const QStringList &values) const;
    // Changes every row of the code; a code no longer present is refused, and so is one whose
    // row no longer holds opened, the column values as the window read them (values()).
    Outcome update(const QString &code, const QStringList &values, const QStringList &opened) const;
    // Removes every row of the code unless another table still refers to it.
    Outcome remove(const QString &code) const;

    static QString storedCode(const QString &code) { return code.trimmed().toUpper(); }

private:
    // Empty when the values fit their columns, else which does not.
    QString tooWide(const QString &code, const QStringList &values) const;
    std::optional<int> count(const QString &table, const QString &column, const QString &code,
                             QSqlError *error) const;

    QSqlDatabase m_db;
    RecordTable m_table;
};
