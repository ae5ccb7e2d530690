/*
 * Decides what kind of college data file a name stands for, lists the fields an import reads from
 * that kind, and opens the file through a working copy. open joins the requested fields with the
 * kind's sort fields and maps each one, case-insensitively, to a column index. It refuses the file
 * when any field is missing or when any needed column of any queried row holds a damaged value.
 * After a successful open, readers can fetch values by row and column without further checks.
 */
#include "CnvFile.h"

#include "platform/dbase/DbfWorkingCopy.h"

#include <QFileInfo>

// The last four characters (the extension) are cut off and the three before them are the kind
// text: "ABCSTU.cnv" gives "STU". A name shorter than four characters gives an empty stem.
CnvFolderKind CnvFile::folderKind(const QString &fileName, bool onlineOnly)
{
    CnvFolderKind result;
    const QString stem = fileName.left(qMax<qsizetype>(0, fileName.size() - 4));
    result.kindText = stem.right(3);
    const QString upper = result.kindText.toUpper();
    // Listed means the upper-cased kind text occurs in "COL*STU*DEG*". When onlineOnly is set,
    // only STU gets a kind; COL and DEG stay listed but get none.
    result.listed = QStringLiteral("COL*STU*DEG*").contains(upper);
    if (!result.listed)
        return result;
    if (upper.contains(QStringLiteral("STU")))
        result.kind = DbfKind::Students;
    else if (upper.contains(QStringLiteral("DEG")) && !onlineOnly)
        result.kind = DbfKind::Degrees;
    else if (upper.contains(QStringLiteral("COL")) && !onlineOnly)
        result.kind = DbfKind::Colleges;
    return result;
}

std::optional<DbfKind> CnvFile::fileKind(const QString &fileName)
{
    // Only the file name is searched, not the folder, and STU wins over DEG and COL: "STUDEG.cnv"
    // is read as students.
    const QString upper = QFileInfo(fileName).fileName().toUpper();
    if (upper.contains(QStringLiteral("STU")))
        return DbfKind::Students;
    if (upper.contains(QStringLiteral("DEG")))
        return DbfKind::Degrees;
    if (upper.contains(QStringLiteral("COL")))
        return DbfKind::Colleges;
    return std::nullopt;
}

QStringList CnvFile::requiredFields(DbfKind kind, const CnvReadOptions &options)
{
    const bool folder = options.run == CnvReadOptions::Run::Folder;
    switch (kind) {
    case DbfKind::Colleges:
        // The town is read for colleges only in the folder run.
        if (folder)
            return {QStringLiteral("fcollcode"), QStringLiteral("fcollname"), QStringLiteral("ftown")};
        return {QStringLiteral("fcollcode"), QStringLiteral("fcollname")};
    case DbfKind::Degrees:
        return {QStringLiteral("fdegree"), QStringLiteral("fdescpn")};
    case DbfKind::Students:
        break;
    }
    // Read for every row: the look-up key, the degree exchange and the name.
    QStringList fields{QStringLiteral("fregno"), QStringLiteral("fname"), QStringLiteral("fdegree"),
                       QStringLiteral("fsubdegree"), QStringLiteral("fcollcode")};
    // The lambda appends only names not yet present, so fcaste and fclassdesc, asked for by both
    // the local and the upload branch, appear once.
    auto add = [&fields](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            const QString field = QString::fromLatin1(name);
            if (!fields.contains(field))
                fields << field;
        }
    };
    // The single-file run reads one fixed set whatever the unit or upload setting.
    if (!folder) {
        add({"fclassdesc", "fexamdate", "fyear", "fexamtype", "fsex", "fcaste"});
        return fields;
    }
    if (!options.onlineOnly) {
        // Unit 003 reads fclasssht instead of fclassdesc; unit 027 reads fcexam instead of
        // fexamdate, plus both parents' names.
        add({options.unitCode == QStringLiteral("003") ? "fclasssht" : "fclassdesc"});
        add({options.unitCode == QStringLiteral("027") ? "fcexam" : "fexamdate"});
        add({"fyear", "fexamtype", "fsex", "fcaste"});
        if (options.unitCode == QStringLiteral("027"))
            add({"ffatname", "fmotname"});
    }
    if (options.upload)
        add({"fcaste", "fclassdesc", "fcyear", "fcexam", "fclmax", "fclsec"});
    return fields;
}

bool CnvFile::open(const QString &source, DbfKind kind, const QStringList &fields)
{
    // State from an earlier open is cleared first, so the error and missing lists describe this
    // file only.
    m_error.clear();
    m_missing.clear();
    m_columns.clear();
    if (!DbfWorkingCopy::make(source, &m_error))
        return false;
    // The table opens the working copy's path, not the source file.
    if (!m_table.open(DbfWorkingCopy::path())) {
        m_error = m_table.errorString();
        return false;
    }
    QStringList wanted = fields;
    // The query's sort fields must exist too, so they are added unless already asked for in any
    // letter case.
    for (const QString &sortField : DbfQuery::orderOf(kind)) {
        if (!wanted.contains(sortField, Qt::CaseInsensitive))
            wanted << sortField;
    }
    // Every field is tried before failing, so the message can name all the missing ones; columns
    // are keyed in lower case for column().
    for (const QString &field : std::as_const(wanted)) {
        const int index = m_table.fieldIndex(field);
        if (index < 0)
            m_missing << field;
        else
            m_columns.insert(field.toLower(), index);
    }
    if (!m_missing.isEmpty()) {
        m_error = missingFieldMessage();
        return false;
    }
    if (!m_query.open(m_table, kind)) {
        m_error = m_query.errorString();
        return false;
    }
    // A damaged value (a number dBASE could not fit, a date that is none) fails the file before
    // anything is read, naming where it is.
    for (int row = 0; row < m_query.rowCount(); ++row) {
        // Every queried row and every mapped column is checked; the record is reported as 1-based,
        // with the stored bytes trimmed.
        const quint32 record = m_query.record(row);
        for (const int column : std::as_const(m_columns)) {
            if (!m_table.isDamaged(record, column))
                continue;
            const QByteArrayView stored = m_table.raw(record, column);
            m_error = QStringLiteral("The file %1 has a damaged value in record %2, field %3: \"%4\"")
                          .arg(QFileInfo(source).fileName())
                          .arg(record + 1)
                          .arg(m_table.field(column).name, QString::fromLatin1(stored.data(), stored.size()).trimmed());
            return false;
        }
    }
    return true;
}

QString CnvFile::value(int row, const QString &field) const
{
    // A field not requested at open falls back to the table's own index; a debug build asserts,
    // and otherwise an unknown field yields empty text.
    int index = column(field);
    if (index < 0)
        index = m_table.fieldIndex(field);
    Q_ASSERT_X(index >= 0, "CnvFile::value", "a field the run reads must be checked by open()");
    return index < 0 ? QString() : value(row, index);
}
