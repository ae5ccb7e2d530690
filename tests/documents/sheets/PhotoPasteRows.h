#pragma once

#include "../../reports/ReportRows.h"
#include "documents/sheets/data/PhotoPasteQuery.h"

// Candidates of user OPER for the photo-paste tests: register number, college, serial; every range
// open, both filters on.
inline bool addOwnCandidate(const QSqlDatabase &db, const QString &regNo, const QString &college,
                            const QVariant &serial, const Columns &extra = {})
{
    // The serial is stored in fprintord. The extra columns are appended after the owner and serial
    // columns.
    Columns columns{{QStringLiteral("fusername"), QStringLiteral("OPER")}, {QStringLiteral("fprintord"), serial}};
    columns += extra;
    QString degree = QStringLiteral("BSC");
    // The degree defaults to BSC. When extra names fdegree, the last such entry sets the degree.
    for (const auto &[name, value] : extra)
        if (name == QLatin1String("fdegree"))
            degree = value.toString();
    return addCandidate(db, regNo, degree, college, QStringLiteral("C26"), columns);
}

inline PhotoPasteSelection everyone()
{
    PhotoPasteSelection s;
    s.fromDegree = QStringLiteral("00000");
    s.toDegree = QStringLiteral("ZZZZZ");
    s.fromCollege = QStringLiteral("0000");
    s.toCollege = QStringLiteral("ZZZZ");
    s.fromRegNo = QStringLiteral("0");
    s.toRegNo = QStringLiteral("ZZZZZZZZ");
    s.userName = QStringLiteral("OPER");
    return s;
}

inline QString photoPasteMark(const QSqlDatabase &db, const QString &regNo, const QString &degree = QStringLiteral("BSC"))
{
    QSqlQuery q(db);
    Sql::exec(q, QStringLiteral("select fphotopaste from convo where fregno = ? and fdegree = ?"), {regNo, degree});
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}
