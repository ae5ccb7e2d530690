#include "CandidateRecordStore.h"

#include "students/KannadaLibraryStore.h"

#include "certificates/printing/CertPrintStore.h"
#include "core/session/NavRecordset.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/files/DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace {

// Every drawer of activation serials waits on this key until its transaction ends (PostgreSQL).
constexpr qint64 serialLockKey = 0x44515853524c; // "DQXSRL"
constexpr qsizetype serialWidth = 6;             // fprintord VARCHAR(6)
const QString administrator = QStringLiteral("ADMIN");

// The row of one register number and degree in one convocation, whatever the case and blanks
// stored; bound as register number, convocation, degree. A row without a degree has the empty one.
const QString candidateRow = QStringLiteral("upper(trim(fregno)) = upper(trim(?)) AND "
                                            "upper(trim(fconvocode)) = upper(trim(?)) AND "
                                            "upper(trim(coalesce(fdegree, ''))) = upper(trim(?))");
const QString uncertified = QStringLiteral("coalesce(trim(fcertno), '') = ''");
const QString withoutSerial = QStringLiteral("coalesce(trim(fprintord), '') = ''");

// A column the window's record fills, with the caption that names it to the operator.
struct Column
{
    const char *name;
    const char *caption;
    qsizetype width;
    QString value;
};

