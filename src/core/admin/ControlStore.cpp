/*
 * Reads and writes the CONTROL row for the control window and the appearance settings. Loads turn
 * nulls and the date column into the texts the windows show. Saves run in a writing transaction
 * that first takes the control lock and compares the stored row with the one the window loaded,
 * refusing with changedElsewhere when they differ. Text columns are addressed by position through
 * textColumns, so its order ties record.texts to the SQL.
 */
#include "ControlStore.h"

#include "core/session/NavRecordset.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Both load and save use this form, so a date round-trips unchanged.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QString text(const QSqlRecord &row, const QString &column)
{
    const QVariant v = row.value(column);
    return v.isNull() ? QString() : v.toString();
}

std::optional<QString> optionalText(const QSqlRecord &row, const char *column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    // Unlike text, keeps null apart from an empty string, so the comparison in saveAppearance sees
    // a null column and an emptied one as different.
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

QSqlError inputError(const QString &description)
{
    // An error with only a description, used for faults found in the input or in the row's state
    // rather than reported by the database.
    return QSqlError(QString(), description, QSqlError::StatementError);
}

bool fail(QSqlError *error, const QSqlError &cause)
{
    if (error)
        *error = cause;
    // Returns false so callers can write return fail(...) in one step; error may be null.
    return false;
}

// Every writer of the control row waits on this key until its transaction ends (PostgreSQL).
constexpr qint64 controlLockKey = 0x445158435452; // "DQXCTR"

// Begins the save's transaction under the control row's lock and checks that the row still
// holds what the window loaded.
template<typename Values, typename Read>
bool stillAsLoaded(const QSqlDatabase &db, const std::optional<Values> &loaded, Read read, QSqlError *error)
{
    QSqlError cause;
    // The lock is held until the transaction ends, so a second writer waits here and then reads
    // the row as the first one left it.
    if (!SqlDialect::of(db).lockUntilEnd(db, controlLockKey, &cause))
        return fail(error, cause);
    const std::optional<Values> now = read(&cause);
    // cause is checked rather than the result, because read returns nothing both on failure and
    // when the table has no row.
    if (cause.isValid())
        return fail(error, cause);
    // Example: a window loads the row, another user saves a new company name, then this save reads
    // a different row and is refused before anything is written.
    if (now != loaded)
        return fail(error, inputError(ControlStore::changedElsewhere()));
    return true;
}

} // namespace

QStringList ControlStore::textColumns()
{
    return {QStringLiteral("fcompany"), QStringLiteral("fadd1"),  QStringLiteral("fadd2"),
            QStringLiteral("fadd3"),    QStringLiteral("fadd4"),  QStringLiteral("fphone"),
            QStringLiteral("ffax"),     QStringLiteral("femail"), QStringLiteral("fsignauth1"),
            QStringLiteral("fsignauth2")};
}

std::shared_ptr<NavRecordset> ControlStore::navigation(QSqlError *error) const
{
    QSqlQuery query(m_db);
    if (!Sql::exec(query, QStringLiteral("select * from control order by fcompany"))) {
        fail(error, query.lastError());
        return nullptr;
    }
    return NavRecordset::fromQuery(query);
}

std::optional<ControlRecord> ControlStore::load(QSqlError *error) const
{
    QSqlQuery query(m_db);
    if (!Sql::exec(query, QStringLiteral("select * from control"))) {
        fail(error, query.lastError());
        return std::nullopt;
    }
    // An empty table returns nothing with error untouched; callers tell this apart from a failure
    // by the error.
    if (!query.next())
        return std::nullopt;
    const QSqlRecord row = query.record();
    ControlRecord record;
    const QStringList columns = textColumns();
    for (int i = 0; i < columns.size(); ++i)
        record.texts[i] = text(row, columns.at(i));
    const QDate date = Sql::toDate(row.value(QStringLiteral("fconvdate")));
    record.convocationDate = date.isValid() ? date.toString(kDateFormat) : QString();
    // Only the exact text T sets the flag; null reads as false.
    record.degreeInKannada = text(row, QStringLiteral("fdegkan")) == QLatin1String("T");
    return record;
}

QString ControlStore::changedElsewhere()
{
    return QStringLiteral("The control record was changed by another user: load it again.");
}

