#pragma once

#include "EditBuffer.h"
#include "core/session/NavRecordset.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <memory>
#include <optional>

// A master table of codes and names (universities, colleges) and the candidate column that
// refers to it.
struct CodeTable
{
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString candidateColumn; // in CONVO
    int codeWidth = 4;
    int nameWidth = 100;

    static const CodeTable &university();
    static const CodeTable &college();
};

struct CodeName
{
    QString code;
    QString name;
};

// Reads a code table and writes a grid window's edit buffer back to it in one transaction.
class CodeNameStore
{
public:
    CodeNameStore(const QSqlDatabase &db, const CodeTable &table) : m_db(db), m_table(table) {}

    // Every row in code order; nothing on failure (the reason in *error).
    std::optional<QList<CodeName>> load(QSqlError *error = nullptr) const;
    // The table's rows for the navigation commands; null on failure (the reason in *error).
    std::shared_ptr<NavRecordset> navigation(QSqlError *error) const;

    enum class Result { Saved, Empty, Refused, Failed };
    struct Outcome
    {
        Result result = Result::Saved;
        QString message; // why nothing was written
        QString staleCode; // a loaded row another operator changed or removed since it was loaded
        QSqlError error;   // the database's refusal (Failed)
    };

    // Writes the buffer rows added, changed or ticked, codes trimmed and in capitals, names
    // trimmed with apostrophes as backquotes. Nothing stays written unless every row went in.
    Outcome save(const EditBuffer &buffer) const;

    // Opens the buffer again over the rows as stored now: every loaded row as the table holds
    // it, and what was typed kept, except on the codes returned (dropped is named, or its loaded
    // row was changed or removed by another operator since). Nothing on a failed read.
    std::optional<QStringList> reopen(EditBuffer &buffer, const QString &dropped, QSqlError *error = nullptr) const;

    static QString storedCode(const QString &code) { return code.trimmed().toUpper(); }
    static QString storedName(const QString &name);

private:
    // Empty when the row went in, else why not: the database's refusal in *dbError, or a
    // refusal of the row (a loaded row gone stale names itself in *staleCode).
    QString writeRow(const EditBuffer::Row &row, QSqlError *dbError, QString *staleCode) const;
    // Why a loaded row's statement changed nothing: the code is gone (then gone says what
    // became of the row), or its row holds another name by now.
    QString changedOrGone(const QString &code, const QString &gone, QSqlError *dbError) const;
    std::optional<bool> codeExists(const QString &table, const QString &column, const QString &code,
                                   QSqlError *dbError) const;

    QSqlDatabase m_db;
    CodeTable m_table;
};