// An empty field stores the empty text, never NULL.
QString asTyped(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString trimmedText(const QString &text)
{
    return asTyped(text.trimmed());
}

// Codes are stored trimmed and upper-cased.
QString codeText(const QString &text)
{
    return asTyped(text.trimmed().toUpper());
}

// The columns that the add and the edit both write, with the values as they are stored.
QList<Column> recordColumns(const CandidateRecord &r)
{
    return {
        {"fname", "Student name", 100, trimmedText(r.name)},
        {"fdegree", "Degree", 5, codeText(r.degree)},
        {"fcollcode", "College", 5, codeText(r.collCode)},
        {"fclasscode", "Class", 4, codeText(r.classCode)},
        {"fsex", "Sex", 1, trimmedText(r.sex)},
        {"fcaste", "Caste", 20, trimmedText(r.caste)},
        {"fyear", "Year", 4, trimmedText(r.year)},
        {"fexamdate", "Exam Date", 50, trimmedText(r.examDate)},
        {"factive", "Active", 1, trimmedText(r.active)},
        {"fregisterno", "Regn. No.", 100, trimmedText(r.registerNo)},
        {"fnamekan", "Student name (Kan)", 100, asTyped(r.nameKan)},
        {"fconvocode", "Convocation", 4, codeText(r.convoCode)},
        {"funivcode", "University", 4, codeText(r.univCode)},
        {"ffatname", "Father name", 100, asTyped(r.fatName)},
        {"ffatnamekan", "Father name (Kan)", 100, asTyped(r.fatNameKan)},
        {"fmotname", "Mother name", 100, asTyped(r.motName)},
        {"fmotnamekan", "Mother name (Kan)", 100, asTyped(r.motNameKan)},
        {"fsirname", "Surname", 100, asTyped(r.surname)},
        {"fsirnamekan", "Surname (Kan)", 100, asTyped(r.surnameKan)},
    };
}

// A save the store itself refuses; the text is the whole message (no database number).
QSqlError refusal(const QString &text)
{
    return QSqlError(text, QString(), QSqlError::UnknownError);
}

CandidateSaveResult failed(const QSqlError &error)
{
    CandidateSaveResult result;
    result.error = error;
    return result;
}

CandidateSaveResult refused(const QString &column, const QString &text)
{
    CandidateSaveResult result = failed(refusal(text));
    result.column = column;
    return result;
}

// The register number and convocation must be there, and every value must fit its column.
std::optional<CandidateSaveResult> checkColumns(const QString &regNo, const QList<Column> &columns)
{
    if (regNo.isEmpty())
        return refused(QStringLiteral("fregno"), QStringLiteral("Enter Reg. No."));
    if (regNo.size() > 10)
        return refused(QStringLiteral("fregno"), QStringLiteral("Reg. No. is longer than 10 characters"));
    for (const Column &column : columns) {
        if (QLatin1String(column.name) == QLatin1String("fconvocode") && column.value.isEmpty())
            return refused(QStringLiteral("fconvocode"), QStringLiteral("Enter Convocation number"));
        if (column.value.size() > column.width)
            return refused(
                QLatin1String(column.name),
                QStringLiteral("%1 is longer than %2 characters").arg(QLatin1String(column.caption)).arg(column.width));
    }
    return std::nullopt;
}

// The key of the one row a save changes.
struct RowKey
{
    QString regNo;
    QString convoCode;
    QString degree;

    QVariantList values() const { return {regNo, convoCode, degree}; }
    QString text() const
    {
        return QStringLiteral("Reg. No. ") + regNo + (degree.isEmpty() ? QString() : QStringLiteral(" (") + degree + QLatin1Char(')'));
    }
};

// The columns a save compares with the row as the window opened it: those the edit writes and
// those that decide what it writes (the certificate number and the serial).
QStringList comparedColumns()
{
    QStringList names;
    for (const Column &column : recordColumns(CandidateRecord()))
        names.append(QLatin1String(column.name));
    return names << QStringLiteral("fcertno") << QStringLiteral("fprintord");
}

// A column of the opened row as stored, a null as the empty text.
QString openedText(const QSqlRecord &opened, const QString &column)
{
    return asTyped(opened.value(column).toString());
}

// The save refused because the row changed since the window opened it.
CandidateSaveResult changedElsewhere(const RowKey &key)
{
    CandidateSaveResult result =
        failed(refusal(key.text() + QStringLiteral(" was changed by another operator since it was opened: "
                                                   "nothing was saved. Open it again.")));
    result.changedElsewhere = true;
    return result;
}

// Takes the key's row for the save (PostgreSQL's row lock until the transaction ends; SQLite's
// writing transaction already holds the database) only when it still holds what the window
// opened; false when it does not.
std::optional<bool> lockAsOpened(const QSqlDatabase &db, const RowKey &key, const QSqlRecord &opened, QSqlError *error)
{
    QStringList conditions{candidateRow};
    QVariantList values = key.values();
    for (const QString &column : comparedColumns()) {
        conditions.append(QStringLiteral("coalesce(%1, '') = ?").arg(column));
        values.append(openedText(opened, column));
    }
    const int locked = Sql::executeCount(
        db, QStringLiteral("UPDATE convo SET fregno = fregno WHERE ") + conditions.join(QStringLiteral(" AND ")), values,
        error);
    if (locked < 0)
        return std::nullopt;
    return locked == 1;
}

// A statement that should have changed the key's one row changed another number of rows.
CandidateSaveResult notOneRow(const RowKey &key, int changed)
{
    return failed(refusal(QStringLiteral("%1 matched %2 rows instead of one: nothing was saved.")
                              .arg(key.text())
                              .arg(changed)));
}

// ADMIN's number refused because the look-up of the certificate runs found it in use: held by
// another row of the convocation, or logged as cancelled (holder is that look-up's line,
// "fregno - fcertno", with " (cancelled)" after a logged number).
CandidateSaveResult numberInUse(const QString &certNo, const QString &holder, const QString &convoCode)
{
    const QString regNo = holder.section(QStringLiteral(" - "), 0, 0).trimmed();
    const QString how = holder.endsWith(QLatin1String("(cancelled)")) ? QStringLiteral("cancelled")
                                                                      : QStringLiteral("convocation ") + convoCode;
    return refused(QStringLiteral("fcertno"),
                   QStringLiteral("Cert. No. %1 is held by %2 (%3): nothing was saved.").arg(certNo, regNo, how));
}

// The key's row in the convocation, read inside the save's transaction.
struct FoundRow
{
    bool certified = false;
    std::optional<CandidateSaveResult> ended; // the save ends here: no transaction, a failed read, not one row
};

FoundRow findRow(const QSqlDatabase &db, const Transaction &transaction, const RowKey &key)
{
    if (!transaction.isActive())
        return {false, failed(transaction.error())};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Sql::exec(query,
                   QStringLiteral("SELECT count(*), coalesce(sum(CASE WHEN %1 THEN 0 ELSE 1 END), 0) FROM convo WHERE ")
                           .arg(uncertified) +
                       candidateRow,
                   key.values()) ||
        !query.next())
        return {false, failed(query.lastError())};
    const int rows = query.value(0).toInt();
    if (rows == 0) {
        CandidateSaveResult result = failed(refusal(QStringLiteral("Invalid Reg. No.")));
        result.notFound = true;
        return {false, result};
    }
    if (rows > 1)
        return {false, notOneRow(key, rows)};
    return {query.value(1).toInt() == 1, std::nullopt};
}

