/*
 * Reads and writes a master table of codes and names described by a CodeTable; university and
 * college are the two fixed descriptions. save runs writeRow for each buffer row inside one
 * transaction and stops at the first refusal or database error without committing. Changed and
 * deleted rows are matched on their code and on the name as loaded, so a row another operator has
 * changed since matches nothing, and changedOrGone says which case it was. reopen then rebuilds
 * the buffer from the table and keeps what was typed wherever it still applies.
 */
#include "CodeNameStore.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

const CodeTable &CodeTable::university()
{
    // The code column's name also serves as the candidate column in convo.
    static const CodeTable t{QStringLiteral("masuniv"), QStringLiteral("funivcode"), QStringLiteral("funivname"),
                             QStringLiteral("funivcode")};
    return t;
}

const CodeTable &CodeTable::college()
{
    static const CodeTable t{QStringLiteral("college"), QStringLiteral("fcollcode"), QStringLiteral("fcollname"),
                             QStringLiteral("fcollcode")};
    return t;
}

QString CodeNameStore::storedName(const QString &name)
{
    QString out = name.trimmed();
    // "D'Souza" is stored as "D`Souza".
    out.replace(QLatin1Char('\''), QLatin1Char('`'));
    return out;
}

std::optional<QList<CodeName>> CodeNameStore::load(QSqlError *error) const
{
    QSqlQuery query(m_db);
    // In code order: unordered, PostgreSQL reads a row updated meanwhile last.
    if (!Sql::exec(query, QStringLiteral("select %1, %2 from %3 order by %1")
                              .arg(m_table.codeColumn, m_table.nameColumn, m_table.table))) {
        if (error)
            *error = query.lastError();
        return std::nullopt;
    }
    QList<CodeName> rows;
    while (query.next())
        rows.append(CodeName{query.value(0).toString(), query.value(1).toString()});
    return rows;
}

std::shared_ptr<NavRecordset> CodeNameStore::navigation(QSqlError *error) const
{
    QSqlQuery query(m_db);
    if (!Sql::exec(query, QStringLiteral("select * from ") + m_table.table)) {
        if (error)
            *error = query.lastError();
        return nullptr;
    }
    return NavRecordset::fromQuery(query);
}

std::optional<bool> CodeNameStore::codeExists(const QString &table, const QString &column, const QString &code,
                                              QSqlError *dbError) const
{
    const auto found = Sql::scalar(
        m_db, QStringLiteral("select count(*) from %1 where upper(trim(%2)) = ?").arg(table, column), {code}, dbError);
    // A failed scalar without a valid error counts as no match; with one, the answer is empty.
    // dbError must not be null.
    if (!found) {
        if (dbError->isValid())
            return std::nullopt;
        return false;
    }
    return found->toInt() > 0;
}

QString CodeNameStore::changedOrGone(const QString &code, const QString &gone, QSqlError *dbError) const
{
    // A guarded statement changes nothing either when the code is gone or when its row holds
    // another name by now; the existence check tells these apart.
    const auto exists = codeExists(m_table.table, m_table.codeColumn, code, dbError);
    if (!exists)
        return Sql::errorDescription(*dbError);
    if (!*exists)
        return QStringLiteral("Code %1 is no longer in the table; %2.").arg(code, gone);
    return QStringLiteral("Code %1 was changed by another operator since it was loaded: nothing was saved.").arg(code);
}

