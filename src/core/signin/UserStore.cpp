/*
 * Runs the sign-in's and users window's queries on MASUSER and MASCONVO through the Sql helpers,
 * binding every value and keeping the last failure in m_error for error(). Each write opens a
 * Transaction and commits it as its last step, returning before the commit on any failure.
 * changeOneUser serves setPassword and deleteUser. updateRights adds a check against the values
 * the users window opened, and sets m_changedSinceOpened so the caller can tell a conflict from a
 * refused statement.
 */
#include "UserStore.h"

#include "core/session/NavRecordset.h"
#include "core/signin/Rights.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

std::optional<QStringList> texts(const std::optional<QVariantList> &values)
{
    // A failed query passes through as nothing. Each value goes through toString, so a null cell
    // becomes a null string.
    if (!values)
        return std::nullopt;
    QStringList result;
    for (const QVariant &value : *values)
        result << value.toString();
    return result;
}

} // namespace

std::optional<QStringList> UserStore::userNames()
{
    return texts(Sql::firstColumn(m_db, QStringLiteral("select fusername from masuser order by fusername"), {},
                                  &m_error));
}

std::optional<QStringList> UserStore::convocationCodes()
{
    return texts(Sql::firstColumn(m_db, QStringLiteral("select fconvocode from masconvo order by fconvocode"), {},
                                  &m_error));
}

// nullSection lets findUser turn a null FSECTION into "A" while findUserRights keeps it null. Only
// the first matching row is read. *found is reset only after the query runs, so a failed query
// leaves it as it was.
bool UserStore::readUser(const QString &name, const QString &nullSection, std::optional<UserRow> *found)
{
    QSqlQuery query(m_db);
    if (!Sql::exec(query,
                   QStringLiteral("select fusername, fpasswd, fpermission, fsection from masuser "
                                  "where upper(trim(fusername)) = upper(trim(?))"),
                   {name})) {
        m_error = query.lastError();
        return false;
    }
    found->reset();
    if (query.next()) {
        UserRow row;
        row.name = query.value(0).toString();
        row.password = query.value(1).toString();
        row.permission = query.value(2).toString();
        row.section = query.value(3).isNull() ? nullSection : query.value(3).toString();
        *found = row;
    }
    return true;
}

bool UserStore::findUser(const QString &name, std::optional<UserRow> *found)
{
    return readUser(name, QStringLiteral("A"), found);
}

bool UserStore::convocationName(const QString &code, std::optional<QString> *name)
{
    QSqlQuery query(m_db);
    if (!Sql::exec(query,
                   QStringLiteral("select fconvoname from masconvo where upper(trim(fconvocode)) = upper(trim(?))"),
                   {code})) {
        m_error = query.lastError();
        return false;
    }
    name->reset();
    if (query.next())
        *name = query.value(0).toString();
    return true;
}

std::optional<bool> UserStore::isEmpty()
{
    const std::optional<QVariant> count =
        Sql::scalar(m_db, QStringLiteral("select count(*) from masuser"), {}, &m_error);
    if (!count)
        return std::nullopt;
    return count->toInt() == 0;
}

bool UserStore::changeOneUser(const QString &sql, const QVariantList &values, const QString &userName)
{
    Transaction transaction(m_db);
    // Any count other than one is refused, including two rows whose names differ only in case or
    // blanks. Only zero gets its own message; other counts keep the error executeCount left.
    const int changed = Sql::executeCount(m_db, sql, values, &m_error);
    if (changed != 1) {
        if (changed == 0)
            m_error = QSqlError(QString(), QStringLiteral("The user ") + userName + QStringLiteral(" no longer exists"));
        return false;
    }
    if (!transaction.commit()) {
        m_error = transaction.error();
        return false;
    }
    return true;
}

bool UserStore::setPassword(const QString &userName, const QString &passwordHash)
{
    return changeOneUser(QStringLiteral("update masuser set fpasswd = ? where upper(trim(fusername)) = upper(trim(?))"),
                         {passwordHash, userName}, userName);
}