// An empty text has no words; otherwise every single blank separates two words, so blanks at
// either end or in a row give empty words.
QStringList nameWords(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(' '));
}

// Teaches the word library the pairs of one English name and its Kannada name, when both have
// as many words; a word the library knows keeps its Kannada word.
bool learnWords(const QSqlDatabase &db, const QString &english, const QString &kannada, QSqlError *error)
{
    const QStringList englishWords = nameWords(english);
    const QStringList kannadaWords = nameWords(kannada);
    if (englishWords.size() != kannadaWords.size())
        return true;
    for (qsizetype i = 0; i < englishWords.size(); ++i) {
        const std::optional<QVariant> known =
            Sql::scalar(db, QStringLiteral("SELECT count(*) FROM kanlib WHERE upper(trim(fengname)) = upper(trim(?))"),
                        {englishWords.at(i)}, error);
        if (!known)
            return false;
        if (known->toInt() > 0)
            continue;
        constexpr int width = KannadaLibraryStore::wordWidth;
        if (englishWords.at(i).size() > width || kannadaWords.at(i).size() > width) {
            *error = refusal(QStringLiteral("The name word %1 is longer than the word library's %2 characters")
                                 .arg(englishWords.at(i).size() > width ? englishWords.at(i) : kannadaWords.at(i))
                                 .arg(width));
            return false;
        }
        if (!Sql::execute(db, QStringLiteral("INSERT INTO kanlib (fengname, fkanname) VALUES (?, ?)"),
                          {englishWords.at(i), kannadaWords.at(i)}, error))
            return false;
    }
    return true;
}

} // namespace

CandidateRecordStore::CandidateRecordStore(QSqlDatabase db, QString userName, QString convoCode)
    : m_db(std::move(db)), m_userName(std::move(userName)), m_convoCode(std::move(convoCode))
{
}

std::shared_ptr<NavRecordset> CandidateRecordStore::navigation(QSqlError *error) const
{
    // Rows without a degree or college come first, as the section has always seen them.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!Sql::exec(query,
                   QStringLiteral("select * from convo where upper(trim(fconvocode)) = upper(trim(?)) "
                                  "order by fdegree nulls first, fcollcode nulls first, fregno nulls first"),
                   {m_convoCode})) {
        if (error)
            *error = query.lastError();
        return nullptr;
    }
    return NavRecordset::fromQuery(query);
}

std::optional<QSqlRecord> CandidateRecordStore::read(const QString &regNo, const QString &degree,
                                                     QSqlError *error) const
{
    const RowKey key{codeText(regNo), m_convoCode, codeText(degree)};
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, QStringLiteral("select * from convo where ") + candidateRow, key.values())) {
        if (error)
            *error = query.lastError();
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return query.record();
}

