/*
 * Reads and edits the KANLIB word library for the library window. Reads run straight on the
 * connection. insert, replace and remove clear m_error, check the word widths where they apply,
 * and pass one statement to change, which runs it in its own transaction. Every public call clears
 * m_error when it starts and sets it on failure, so error() always describes the last call.
 */
#include "KannadaLibraryStore.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace {

// The match used by contains, replace and remove: both sides are trimmed and upper-cased, so "
// smith " finds a stored "SMITH" or "Smith". The English word is bound as the only parameter.
const QString sameWord = QStringLiteral("upper(trim(fengname)) = upper(trim(?))");

} // namespace

std::optional<QList<KannadaWordPair>> KannadaLibraryStore::pairs() const
{
    m_error.clear();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, QStringLiteral("SELECT fengname, fkanname FROM kanlib ORDER BY fengname"))) {
        m_error = Sql::errorMessage(query.lastError(), QStringLiteral(" "));
        return std::nullopt;
    }
    QList<KannadaWordPair> result;
    while (query.next())
        result.append({query.value(0).toString(), query.value(1).toString()});
    return result;
}

std::optional<bool> KannadaLibraryStore::contains(const QString &english) const
{
    m_error.clear();
    QSqlError error;
    const std::optional<QVariant> count =
        Sql::scalar(m_db, QStringLiteral("SELECT count(*) FROM kanlib WHERE ") + sameWord, {english}, &error);
    if (!count) {
        m_error = Sql::errorMessage(error, QStringLiteral(" "));
        return std::nullopt;
    }
    // count(*) counts every matching pair, so a word stored twice still answers true.
    return count->toInt() > 0;
}

bool KannadaLibraryStore::checkWidths(const KannadaWordPair &pair)
{
    // Widths are measured after trimming, as the words are stored, so a 50-character word with
    // outer blanks passes.
    if (pair.english.trimmed().size() > wordWidth) {
        m_error = QStringLiteral("The English word is longer than %1 characters").arg(wordWidth);
        return false;
    }
    if (pair.kannada.trimmed().size() > wordWidth) {
        m_error = QStringLiteral("The Kannada word is longer than %1 characters").arg(wordWidth);
        return false;
    }
    return true;
}

int KannadaLibraryStore::change(const QString &sql, const QVariantList &values)
{
    Transaction transaction(m_db);
    QSqlError error;
    const int count = Sql::executeCount(m_db, sql, values, &error);
    // When the statement fails, its own error is reported, not the commit's. The count is returned
    // only after a successful commit, so 0 (no word matched) is a success and -1 is a failure.
    if (count < 0 || !transaction.commit()) {
        m_error = Sql::errorMessage(count < 0 ? error : transaction.error(), QStringLiteral(" "));
        return -1;
    }
    return count;
}

bool KannadaLibraryStore::insert(const KannadaWordPair &pair)
{
    m_error.clear();
    if (!checkWidths(pair))
        return false;
    return change(QStringLiteral("INSERT INTO kanlib (fengname, fkanname) VALUES (?, ?)"),
                  {pair.english.trimmed(), pair.kannada.trimmed()})
        >= 0;
}

int KannadaLibraryStore::replace(const KannadaWordPair &pair)
{
    m_error.clear();
    if (!checkWidths(pair))
        return -1;
    // Only the Kannada word is trimmed here; the English word needs no trimming because sameWord
    // trims both sides.
    return change(QStringLiteral("UPDATE kanlib SET fkanname = ? WHERE ") + sameWord,
                  {pair.kannada.trimmed(), pair.english});
}

int KannadaLibraryStore::remove(const QString &english)
{
    m_error.clear();
    return change(QStringLiteral("DELETE FROM kanlib WHERE ") + sameWord, {english});
}
