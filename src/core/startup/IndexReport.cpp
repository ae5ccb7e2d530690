/*
 * Turns the schema update's result into the text of one message box. A failed update gives a
 * single line; otherwise there is one block per missing index, joined by blank lines and followed
 * by a closing note, or empty text when nothing is missing. Each block names the index and its
 * rule, then tells why it is missing: another program's open write, the repeated keys that block a
 * unique index, a role that may not create it, or the database's own error.
 */
#include "IndexReport.h"

#include "Schema.h"

#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"

#include <algorithm>

namespace IndexReport {

namespace {

// The database's first line: PostgreSQL's detail lines repeat the key.
QString cause(const QSqlError &error)
{
    // Keeps the first line of the message, with runs of white space collapsed to one space.
    return Sql::errorMessage(error, QStringLiteral(" ")).section(QLatin1Char('\n'), 0, 0).simplified();
}

QString keyText(const Schema::Index &index, const RepeatedKey &repeated)
{
    QStringList parts;
    // Pairs each key value with its name. For CONVO_CERTNO with the values C01 and 123, the text
    // starts "Convocation C01, Cert. No. 123: ", followed by the holders. A key with no name at
    // its position gets an empty name.
    for (qsizetype i = 0; i < repeated.key.size(); ++i)
        parts.append(index.keyNames.value(i) + QLatin1Char(' ') + repeated.key.at(i));
    return parts.join(QStringLiteral(", ")) + QStringLiteral(": ") + repeated.holders.join(QStringLiteral(", "));
}

QString missingText(const QSqlDatabase &db, const MissingIndex &missing, int maxKeys)
{
    const QList<Schema::Index> indexes = Schema::indexes();
    const auto index = std::find_if(indexes.cbegin(), indexes.cend(),
                                    [&missing](const Schema::Index &i) { return i.name == missing.name; });
    QStringList lines;
    // An index not found in the schema, or one without a rule, is named without the bracketed
    // rule.
    if (index == indexes.cend() || index->rule.isEmpty())
        lines << QStringLiteral("The database lacks the index %1.").arg(missing.name);
    else
        lines << QStringLiteral("The database lacks the index %1 (%2).").arg(missing.name, index->rule);

    // The statement met another operator's open write, not the rows: they are not listed.
    if (SqlDialect::of(db).isHeldElsewhere(missing.error)) {
        const QString table =
            index == indexes.cend() ? QStringLiteral("its table") : QStringLiteral("the table ") + index->table;
        lines << QStringLiteral("It was not built this time: another program was writing to %1 (%2). The next start "
                                "tries again.")
                     .arg(table, cause(missing.error));
        return lines.join(QLatin1Char('\n'));
    }

    std::optional<QList<RepeatedKey>> repeated;
    QSqlError listError;
    // Repeated keys are looked up only for a unique index that names its holder columns; otherwise
    // repeated stays empty and no list is shown.
    if (index != indexes.cend() && index->unique && !index->holders.isEmpty())
        repeated = SchemaUpdater::repeatedKeys(db, *index, &listError);
    const bool repeats = repeated && !repeated->isEmpty();
    if (repeats) {
        lines << QStringLiteral("These are held more than once:");
        // With 25 repeated keys and maxKeys 20, 20 are listed, followed by "... and 5 more".
        const qsizetype shown = std::min<qsizetype>(repeated->size(), maxKeys);
        for (qsizetype i = 0; i < shown; ++i)
            lines << QStringLiteral("    ") + keyText(*index, repeated->at(i));
        if (repeated->size() > shown)
            lines << QStringLiteral("    ... and %1 more").arg(repeated->size() - shown);
        lines << QStringLiteral("Correct or cancel all but one of each, then start DQX again.");
    } else if (listError.isValid()) {
        lines << QStringLiteral("The rows that keep it from being built could not be listed: %1").arg(cause(listError));
    }
    // The role advice is given whenever the role was refused. The plain refusal line is left out
    // when listed repeated keys already explain the failure.
    if (SchemaUpdater::isRoleRefusal(missing.error))
        lines << QStringLiteral("The server role %1 may not create it (%2): start DQX once under the role that "
                                "owns the tables.")
                     .arg(db.userName(), cause(missing.error));
    else if (!repeats)
        lines << QStringLiteral("The database refused it: %1").arg(cause(missing.error));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString text(const QSqlDatabase &db, const SchemaUpdateResult &result, int maxKeys)
{
    if (result.failed)
        return QStringLiteral("The database's indexes could not be checked (%1). The next start checks them again.")
            .arg(cause(result.error));
    QStringList parts;
    for (const MissingIndex &missing : result.missingIndexes)
        parts << missingText(db, missing, maxKeys);
    // The closing note is added once, after all the blocks.
    if (parts.isEmpty())
        return {};
    parts << QStringLiteral("Every start tries again until the index is there. Meanwhile DQX still checks what it "
                            "writes against the rule.");
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace IndexReport
