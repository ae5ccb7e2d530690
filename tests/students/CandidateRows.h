/*
 * Helpers shared by the student tests: they insert candidate rows and word pairs into the convo
 * and kanlib tables and read single values back. A null QString is always written as SQL NULL,
 * while an empty but non-null one is written as an empty text. The read helpers turn NULL and
 * missing rows into the marker texts "<null>" and "<no row>", so tests can compare plain strings.
 */
#pragma once

#include "platform/db/Sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QString>

// A candidate row with the columns the student tests look at; a null text is stored as NULL.
struct CandidateRow
{
    // Fields left at their default (null) strings are written as NULL, so a test sets only the
    // columns it cares about with designated initialisers.
    QString regNo;
    // Unless a test says otherwise, candidates go into convocation C1 and college 001, which match
    // the stores and helpers in the tests.
    QString convocation = QStringLiteral("C1");
    QString name;
    QString nameKan;
    QString sirName;
    QString sirNameKan;
    QString fatName;
    QString fatNameKan;
    QString motName;
    QString motNameKan;
    QString certNo;
    QString kanUpdated;
    QString collCode = QStringLiteral("001");
    QString active;
    QString mobile;
    QString email;
    // The degree defaults to NULL; openedRow matches such a row only when asked for an empty
    // degree.
    QString degree;
};

// Keeps the difference between null and empty: QString() becomes NULL, while "" is stored as an
// empty text.
inline QVariant orNull(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

inline bool addCandidate(const QSqlDatabase &db, const CandidateRow &row)
{
    // The column list and the 17 bound values must stay in the same order; adding a field to
    // CandidateRow means adding it to both.
    return Sql::execute(db,
                        QStringLiteral("INSERT INTO convo (fregno, fconvocode, fname, fnamekan, fsirname, fsirnamekan, "
                                       "ffatname, ffatnamekan, fmotname, fmotnamekan, fcertno, fkanupdated, "
                                       "fcollcode, factive, fmobile, femail, fdegree) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {orNull(row.regNo), orNull(row.convocation), orNull(row.name), orNull(row.nameKan),
                         orNull(row.sirName), orNull(row.sirNameKan), orNull(row.fatName), orNull(row.fatNameKan),
                         orNull(row.motName), orNull(row.motNameKan), orNull(row.certNo), orNull(row.kanUpdated),
                         orNull(row.collCode), orNull(row.active), orNull(row.mobile), orNull(row.email), orNull(row.degree)});
}

inline bool addWordPair(const QSqlDatabase &db, const QString &english, const QString &kannada)
{
    // Inserts one English/Kannada pair into the word library; a null side is stored as NULL.
    return Sql::execute(db, QStringLiteral("INSERT INTO kanlib (fengname, fkanname) VALUES (?, ?)"),
                        {orNull(english), orNull(kannada)});
}

// One column of the candidate's row in one convocation, "<null>" for NULL.
inline QString candidateColumn(const QSqlDatabase &db, const QString &column, const QString &regNo,
                               const QString &convocation = QStringLiteral("C1"))
{
    // The column name is pasted into the SQL text, so it must be a real convo column; only the
    // register number and convocation are bound.
    const std::optional<QVariant> value =
        Sql::scalar(db, QStringLiteral("SELECT %1 FROM convo WHERE fregno = ? AND fconvocode = ?").arg(column),
                    {regNo, convocation});
    // No value at all means no matching row, which is told apart from a stored NULL.
    if (!value)
        return QStringLiteral("<no row>");
    // Values come back through QVariant::toString, in whatever text form the backend's driver
    // gives.
    return value->isNull() ? QStringLiteral("<null>") : value->toString();
}

// The word library as "english=kannada", ordered.
inline QStringList libraryPairs(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // The ORDER BY sorts by English, then Kannada, so the list does not depend on the order of
    // insertion or on the backend.
    Sql::exec(query, QStringLiteral("SELECT fengname, fkanname FROM kanlib ORDER BY fengname, fkanname"));
    QStringList result;
    // Each pair becomes "english=kannada"; a NULL side becomes an empty text.
    while (query.next())
        result << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
    return result;
}

// The candidate's row of one degree as the candidate window reads it when it opens the row;
// empty when there is none.
inline QSqlRecord openedRow(const QSqlDatabase &db, const QString &regNo, const QString &degree = QString(),
                            const QString &convocation = QStringLiteral("C1"))
{
    QSqlQuery query(db);
    // The match ignores case and surrounding blanks in every key. A NULL degree is read as '' and
    // a null degree argument is sent as '', so "no degree" finds the rows whose fdegree is NULL.
    if (!Sql::exec(query,
                   QStringLiteral("SELECT * FROM convo WHERE upper(trim(fregno)) = upper(trim(?)) AND "
                                  "upper(trim(fconvocode)) = upper(trim(?)) AND "
                                  "upper(trim(coalesce(fdegree, ''))) = upper(trim(?))"),
                   {regNo, convocation, degree.isNull() ? QStringLiteral("") : degree}) ||
        !query.next())
        return {};
    // Only the first matching row is returned. A failed query or no match gives an empty
    // QSqlRecord.
    return query.record();
}
