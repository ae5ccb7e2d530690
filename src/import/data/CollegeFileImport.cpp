/*
 * Imports one college data file: college and degree files become code rows, student files become
 * candidate rows and can also feed an online upload list. Both paths check every row first and
 * fail the file on the first bad one, then write in one writing transaction under the shared
 * importers' lock. Students are planned by planStudents from the stored candidate rows, and the
 * operator is asked about rows found only in another convocation. The plan is then recomputed
 * under the lock and must equal the earlier one before anything is written. One Progress bar spans
 * the passes, and status text and questions go through the Listener.
 */
#include "CollegeFileImport.h"

#include "core/session/Session.h"
#include "import/data/CollegeImportStore.h"
#include "import/data/StudentUpload.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"

#include <QFileInfo>

namespace {

// Importers of college data files wait for each other (PostgreSQL; SQLite's writing
// transaction already does).
constexpr qint64 kImportLock = 0x4451580001;

// These units read other fields: 003 takes the short class field, 008 puts its own code in as
// university code, and 027 reads fcexam and both parents' names.
const QString kUnitWithClassShort = QStringLiteral("003");
const QString kUnitWithOwnCode = QStringLiteral("008");
const QString kUnitWithParents = QStringLiteral("027");

QString recordWhere(int record)
{
    return QStringLiteral("Record %1").arg(record);
}

// The file name and cause come first, then a carriage return and the nothing-imported line.
QString failure(const QString &fileName, const QString &what)
{
    return fileName + QStringLiteral(": ") + what + QLatin1Char('\r') + CollegeFileImport::nothingImported();
}

CnvImportResult failed(const QString &message)
{
    CnvImportResult result;
    result.outcome = CnvImportResult::Outcome::Failed;
    result.error = message;
    return result;
}

bool lockImports(const QSqlDatabase &db, QSqlError *error)
{
    return SqlDialect::of(db).lockUntilEnd(db, kImportLock, error);
}

} // namespace

namespace {

// One checked student row, in the file's query order; its position in the list matches the plan's.
struct StudentRow
{
    int record = 0;
    CandidateValues values;
    QStringList uploadLine;
    QString skipWhy; // the row is left out before any look-up: no name, no register number
};

// What becomes of one student row.
struct Action
{
    // A default Action is a Skip; a Skip with an empty why is not reported as skipped and only
    // decides the upload line.
    enum class Kind { Add, Correct, Ask, Skip };
    Kind kind = Kind::Skip;
    QString convo; // Correct, Ask: the row's convocation
    QString why;   // Skip
    // Whether the row's line goes to the upload, independent of kind: a skipped certified row is
    // still uploaded.
    bool uploadLine = false;

    // Equality covers every member, so the plan check under the lock also catches a changed
    // convocation or reason.
    friend bool operator==(const Action &, const Action &) = default;
};

} // namespace

CollegeFileImport::CollegeFileImport(const QSqlDatabase &db, const Options &options, const Listener &listener,
                                     StudentUpload *upload)
    : m_db(db), m_options(options), m_listener(listener), m_upload(upload)
{
}

CollegeFileImport::Options CollegeFileImport::Options::of(const Session &session, Run run)
{
    Options options;
    options.run = run;
    options.unitCode = session.gUnitCode;
    options.convoCode = session.gConvoCode;
    options.userName = session.gUserName;
    return options;
}

QString CollegeFileImport::improvementQuestion(const QString &regNo, const QString &convoCode, const QString &previous)
{
    // The lines are broken with carriage return and line feed; the current convocation is shown
    // trimmed.
    return QStringLiteral("This Student (%1) may Applied for Improvement!! Do you want to overwrite the Data!!\r\n"
                          "Current Convocation No. : %2\r\nPrevious Convocation No. : %3")
        .arg(regNo, convoCode.trimmed(), previous);
}

void CollegeFileImport::status(const QString &text) const
{
    // An unset status callback makes status text a no-op.
    if (m_listener.status)
        m_listener.status(text);
}

namespace {

// The bar of one file: its passes over the rows (checking, planning, writing) share it in turn,
// so it moves from 0 to 100 once and every long pass keeps the window answering. The listener
// is told only when the value moves.
class Progress
{
public:
    Progress(const std::function<void(int)> &percent, int rows, int passes)
        : m_percent(percent), m_rows(rows), m_passes(passes)
    {
    }

