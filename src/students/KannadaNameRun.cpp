/*
 * Runs the Kannada name pass over CONVO inside one transaction. run first reads every selected row
 * into memory, then the whole library into a hash keyed by the upper-cased English word, and hands
 * both to fill or build. fill spells each name pair word by word from the hash, stages complete
 * names in a temporary table, and copies them into CONVO with one update per Kannada column. build
 * inserts unknown word pairs into KANLIB and adds them to the hash, so a later row does not insert
 * the same word again. Any failing statement returns before the commit.
 */
#include "KannadaNameRun.h"

#include "students/KannadaLibraryStore.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

using Result = KannadaNameRun::Result;

// The name pairs in the order the run treats them.
struct NamePair
{
    const char *english;
    const char *kannada;
};
// The order fixes the column layout produced by selectList. build reads pair p at columns 2*p and
// 2*p+1; fill adds 2 to both, because the register number and convocation come first. The index p
// is also the fcol value that fill stages and later uses to pick the column it updates.
constexpr NamePair namePairs[] = {
    {"fname", "fnamekan"}, {"fsirname", "fsirnamekan"}, {"ffatname", "ffatnamekan"}, {"fmotname", "fmotnamekan"}};
constexpr int pairCount = int(std::size(namePairs));

// English word in upper case -> its Kannada word; the first pair read with a Kannada word
// wins. A word whose pairs have no Kannada word maps to the empty text: known, but spells nothing.
using Library = QHash<QString, QString>;

bool readLibrary(const QSqlDatabase &db, Library &library, QSqlError &error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, QStringLiteral("SELECT fengname, fkanname FROM kanlib"))) {
        error = query.lastError();
        return false;
    }
    while (query.next()) {
        // Keys are trimmed and upper-cased so that lookups with word.toUpper() match whatever case
        // is stored.
        const QString english = query.value(0).toString().trimmed().toUpper();
        // operator[] inserts an empty entry for a new word. The emptiness check lets a later row
        // fill that entry only while it is still empty. Example: rows "ram"/"" then "RAM"/"x" map
        // RAM to "x", and a third row "Ram"/"y" changes nothing.
        QString &kannada = library[english];
        if (kannada.isEmpty())
            kannada = query.value(1).toString().trimmed();
    }
    return true;
}

void report(const std::function<void(const QString &)> &f, const QString &text)
{
    if (f)
        f(text);
}

void reportPercent(const KannadaNameRun::Listener &listener, int n, int total, int &shown)
{
    // total is never zero, because run returns before fill or build when no rows were read. The
    // qint64 product keeps n*100 from overflowing. Example: row 3 of 7 gives 300/7 = 42. The
    // callback fires only when the whole percent changes.
    const int percent = int(qint64(n) * 100 / total);
    if (percent != shown && listener.percent) {
        shown = percent;
        listener.percent(percent);
    }
}

Result failed(const QSqlError &error)
{
    Result result;
    result.outcome = Result::Outcome::Failed;
    result.error = error;
    return result;
}

// Gives "fname, fnamekan, fsirname, fsirnamekan, ffatname, ffatnamekan, fmotname, fmotnamekan", in
// namePairs order.
QString selectList()
{
    QStringList columns;
    for (const NamePair &pair : namePairs)
        columns << QLatin1String(pair.english) << QLatin1String(pair.kannada);
    return columns.join(QStringLiteral(", "));
}

// Every row of the statement, each column as text.
bool readRows(const QSqlDatabase &db, const QString &sql, QList<QStringList> &rows, QSqlError &error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, sql)) {
        error = query.lastError();
        return false;
    }
    const int columns = query.record().count();
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row << query.value(i).toString();
        rows.append(row);
    }
    // A row that cannot be read (the file or the server gone) fails the run like a statement.
    if (!query.lastError().isValid())
        return true;
    error = Sql::failure(query);
    return false;
}

