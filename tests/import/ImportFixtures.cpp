/*
 * Builds the input files and database rows the import tests start from, and reads back what an
 * import left behind. The three file builders fill a DbfWriter with one record per row, and the
 * caller saves it. addCandidate seeds a convo row directly, skipping any import. candidateRows and
 * count return the results as plain text and numbers, ready for QCOMPARE.
 */
#include "ImportFixtures.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace ImportFixtures {

DbfWriter students(const QList<StudentFileRow> &rows)
{
    DbfWriter writer(DbfWriter::studentFields());
    // Values go in the order of DbfWriter::studentFields(), so each StudentFileRow member lands in
    // its matching column.
    for (const StudentFileRow &r : rows)
        writer.record({r.fregno, r.fname, r.fdegree, r.fsubdegree, r.fcollcode, r.fclassdesc, r.fclasssht, r.fexamdate,
                       r.fcexam, r.fyear, r.fcyear, r.fexamtype, r.fsex, r.fcaste, r.ffatname, r.fmotname, r.fclmax,
                       r.fclsec});
    return writer;
}

DbfWriter colleges(const QList<QList<QByteArray>> &rows, bool withTown)
{
    QList<DbfWriter::Field> fields{{"FCOLLCODE", 'C', 6}, {"FCOLLNAME", 'C', 60}};
    if (withTown)
        fields.append({"FTOWN", 'C', 30});
    DbfWriter writer(fields);
    // mid keeps only as many values as there are fields, so a three-value row loses its town when
    // withTown is false.
    for (const QList<QByteArray> &row : rows)
        writer.record(row.mid(0, fields.size()));
    return writer;
}

DbfWriter degrees(const QList<QList<QByteArray>> &rows)
{
    DbfWriter writer({{"FDEGREE", 'C', 6}, {"FDESCPN", 'C', 60}});
    for (const QList<QByteArray> &row : rows)
        writer.record(row);
    return writer;
}

bool addCandidate(const QSqlDatabase &db, const QString &regNo, const QString &degree, const QString &college,
                  const QString &convo, const QString &certNo, const QString &name)
{
    // Class, sex and caste are fixed values. An empty certNo is bound as a null QVariant, so the
    // row counts as uncertified.
    return Sql::execute(db,
                        QStringLiteral("INSERT INTO convo (fregno, fdegree, fcollcode, fconvocode, fcertno, fname, "
                                       "fclasscode, fsex, fcaste) VALUES (?, ?, ?, ?, ?, ?, 'SC', 'M', 'OLD')"),
                        {regNo, degree, college, convo, certNo.isEmpty() ? QVariant() : QVariant(certNo), name});
}

QStringList candidateRows(const QSqlDatabase &db, const QString &regNo, const QStringList &columns)
{
    QSqlQuery query(db);
    QStringList result;
    // Column names are pasted into the query text, not bound, so they must be real convo columns.
    if (!Sql::exec(query,
                   QStringLiteral("SELECT %1 FROM convo WHERE fregno = ? ORDER BY fconvocode, fdegree")
                       .arg(columns.join(QStringLiteral(", "))),
                   {regNo}))
        return {QStringLiteral("error: ") + query.lastError().text()};
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << query.value(i).toString();
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

int count(const QSqlDatabase &db, const QString &table)
{
    // Returns -1 when the query yields no value, a number no real count can have.
    return Sql::scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(table)).value_or(-1).toInt();
}

} // namespace ImportFixtures