    // The row at position (1 for the first) of the current pass.
    void at(qsizetype position)
    {
        // Without a callback or rows the bar is never touched.
        if (!m_percent || m_rows <= 0)
            return;
        // With 200 rows and 5 passes, row 50 of pass 2 gives done 450 and value 45.
        const qint64 done = qint64(m_pass) * m_rows + position;
        const int value = int(done * 100 / (qint64(m_passes) * m_rows));
        if (value != m_shown) {
            m_shown = value;
            m_percent(value);
        }
    }
    // The current pass is over, or not needed.
    void nextPass()
    {
        // Reporting the full pass before moving on makes a skipped pass jump the bar to its end:
        // with 2 passes, the first nextPass shows 50.
        at(m_rows);
        ++m_pass;
    }

private:
    // Only a reference is held, so the function passed in must outlive the Progress; importFile
    // passes the listener member.
    const std::function<void(int)> &m_percent;
    int m_rows;
    int m_passes;
    int m_pass = 0;
    // Starts at -1 so that a first value of 0 is still reported.
    int m_shown = -1;
};

} // namespace

CnvImportResult CollegeFileImport::importFile(const QString &path, DbfKind kind)
{
    const QString fileName = QFileInfo(path).fileName();
    CnvReadOptions read;
    // The importer's run setting is mapped onto the file's read options.
    read.run = m_options.run == Run::Folder ? CnvReadOptions::Run::Folder : CnvReadOptions::Run::SingleFile;
    read.unitCode = m_options.unitCode;
    // The upload fields are asked for only when an upload is attached.
    read.upload = m_upload != nullptr;
    read.onlineOnly = m_options.onlineOnly;
    CnvFile file;
    if (!file.open(path, kind, CnvFile::requiredFields(kind, read))) {
        // For missing fields, the generic missing-field text comes first, then the file name with
        // the missing names.
        if (!file.missingFields().isEmpty())
            return failed(CnvFile::missingFieldMessage() + QLatin1Char('\r') +
                          failure(fileName, file.missingFields().join(QStringLiteral(", "))));
        return failed(failure(fileName, file.errorString()));
    }
    // An empty file returns a default result without touching the database.
    if (file.rowCount() == 0)
        return {};
    return kind == DbfKind::Students ? importStudents(file, fileName) : importCodes(file, fileName, kind);
}

