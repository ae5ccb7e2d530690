/*
 * Reads the code sets and candidate rows that an import plans with, and writes new colleges,
 * degrees, classes and candidates plus planned corrections into the main database. The readers
 * return maps and sets keyed on trimmed, upper-case codes, so callers must normalise file values
 * the same way before looking them up. Every writer binds its values through text(), which turns a
 * null QString into the empty text. addCandidate keeps one prepared INSERT in m_insert and reuses
 * it on later calls. correctCandidates stages all corrections in a temporary work table and then
 * applies them in a single UPDATE joined to that table.
 */
#include "CollegeImportStore.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace {

// The name of the temporary table that correctCandidates creates and drops on each call; it also
// prefixes the name of the table's index.
const QString kWorkTable = QStringLiteral("dqx_import_work");

// Unlike text(), both a null and an empty string become SQL NULL here, which is how an empty
// university code leaves funivcode Null.
QVariant nullWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A value the file left without one goes in as the empty text, as the columns always held it.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// Keeps the order it is given, so the positions in the list line up with the statement's ? marks.
QVariantList texts(std::initializer_list<QString> values)
{
    QVariantList result;
    for (const QString &value : values)
        result << text(value);
    return result;
}

} // namespace

// Joining the parts with 0x1f keeps them apart, so key("A1","B","C") and key("A","1B","C") differ.
// Lookups only match the scanned keys when the caller passes trimmed, upper-case codes.
QString CollegeImportStore::key(const QString &regNo, const QString &degree, const QString &collCode)
{
    return regNo + QChar(0x1f) + degree + QChar(0x1f) + collCode;
}

std::optional<QHash<QString, QList<ExistingCandidate>>> CollegeImportStore::scanCandidates(bool withCollege,
                                                                                           QSqlError *error) const
{
    // The rows are read once, front to back, so the query need not keep earlier rows.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The SQL trims and upper-cases the codes and turns a Null convocation or certificate number
    // into '', so keys and flags compare directly with the file's values.
    if (!Sql::exec(query, QStringLiteral("SELECT upper(trim(fregno)), upper(trim(fdegree)), upper(trim(fcollcode)), "
                                         "coalesce(trim(fconvocode), ''), coalesce(fcertno, '') FROM convo"))) {
        if (error)
            *error = query.lastError();
        return std::nullopt;
    }
    QHash<QString, QList<ExistingCandidate>> result;
    while (query.next()) {
        // Without the college, rows that share a register number and degree but have different
        // colleges all land under one key.
        const QString college = withCollege ? query.value(2).toString() : QString();
        // A key can hold several rows, for example one per convocation, in scan order; a row
        // counts as certified when its fcertno is not empty.
        result[key(query.value(0).toString(), query.value(1).toString(), college)].append(
            {query.value(3).toString(), !query.value(4).toString().isEmpty()});
    }
    return result;
}

std::optional<QHash<QString, QList<ExistingCandidate>>> CollegeImportStore::candidates(QSqlError *error) const
{
    return scanCandidates(true, error);
}

std::optional<QHash<QString, QList<ExistingCandidate>>> CollegeImportStore::candidatesByDegree(QSqlError *error) const
{
    return scanCandidates(false, error);
}

// Any table text other than "COLLEGE" or "DEGREE" reads the class codes, and the comparison of
// that text is case sensitive.
std::optional<QSet<QString>> CollegeImportStore::codes(const QString &table, QSqlError *error) const
{
    QString sql;
    if (table == QLatin1String("COLLEGE"))
        sql = QStringLiteral("SELECT upper(trim(fcollcode)) FROM college");
    else if (table == QLatin1String("DEGREE"))
        sql = QStringLiteral("SELECT upper(trim(fdegree)) FROM degree");
    else
        sql = QStringLiteral("SELECT upper(trim(fclasscode)) FROM class");
    // Returning nullopt on a failed read keeps it apart from an empty table, which gives an empty
    // set.
    const std::optional<QVariantList> values = Sql::firstColumn(m_db, sql, {}, error);
    if (!values)
        return std::nullopt;
    QSet<QString> result;
    for (const QVariant &value : *values)
        result.insert(value.toString());
    return result;
}

