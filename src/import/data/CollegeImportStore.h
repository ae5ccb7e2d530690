#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>

// A candidate row as an import plans with it: the row key and what decides its fate.
struct ExistingCandidate
{
    QString convoCode; // trimmed, empty when the row has none
    bool certified = false;
};

// The values an import writes into a candidate row.
struct CandidateValues
{
    QString regNo;
    QString name;
    QString degree;
    QString subDegree;
    QString collCode;
    QString classCode;
    QString examDate;
    QString year;
    QString examType;
    QString sex;
    QString caste;
    QString univCode;     // added rows only; empty leaves the column Null
    bool parents = false; // ffatname and fmotname are written (added and corrected rows)
    QString fatName;
    QString motName;
};

// A planned correction: the row of that key in the convocation `fromConvo`, uncertified.
struct CandidateCorrection
{
    CandidateValues values;
    QString fromConvo;
};

// Reads and writes what the college data file imports touch: COLLEGE, DEGREE, CLASS and CONVO.
// Every value is bound; codes are compared trimmed and upper case.
class CollegeImportStore
{
public:
    explicit CollegeImportStore(const QSqlDatabase &db) : m_db(db) {}

    static QString key(const QString &regNo, const QString &degree, const QString &collCode);

    // Every candidate row, by register number, degree and college (one scan: CONVO has no index).
    std::optional<QHash<QString, QList<ExistingCandidate>>> candidates(QSqlError *error) const;
    // The same by register number and degree (key(regNo, degree, QString())), for the files that
    // carry no college code.
    std::optional<QHash<QString, QList<ExistingCandidate>>> candidatesByDegree(QSqlError *error) const;
    // The codes a table holds: "COLLEGE", "DEGREE" or "CLASS".
    std::optional<QSet<QString>> codes(const QString &table, QSqlError *error) const;

    bool addCollege(const QString &code, const QString &name, const std::optional<QString> &town, QSqlError *error);
    bool addDegree(const QString &code, const QString &description, QSqlError *error);
    bool addClass(const QString &code, QSqlError *error);

    // A new, inactive, imported candidate of the convocation, marked with the importing user.
    bool addCandidate(const CandidateValues &values, const QString &convoCode, const QString &userName,
                      QSqlError *error);

    // Corrects each row named (set-based: the rows go into a work table first). The autonomous
    // files (autonomous) write their own columns, college and university codes included, and
    // match on register number and degree only.
    // Answers the number of rows changed, -1 on failure.
    int correctCandidates(const QList<CandidateCorrection> &corrections, const QString &convoCode, bool autonomous,
                          QSqlError *error);

private:
    std::optional<QHash<QString, QList<ExistingCandidate>>> scanCandidates(bool withCollege, QSqlError *error) const;

    QSqlDatabase m_db;
    std::unique_ptr<QSqlQuery> m_insert; // prepared once per store
};
