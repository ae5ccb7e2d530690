#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>
#include <optional>

// The reads of the depository export: printed certificates of a convocation for the CDSL award
// sheet, and the degree master and the examination results (tables of the results application
// in the same database) for the NSDL workbook. It only reads; every typed value is bound.
class DepositoryStore
{
public:
    explicit DepositoryStore(QSqlDatabase db);

    QSqlError lastError() const { return m_error; }

    struct Range
    {
        QString fromDegree;
        QString toDegree;
        QString fromCollege;
        QString toCollege;
    };

    // One printed certificate; text columns as stored, a null as an empty text.
    struct Award
    {
        QString fregno;
        QString fname;
        QString fyear;
        QString fexamtype;
        QString fexamdate;
        QString fcoursecode;
        QString feventid;
        QString fcredit;
        QString fclassdesc; // of the first CLASS row of the class code, empty when none
        QDate fdate;
    };
    // Active, numbered candidates of the convocation within the ranges (trimmed), with a degree
    // and a college row, by degree, college and register number; nothing on an error.
    std::optional<QList<Award>> awards(const Range &range, const QString &convoCode);

    // CONTROL.FNADID of the first row; nothing on an error (also when CONTROL has no row).
    std::optional<QString> nadId();

    struct Degree
    {
        QVariant fdegree;
        QVariant fdescpn;
        QVariant fcredit;
    };
    // One row per distinct code, description, maximum type and credit flag, by code.
    std::optional<QList<Degree>> degrees();

    // One gathered result with its student, degree and college data, and its description
    // ("Pass", "Fail" or the class of pass from the reasons table).
    struct Result
    {
        QVariant fdegree;
        QVariant fexamdate;
        QVariant fexamname;
        QVariant fname;
        QVariant fregno;
        QVariant fdob;
        QVariant fmobile;
        QVariant femail;
        QVariant fnational;
        QVariant freligion;
        QVariant fsex;
        QVariant fgroup;
        QVariant fcollcode;
        QVariant fcollname;
        QVariant fcredit;
        QVariant fpercent;
        QVariant fcgpa;
        QVariant fclassdescpn;
    };
    // The results of the ten results tables (active, with a result other than "W"), passed and
    // eligible ones only when asked, by degree, exam number, college and register number.
    std::optional<QList<Result>> results(bool passedOnly);
    // The statement results() runs (for its tests).
    static QString resultsSql(bool passedOnly);

private:
    QSqlDatabase m_db;
    QSqlError m_error;
};
