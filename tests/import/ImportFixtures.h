#pragma once

#include "support/DbfWriter.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A student file row in the order of DbfWriter::studentFields(); unnamed fields stay blank.
struct StudentFileRow
{
    QByteArray fregno;
    QByteArray fname = "ANU RAO";
    QByteArray fdegree = "BA";
    QByteArray fsubdegree;
    QByteArray fcollcode = "C01";
    QByteArray fclassdesc = "FC";
    QByteArray fclasssht = "I";
    QByteArray fexamdate = "APRIL 2023";
    QByteArray fcexam = "APRIL 2023";
    QByteArray fyear = "2023";
    QByteArray fcyear = "2023";
    QByteArray fexamtype = "R";
    QByteArray fsex = "F";
    QByteArray fcaste = "GM";
    QByteArray ffatname;
    QByteArray fmotname;
    QByteArray fclmax = "600";
    QByteArray fclsec = "420";
};

namespace ImportFixtures {

DbfWriter students(const QList<StudentFileRow> &rows);
// A college file (code, name[, town]) or a degree file (code, description).
DbfWriter colleges(const QList<QList<QByteArray>> &rows, bool withTown = true);
DbfWriter degrees(const QList<QList<QByteArray>> &rows);

// A candidate row as the tests need it; a certificate number certifies it.
bool addCandidate(const QSqlDatabase &db, const QString &regNo, const QString &degree, const QString &college,
                  const QString &convo, const QString &certNo = QString(), const QString &name = QStringLiteral("OLD"));

// Columns of the candidate rows of a register number, "|"-joined, one text per row, in
// convocation order.
QStringList candidateRows(const QSqlDatabase &db, const QString &regNo, const QStringList &columns);
int count(const QSqlDatabase &db, const QString &table);

} // namespace ImportFixtures