CandidateSaveResult CandidateRecordStore::insert(const CandidateRecord &record)
{
    const QString regNo = codeText(record.regNo);
    QList<Column> columns = recordColumns(record);
    if (std::optional<CandidateSaveResult> refusedSave = checkColumns(regNo, columns))
        return *refusedSave;
    columns.prepend({"fregno", "Reg. No.", 10, regNo});
    columns.append({"fmanual", "", 1, QStringLiteral("T")});
    columns.append({"fusername", "", 50, asTyped(m_userName)});

    QStringList names;
    QVariantList values;
    for (const Column &column : std::as_const(columns)) {
        names.append(QLatin1String(column.name));
        values.append(column.value);
    }
    const QString sql = QStringLiteral("INSERT INTO convo (%1) VALUES (%2)")
                            .arg(names.join(QStringLiteral(", ")),
                                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));

    Transaction transaction(m_db, Transaction::Mode::Writing);
    if (!transaction.isActive())
        return failed(transaction.error());
    QSqlError error;
    if (!Sql::execute(m_db, sql, values, &error))
        return failed(error);
    if (!transaction.commit())
        return failed(transaction.error());
    CandidateSaveResult result;
    result.ok = true;
    return result;
}

CandidateSaveResult CandidateRecordStore::update(const CandidateRecord &record, const QSqlRecord &opened)
{
    const QString regNo = codeText(record.regNo);
    const QList<Column> columns = recordColumns(record);
    if (std::optional<CandidateSaveResult> refusedSave = checkColumns(regNo, columns))
        return *refusedSave;
    // Only this exact name is the administrator here.
    const bool admin = m_userName == administrator;
    const QString certNo = trimmedText(record.certNo);
    if (admin && certNo.size() > 20)
        return refused(QStringLiteral("fcertno"), QStringLiteral("Cert. No. is longer than 20 characters"));
    // The administrator alone sets, changes or empties the certificate number, certified or not;
    // only what he changed is written, so a number printed meanwhile is never emptied.
    const bool certNoChanged = certNo != openedText(opened, QStringLiteral("fcertno")).trimmed();
    const bool activeChanged = trimmedText(record.active) != openedText(opened, QStringLiteral("factive")).trimmed();
    const bool numbering = admin && certNoChanged && !certNo.isEmpty();

    const RowKey key{regNo, m_convoCode, codeText(record.openDegree)};
    Transaction transaction(m_db, Transaction::Mode::Writing);
    const FoundRow found = findRow(m_db, transaction, key);
    if (found.ended)
        return *found.ended;
    CandidateSaveResult result;
    result.certified = found.certified;
    QSqlError error;
    // A typed number is checked as the certificate runs check theirs, under their lock, taken
    // before the row as they take it.
    if (numbering && !SqlDialect::of(m_db).lockUntilEnd(m_db, CertPrintStore::certificateNumberLockKey, &error))
        return failed(error);
    const std::optional<bool> asOpened = lockAsOpened(m_db, key, opened, &error);
    if (!asOpened)
        return failed(error);
    if (!*asOpened)
        return changedElsewhere(key);

    // The row's own columns, unless its certificate is printed.
    if (!result.certified) {
        QStringList assignments;
        QVariantList values;
        for (const Column &column : columns) {
            assignments.append(QLatin1String(column.name) + QStringLiteral(" = ?"));
            values.append(column.value);
        }
        values << key.values();
        const int changed = Sql::executeCount(m_db,
                                              QStringLiteral("UPDATE convo SET %1 WHERE %2 AND %3")
                                                  .arg(assignments.join(QStringLiteral(", ")), candidateRow, uncertified),
                                              values, &error);
        if (changed < 0)
            return failed(error);
        if (changed != 1)
            return notOneRow(key, changed);
    }
    // The row's key from here on: the degree may have been changed above.
    const RowKey saved{regNo, m_convoCode, result.certified ? key.degree : codeText(record.degree)};

    if (admin && (certNoChanged || (result.certified && activeChanged))) {
        if (numbering) {
            CertPrintStore numbers(m_db, m_convoCode);
            const std::optional<QString> holder = numbers.numberHolder(certNo);
            if (!holder)
                return failed(numbers.lastError());
            if (!holder->isEmpty())
                return numberInUse(certNo, *holder, m_convoCode);
        }
        const int changed =
            Sql::executeCount(m_db, QStringLiteral("UPDATE convo SET fcertno = ?, factive = ? WHERE ") + candidateRow,
                              QVariantList{certNo, trimmedText(record.active)} + saved.values(), &error);
        if (changed < 0 && numbering) {
            // The unique index refused it: a writer without the lock took the number meanwhile.
            // Named as the check names it, once the refused transaction is gone.
            transaction.rollback();
            CertPrintStore numbers(m_db, m_convoCode);
            const std::optional<QString> holder = numbers.numberHolder(certNo);
            if (holder && !holder->isEmpty())
                return numberInUse(certNo, *holder, m_convoCode);
        }
        if (changed < 0)
            return failed(error);
        if (changed != 1)
            return notOneRow(saved, changed);
        result.adminWritten = true;
    }

    // A printed row that neither the edit nor the administrator changed: the save says so and
    // writes nothing, no serial and no learned word either.
    if (result.certified && !result.adminWritten) {
        transaction.rollback();
        result.ok = true;
        return result;
    }

    const std::pair<const QString *, const QString *> namePairs[] = {
        {&record.name, &record.nameKan},
        {&record.surname, &record.surnameKan},
        {&record.fatName, &record.fatNameKan},
        {&record.motName, &record.motNameKan},
    };
    for (const auto &[english, kannada] : namePairs) {
        if (!learnWords(m_db, *english, *kannada, &error))
            return failed(error);
    }

    // Drawn last, so that the serial lock is held for as short a time as possible.
    if (trimmedText(record.active) == QLatin1String("T")) {
        QString waiting = candidateRow + QStringLiteral(" AND ") + withoutSerial;
        if (!admin)
            waiting += QStringLiteral(" AND ") + uncertified;
        const std::optional<QVariant> unnumbered = Sql::scalar(
            m_db, QStringLiteral("SELECT count(*) FROM convo WHERE ") + waiting, saved.values(), &error);
        if (!unnumbered)
            return failed(error);
        if (unnumbered->toInt() > 0) {
            const std::optional<QString> serial = drawSerial(m_db, &error);
            if (!serial)
                return failed(error);
            const int changed = Sql::executeCount(
                m_db, QStringLiteral("UPDATE convo SET factive = ?, fprintord = ?, fusername = ? WHERE ") + waiting,
                QVariantList{QStringLiteral("T"), *serial, asTyped(m_userName)} + saved.values(), &error);
            if (changed < 0)
                return failed(error);
            if (changed != 1)
                return notOneRow(saved, changed);
            result.serial = *serial;
        }
    }

    if (!transaction.commit())
        return failed(transaction.error());
    result.ok = true;
    return result;
}

