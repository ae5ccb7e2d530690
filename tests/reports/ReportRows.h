#pragma once

#include "core/reports/ReportOutcome.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QStringList>
#include <algorithm>
#include <utility>

// Rows for the register tests: a row is its columns by name; a null value is stored as NULL.
using Columns = QList<std::pair<QString, QVariant>>;

inline bool insertRow(const QSqlDatabase &db, const QString &table, const Columns &columns, QString *error = nullptr)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto &[name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    QSqlError failure;
    const bool ok = Sql::execute(db, QStringLiteral("insert into %1 (%2) values (%3)")
                                         .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                 values, &failure);
    if (!ok && error)
        *error = Sql::errorMessage(failure);
    return ok;
}

// A candidate of a convocation with the columns the registers print; extra columns are added.
inline bool addCandidate(const QSqlDatabase &db, const QString &regNo, const QString &degree, const QString &college,
                         const QString &convo, const Columns &extra = {})
{
    Columns columns{{QStringLiteral("fregno"), regNo},      {QStringLiteral("fdegree"), degree},
                    {QStringLiteral("fcollcode"), college}, {QStringLiteral("fconvocode"), convo},
                    {QStringLiteral("fname"), QStringLiteral("NAME OF ") + regNo},
                    {QStringLiteral("fyear"), QStringLiteral("2025")}, {QStringLiteral("fclasscode"), QStringLiteral("FC")},
                    {QStringLiteral("factive"), QStringLiteral("T")}};
    for (const auto &[name, value] : extra) {
        const auto same = std::find_if(columns.begin(), columns.end(), [&](const auto &c) { return c.first == name; });
        if (same != columns.end())
            same->second = value;
        else
            columns.append({name, value});
    }
    return insertRow(db, QStringLiteral("convo"), columns);
}

// Masters the register tests share: degrees BSC (Physics) and BA, colleges 0012 (Mysuru) and
// 0020 (no town), convocation C26 "March 2026" of 12-03-2026.
inline bool addReportMasters(const QSqlDatabase &db)
{
    return insertRow(db, QStringLiteral("degree"),
                     {{QStringLiteral("fdegree"), QStringLiteral("BSC")},
                      {QStringLiteral("fdescpn"), QStringLiteral("Bachelor of Science")},
                      {QStringLiteral("fspecial"), QStringLiteral("Physics")}})
        && insertRow(db, QStringLiteral("degree"),
                     {{QStringLiteral("fdegree"), QStringLiteral("BA")},
                      {QStringLiteral("fdescpn"), QStringLiteral("Bachelor of Arts")}})
        && insertRow(db, QStringLiteral("college"),
                     {{QStringLiteral("fcollcode"), QStringLiteral("0012")},
                      {QStringLiteral("fcollname"), QStringLiteral("Govt College")},
                      {QStringLiteral("ftown"), QStringLiteral("Mysuru")}})
        && insertRow(db, QStringLiteral("college"),
                     {{QStringLiteral("fcollcode"), QStringLiteral("0020")},
                      {QStringLiteral("fcollname"), QStringLiteral("City College")}})
        && insertRow(db, QStringLiteral("masconvo"),
                     {{QStringLiteral("fconvocode"), QStringLiteral("C26")},
                      {QStringLiteral("fconvoname"), QStringLiteral("March 2026")},
                      {QStringLiteral("fdate"), QStringLiteral("12-03-2026")}});
}

// The lines of a report file (CR LF line ends); the last line has no line end after it.
inline QStringList reportLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

inline int leadingBlanks(const QString &line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

// A report written from a fresh database into REP001.Prn of a fresh data folder.
struct ReportWorld
{
    TestDataFolder folder;
    TestDatabase tdb;
    Session session;
    explicit ReportWorld(const QString &backend) : tdb(backend) { session.gConn = tdb.db(); }
    ReportTarget target() { return {session, folder.file(QStringLiteral("REP001.Prn")), {}, {}}; }
    QStringList lines() const { return reportLines(folder.file(QStringLiteral("REP001.Prn"))); }
};