CnvImportResult CollegeFileImport::importCodes(const CnvFile &file, const QString &fileName, DbfKind kind)
{
    const bool colleges = kind == DbfKind::Colleges;
    const QString table = colleges ? QStringLiteral("COLLEGE") : QStringLiteral("DEGREE");
    const QString codeField = colleges ? QStringLiteral("fcollcode") : QStringLiteral("fdegree");
    const QString nameField = colleges ? QStringLiteral("fcollname") : QStringLiteral("fdescpn");
    // The town is read and written only in the folder run, matching the fields requiredFields asks
    // for.
    const bool withTown = colleges && m_options.run == Run::Folder;
    const QString what = colleges ? QStringLiteral("College") : QStringLiteral("Degree");

    CnvImportResult result;
    result.total = file.rowCount();
    struct Row
    {
        int position; // in the query's order, for the progress
        int record;   // in the file, for the messages
        QString code;
        QString name;
        QString town;
    };
    QList<Row> rows;
    // Two passes share the bar: checking the rows, then writing them.
    Progress progress(m_listener.percent, result.total, 2);
    for (int r = 0; r < result.total; ++r) {
        progress.at(r + 1);
        Row row{r + 1, file.recordNumber(r), codeValue(file.value(r, codeField)), backquoted(file.value(r, nameField)),
                withTown ? file.value(r, QStringLiteral("ftown")) : QString()};
        // The name is checked before the code, so a row lacking both is reported as "no name".
        if (row.name.trimmed().isEmpty()) {
            result.skipped.append({recordWhere(row.record), row.code,
                                   colleges ? QStringLiteral("no name") : QStringLiteral("no description")});
            continue;
        }
        if (row.code.isEmpty()) {
            result.skipped.append({recordWhere(row.record), QString(), QStringLiteral("no code")});
            continue;
        }
        // The code, then the name, then the town in folder runs are width-checked, and the first
        // problem fails the whole file.
        QString problem = widthProblem(table, codeField, row.code);
        if (problem.isEmpty())
            problem = widthProblem(table, colleges ? QStringLiteral("fcollname") : QStringLiteral("fdescpn"), row.name);
        if (problem.isEmpty() && withTown)
            problem = widthProblem(table, QStringLiteral("ftown"), row.town);
        if (!problem.isEmpty())
            return failed(failure(fileName, QStringLiteral("record %1, %2").arg(row.record).arg(problem)));
        rows.append(row);
    }

    CollegeImportStore store(m_db);
    QSqlError error;
    Transaction transaction(m_db, Transaction::Mode::Writing);
    if (!transaction.isActive())
        return failed(failure(fileName, Sql::errorMessage(transaction.error(), QStringLiteral(" "))));
    std::optional<QSet<QString>> present;
    // On a lock failure present stays empty and error holds the lock's cause, so one check below
    // covers both failures.
    if (lockImports(m_db, &error))
        present = store.codes(table, &error);
    if (!present)
        return failed(failure(fileName, Sql::errorMessage(error, QStringLiteral(" "))));
    progress.nextPass();
    for (const Row &row : std::as_const(rows)) {
        progress.at(row.position);
        // An existing code is left as stored; its name and town are not updated.
        if (present->contains(row.code))
            continue;
        const bool ok =
            colleges ? store.addCollege(row.code, row.name, withTown ? std::optional(row.town) : std::nullopt, &error)
                     : store.addDegree(row.code, row.name, &error);
        if (!ok)
            return failed(failure(
                fileName,
                QStringLiteral("record %1: %2").arg(row.record).arg(Sql::errorMessage(error, QStringLiteral(" ")))));
        // Inserting the new code makes a later repeat in the same file pass over silently instead
        // of failing on a duplicate.
        present->insert(row.code);
        ++result.added;
        status(QStringLiteral("Importing, Please wait, %1: %2 Record No.: %3 / %4")
                   .arg(what, row.code)
                   .arg(result.added)
                   .arg(result.total));
    }
    progress.nextPass();
    if (!transaction.commit())
        return failed(failure(fileName, Sql::errorMessage(transaction.error(), QStringLiteral(" "))));
    return result;
}

namespace {

// The rows' fates from the candidate rows the database holds and the answers given so far
// (record number to Yes). A row found only in another convocation is asked about once; a row
// whose correction would change nothing (certified) is skipped but still uploaded.
QList<Action> planStudents(const QList<StudentRow> &rows, bool everyConvocation, const QString &convoCode,
                           const QHash<QString, QList<ExistingCandidate>> &existing, const QHash<int, bool> &answers,
                           Progress &progress)
{
    // Rebuilt from scratch on each call, so the same rows, answers and stored rows always give the
    // same plan.
    QList<Action> plan;
    QSet<QString> seen;
    for (const StudentRow &row : rows) {
        // Each row advances the bar one step; the position is its place in the plan.
        progress.at(plan.size() + 1);
        Action action;
        if (!row.skipWhy.isEmpty()) {
            action.why = row.skipWhy;
            plan.append(action);
            continue;
        }
        const CandidateValues &v = row.values;
        // The key includes the college, so the same register number and degree under another
        // college is a separate candidate.
        const QString key = CollegeImportStore::key(v.regNo, v.degree, v.collCode);
        // A repeat is skipped whatever became of its first occurrence; seen holds only rows that
        // reached the look-up.
        if (seen.contains(key)) {
            action.why = QStringLiteral("listed twice in the file");
            plan.append(action);
            continue;
        }
        seen.insert(key);
        const QList<ExistingCandidate> matches = existing.value(key);
        QStringList here;  // uncertified rows in the signed-in convocation
        QStringList other; // uncertified rows elsewhere, by convocation
        bool certified = false;
        for (const ExistingCandidate &m : matches) {
            const bool current = m.convoCode == convoCode;
            // Other convocations are looked at only when everyConvocation is set, which
            // importStudents passes for folder runs.
            if (!current && !everyConvocation)
                continue;
            if (m.certified)
                certified = true;
            else
                (current ? here : other) << m.convoCode;
        }
        action.uploadLine = true;
        // The signed-in convocation wins over others. With no row here and one in convocation 12,
        // an unanswered row is asked about, a Yes corrects it in 12, and a No skips it without
        // uploading.
        if (here.size() == 1) {
            action.kind = Action::Kind::Correct;
            action.convo = convoCode;
        } else if (here.size() > 1) {
            action.why =
                QStringLiteral("%1 rows without certificate in convocation %2").arg(here.size()).arg(convoCode);
            action.uploadLine = false;
        } else if (other.size() == 1) {
            action.convo = other.first();
            if (!answers.contains(row.record)) {
                action.kind = Action::Kind::Ask;
            } else if (answers.value(row.record)) {
                action.kind = Action::Kind::Correct;
            } else {
                action.why = QStringLiteral("kept in convocation %1 (answered No)").arg(other.first());
                action.uploadLine = false;
            }
        } else if (other.size() > 1) {
            action.why = QStringLiteral("rows without certificate in convocations %1").arg(other.join(u", "));
            action.uploadLine = false;
        } else if (certified) {
            action.why = QStringLiteral("certificate already printed");
        } else {
            // Only a row with no stored match at all is added.
            action.kind = Action::Kind::Add;
        }
        plan.append(action);
    }
    return plan;
}

} // namespace

