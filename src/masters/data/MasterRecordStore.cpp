/*
 * Describes three master tables (degree, class, convocation) and a store that browses, looks up
 * and writes one such table by its code. Each statement takes its table and column names from the
 * RecordTable and binds every typed value. A typed code goes through storedCode and is compared
 * with upper(trim(key)), so stored spacing or case does not stop a match. Each write checks widths
 * first, then opens a Transaction, checks presence again inside it and commits only when the row
 * counts agree. It returns an Outcome that keeps a refusal for the operator apart from a database
 * failure. An update also matches every column against the values the window read, so a row
 * changed meanwhile is not overwritten.
 */
#include "MasterRecordStore.h"

#include "core/session/NavRecordset.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace {

// Lets the static table descriptions below be written with plain literals.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// A refusal carries only the text shown to the operator; the error stays empty and
// changedElsewhere stays false.
MasterRecordStore::Outcome refused(const QString &message)
{
    return {MasterRecordStore::Result::Refused, message, {}};
}

// A failure carries only the database error; the caller shows it, since the message is empty.
MasterRecordStore::Outcome failed(const QSqlError &error)
{
    return {MasterRecordStore::Result::Failed, {}, error};
}

// An empty field is stored as an empty text, as typed, never as null.
QVariant bindable(const QString &value)
{
    // values.value(i) past the end of a short list also yields a null QString, so a missing field
    // is bound as an empty text too.
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

// Columns are positional: index i here is index i in values(), tooWide, insert and update, and
// index 6 (fcredit) is the flag DEGREE fills from its check box. Only the Kannada description is
// trimmed on update. convo is listed first among the references, so a code used by candidates gets
// the candidate message in remove.
const RecordTable &RecordTable::degree()
{
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid for the rest of the program.
    static const RecordTable t{s("degree"),
                               s("fdegree"),
                               s("Degree"),
                               5,
                               {{s("fdescpn"), s("Descpn."), 100},
                                {s("fdescpnkan"), s("Descpn. (Kannada)"), 100, true},
                                {s("fspecial"), s("Speciality"), 100},
                                {s("fspecialkan"), s("Speciality (Kannada)"), 100},
                                {s("fcoursecode"), s("NAD Course Code"), 20},
                                {s("feventid"), s("NAD Event Id"), 20},
                                {s("fcredit"), s("Credit System"), 1}},
                               false,
                               {{s("convo"), s("fdegree")},
                                {s("reccert"), s("fdegree")},
                                {s("certcan"), s("fdegree")},
                                {s("rankreg"), s("fdegree")}}};
    return t;
}

// Only the Kannada description is trimmed on update, and only convo refers to a class code.
const RecordTable &RecordTable::classes()
{
    static const RecordTable t{s("class"),
                               s("fclasscode"),
                               s("Class Code"),
                               4,
                               {{s("fclassdesc"), s("Descpn."), 100},
                                {s("fclassdesckan"), s("Descpn. (Kannada)"), 100, true}},
                               false,
                               {{s("convo"), s("fclasscode")}}};
    return t;
}

// trimOnInsert is set here alone, so every convocation value is trimmed before it is inserted. The
// code is checked against convo and then rankreg before a delete.
const RecordTable &RecordTable::convocation()
{
    static const RecordTable t{s("masconvo"),
                               s("fconvocode"),
                               s("Convo No."),
                               4,
                               {{s("fconvoname"), s("Descpn."), 100},
                                {s("fconvonamekan"), s("Descpn. (Kannada)"), 100, true},
                                {s("fdate"), s("Convocation Date"), 50},
                                {s("fdatekan"), s("Convocation date (Kan)"), 50}},
                               true,
                               {{s("convo"), s("fconvocode")}, {s("rankreg"), s("fconvocode")}}};
    return t;
}

// Rows are ordered by the raw key column, not by the normalised code. On failure *error is filled
// when a pointer is given, and null is returned.
std::shared_ptr<NavRecordset> MasterRecordStore::navigation(QSqlError *error) const
{
    QSqlQuery query(m_db);
    if (!Sql::exec(query, QStringLiteral("select * from %1 order by %2").arg(m_table.table, m_table.keyColumn))) {
        if (error)
            *error = query.lastError();
        return nullptr;
    }
    return NavRecordset::fromQuery(query);
}

// The code is normalised before binding, so " ba " finds a row stored as "BA". Only the first
// matching row is returned. When no row matches, nothing is returned and *error is left as it was.
std::optional<QSqlRecord> MasterRecordStore::find(const QString &code, QSqlError *error) const
{
    QSqlQuery query(m_db);
    if (!Sql::exec(query, QStringLiteral("select * from %1 where upper(trim(%2)) = ?").arg(m_table.table, m_table.keyColumn),
                   {storedCode(code)})) {
        if (error)
            *error = query.lastError();
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return query.record();
}

// Sql::scalar gives nothing on failure, and that is passed on; otherwise a count of 0 means empty.
std::optional<bool> MasterRecordStore::isEmpty(QSqlError *error) const
{
    const auto rows = Sql::scalar(m_db, QStringLiteral("select count(*) from %1").arg(m_table.table), {}, error);
    if (!rows)
        return std::nullopt;
    return rows->toInt() == 0;
}

// A null column becomes a null QString, which bindable later writes as "". So a row read here and
// saved back unchanged still matches update's coalesce(column, '') conditions.
QStringList MasterRecordStore::values(const QSqlRecord &row) const
{
    QStringList out;
    for (const RecordColumn &c : m_table.columns) {
        const QVariant v = row.value(c.name);
        out << (v.isNull() ? QString() : v.toString());
    }
    return out;
}

// The key is checked first, then each value in column order, and the first one too long is named.
// Values beyond the column list are ignored. For example, degree code "BSCHON" has 6 characters
// against a width of 5, which gives "Degree is longer than 5 characters."
QString MasterRecordStore::tooWide(const QString &code, const QStringList &values) const
{
    const QString tooLong = QStringLiteral("%1 is longer than %2 characters.");
    if (code.size() > m_table.keyWidth)
        return tooLong.arg(m_table.keyLabel).arg(m_table.keyWidth);
    for (int i = 0; i < m_table.columns.size() && i < values.size(); ++i) {
        if (values.at(i).size() > m_table.columns.at(i).width)
            return tooLong.arg(m_table.columns.at(i).label).arg(m_table.columns.at(i).width);
    }
    return {};
}

// Only the code is bound; table and column are spliced into the text. The column is compared as
// upper(trim(...)), so the code must already be in storedCode form, or a lower-case code never
// matches.
std::optional<int> MasterRecordStore::count(const QString &table, const QString &column, const QString &code,
                                            QSqlError *error) const
{
    const auto n = Sql::scalar(m_db, QStringLiteral("select count(*) from %1 where upper(trim(%2)) = ?").arg(table, column),
                               {code}, error);
    if (!n)
        return std::nullopt;
    return n->toInt();
}

// A too-long value is refused before any transaction is opened. The duplicate check and the insert
// run inside the same transaction, and an empty Outcome means Done.
MasterRecordStore::Outcome MasterRecordStore::insert(const QString &typedCode, const QStringList &typed) const
{
    const QString code = storedCode(typedCode);
    QStringList values = typed;
    // The code is already trimmed by storedCode; this trims the other values too, and only for
    // tables that ask for it.
    if (m_table.trimOnInsert) {
        for (QString &v : values)
            v = v.trimmed();
    }
    if (const QString why = tooWide(code, values); !why.isEmpty())
        return refused(why);
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return failed(transaction.error());
    QSqlError error;
    const std::optional<int> present = count(m_table.table, m_table.keyColumn, code, &error);
    if (!present)
        return failed(error);
    if (*present > 0)
        return refused(QStringLiteral("This Code already exist!!"));
    // The key comes first in both lists, and each column adds one name and one bound value. The
    // placeholder count therefore always equals the column count: 8 "?" for degree, which has a
    // key plus 7 columns.
    QStringList columns{m_table.keyColumn};
    QVariantList bound{code};
    for (int i = 0; i < m_table.columns.size(); ++i) {
        columns << m_table.columns.at(i).name;
        bound << bindable(values.value(i));
    }
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(m_table.table, columns.join(QStringLiteral(", ")),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    if (!Sql::execute(m_db, sql, bound, &error))
        return failed(error);
    if (!transaction.commit())
        return failed(transaction.error());
    return {};
}

// Trimming applies per column, and only to the typed values, never to opened. Opened must keep
// what values() read for the comparison to hold.
MasterRecordStore::Outcome MasterRecordStore::update(const QString &typedCode, const QStringList &typed,
                                                     const QStringList &opened) const
{
    const QString code = storedCode(typedCode);
    QStringList values = typed;
    for (int i = 0; i < values.size() && i < m_table.columns.size(); ++i) {
        if (m_table.columns.at(i).trimOnUpdate)
            values[i] = values.at(i).trimmed();
    }
    if (const QString why = tooWide(code, values); !why.isEmpty())
        return refused(why);
    QStringList assignments;
    // The placeholders run set-list first, then the key, then one per column. bound + compared is
    // joined in exactly that order below.
    QStringList conditions{QStringLiteral("upper(trim(%1)) = ?").arg(m_table.keyColumn)};
    QVariantList bound;
    QVariantList compared{code};
    for (int i = 0; i < m_table.columns.size(); ++i) {
        assignments << m_table.columns.at(i).name + QStringLiteral(" = ?");
        bound << bindable(values.value(i));
        // Written only over the row as the window opened it.
        conditions << QStringLiteral("coalesce(%1, '') = ?").arg(m_table.columns.at(i).name);
        compared << bindable(opened.value(i));
    }
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return failed(transaction.error());
    QSqlError error;
    const std::optional<int> rows = count(m_table.table, m_table.keyColumn, code, &error);
    if (!rows)
        return failed(error);
    if (*rows == 0)
        return refused(QStringLiteral("Code %1 is no longer in the table; it was not changed.").arg(code));
    // executeCount gives the number of rows changed, or a negative number on failure.
    const int changed = Sql::executeCount(m_db,
                                          QStringLiteral("update %1 set %2 where %3")
                                              .arg(m_table.table, assignments.join(QStringLiteral(", ")),
                                                   conditions.join(QStringLiteral(" and "))),
                                          bound + compared, &error);
    if (changed < 0)
        return failed(error);
    // rows counts every row with the code. If one of them no longer holds the opened values, fewer
    // rows change. For example, with two "BA" rows of which one was edited elsewhere, rows is 2
    // and changed is 1, so the update is refused and the transaction is never committed.
    if (changed != *rows) {
        Outcome stale = refused(QStringLiteral("Code %1 was changed by another operator since it was opened: nothing "
                                               "was saved. Open it again.")
                                    .arg(code));
        stale.changedElsewhere = true;
        return stale;
    }
    if (!transaction.commit())
        return failed(transaction.error());
    return {};
}

// References are checked in list order, and the first table that still uses the code stops the
// delete. A code found nowhere is then deleted in every row that matches its normalised form.
MasterRecordStore::Outcome MasterRecordStore::remove(const QString &typedCode) const
{
    const QString code = storedCode(typedCode);
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return failed(transaction.error());
    QSqlError error;
    for (const QStringList &reference : m_table.references) {
        const std::optional<int> uses = count(reference.at(0), reference.at(1), code, &error);
        if (!uses)
            return failed(error);
        if (*uses == 0)
            continue;
        // A reference held by candidates gets its own wording; any other table is named in
        // capitals, for example "used in RECCERT".
        if (reference.at(0) == QLatin1String("convo"))
            return refused(QStringLiteral("Code %1 is used by candidates and cannot be deleted.").arg(code));
        return refused(
            QStringLiteral("Code %1 is used in %2 and cannot be deleted.").arg(code, reference.at(0).toUpper()));
    }
    const int removed = Sql::executeCount(
        m_db, QStringLiteral("delete from %1 where upper(trim(%2)) = ?").arg(m_table.table, m_table.keyColumn), {code},
        &error);
    if (removed < 0)
        return failed(error);
    // Zero rows deleted means the code disappeared after the window showed it; nothing is
    // committed.
    if (removed == 0)
        return refused(QStringLiteral("Code %1 is no longer in the table; nothing was deleted.").arg(code));
    if (!transaction.commit())
        return failed(transaction.error());
    return {};
}