std::shared_ptr<NavRecordset> UserStore::navigation()
{
    QSqlQuery query(m_db);
    if (!Sql::exec(query, QStringLiteral("select fusername, fsection, fpermission from masuser order by fusername"))) {
        m_error = query.lastError();
        return nullptr;
    }
    return NavRecordset::fromQuery(query);
}

bool UserStore::findUserRights(const QString &name, std::optional<UserRow> *found)
{
    if (!readUser(name, QString(), found))
        return false;
    if (*found)
        (*found)->password.clear(); // the users window never holds a password
    return true;
}

bool UserStore::updateRights(const QString &name, const QString &section, const QString &permission,
                             const UserRow &opened)
{
    // Null values become "" to match the coalesce(…, '') of the where clause, since findUserRights
    // leaves a null section as a null string.
    const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    // Cleared first so a flag from an earlier refusal cannot survive this call.
    m_changedSinceOpened = false;
    Transaction transaction(m_db);
    // Written only over the section and rights the window opened.
    const int changed = Sql::executeCount(m_db,
                                          QStringLiteral("update masuser set fpermission = ?, fsection = ? "
                                                         "where upper(trim(fusername)) = upper(trim(?)) "
                                                         "and coalesce(fpermission, '') = ? and coalesce(fsection, '') = ?"),
                                          {permission, section, name, text(opened.permission), text(opened.section)},
                                          &m_error);
    if (changed < 0)
        return false;
    // No row matched: the user is read again to tell a row changed since opening from a removed
    // one. A failed re-read returns with the flag still false.
    if (changed == 0) {
        std::optional<UserRow> now;
        if (!readUser(name, QString(), &now))
            return false;
        m_changedSinceOpened = true;
        m_error = QSqlError(QString(), QStringLiteral("The user ") + name +
                                           (now ? QStringLiteral(" was changed by another user since it was opened: "
                                                                 "nothing was saved. Open it again.")
                                                : QStringLiteral(" no longer exists")));
        return false;
    }
    if (!transaction.commit()) {
        m_error = transaction.error();
        return false;
    }
    return true;
}

bool UserStore::deleteUser(const QString &name)
{
    return changeOneUser(QStringLiteral("delete from masuser where upper(trim(fusername)) = upper(trim(?))"), {name},
                         name);
}

bool UserStore::addUser(const UserRow &user)
{
    Transaction transaction(m_db);
    // The row is inserted as given: user.password is stored exactly as the caller passed it.
    if (!Sql::execute(m_db,
                      QStringLiteral("insert into masuser (fusername, fpasswd, fpermission, fsection) values (?, ?, ?, ?)"),
                      {user.name, user.password, user.permission, user.section}, &m_error))
        return false;
    if (!transaction.commit()) {
        m_error = transaction.error();
        return false;
    }
    return true;
}

bool UserStore::grantFormerlyOpenEntries()
{
    Transaction transaction(m_db);
    QSqlQuery query(m_db);
    // Rows with a null FPERMISSION are skipped. The new texts are collected while the select is
    // read, and the updates run afterwards in the same transaction.
    if (!Sql::exec(query, QStringLiteral("select fusername, fpermission from masuser where fpermission is not null"))) {
        m_error = query.lastError();
        return false;
    }
    QList<std::pair<QString, QString>> changes;
    while (query.next()) {
        const QString rights = query.value(1).toString();
        const QString granted = Rights::withFormerlyOpenEntries(rights);
        // Only users whose text actually grows are updated, by their name exactly as read.
        if (granted != rights)
            changes.append({query.value(0).toString(), granted});
    }
    for (const auto &[user, rights] : changes) {
        if (!Sql::execute(m_db, QStringLiteral("update masuser set fpermission = ? where fusername = ?"), {rights, user},
                          &m_error))
            return false;
    }
    if (!transaction.commit()) {
        m_error = transaction.error();
        return false;
    }
    return true;
}