QString CodeNameStore::writeRow(const EditBuffer::Row &row, QSqlError *dbError, QString *staleCode) const
{
    const QString code = storedCode(row.Freasoncd);
    const QString name = storedName(row.Fdescpn);
    const QChar mode = row.mode;
    // An unchanged loaded row writes nothing.
    if (mode == QLatin1Char('E'))
        return {};
    // A row added since loading was never in the table: a tick removes nothing, a cleared tick adds it.
    const bool inTable = row.loaded;
    if (mode == QLatin1Char('D') && !inTable)
        return {};
    // Widths are checked after trimming and capitals: with codeWidth 4, " ab12 " is stored as
    // "AB12" and passes, while "AB123" is refused.
    if (code.size() > m_table.codeWidth)
        return QStringLiteral("Code %1 is longer than %2 characters.").arg(code).arg(m_table.codeWidth);
    if (name.size() > m_table.nameWidth)
        return QStringLiteral("The name of code %1 is longer than %2 characters.").arg(code).arg(m_table.nameWidth);

    // A loaded row is deleted or changed only while the table holds it as it was loaded.
    const QString asLoaded = QStringLiteral(" where upper(trim(%1)) = ? and coalesce(%2, '') = ?")
                                 .arg(m_table.codeColumn, m_table.nameColumn);
    // A null loaded name is compared as '', which is how coalesce reads a null column.
    const QString loadedName = row.storedName.isNull() ? QStringLiteral("") : row.storedName;
    if (mode == QLatin1Char('D')) {
        // The delete is refused while any candidate in convo still uses the code.
        const auto used = codeExists(QStringLiteral("convo"), m_table.candidateColumn, code, dbError);
        if (!used)
            return Sql::errorDescription(*dbError);
        if (*used)
            return QStringLiteral("Code %1 is used by candidates and cannot be deleted.").arg(code);
        const int n = Sql::executeCount(m_db, QStringLiteral("delete from ") + m_table.table + asLoaded,
                                        {code, loadedName}, dbError);
        if (n < 0)
            return Sql::errorDescription(*dbError);
        // No row matched the code with its loaded name, so the row has gone stale and its code is
        // reported.
        if (n == 0) {
            *staleCode = code;
            return changedOrGone(code, QStringLiteral("nothing was deleted"), dbError);
        }
        return {};
    }
    if (mode == QLatin1Char('U') && inTable) {
        const int n = Sql::executeCount(
            m_db, QStringLiteral("update %1 set %2 = ?").arg(m_table.table, m_table.nameColumn) + asLoaded,
            {name, code, loadedName}, dbError);
        if (n < 0)
            return Sql::errorDescription(*dbError);
        if (n == 0) {
            *staleCode = code;
            return changedOrGone(code, QStringLiteral("it was not changed"), dbError);
        }
        return {};
    }
    // An added row (or a new row ticked and cleared again).
    const auto exists = codeExists(m_table.table, m_table.codeColumn, code, dbError);
    if (!exists)
        return Sql::errorDescription(*dbError);
    // The code is checked first, so a code that already exists, perhaps added by another operator,
    // is refused before any insert.
    if (*exists)
        return QStringLiteral("This Code already exist!!");
    if (!Sql::execute(m_db,
                      QStringLiteral("insert into %1 (%2, %3) values (?, ?)")
                          .arg(m_table.table, m_table.codeColumn, m_table.nameColumn),
                      {code, name}, dbError))
        return Sql::errorDescription(*dbError);
    return {};
}

CodeNameStore::Outcome CodeNameStore::save(const EditBuffer &buffer) const
{
    const auto failed = [](const QSqlError &error) {
        return Outcome{Result::Failed, Sql::errorDescription(error), {}, error};
    };
    // An empty buffer answers Empty without opening a transaction.
    if (buffer.isEmpty())
        return {Result::Empty, QStringLiteral("No Details found."), {}, {}};
    // Any return before commit leaves the transaction uncommitted, so no row of this save stays
    // written.
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return failed(transaction.error());
    for (const EditBuffer::Row &row : buffer.rows()) {
        QSqlError dbError;
        QString staleCode;
        const QString why = writeRow(row, &dbError, &staleCode);
        if (!why.isEmpty()) {
            // A valid database error makes the save Failed; otherwise it is Refused with the row's
            // reason and its stale code, if any.
            if (dbError.isValid())
                return failed(dbError);
            return {Result::Refused, why, staleCode, {}};
        }
    }
    if (!transaction.commit())
        return failed(transaction.error());
    // A default Outcome reads Saved.
    return {};
}

std::optional<QStringList> CodeNameStore::reopen(EditBuffer &buffer, const QString &dropped, QSqlError *error) const
{
    const auto stored = load(error);
    if (!stored)
        return std::nullopt;
    // Only rows with something typed are carried over; rows still "E" are replaced by the table's
    // current rows.
    QList<EditBuffer::Row> typed;
    for (const EditBuffer::Row &row : buffer.rows()) {
        if (row.mode != QLatin1Char('E'))
            typed.append(row);
    }
    buffer.clear();
    // Each stored row is loaded with its name as both the shown and the stored name.
    for (const CodeName &row : *stored)
        buffer.addLoaded(row.code, row.name);
    QStringList gone;
    for (const EditBuffer::Row &row : std::as_const(typed)) {
        const EditBuffer::Row *now = buffer.find(row.Freasoncd);
        // A loaded row keeps what was typed only over the row it was typed over; an added code
        // only while no other operator has added it meanwhile.
        const bool kept = storedCode(row.Freasoncd) != storedCode(dropped) &&
                          (row.loaded ? now && now->storedName == row.storedName : !now);
        // For example, a loaded "AB" typed as "X" over the stored name "Old", which another
        // operator has since changed to "New": the stored names differ, so "AB" is returned and
        // "X" is dropped. An added "CD" survives only while the reload has no "CD".
        if (!kept) {
            gone << storedCode(row.Freasoncd);
            continue;
        }
        // The first put creates the row for an added code, since put ignores the tick when it adds
        // a row; the second put can then mark it "D".
        buffer.put(row.Freasoncd, row.Fdescpn, false);
        if (row.mode == QLatin1Char('D'))
            buffer.put(row.Freasoncd, row.Fdescpn, true);
    }
    return gone;
}
