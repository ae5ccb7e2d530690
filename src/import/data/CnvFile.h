#pragma once

#include "platform/dbase/DbfQuery.h"
#include "platform/dbase/DbfTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Which import reads a college data file, and with which options: they decide the fields it needs.
struct CnvReadOptions
{
    enum class Run { Folder, SingleFile };
    Run run = Run::Folder;
    QString unitCode;        // the institution code
    bool upload = false;     // folder import: "Upload to Online" ticked
    bool onlineOnly = false; // folder import: "Online only ?" ticked
};

// The kind of a file in the folder import: the three characters in front of ".cnv". A file whose
// kind text is not listed is passed over before it is copied; a listed one is copied and opened,
// and kind tells what is read from it (nothing when empty).
struct CnvFolderKind
{
    bool listed = false;
    std::optional<DbfKind> kind;
    QString kindText; // as it stands in the name
};

// A college data file opened as the imports read it: through the working copy DBFS/convo.dbf, its
// kind's query, and every field the run reads checked before the first row.
class CnvFile
{
public:
    static QString missingFieldMessage() { return QStringLiteral("Some field is missing from cnv file"); }

    static CnvFolderKind folderKind(const QString &fileName, bool onlineOnly);
    // The single-file import: "STU", "DEG" or "COL" anywhere in the name, tried in this order.
    static std::optional<DbfKind> fileKind(const QString &fileName);
    // The fields a run reads from a file of that kind (lower case).
    static QStringList requiredFields(DbfKind kind, const CnvReadOptions &options);

    // False with errorString(); when fields are missing, the text is missingFieldMessage() and
    // missingFields() names them. Nothing has been read then.
    bool open(const QString &source, DbfKind kind, const QStringList &fields);
    QString errorString() const { return m_error; }
    QStringList missingFields() const { return m_missing; }

    int rowCount() const { return m_query.rowCount(); }
    // The record number of a row in the file (1 for the first record), which the operator finds
    // the row by; rows come in the query's order.
    int recordNumber(int row) const { return int(m_query.record(row)) + 1; }
    // Index of a checked field; -1 for a field that open() was not asked for.
    int column(const QString &field) const { return m_columns.value(field.toLower(), -1); }
    // The value's text form; the empty text for a field without a value.
    QString value(int row, int column) const { return m_table.text(m_query.record(row), column); }
    QString value(int row, const QString &field) const;
    const DbfTable &table() const { return m_table; }

private:
    DbfTable m_table;
    DbfQuery m_query;
    QHash<QString, int> m_columns;
    QString m_error;
    QStringList m_missing;
};
