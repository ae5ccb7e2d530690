/*
 * Imports the candidates of one "|"-separated file in two phases. Every line is first parsed and
 * width-checked into a list before the database is touched, so one bad line fails the whole file
 * with nothing written. Then, in one writing transaction held under the importers' lock, each line
 * is matched by register number and degree against the rows already stored. New candidates are
 * added, a single uncertified match is queued as a correction, and the other cases are recorded as
 * skipped; unknown class codes are added along the way. The corrections run as one batch that must
 * change exactly one row each, and closingMessage turns the Result into the closing text.
 */
#include "AutonomousImport.h"

#include "import/data/CollegeImportStore.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/delimited/DelimitedReader.h"

#include <QFileInfo>

namespace {

// The same lock as the college data files: both write candidate rows.
constexpr qint64 kImportLock = 0x4451580001;

// One parsed data line, kept until the writing phase; number counts every line read, headings and
// blank ones included, so messages point at the file's own line.
struct Line
{
    int number = 0;
    CandidateValues values;
};

// The message names the file, then a carriage return, the same separator closingMessage uses, then
// the note that nothing was imported.
AutonomousImport::Result failed(const QString &fileName, const QString &why)
{
    AutonomousImport::Result result;
    result.outcome = AutonomousImport::Result::Outcome::Failed;
    result.error = fileName + QStringLiteral(": ") + why + QStringLiteral("\rNothing of this file was imported.");
    return result;
}

} // namespace

