#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

class NavRecordset;

// A row of MASUSER as the sign-in reads it.
struct UserRow
{
    QString name;
    QString password;   // FPASSWD: a hash text or the old shifted form
    QString permission; // FPERMISSION; empty when null
    QString section;    // FSECTION; "A" when null
};

// The sign-in's reads and writes of MASUSER and MASCONVO. Every value is bound; a user name
// is looked up without regard to case and surrounding blanks.
class UserStore
{
public:
    explicit UserStore(QSqlDatabase db)
        : m_db(std::move(db))
    {
    }

    // User names in name order; nothing on a failed query (see error()).
    std::optional<QStringList> userNames();
    // Convocation codes in code order.
    std::optional<QStringList> convocationCodes();
    // False on a failed query; *found is empty when no user has that name.
    bool findUser(const QString &name, std::optional<UserRow> *found);
    // The convocation's name; empty when it has none; nothing when there is no such code.
    bool convocationName(const QString &code, std::optional<QString> *name);
    // True when MASUSER has no row.
    std::optional<bool> isEmpty();

    bool setPassword(const QString &userName, const QString &passwordHash);
    bool addUser(const UserRow &user);

    // The users window's rows (fusername, fsection, fpermission; never the password) in name
    // order; null on a failed query.
    std::shared_ptr<NavRecordset> navigation();
    // One user as the users window shows it (section empty when null, no password).
    bool findUserRights(const QString &name, std::optional<UserRow> *found);
    // Change a user's section and rights; an error when no such user is left, or when the row
    // no longer holds the section and rights of opened (as findUserRights() read it).
    bool updateRights(const QString &name, const QString &section, const QString &permission, const UserRow &opened);
    // After a refused updateRights(): true when the user was changed or removed since it was
    // opened (the window opens it again), false when the database refused the statement.
    bool changedSinceOpened() const { return m_changedSinceOpened; }
    // Remove a user; an error when no such user is left.
    bool deleteUser(const QString &name);

    // Gives every user the entries earlier versions left always enabled (see Rights).
    bool grantFormerlyOpenEntries();

    QSqlError error() const { return m_error; }

private:
    bool readUser(const QString &name, const QString &nullSection, std::optional<UserRow> *found);
    // Runs one statement in its own transaction that must change exactly that user's row.
    bool changeOneUser(const QString &sql, const QVariantList &values, const QString &userName);

    QSqlDatabase m_db;
    QSqlError m_error;
    bool m_changedSinceOpened = false;
};