CandidateSaveResult CandidateRecordStore::deactivate(const QString &regNo, const QString &degree)
{
    const RowKey key{codeText(regNo), m_convoCode, codeText(degree)};
    Transaction transaction(m_db, Transaction::Mode::Writing);
    const FoundRow found = findRow(m_db, transaction, key);
    if (found.ended)
        return *found.ended;
    CandidateSaveResult result;
    if (found.certified) {
        result.ok = true;
        result.certified = true;
        return result;
    }
    QSqlError error;
    const int changed = Sql::executeCount(m_db,
                                          QStringLiteral("UPDATE convo SET fprintord = NULL, factive = 'F' WHERE %1 AND %2")
                                              .arg(candidateRow, uncertified),
                                          key.values(), &error);
    if (changed < 0)
        return failed(error);
    if (changed != 1)
        return notOneRow(key, changed);
    if (!transaction.commit())
        return failed(transaction.error());
    result.ok = true;
    return result;
}

std::optional<QString> CandidateRecordStore::drawSerial(const QSqlDatabase &db, QSqlError *error)
{
    QSqlError ignored;
    QSqlError *cause = error ? error : &ignored;
    if (!SqlDialect::of(db).lockUntilEnd(db, serialLockKey, cause))
        return std::nullopt;
    // The serials compared as numbers, so that "100000" follows "99999"; text that is not a
    // number takes no part.
    const std::optional<QVariant> largest =
        Sql::scalar(db,
                    QStringLiteral("SELECT max(CAST(trim(fprintord) AS INTEGER)) FROM convo "
                                   "WHERE trim(fprintord) <> '' AND trim(trim(fprintord), '0123456789') = ''"),
                    {}, cause);
    if (!largest)
        return std::nullopt;
    const QString serial = QStringLiteral("%1").arg(largest->toLongLong() + 1, 5, 10, QLatin1Char('0'));
    if (serial.size() > serialWidth) {
        *cause = refusal(QStringLiteral("No Sl. No. is left: the largest, %1, has the column's %2 digits")
                             .arg(largest->toLongLong())
                             .arg(serialWidth));
        return std::nullopt;
    }
    return serial;
}