AutonomousImport::Result AutonomousImport::run(const QSqlDatabase &db, const QString &path, const Codes &codes,
                                               const QString &convoCode, const QString &userName,
                                               const std::function<void(const QString &)> &status)
{
    const QString fileName = QFileInfo(path).fileName();
    DelimitedReader reader;
    if (!reader.open(path))
        return failed(fileName, reader.errorString());

    // The typed codes are normalised once, so every candidate gets identical values, and are
    // width-checked against CONVO before any line is read.
    const Codes typed{codeValue(codes.univ), codeValue(codes.degree), codeValue(codes.college)};
    for (const auto &[column, value] :
         {std::pair{QStringLiteral("funivcode"), typed.univ}, std::pair{QStringLiteral("fdegree"), typed.degree},
          std::pair{QStringLiteral("fcollcode"), typed.college}}) {
        if (const QString problem = widthProblem(QStringLiteral("CONVO"), column, value); !problem.isEmpty())
            return failed(fileName, problem);
    }

    // Shown for each line as it is checked and again as it is written: the window answers all along.
    auto showLine = [&status](const QString &regNo) {
        if (status)
            status(QStringLiteral("Importing, please wait...") + regNo);
    };
    Result result;
    QList<Line> lines;
    while (!reader.atEnd()) {
        // The count is taken before any filtering, so result.lines and the line numbers in
        // messages include headings and lines without a separator.
        const QString text = DelimitedReader::trimBlanks(reader.readLine());
        ++result.lines;
        if (!text.contains(DelimitedReader::separator()))
            continue;
        const QStringList fields = DelimitedReader::split(text);
        // A heading line is recognised by "SLNO" in its first field and passed over.
        if (fields.first() == QLatin1String("SLNO"))
            continue;
        if (fields.size() < fieldCount)
            return failed(fileName, QStringLiteral("line %1 has %2 fields, %3 are needed")
                                        .arg(result.lines)
                                        .arg(fields.size())
                                        .arg(fieldCount));
        Line line;
        line.number = result.lines;
        CandidateValues &v = line.values;
        // The register number is the "QV" prefix followed by the normalised field 1; the
        // university, degree and college come from the typed codes, not from the line.
        v.regNo = registerPrefix() + codeValue(fields.at(1));
        showLine(v.regNo);
        v.name = backquoted(fields.at(2));
        v.sex = fields.at(3);
        v.caste = fields.at(4);
        v.classCode = codeValue(fields.at(14));
        v.year = fields.at(15);
        v.examType = fields.at(16);
        v.examDate = fields.at(17);
        v.degree = typed.degree;
        v.collCode = typed.college;
        v.univCode = typed.univ;
        // The checks run in this order and the first column too wide for CONVO fails the file,
        // naming the line.
        const QList<std::pair<QString, QString>> checks{{QStringLiteral("fregno"), v.regNo},
                                                        {QStringLiteral("fname"), v.name},
                                                        {QStringLiteral("fsex"), v.sex},
                                                        {QStringLiteral("fcaste"), v.caste},
                                                        {QStringLiteral("fclasscode"), v.classCode},
                                                        {QStringLiteral("fyear"), v.year},
                                                        {QStringLiteral("fexamtype"), v.examType},
                                                        {QStringLiteral("fexamdate"), v.examDate}};
        for (const auto &[column, value] : checks) {
            if (const QString problem = widthProblem(QStringLiteral("CONVO"), column, value); !problem.isEmpty())
                return failed(fileName, QStringLiteral("line %1, %2").arg(line.number).arg(problem));
        }
        lines.append(line);
    }

    CollegeImportStore store(db);
    QSqlError error;
    auto dbFailed = [&fileName, &error] { return failed(fileName, Sql::errorMessage(error, QStringLiteral(" "))); };
    // The transaction is opened only after every line has passed, so a rejected file costs no
    // database work.
    Transaction transaction(db, Transaction::Mode::Writing);
    if (!transaction.isActive()) {
        error = transaction.error();
        return dbFailed();
    }
    // Holding the lock until the transaction ends keeps a concurrent college-file import from
    // adding the same candidates between the reads below and the writes.
    if (!SqlDialect::of(db).lockUntilEnd(db, kImportLock, &error))
        return dbFailed();
    const std::optional<QHash<QString, QList<ExistingCandidate>>> existing = store.candidatesByDegree(&error);
    std::optional<QSet<QString>> classes = store.codes(QStringLiteral("CLASS"), &error);
    if (!existing || !classes)
        return dbFailed();
    // Each stored key's part before the first 0x1f character is taken as a register number, so a
    // line can be told apart as known under some other degree.
    QSet<QString> registered; // register numbers with a row of any degree
    for (auto it = existing->cbegin(); it != existing->cend(); ++it)
        registered.insert(it.key().section(QChar(0x1f), 0, 0));

    const QString convo = convoCode.trimmed();
    QSet<QString> seen;
    QList<CandidateCorrection> corrections;
    for (const Line &line : std::as_const(lines)) {
        const CandidateValues &v = line.values;
        showLine(v.regNo);
        const QString where = QStringLiteral("Line %1").arg(line.number);
        // The key is built with an empty college, so a line matches stored rows by register number
        // and degree alone.
        const QString key = CollegeImportStore::key(v.regNo, v.degree, QString());
        // The second occurrence of a key is skipped even when the first was added or corrected;
        // seen is filled for every line, skipped ones included.
        if (seen.contains(key)) {
            result.skipped.append({where, v.regNo, QStringLiteral("listed twice in the file")});
        } else if (!existing->contains(key)) {
            // A register number stored only under other degrees is skipped rather than given a row
            // for this degree.
            if (registered.contains(v.regNo)) {
                result.skipped.append({where, v.regNo, QStringLiteral("registered under another degree only")});
            } else {
                if (!store.addCandidate(v, convo, userName, &error))
                    return failed(fileName, QStringLiteral("line %1: %2")
                                                .arg(line.number)
                                                .arg(Sql::errorMessage(error, QStringLiteral(" "))));
                ++result.added;
            }
        } else {
            // The one uncertified row: the signed-in convocation's when there are several.
            QStringList open;
            // Only uncertified rows count. With rows open in convocations A and B and B signed in,
            // open narrows to B and is corrected; signed in to C, both stay and the line is
            // skipped.
            for (const ExistingCandidate &row : existing->value(key)) {
                if (!row.certified)
                    open << row.convoCode;
            }
            if (open.size() > 1 && open.count(convo) == 1)
                open = QStringList{convo};
            if (open.isEmpty())
                result.skipped.append({where, v.regNo, QStringLiteral("certificate already printed")});
            else if (open.size() > 1)
                result.skipped.append({where, v.regNo, QStringLiteral("%1 rows without certificate").arg(open.size())});
            else
                corrections.append({v, open.first()});
        }
        seen.insert(key);
        // Every line's class code is checked, skipped lines included; classes is updated after
        // each insert, so a missing code is added only once.
        if (!classes->contains(v.classCode)) {
            if (!store.addClass(v.classCode, &error))
                return dbFailed();
            classes->insert(v.classCode);
        }
    }
    if (!corrections.isEmpty()) {
        // A negative count is a database error; any other count that differs from the number of
        // corrections means some correction matched no row or several, and the whole file fails.
        const int changed = store.correctCandidates(corrections, convo, true, &error);
        if (changed < 0)
            return dbFailed();
        if (changed != corrections.size())
            return failed(
                fileName,
                QStringLiteral("%1 rows would change for %2 corrections").arg(changed).arg(corrections.size()));
        result.corrected = int(corrections.size());
    }
    // Every earlier return leaves the transaction uncommitted; only a successful commit here keeps
    // the writes.
    if (!transaction.commit()) {
        error = transaction.error();
        return dbFailed();
    }
    return result;
}

// Totals come first; the per-line skip reasons follow only when something was skipped. Ten lines
// with seven added, one corrected and two skipped give five total lines plus the skip lines,
// joined by carriage returns.
QString AutonomousImport::closingMessage(const Result &result)
{
    QStringList lines{QStringLiteral("Imported Successfully"), QStringLiteral("Total Records: %1").arg(result.lines),
                      QStringLiteral("Imported Records: %1").arg(result.added),
                      QStringLiteral("Corrected: %1").arg(result.corrected),
                      QStringLiteral("Skipped: %1").arg(result.skipped.size())};
    if (!result.skipped.isEmpty())
        lines << skipLines(result.skipped);
    return lines.join(QLatin1Char('\r'));
}
