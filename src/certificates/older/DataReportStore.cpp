/*
 * Reads the unnumbered candidates of the report-designer certificate with their master codes, and
 * records each printed one by numbering its convo row and adding a reccert row. candidates reuses
 * CertPrintStore's master columns and outer joins, so each Row carries the flags
 * MasterRows::refusal reads. record takes the same certificate-number lock as
 * CertPrintStore::writeBack and asks CertPrintStore::numberHolder again under it, so a number
 * taken since the run began is refused. canRecordNow is only a pre-check; record still reports its
 * own failures through lastError().
 */
#include "DataReportStore.h"

#include "certificates/printing/CertPrintStore.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

DataReportStore::DataReportStore(QSqlDatabase db, QString convoCode)
    : m_db(std::move(db))
    , m_convo(std::move(convoCode))
{
}

std::optional<QList<DataReportStore::Row>> DataReportStore::candidates(const CertificateSelection &selection)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The four candidate columns come first so the master columns start at index 4; active,
    // unnumbered rows of the range and convocation only, in register-number order.
    const bool ok = Sql::exec(
        query,
        QStringLiteral("select convo.fname, class.fclassdesc, coalesce(degree.fspecial,''), convo.fexamdate, ")
            + CertPrintStore::masterColumns() + QStringLiteral(" from ") + CertPrintStore::withMasters()
            + QStringLiteral(" where convo.fdegree = ? and convo.fcollcode between ? and ? and convo.fregno between ? and ?"
                             " and coalesce(trim(convo.fcertno),'') = '' and convo.factive = 'T' and convo.fconvocode = ?"
                             " order by convo.fregno"),
        {selection.degree, selection.fromCollege, selection.toCollege, selection.fromRegNo, selection.toRegNo,
         m_convo});
    if (!ok) {
        m_error = query.lastError();
        return std::nullopt;
    }
    QList<Row> rows;
    while (query.next()) {
        Row row;
        // Offset 4 skips the four leading columns, and the candidate's register number is taken
        // from the master columns rather than read twice.
        row.masters = CertPrintStore::masterRows(query, 4);
        // Order follows Candidate: register number, name, class, speciality (coalesce gives ''
        // when the degree has none), exam date.
        row.candidate = {row.masters.fregno, query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toString(), query.value(3).toString()};
        rows << row;
    }
    return rows;
}

DataReportStore::Outcome DataReportStore::record(const Printed &printed, QString *holder)
{
    Transaction transaction(m_db, Transaction::Mode::Writing);
    if (!transaction.isActive()) {
        m_error = transaction.error();
        return Outcome::Failed;
    }
    // The lock lasts until the transaction ends, so two writers cannot both see the same number as
    // free.
    if (!SqlDialect::of(m_db).lockUntilEnd(m_db, CertPrintStore::certificateNumberLockKey, &m_error))
        return Outcome::Failed;

    CertPrintStore numbers(m_db, m_convo);
    const std::optional<QString> taken = numbers.numberHolder(printed.certNo);
    if (!taken) {
        m_error = numbers.lastError();
        return Outcome::Failed;
    }
    // A non-empty holder means a live row or the cancelled log has the number; nothing is
    // committed.
    if (!taken->isEmpty()) {
        *holder = *taken;
        return Outcome::NumberTaken;
    }
    // Only the first certificate of a run empties reccert, and inside this transaction, so the
    // delete is committed only together with that certificate's number.
    if (printed.firstOfRun && !Sql::execute(m_db, QStringLiteral("delete from reccert"), {}, &m_error))
        return Outcome::Failed;
    const int changed = Sql::executeCount(
        m_db,
        QStringLiteral("update convo set fcertno = ?, fdate = ?, fconvdate = ?, fprintedby = ?"
                       " where fregno = ? and fdegree = ? and fconvocode = ? and coalesce(trim(fcertno),'') = ''"),
        {printed.certNo, printed.printDay, printed.convocationDate, printed.printedBy, printed.fregno, printed.fdegree,
         m_convo},
        &m_error);
    if (changed < 0)
        return Outcome::Failed;
    // Zero rows means the candidate was numbered meanwhile or no longer matches the keys; any
    // count but one is reported and nothing is committed.
    if (changed != 1)
        return Outcome::NotExactlyOneRow;
    if (!Sql::execute(m_db, QStringLiteral("insert into reccert (fdegree, fcollcode, fregno, fcertno) values (?, ?, ?, ?)"),
                      {printed.fdegree, printed.fcollcode, printed.fregno, printed.certNo}, &m_error))
        return Outcome::Failed;
    if (!transaction.commit()) {
        m_error = transaction.error();
        return Outcome::Failed;
    }
    return Outcome::Recorded;
}

// Asks about both tables record writes.
bool DataReportStore::canRecordNow()
{
    return Transaction::canWriteNow(m_db, {QStringLiteral("convo"), QStringLiteral("reccert")}, &m_error);
}