bool CollegeImportStore::addCollege(const QString &code, const QString &name, const std::optional<QString> &town,
                                    QSqlError *error)
{
    // With no town the ftown column is left out of the INSERT; a town that is set but empty is
    // written as ''.
    if (!town)
        return Sql::execute(m_db, QStringLiteral("INSERT INTO college (fcollcode, fcollname) VALUES (?, ?)"),
                            texts({code, name}), error);
    return Sql::execute(m_db, QStringLiteral("INSERT INTO college (fcollcode, fcollname, ftown) VALUES (?, ?, ?)"),
                        texts({code, name, *town}), error);
}

bool CollegeImportStore::addDegree(const QString &code, const QString &description, QSqlError *error)
{
    return Sql::execute(m_db, QStringLiteral("INSERT INTO degree (fdegree, fdescpn) VALUES (?, ?)"),
                        texts({code, description}), error);
}

bool CollegeImportStore::addClass(const QString &code, QSqlError *error)
{
    // A class without a description yet.
    const QString unknown(4, QLatin1Char('?'));
    return Sql::execute(m_db, QStringLiteral("INSERT INTO class (fclasscode, fclassdesc) VALUES (?, ?)"),
                        texts({code, unknown}), error);
}

// Of the 19 columns, 16 are bound; factive and fmanual are written as 'F' and fspecial as ''.
bool CollegeImportStore::addCandidate(const CandidateValues &v, const QString &convoCode, const QString &userName,
                                      QSqlError *error)
{
    // One prepared statement serves the whole file.
    static const QString sql = QStringLiteral(
        "INSERT INTO convo (fregno, fname, fdegree, fsubdegree, fcollcode, fclasscode, fexamdate, fyear, fexamtype, "
        "fsex, fcaste, factive, fmanual, fspecial, fusername, fconvocode, funivcode, ffatname, fmotname) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'F', 'F', '', ?, ?, ?, ?, ?)");
    // The statement is prepared on the first call only. A failed prepare resets m_insert, so the
    // next call tries to prepare it again.
    if (!m_insert) {
        m_insert = std::make_unique<QSqlQuery>(m_db);
        if (!m_insert->prepare(sql)) {
            if (error)
                *error = Sql::failure(*m_insert);
            m_insert.reset();
            return false;
        }
    }
    // These 13 texts, followed by the three values added below, give 16 values for the 16 marks,
    // in column order.
    QVariantList values = texts({v.regNo, v.name, v.degree, v.subDegree, v.collCode, v.classCode, v.examDate, v.year,
                                 v.examType, v.sex, v.caste, userName, convoCode});
    // When parents is false both parent columns are written as NULL; when it is true a null name
    // is written as ''.
    values << nullWhenEmpty(v.univCode) << (v.parents ? text(v.fatName) : QVariant())
           << (v.parents ? text(v.motName) : QVariant());
    for (int i = 0; i < values.size(); ++i)
        m_insert->bindValue(i, values.at(i));
    if (!m_insert->exec()) {
        if (error)
            *error = Sql::failure(*m_insert);
        return false;
    }
    return true;
}