bool ControlStore::save(const ControlRecord &record, const std::optional<ControlRecord> &loaded, QSqlError *error) const
{
    // A null date value, written as the convocation date when the text is empty.
    QVariant date = QVariant(QMetaType(QMetaType::QDate));
    const QString dateText = record.convocationDate.trimmed();
    if (!dateText.isEmpty()) {
        const QDate parsed = QDate::fromString(dateText, kDateFormat);
        if (!parsed.isValid())
            return fail(error, inputError(QStringLiteral("The convocation date ") + dateText + QStringLiteral(" is not a valid date")));
        date = Sql::toDbValue(m_db, parsed);
    }
    QVariantList values;
    for (const QString &t : record.texts)
        values << t.trimmed();
    // The values follow textColumns, then fconvdate and fdegkan, the same order as the columns
    // list below.
    values << date << QString(record.degreeInKannada ? QStringLiteral("T") : QStringLiteral("F"));

    Transaction transaction(m_db, Transaction::Mode::Writing);
    if (!transaction.isActive())
        return fail(error, transaction.error());
    if (!stillAsLoaded(m_db, loaded, [this](QSqlError *cause) { return load(cause); }, error))
        return false;
    QSqlError cause;
    const std::optional<QVariant> rows = Sql::scalar(m_db, QStringLiteral("select count(*) from control"), {}, &cause);
    if (!rows)
        return fail(error, cause);
    const QStringList columns = textColumns() + QStringList{QStringLiteral("fconvdate"), QStringLiteral("fdegkan")};
    QString sql;
    // With no row an insert creates it; otherwise the update has no where clause and sets every
    // row. Example: the columns joined with "=?," and a last "=?" give update control set
    // fcompany=?,fadd1=?,...,fdegkan=?.
    if (rows->toInt() == 0) {
        sql = QStringLiteral("insert into control(") + columns.join(QLatin1Char(',')) + QStringLiteral(") values(")
              + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    } else {
        sql = QStringLiteral("update control set ") + columns.join(QStringLiteral("=?,")) + QStringLiteral("=?");
    }
    if (!Sql::execute(m_db, sql, values, &cause))
        return fail(error, cause);
    if (!transaction.commit())
        return fail(error, transaction.error());
    return true;
}

std::optional<AppearanceSettings> ControlStore::appearance(bool insertWhenEmpty, QSqlError *error) const
{
    const QString select = QStringLiteral("select * from control order by fscol");
    // At most two passes: the first select, and, when no row came back and insertWhenEmpty is set,
    // a second select after inserting a row holding only a company name. An empty table without
    // insertWhenEmpty returns nothing and no error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSqlQuery query(m_db);
        if (!Sql::exec(query, select)) {
            fail(error, query.lastError());
            return std::nullopt;
        }
        if (query.next()) {
            const QSqlRecord row = query.record();
            AppearanceSettings s;
            s.screen = optionalText(row, "fscol");
            s.fieldsEntry = optionalText(row, "ftocol");
            s.fieldsDefault = optionalText(row, "ftdcol");
            s.fieldText = optionalText(row, "ffontcol");
            s.labelText = optionalText(row, "flbfontcol");
            s.fontName = optionalText(row, "ffont");
            s.fontSize = optionalText(row, "ffontsize");
            return s;
        }
        // Ends the select before the insert runs on the same connection.
        query.finish();
        if (!insertWhenEmpty || attempt > 0)
            break;
        QSqlError cause;
        if (!Sql::execute(m_db, QStringLiteral("insert into control(fcompany) values(?)"), {QStringLiteral("Quenmar")},
                          &cause)) {
            fail(error, cause);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool ControlStore::saveAppearance(const AppearanceSettings &settings, const std::optional<AppearanceSettings> &loaded,
                                  QSqlError *error) const
{
    // Each setting is written trimmed, or as a null string when absent.
    auto value = [](const std::optional<QString> &v) { return v ? QVariant(v->trimmed()) : QVariant(QMetaType(QMetaType::QString)); };
    // Order matches the placeholders of the update below.
    const QVariantList values{value(settings.fieldsDefault), value(settings.fieldsEntry), value(settings.screen),
                              value(settings.fontName),      value(settings.fontSize),    value(settings.fieldText),
                              value(settings.labelText)};
    Transaction transaction(m_db, Transaction::Mode::Writing);
    if (!transaction.isActive())
        return fail(error, transaction.error());
    // The current row is read with insertWhenEmpty off, so the check itself never adds a row.
    if (!stillAsLoaded(m_db, loaded, [this](QSqlError *cause) { return appearance(false, cause); }, error))
        return false;
    QSqlError cause;
    if (!Sql::execute(m_db,
                      QStringLiteral("update control set ftdcol=?,ftocol=?,fscol=?,ffont=?,ffontsize=?,ffontcol=?,"
                                     "flbfontcol=?"),
                      values, &cause))
        return fail(error, cause);
    if (!transaction.commit())
        return fail(error, transaction.error());
    return true;
}

// Values in ColourText form; fieldText &H80000008 has the system bit set and names system colour
// 8, which ColourText takes from the palette's active Text role.
AppearanceSettings ControlStore::defaultSettings()
{
    AppearanceSettings s;
    s.fieldsDefault = QStringLiteral("&HFFFFFF");
    s.fieldsEntry = QStringLiteral("&HC0FFFF");
    s.screen = QStringLiteral("&H808000");
    s.fontName = QStringLiteral("Tahoma");
    s.fontSize = QStringLiteral("8");
    s.fieldText = QStringLiteral("&H80000008");
    s.labelText = QStringLiteral("&HFFFFFF");
    return s;
}
