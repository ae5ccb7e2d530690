#pragma once

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the student search looks for: each filled field must match, all with the one mode.
struct StudentSearchCriteria
{
    enum class Match { BeginsWith, Contains, EndsWith };

    QString name;
    QString certificateNo;
    QString applicationNo; // of the online fee row
    QString registerNo;
    Match match = Match::BeginsWith;

    // True when every field is empty or blank: no search runs then.
    bool isEmpty() const;
};
Q_DECLARE_METATYPE(StudentSearchCriteria)

// One line of the search's result: a candidate joined with one of its fee rows (if any).
struct StudentSearchRow
{
    QString registerNo;
    QString name;
    QString certificateNo;
    QDate printedDate;
    QString applicationNo;
    QString mobile;
    QString email;
    bool active = false;
};

// Finds the candidates of one convocation. Typed text is matched literally (a "%" or "_" is a
// character, not a wildcard) and without regard to letter case.
class StudentSearchStore
{
public:
    explicit StudentSearchStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The candidates of the convocation that match, each once per fee row, ordered by name;
    // nothing when the query failed (see error()).
    std::optional<QList<StudentSearchRow>> search(const QString &convocation,
                                                  const StudentSearchCriteria &criteria) const;

    QString error() const { return m_error; }

    // The LIKE pattern for a typed value: wildcards escaped with '\', then the mode's '%'.
    static QString likePattern(const QString &value, StudentSearchCriteria::Match match);

private:
    QSqlDatabase m_db;
    mutable QString m_error;
};