// An empty list answers 0 without creating the work table.
int CollegeImportStore::correctCandidates(const QList<CandidateCorrection> &corrections, const QString &convoCode,
                                          bool autonomous, QSqlError *error)
{
    if (corrections.isEmpty())
        return 0;
    // Fifteen work columns, all stored as text; their order must match the list bound for each
    // correction below.
    const QStringList columns{QStringLiteral("fregno"),    QStringLiteral("fdegree"),  QStringLiteral("fcollcode"),
                              QStringLiteral("fromconvo"), QStringLiteral("fname"),    QStringLiteral("fclasscode"),
                              QStringLiteral("fexamdate"), QStringLiteral("fyear"),    QStringLiteral("fexamtype"),
                              QStringLiteral("fsex"),      QStringLiteral("fcaste"),   QStringLiteral("fparents"),
                              QStringLiteral("ffatname"),  QStringLiteral("fmotname"), QStringLiteral("funivcode")};
    QStringList definitions;
    for (const QString &column : columns)
        definitions << column + QStringLiteral(" VARCHAR(200)");
    // Made and dropped inside the caller's transaction, so a failure leaves none behind.
    if (!Sql::execute(m_db, QStringLiteral("CREATE TEMPORARY TABLE %1 (%2)").arg(kWorkTable, definitions.join(u", ")),
                      {}, error) ||
        !Sql::execute(
            m_db, QStringLiteral("CREATE INDEX %1_key ON %1 (fregno, fdegree, fcollcode, fromconvo)").arg(kWorkTable),
            {}, error))
        return -1;

    QSqlQuery insert(m_db);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(kWorkTable, columns.join(u", "), marks.join(u", ")))) {
        if (error)
            *error = Sql::failure(insert);
        return -1;
    }
    for (const CandidateCorrection &c : corrections) {
        const CandidateValues &v = c.values;
        // For an autonomous file the work row's college is '', which is what the autonomous match
        // condition tests for; parents is stored as 'T' or 'F' for the CASE in the UPDATE.
        const QVariantList values =
            texts({v.regNo, v.degree, autonomous ? QString() : v.collCode, c.fromConvo, v.name, v.classCode, v.examDate,
                   v.year, v.examType, v.sex, v.caste, v.parents ? QStringLiteral("T") : QStringLiteral("F"), v.fatName,
                   v.motName, v.univCode});
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        if (!insert.exec()) {
            if (error)
                *error = Sql::failure(insert);
            return -1;
        }
    }

    // The key of the work row against the candidate's, as every writer stores codes.
    const QString match =
        autonomous ? QStringLiteral("w.fregno = upper(trim(convo.fregno)) AND w.fdegree = upper(trim(convo.fdegree)) "
                                    "AND w.fcollcode = '' ")
                   : QStringLiteral("w.fregno = upper(trim(convo.fregno)) AND w.fdegree = upper(trim(convo.fdegree)) "
                                    "AND w.fcollcode = upper(trim(convo.fcollcode)) ");
    // Only the row of the planned convocation that still has no certificate is matched, so a row
    // certified after planning is left as it is.
    const QString condition =
        match +
        QStringLiteral("AND w.fromconvo = coalesce(trim(convo.fconvocode), '') AND coalesce(convo.fcertno, '') = ''");
    QString set;
    QVariantList values;
    // The convocation and college are each bound once, so every row matched in an autonomous run
    // gets the college code of the first correction.
    if (autonomous) {
        set = QStringLiteral("fname = w.fname, fclasscode = w.fclasscode, fexamdate = w.fexamdate, fyear = w.fyear, "
                             "fexamtype = w.fexamtype, fconvocode = ?, funivcode = w.funivcode, fcollcode = ?");
        values << convoCode << corrections.first().values.collCode;
    } else {
        // A non-autonomous correction also writes sex and caste and clears fspecial. The parents'
        // names change only where the work row's flag is 'T'; otherwise the row keeps its own
        // names.
        set = QStringLiteral("fname = w.fname, fclasscode = w.fclasscode, fexamdate = w.fexamdate, fyear = w.fyear, "
                             "fexamtype = w.fexamtype, fsex = w.fsex, fcaste = w.fcaste, fspecial = '', "
                             "fconvocode = ?, "
                             "ffatname = CASE WHEN w.fparents = 'T' THEN w.ffatname ELSE convo.ffatname END, "
                             "fmotname = CASE WHEN w.fparents = 'T' THEN w.fmotname ELSE convo.fmotname END");
        values << convoCode;
    }
    // The count is of convo rows actually updated, so it can be lower than the number of
    // corrections when a planned row no longer matches.
    const int changed = Sql::executeCount(
        m_db, QStringLiteral("UPDATE convo SET %1 FROM %2 w WHERE %3").arg(set, kWorkTable, condition), values, error);
    if (changed < 0)
        return -1;
    // The table is dropped only after a successful update. The early returns above leave removing
    // it to the rollback of the caller's transaction.
    if (!Sql::execute(m_db, QStringLiteral("DROP TABLE %1").arg(kWorkTable), {}, error))
        return -1;
    return changed;
}
