/*
 * Reads the candidates for the photo-paste sheet, names the institution for its page header, and
 * records afterwards which candidates were placed. selectPhotoPaste leaves the query on its first
 * row, so callers read it with a do/while over next(). keepIfActive collects the key of each
 * active row as it is read. markPlaced later writes those keys back in one transaction.
 */
#include "PhotoPasteQuery.h"

#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

SheetInstitution sheetInstitution(const QSqlDatabase &db, const Session &session)
{
    // The address lines always come from the session; only the company name has a fallback.
    SheetInstitution institution{session.gCompany, {session.gAdd1, session.gAdd2, session.gAdd3, session.gAdd4}};
    // A blank or all-space display name falls back to CONTROL's FCOMPANY. When that scalar yields
    // nothing, value_or gives an invalid QVariant, and its toString is empty.
    if (institution.company.trimmed().isEmpty())
        institution.company =
            Sql::scalar(db, QStringLiteral("select fcompany from control")).value_or(QVariant()).toString();
    return institution;
}

bool selectPhotoPaste(QSqlQuery &query, const PhotoPasteSelection &s, PhotoPasteOrder order, ReportOutcome &outcome)
{
    QString sql = QStringLiteral(
        "select c.fdegree, c.fcollcode, g.fcollname, coalesce(g.ftown, ''), c.fregno, c.fname, c.fprintord,"
        " c.factive, c.fconvocode from convo c join college g on g.fcollcode = c.fcollcode"
        " where c.fdegree between ? and ? and c.fcollcode between ? and ? and c.fregno between ? and ?");
    if (s.activeOnly)
        sql += QStringLiteral(" and c.factive = 'T'");
    // A null FPHOTOPASTE counts as not yet placed, so such rows pass the fresh filter.
    if (s.freshOnly)
        sql += QStringLiteral(" and coalesce(c.fphotopaste, '') <> 'T'");
    // The user name is compared without regard to case or surrounding blanks. The bound values
    // must follow the placeholders in order: degree pair, college pair, register pair, then the
    // user.
    sql += QStringLiteral(" and upper(trim(c.fusername)) = upper(trim(?)) order by ");
    sql += order == PhotoPasteOrder::BySerial ? QStringLiteral("c.fprintord nulls first, c.fregno")
                                              : QStringLiteral("c.fdegree, c.fcollcode, c.fregno");
    query.setForwardOnly(true);
    return selectFirstRow(query, sql,
                          {s.fromDegree, s.toDegree, s.fromCollege, s.toCollege, s.fromRegNo, s.toRegNo, s.userName},
                          outcome);
}

void keepIfActive(const QSqlQuery &query, QList<CandidateKey> &keys)
{
    // Only an exact "T" counts as active. A null convocation code reads back as an empty string in
    // the key.
    if (query.value(PhotoPasteColumn::Active).toString() == QLatin1String("T"))
        keys.append({query.value(PhotoPasteColumn::RegNo).toString(), query.value(PhotoPasteColumn::Degree).toString(),
                     query.value(PhotoPasteColumn::Convo).toString()});
}

bool markPlaced(const QSqlDatabase &db, const QList<CandidateKey> &keys, QSqlError *error)
{
    Transaction transaction(db);
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    QSqlQuery update(db);
    // The coalesce lets a key with an empty convocation code match a row whose FCONVOCODE is null.
    // The factive test leaves out a candidate made inactive since the sheet was built.
    const QString sql = QStringLiteral("update convo set fphotopaste = 'T' where fregno = ? and fdegree = ?"
                                       " and coalesce(fconvocode, '') = ? and factive = 'T'");
    // An empty key list runs no update and just commits the transaction, returning true.
    for (const CandidateKey &key : keys) {
        if (!Sql::exec(update, sql, {key.regNo, key.degree, key.convoCode})) {
            if (error)
                *error = update.lastError();
            return false;
        }
    }
    if (!transaction.commit()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    return true;
}