CnvImportResult CollegeFileImport::importStudents(const CnvFile &file, const QString &fileName)
{
    const bool folder = m_options.run == Run::Folder;
    const QString unit = m_options.unitCode;
    const QString convo = m_options.convoCode.trimmed();
    const bool local = !m_options.onlineOnly;
    CnvImportResult result;
    result.total = file.rowCount();

    // Check every row before anything is written.
    QList<StudentRow> rows;
    rows.reserve(result.total);
    // Checking, planning, planning again after the answers, under the lock, writing.
    Progress progress(m_listener.percent, result.total, local ? 5 : 2);
    for (int r = 0; r < result.total; ++r) {
        progress.at(r + 1);
        StudentRow row;
        row.record = file.recordNumber(r);
        auto field = [&file, r](const char *name) { return file.value(r, QLatin1String(name)); };
        CandidateValues &v = row.values;
        v.regNo = codeValue(field("fregno"));
        v.degree = codeValue(field("fdegree"));
        v.subDegree = codeValue(field("fsubdegree"));
        // A sub-degree of its own is the degree the candidate is certified in.
        if (!v.subDegree.isEmpty() && v.subDegree != v.degree)
            std::swap(v.degree, v.subDegree);
        v.collCode = codeValue(field("fcollcode"));
        v.name = backquoted(field("fname"));
        QStringList problems;
        QString classField;
        QString examField;
        // Online-only runs skip these fields, since nothing is written locally and no width check
        // is made.
        if (local) {
            classField =
                folder && unit == kUnitWithClassShort ? QStringLiteral("fclasssht") : QStringLiteral("fclassdesc");
            examField = folder && unit == kUnitWithParents ? QStringLiteral("fcexam") : QStringLiteral("fexamdate");
            v.classCode = codeValue(file.value(r, classField));
            // The exam date is backquoted only in folder runs.
            v.examDate = folder ? backquoted(file.value(r, examField)) : file.value(r, examField);
            v.year = field("fyear");
            v.examType = field("fexamtype");
            v.sex = field("fsex");
            v.caste = field("fcaste");
            if (folder && unit == kUnitWithOwnCode)
                v.univCode = unit;
            if (folder && unit == kUnitWithParents) {
                v.parents = true;
                v.fatName = backquoted(field("ffatname"));
                v.motName = backquoted(field("fmotname"));
            }
        }
        // The name is checked before the register number; a skipped row is kept in the list so its
        // position still matches the plan.
        if (v.name.trimmed().isEmpty())
            row.skipWhy = QStringLiteral("no name");
        else if (v.regNo.isEmpty())
            row.skipWhy = QStringLiteral("no register number");
        if (row.skipWhy.isEmpty() && local) {
            const QList<std::pair<QString, QString>> checks{
                {QStringLiteral("fregno"), v.regNo},       {QStringLiteral("fname"), v.name},
                {QStringLiteral("fdegree"), v.degree},     {QStringLiteral("fsubdegree"), v.subDegree},
                {QStringLiteral("fcollcode"), v.collCode}, {QStringLiteral("fclasscode"), v.classCode},
                {QStringLiteral("fexamdate"), v.examDate}, {QStringLiteral("fyear"), v.year},
                {QStringLiteral("fexamtype"), v.examType}, {QStringLiteral("fsex"), v.sex},
                {QStringLiteral("fcaste"), v.caste},       {QStringLiteral("ffatname"), v.fatName},
                {QStringLiteral("fmotname"), v.motName}};
            for (const auto &[column, value] : checks) {
                // Messages name the field the file actually holds, so unit 003's class problem
                // cites fclasssht rather than fclassdesc.
                const QString label = column == QLatin1String("fclasscode")  ? classField
                                      : column == QLatin1String("fexamdate") ? examField
                                                                             : column;
                const QString problem = widthProblem(QStringLiteral("CONVO"), column, value, label);
                if (!problem.isEmpty())
                    return failed(failure(fileName, QStringLiteral("record %1, %2").arg(row.record).arg(problem)));
            }
        }
        // The line has thirteen columns in a fixed order, with the seventh empty and the last
        // always "F".
        if (m_upload && row.skipWhy.isEmpty()) {
            // The online list's columns, in its order; the degree after the exchange.
            row.uploadLine = {
                v.regNo,         v.name,          v.collCode,          v.degree,        field("fcaste"),
                convo,           QString(),       field("fclassdesc"), field("fcyear"), backquoted(field("fcexam")),
                field("fclmax"), field("fclsec"), QStringLiteral("F")};
            // A value holding "|" or a line break fails the whole file, since the upload list uses
            // those as separators.
            for (int i = 0; i < row.uploadLine.size(); ++i) {
                const QString &value = row.uploadLine.at(i);
                if (value.contains(QLatin1Char('|')) || value.contains(QLatin1Char('\r')) ||
                    value.contains(QLatin1Char('\n')))
                    return failed(failure(fileName, QStringLiteral("record %1: a value holds \"|\" or a line break, "
                                                                   "which the online list cannot carry")
                                                        .arg(row.record)));
            }
        }
        rows.append(row);
    }

    // Plan, then ask (after the check, before any write).
    CollegeImportStore store(m_db);
    QSqlError error;
    QHash<QString, QList<ExistingCandidate>> existing;
    // This read happens outside any transaction and only drives planning and the questions; it is
    // checked again under the lock.
    if (local) {
        std::optional<QHash<QString, QList<ExistingCandidate>>> found = store.candidates(&error);
        if (!found)
            return failed(failure(fileName, Sql::errorMessage(error, QStringLiteral(" "))));
        existing = std::move(*found);
    }
    QHash<int, bool> answers;
    QList<Action> plan;
    if (local) {
        progress.nextPass();
        plan = planStudents(rows, folder, convo, existing, answers, progress);
        progress.nextPass();
        // Each Ask row is asked once, by record number; without an ask callback the answer counts
        // as No.
        for (qsizetype i = 0; i < plan.size(); ++i) {
            if (plan.at(i).kind != Action::Kind::Ask)
                continue;
            const StudentRow &row = rows.at(i);
            answers.insert(row.record, m_listener.ask && m_listener.ask(improvementQuestion(row.values.regNo, convo,
                                                                                            plan.at(i).convo)));
        }
        // The replan runs only when something was asked; otherwise the first plan stands.
        if (!answers.isEmpty())
            plan = planStudents(rows, folder, convo, existing, answers, progress);
    } else {
        // Online only: every row becomes a Skip, reported when it has a reason and uploaded when
        // it has none.
        for (const StudentRow &row : std::as_const(rows)) {
            Action action;
            action.why = row.skipWhy;
            action.uploadLine = row.skipWhy.isEmpty();
            plan.append(action);
        }
    }

    // Write: one transaction, with the plan made again under the importers' lock, so a change
    // made meanwhile stops the file instead of being overwritten. The upload's lines only go to its
    // work file until the commit has kept the rows here.
    Transaction transaction(m_db, Transaction::Mode::Writing);
    if (!transaction.isActive())
        return failed(failure(fileName, Sql::errorMessage(transaction.error(), QStringLiteral(" "))));
    if (!lockImports(m_db, &error))
        return failed(failure(fileName, Sql::errorMessage(error, QStringLiteral(" "))));
    if (local) {
        std::optional<QHash<QString, QList<ExistingCandidate>>> now = store.candidates(&error);
        if (!now)
            return failed(failure(fileName, Sql::errorMessage(error, QStringLiteral(" "))));
        progress.nextPass();
        // The answers are reused under the lock; a stored row added, certified or moved since the
        // first read changes the plan and fails the file before any write.
        if (planStudents(rows, folder, convo, *now, answers, progress) != plan)
            return failed(failure(fileName, QStringLiteral("the candidates' rows were changed meanwhile; "
                                                           "import the file again")));
    }
    QString uploadError;
    // The upload work starts only after the plan is confirmed, and stop abandons it on every later
    // failure.
    if (m_upload && !m_upload->start(&uploadError))
        return failed(failure(fileName, uploadError));
    auto stop = [this, &fileName](const QString &why) {
        if (m_upload)
            m_upload->abandon();
        return failed(failure(fileName, why));
    };
    QList<CandidateCorrection> corrections;
    progress.nextPass();
    // Rows and plan are walked together by index, relying on the one-to-one order planStudents
    // keeps.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const StudentRow &row = rows.at(i);
        const Action &action = plan.at(i);
        const CandidateValues &v = row.values;
        progress.at(i + 1);
        switch (action.kind) {
        case Action::Kind::Add:
            // Adds are written one at a time as the rows go by; corrections are collected and
            // applied as one batch after the loop.
            if (!store.addCandidate(v, convo, m_options.userName, &error)) {
                return stop(
                    QStringLiteral("record %1: %2").arg(row.record).arg(Sql::errorMessage(error, QStringLiteral(" "))));
            }
            ++result.added;
            status(QStringLiteral("Importing, Please wait, College: %1, Reg. No.: %2 Record No.: %3 / %4")
                       .arg(v.collCode, v.regNo)
                       .arg(result.added)
                       .arg(result.total));
            break;
        case Action::Kind::Correct:
            corrections.append({v, action.convo});
            ++result.corrected;
            if (folder)
                status(QStringLiteral("Updating, Please wait, College: %1, Reg. No.: %2 Record No.: %3 / %4")
                           .arg(v.collCode, v.regNo)
                           .arg(result.added)
                           .arg(result.total));
            break;
        case Action::Kind::Ask:
            break;
        case Action::Kind::Skip:
            // Only skips with a reason are reported; online-only rows have none.
            if (!action.why.isEmpty())
                result.skipped.append({recordWhere(row.record), v.regNo, action.why});
            break;
        }
        // The upload line follows the action's uploadLine whatever its kind, so skipped certified
        // rows still reach the list.
        if (m_upload && action.uploadLine && !m_upload->addLine(row.uploadLine, &uploadError))
            return stop(QStringLiteral("record %1: %2").arg(row.record).arg(uploadError));
    }
    if (!corrections.isEmpty()) {
        const int changed = store.correctCandidates(corrections, convo, false, &error);
        // A count that differs from the number of corrections fails the file: negative is a
        // database error, any other number means a correction matched no row or several.
        if (changed != corrections.size()) {
            return stop(
                changed < 0
                    ? Sql::errorMessage(error, QStringLiteral(" "))
                    : QStringLiteral("%1 rows would change for %2 corrections").arg(changed).arg(corrections.size()));
        }
    }
    // The commit comes before finish, so the upload list can only carry rows already kept here.
    if (!transaction.commit())
        return stop(Sql::errorMessage(transaction.error(), QStringLiteral(" ")));
    // An online-only run has nothing else to keep, so an upload failure fails it; a local run
    // keeps its committed rows and records the failure in notUploaded.
    if (m_upload && !m_upload->finish(&result.uploaded, &result.alreadyOnline, &uploadError)) {
        if (!local)
            return failed(failure(fileName, uploadError));
        result.notUploaded = uploadError;
    }
    return result;
}
