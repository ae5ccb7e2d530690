#pragma once

#include "platform/db/DbConnection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh database for one test, on SQLite (a file in a temporary folder) or on the PostgreSQL
// server named by DQX_TEST_PG (a new, uniquely named database, dropped afterwards).
//
//     void saves_data() { TestDatabase::addBackendColumn(); }
//     void saves() { QFETCH(QString, backend); TestDatabase tdb(backend); QVERIFY2(tdb.isOpen(), ...); }
class TestDatabase
{
public:
    enum class Content { Empty, Schema };

    // backend is "sqlite" or "postgres". Content::Schema builds every table of the program and
    // leaves CONTROL with its first-start row and the program's version.
    explicit TestDatabase(const QString &backend = QStringLiteral("sqlite"), Content content = Content::Schema);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    // Why the database could not be made (for QVERIFY2).
    QByteArray errorText() const { return m_error.toUtf8(); }

    QSqlDatabase db() const { return m_db; }
    QString backend() const { return m_backend; }
    bool isPostgres() const { return m_target.kind == DbTarget::Kind::Postgres; }
    // Where the database is, to open more connections to it.
    DbTarget target() const { return m_target; }
    // Also makes this database the session's main connection (gConn).
    void makeSessionConnection() const;
    // Runs one statement on a connection of its own, as another operator's program would; the
    // error's text, empty when it ran.
    QString executeElsewhere(const QString &sql, const QVariantList &values = {}) const;

    // The backends to test on: "sqlite", and "postgres" when DQX_TEST_PG is set.
    static QStringList backends();
    // Adds the column "backend" and one row per backend to the current _data() table.
    static void addBackendColumn();
    // The PostgreSQL test server from DQX_TEST_PG / _USER / _PASSWORD (database left empty).
    static DbTarget postgresServer();

private:
    QString m_backend;
    QString m_connectionName;
    DbTarget m_target;
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    QString m_error;
    bool m_created = false;
};
