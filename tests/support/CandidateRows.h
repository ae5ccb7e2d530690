#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QVariant>
#include <QString>

// Rows of a convocation for the certificate tests: a convocation, its masters and candidates.
struct CandidateRow
{
    QString fregno;
    QString fdegree = QStringLiteral("BSC");
    QString fcollcode = QStringLiteral("C001");
    QString fname = QStringLiteral("ANU RAO");
    QString fnamekan = QStringLiteral("\u00C1\u00E5 \u00D1\u00E0");
    QString factive = QStringLiteral("T");
    QString fcertno;
    QString fconvocode = QStringLiteral("C24");
    QString fclasscode = QStringLiteral("FC");
    QString funivcode;
    QString fexamtype = QStringLiteral("R");
    QString fyear = QStringLiteral("2023");
    QDate fdate; // the certificate date stored by a print
};

class CandidateRows
{
public:
    explicit CandidateRows(QSqlDatabase db) : m_db(std::move(db)) {}

    // MASCONVO, DEGREE (BSC, MSC), COLLEGE (C001, C002) and CLASS (FC) rows; false on an error.
    bool addMasters(const QString &convoCode = QStringLiteral("C24"),
                    const QString &convoDate = QStringLiteral("12th March 2024"));
    bool add(const CandidateRow &row);
    // Candidates fregno prefix+"0001".. of the row's other values.
    bool addMany(const CandidateRow &pattern, const QString &prefix, int count);

    // A column of a candidate row (register number and degree), as text or as a date.
    QString value(const QString &fregno, const QString &fdegree, const QString &column) const;
    QDate date(const QString &fregno, const QString &fdegree, const QString &column) const;
    QString lastError() const { return m_error; }

private:
    QVariant raw(const QString &fregno, const QString &fdegree, const QString &column) const;
    bool exec(const QString &sql, const QVariantList &values);

    QSqlDatabase m_db;
    QString m_error;
};