// Fill mode over rows of register number, convocation and the name pairs. The spelled names go
// into a work table first and reach CONVO in one statement per column that matches the row
// read: register number, convocation, and still no certificate.
bool fill(const QSqlDatabase &db, const QList<QStringList> &rows, const Library &library,
          const KannadaNameRun::Listener &listener, Result &result, QSqlError &error)
{
    // The work table lives on this connection only. fill drops it once the updates have run.
    if (!Sql::execute(db, QStringLiteral("CREATE TEMPORARY TABLE kannamefill (fregno VARCHAR(10), "
                                         "fconvocode VARCHAR(4), fcol INTEGER, fvalue VARCHAR(100))"),
                      {}, &error))
        return false;
    QSqlQuery stage(db);
    if (!stage.prepare(QStringLiteral("INSERT INTO kannamefill (fregno, fconvocode, fcol, fvalue) VALUES (?, ?, ?, ?)"))) {
        error = Sql::failure(stage);
        return false;
    }

    int shown = -1;
    // n starts at 1 so that the last row reports 100 percent.
    for (int n = 1; n <= int(rows.size()); ++n) {
        const QStringList &row = rows.at(n - 1);
        bool complete = true;
        for (int p = 0; p < pairCount; ++p) {
            const QStringList english = KannadaNameRun::words(row.at(2 + 2 * p));
            const QStringList kannada = KannadaNameRun::words(row.at(3 + 2 * p));
            // A pair whose Kannada text already has at least as many words as the English text
            // counts as filled and is left alone. Example: English "RAMA KRISHNA" with a one-word
            // Kannada text is spelled; with a two-word Kannada text it is skipped.
            if (english.size() <= kannada.size())
                continue;
            QStringList spelled;
            for (const QString &word : english) {
                // Spelling stops at the first word that is unknown, or known but with an empty
                // Kannada word. spelled is then shorter than english, and the pair is not staged.
                const auto found = library.constFind(word.toUpper());
                if (found == library.constEnd() || found->isEmpty())
                    break;
                spelled << *found;
            }
            const QString name = spelled.join(QLatin1Char(' '));
            // A partly spelled name, or one longer than nameWidth after joining with single
            // blanks, is not written. The row is recorded as skipped, but its remaining pairs are
            // still tried.
            if (spelled.size() < english.size() || name.size() > KannadaNameRun::nameWidth) {
                complete = false;
                continue;
            }
            // The four values are bound positionally, in the order of the INSERT's placeholders:
            // register number, convocation, pair index, spelled name.
            for (const QVariant &value : {QVariant(row.at(0)), QVariant(row.at(1)), QVariant(p), QVariant(name)})
                stage.addBindValue(value);
            if (!stage.exec()) {
                error = Sql::failure(stage);
                return false;
            }
            ++result.namesWritten;
        }
        if (!complete)
            result.skipped << row.at(0);
        report(listener.status, QStringLiteral("Updating Reg. No.: ") + row.at(0));
        reportPercent(listener, n, int(rows.size()), shown);
    }
    // Releases the staging statement before CONVO is written.
    stage.finish();

    // One update per pair index p, limited to the staged rows with fcol = p. The WHERE repeats
    // run's read filter (no certificate, fkanupdated not 'T'). The convocation is compared as
    // coalesce(fconvocode, '') because that is the form in which it was read and staged.
    for (int p = 0; p < pairCount; ++p) {
        const QString sql =
            QStringLiteral("UPDATE convo SET %1 = w.fvalue FROM kannamefill w "
                           "WHERE w.fcol = ? AND convo.fregno = w.fregno "
                           "AND coalesce(convo.fconvocode, '') = w.fconvocode "
                           "AND coalesce(convo.fcertno, '') = '' AND coalesce(convo.fkanupdated, '') <> 'T'")
                .arg(QLatin1String(namePairs[p].kannada));
        if (!Sql::execute(db, sql, {p}, &error))
            return false;
    }
    return Sql::execute(db, QStringLiteral("DROP TABLE kannamefill"), {}, &error);
}

// Build mode over rows of the name pairs: pairs from names whose English and Kannada texts
// have as many words; a word the library knows is left as it is.
bool build(const QSqlDatabase &db, const QList<QStringList> &rows, Library &library,
           const KannadaNameRun::Listener &listener, Result &result, QSqlError &error)
{
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO kanlib (fengname, fkanname) VALUES (?, ?)"))) {
        error = Sql::failure(insert);
        return false;
    }
    int shown = -1;
    for (int n = 1; n <= int(rows.size()); ++n) {
        const QStringList &row = rows.at(n - 1);
        for (int p = 0; p < pairCount; ++p) {
            const QStringList english = KannadaNameRun::words(row.at(2 * p));
            const QStringList kannada = KannadaNameRun::words(row.at(2 * p + 1));
            // Only names whose English and Kannada texts have the same number of words are used,
            // so the i-th words can be paired. "RAMA KRISHNA" with a one-word Kannada text teaches
            // nothing.
            if (english.size() != kannada.size())
                continue;
            for (qsizetype i = 0; i < english.size(); ++i) {
                const QString word = english.at(i).toUpper();
                // A word already in the hash, whether read from the library or learned earlier in
                // this run, is skipped. So is a word too wide for the library column. The English
                // word is stored upper-cased; the Kannada word is stored as split.
                if (library.contains(word) || word.size() > KannadaLibraryStore::wordWidth
                    || kannada.at(i).size() > KannadaLibraryStore::wordWidth)
                    continue;
                insert.addBindValue(word);
                insert.addBindValue(kannada.at(i));
                if (!insert.exec()) {
                    error = Sql::failure(insert);
                    return false;
                }
                // Adding the word to the hash stops a later row with the same word from inserting
                // a duplicate pair.
                library.insert(word, kannada.at(i));
                ++result.wordsLearned;
                report(listener.status, QStringLiteral("Updating Library for ") + english.at(i));
            }
        }
        reportPercent(listener, n, int(rows.size()), shown);
    }
    return true;
}

} // namespace

