#pragma once

#include "platform/db/Sql.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <dlfcn.h>

// Counts how often a SQLite connection meets another program's lock and would wait its busy
// time. While the object lives the connection gives up at once instead of waiting, so a test sees
// how many waits a run would make without making them; the busy time comes back at the end.
// SQLite's own calls are taken from the library Qt's driver has loaded, so the tests need no
// SQLite headers.
class SqliteBusyWaits
{
public:
    explicit SqliteBusyWaits(const QSqlDatabase &db)
    {
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return;
        m_connection = *static_cast<void *const *>(handle.constData());
        const std::optional<QVariant> timeout = Sql::scalar(db, QStringLiteral("PRAGMA busy_timeout"));
        void *library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!m_connection || !timeout || !library)
            return;
        m_timeout = timeout->toInt();
        m_setHandler = reinterpret_cast<SetHandler>(dlsym(library, "sqlite3_busy_handler"));
        m_setTimeout = reinterpret_cast<SetTimeout>(dlsym(library, "sqlite3_busy_timeout"));
        dlclose(library); // the driver keeps it loaded
        m_installed = m_setHandler && m_setTimeout && m_setHandler(m_connection, &SqliteBusyWaits::busy, this) == 0;
    }
    ~SqliteBusyWaits()
    {
        if (m_installed)
            m_setTimeout(m_connection, m_timeout);
    }
    SqliteBusyWaits(const SqliteBusyWaits &) = delete;
    SqliteBusyWaits &operator=(const SqliteBusyWaits &) = delete;

    bool isInstalled() const { return m_installed; }
    int count() const { return m_count; }

private:
    using Handler = int (*)(void *, int);
    using SetHandler = int (*)(void *, Handler, void *);
    using SetTimeout = int (*)(void *, int);

    static int busy(void *self, int)
    {
        ++static_cast<SqliteBusyWaits *>(self)->m_count;
        return 0; // give up now: the statement fails as it would after the wait
    }

    void *m_connection = nullptr;
    SetHandler m_setHandler = nullptr;
    SetTimeout m_setTimeout = nullptr;
    int m_timeout = 0;
    int m_count = 0;
    bool m_installed = false;
};