namespace CandidatePhotos {

std::optional<QString> find(const QString &regNo, QString &missing)
{
    const std::optional<QString> photoFolder = DataFolder::shared(QStringLiteral("Photos"), missing);
    if (!photoFolder)
        return std::nullopt;
    const QString name = regNo.trimmed();
    if (!DataFolder::isPlainName(name))
        return QString();
    for (const char *extension : {".bmp", ".jpg", ".jpeg"}) {
        const QString found = DataFolder::findNoCase(*photoFolder, name + QLatin1String(extension));
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return found;
    }
    return QString();
}

bool moveChosen(const QString &chosenFile, const QString &regNo, QString *reason)
{
    QString ignored;
    QString &why = reason ? *reason : ignored;
    why.clear();
    const QString name = regNo.trimmed();
    if (name.isEmpty()) {
        why = QStringLiteral("No Reg. No. to name the photograph after");
        return false;
    }
    const std::optional<QString> photoFolder = DataFolder::shared(QStringLiteral("Photos"), why);
    if (!photoFolder)
        return false;
    const std::optional<QString> target = DataFolder::childPath(*photoFolder, name + QStringLiteral(".jpg"));
    if (!target) {
        why = QStringLiteral("The Reg. No. %1 cannot name a photograph file").arg(name);
        return false;
    }
    // A photograph of that name is never replaced, whatever the case of its name.
    if (!DataFolder::findNoCase(*photoFolder, name + QStringLiteral(".jpg")).isEmpty())
        return false;
    if (!QFileInfo(chosenFile).isFile()) {
        why = QStringLiteral("The chosen photograph %1 cannot be found").arg(chosenFile);
        return false;
    }
    if (DataFolder::ensureFolder(QStringLiteral("Photos"), &why).isEmpty())
        return false;
    QFile source(chosenFile);
    // QFile::copy refuses an existing target, also one made since the test above.
    if (!source.copy(*target)) {
        if (QFileInfo::exists(*target))
            return false;
        why = QStringLiteral("The photograph could not be copied to %1: %2").arg(*target, source.errorString());
        return false;
    }
    // A file of Photos (another candidate's photograph) stays where it is: it is copied only.
    if (QFileInfo(chosenFile).canonicalPath() == QFileInfo(*photoFolder).canonicalFilePath())
        return true;
    if (!QFile::remove(chosenFile))
        why = QStringLiteral("The photograph was copied to %1, but the chosen file %2 could not be removed")
                  .arg(*target, chosenFile);
    return true;
}

} // namespace CandidatePhotos