KannadaNameRun::Result KannadaNameRun::run(const QSqlDatabase &db, Mode mode, const Listener &listener)
{
    const bool filling = mode == Mode::Fill;
    report(listener.status, filling ? QStringLiteral("Updating Kannada Names") : QStringLiteral("Building Library..."));
    if (listener.percent)
        listener.percent(0);

    // The transaction begins before the rows are read, so the read and all the writes belong to
    // it. If it cannot begin, the run fails before anything is read.
    Transaction transaction(db);
    if (!transaction.isActive())
        return failed(transaction.error());
    // fill reads the register number and convocation ahead of the name pairs, for candidates
    // without a certificate and not marked fkanupdated 'T'. build reads the distinct name sets of
    // candidates that already have a Kannada name.
    const QString sql = filling
        ? QStringLiteral("SELECT fregno, coalesce(fconvocode, ''), ") + selectList()
            + QStringLiteral(" FROM convo WHERE coalesce(fkanupdated, '') <> 'T' AND coalesce(fcertno, '') = ''"
                             " ORDER BY fcollcode, fregno")
        : QStringLiteral("SELECT DISTINCT ") + selectList()
            + QStringLiteral(" FROM convo WHERE coalesce(fnamekan, '') <> '' ORDER BY fname");
    // All rows are read first: their count drives the progress bar, and SQLite cannot write a
    // table while a read of it is still open on the same connection.
    QList<QStringList> rows;
    Library library;
    QSqlError error;
    if (!readRows(db, sql, rows, error))
        return failed(error);

    Result result;
    result.rowsRead = int(rows.size());
    // With no rows the run ends here, before the library is read, and the transaction is never
    // committed.
    if (rows.isEmpty()) {
        result.outcome = Result::Outcome::NothingToDo;
        return result;
    }
    if (!readLibrary(db, library, error))
        return failed(error);
    // The library is passed by reference, so build can add the words it learns.
    const bool done = filling ? fill(db, rows, library, listener, result, error)
                              : build(db, rows, library, listener, result, error);
    if (!done)
        return failed(error);
    if (!transaction.commit())
        return failed(transaction.error());
    return result;
}

QStringList KannadaNameRun::words(const QString &name)
{
    // Example: "  RAMA  KRISHNA " gives two words.
    return name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString KannadaNameRun::closingMessage(const Result &result)
{
    QString message = QStringLiteral("Library Updated Successfully");
    if (result.skipped.isEmpty())
        return message;
    // At most 20 register numbers are listed. Example: 23 skipped lists 20, then " and 3 more".
    constexpr qsizetype listed = 20;
    message += QStringLiteral("\n\n%1 candidate(s) skipped: a word of the name is missing from the library "
                              "(or the spelled name is too long).\n")
                   .arg(result.skipped.size());
    message += result.skipped.mid(0, listed).join(QStringLiteral(", "));
    if (result.skipped.size() > listed)
        message += QStringLiteral(" and %1 more").arg(result.skipped.size() - listed);
    return message;
}

QString KannadaNameRun::errorMessage(const QSqlError &error)
{
    // The run is one transaction: whatever stopped it, no name and no word stays.
    const QString nothingWritten = QStringLiteral("\rNothing of this run was written.");
    const QString description = Sql::errorDescription(error);
    // This driver description is turned into a message about a missing field of the CNV file;
    // every other error keeps the general message.
    if (description.contains(QLatin1String("Item Cannot be found")))
        return QStringLiteral("Some field is missing from CNV file") + nothingWritten;
    return Sql::errorMessage(error, QStringLiteral(" ")) + nothingWritten;
}
