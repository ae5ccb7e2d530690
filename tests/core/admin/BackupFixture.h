#pragma once

#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QTest>

// A data folder and a database with the program's schema on one backend, open as the session's
// gConn for the administrator.
struct BackupFixture
{
    explicit BackupFixture(const QString &backend = QStringLiteral("sqlite"))
        : tdb(backend)
    {
        session.gConn = tdb.db();
        session.gUserName = QStringLiteral("ADMIN");
        session.gDatabaseName = QStringLiteral("CONVO");
    }

    // Four candidates: R1 and R4 with a convocation, R2 (null) and R3 (blanks) without.
    void addCandidates() const
    {
        const QList<QVariantList> rows{{QStringLiteral("R1"), QStringLiteral("C1")},
                                       {QStringLiteral("R2"), QVariant()},
                                       {QStringLiteral("R3"), QStringLiteral("  ")},
                                       {QStringLiteral("R4"), QStringLiteral("C1")}};
        for (const QVariantList &row : rows)
            QVERIFY(Sql::execute(session.gConn, QStringLiteral("INSERT INTO CONVO (FREGNO, FCONVOCODE) VALUES (?, ?)"), row));
    }

    QStringList regnos() const
    {
        QStringList result;
        const auto column = Sql::firstColumn(session.gConn, QStringLiteral("SELECT FREGNO FROM CONVO ORDER BY FREGNO"));
        if (column)
            for (const QVariant &value : *column)
                result << value.toString();
        return result;
    }

    TestDataFolder home;
    TestDatabase tdb;
    Session session;
};
