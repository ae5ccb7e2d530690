/*
 * Runs the data-report certificate procedure for one selection and talks to the operator only
 * through the host. run first checks the type, convocation date and first serial, reads the
 * candidates, and matches the type against the first candidate's speciality. In print mode it then
 * checks the whole number range for clashes before any page is made. For each candidate it places
 * the design with the offsets and checks that it fits one sheet. A preview only shows it; a print
 * rechecks the number, prints the sheet and records it through CertificateRun::recordPrintedSheet.
 * Any failure shows a message and ends the run at that candidate.
 */
#include "DataReportCertificate.h"

#include "certificates/older/DataReportDesigns.h"
#include "certificates/older/DataReportStore.h"
#include "certificates/printing/CertPrintStore.h"
#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificatePieces.h"
#include "certificates/printing/CertificateSheet.h"
#include "platform/db/Sql.h"

namespace {

using Icon = CertificateRunHost::Icon;

void failure(CertificateRunHost &host, const QString &number, const QString &description)
{
    // Runtime errors are shown as a number and a description, with no icon.
    host.message(CertificatePieces::runtimeError(number, description), Icon::None);
}

void failure(CertificateRunHost &host, const QSqlError &error)
{
    // Database errors use the same form, with the SQL error's number and text.
    failure(host, Sql::errorNumber(error), Sql::errorDescription(error));
}

} // namespace

QString DataReportCertificate::procedure()
{
    return QStringLiteral("Gen_Data_Report_Datareport");
}

void DataReportCertificate::registerRun()
{
    CertificateLayouts::registerRun(procedure(), [] { return std::make_unique<DataReportCertificate>(); });
}

void DataReportCertificate::run(const CertificateRun::Context &context, const CertificateSelection &selection,
                                CertificateRunHost &host)
{
    // Everything is read and checked before the list of the last run or any page is touched.
    const std::optional<ReportDesign> design = DataReportDesigns::design(selection.certType);
    // An unknown type ends the run and returns the operator to the type box.
    if (!design) {
        host.message(QStringLiteral("Invalid Certificate Type"), Icon::Exclamation);
        host.focusCertType();
        return;
    }
    const QString type = selection.certType.trimmed();
    // Only an exact dd/MM/yyyy after trimming passes. This date is recorded with each sheet, while
    // the date label shows the box text as typed.
    const QDate convocationDate = QDate::fromString(selection.convDate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!convocationDate.isValid()) {
        host.message(QStringLiteral("The Convocation date \"%1\" is not a date as dd/mm/yyyy; nothing was printed.")
                         .arg(selection.convDate),
                     Icon::Exclamation);
        return;
    }
    bool numeric = false;
    // " 100 " reads as 100, while "100a" or "-1" is refused as runtime error 13 before any
    // database read.
    const qint64 firstSerial = selection.startSerial.trimmed().toLongLong(&numeric);
    if (!numeric || firstSerial < 0) {
        failure(host, QStringLiteral("13"), QStringLiteral("Type mismatch"));
        return;
    }
    // The offsets are parsed once and applied to every candidate's labels.
    const DataReportDesigns::Offsets offsets = DataReportDesigns::Offsets::fromBoxes(selection.offsets);

    DataReportStore store(context.db, context.convoCode);
    const std::optional<QList<DataReportStore::Row>> rows = store.candidates(selection);
    // A null list means the query failed; an empty list stops the run and returns the operator to
    // the degree box.
    if (!rows) {
        failure(host, store.lastError());
        return;
    }
    if (rows->isEmpty()) {
        host.message(QStringLiteral("No Records found for the given range"), Icon::Exclamation);
        host.focusDegree();
        return;
    }
    // A master row a candidate's codes lack ends the run at that candidate, as a class "????" does.
    const auto stopsAt = [&host](const DataReportStore::Row &row) {
        const std::optional<QString> refusal = row.masters.refusal();
        // The refusal is shown here and its presence returned, so callers only need to return when
        // the result is true.
        if (refusal)
            host.message(*refusal, Icon::Exclamation);
        return refusal.has_value();
    };
    // Every candidate of the run has the degree of the box, so the first speaks for all; a
    // degree the master lacks has no speciality to tell the type by.
    if (!rows->first().masters.degreeRow && stopsAt(rows->first()))
        return;
    // Type "1" must have no speciality and type "2" must have one; any other valid type, such as
    // "3", passes either way.
    const bool speciality = !rows->first().candidate.fspecial.trimmed().isEmpty();
    if (type == QLatin1String("1") && speciality) {
        host.message(QStringLiteral("Wrong Certificate Type is Selected"), Icon::Exclamation);
        host.focusCertType();
        return;
    }
    if (type == QLatin1String("2") && !speciality) {
        host.message(QStringLiteral("Speciality is not identified for this Degree"), Icon::Exclamation);
        host.focusCertType();
        return;
    }

    const bool print = selection.operation == QLatin1String("print");
    CertPrintStore numbers(context.db, context.convoCode);
    if (print) {
        // Given the prefix, the first serial and the row count, so that the numbers of the whole
        // run are checked before any sheet is printed.
        const std::optional<QStringList> clashes =
            numbers.numberClashes(selection.prefix, firstSerial, int(rows->size()));
        if (!clashes) {
            failure(host, numbers.lastError());
            return;
        }
        if (!clashes->isEmpty()) {
            host.message(QStringLiteral("Certificate No. already exist!!\r") + clashes->join(QLatin1Char('\r')),
                         Icon::Critical);
            host.focusDegree();
            return;
        }
    }

    int recorded = 0;
    for (qsizetype position = 0; position < rows->size(); ++position) {
        const DataReportStore::Row &row = rows->at(position);
        // The number follows the row's position: with a first serial of 100, the third row gets
        // serial 102 under the same prefix.
        const QString certNo = CertNo(selection.prefix, firstSerial + position);
        host.setStatus(QStringLiteral("Printing Certificate ") + certNo + QStringLiteral(" for Reg No. - ") +
                       row.candidate.fregno);
        if (stopsAt(row))
            return;

        // Each candidate starts from a fresh copy of the design, because place replaces its
        // labels.
        ReportDesign page = *design;
        if (!DataReportDesigns::place(page, offsets, row.candidate, selection.degree, selection.convDate)) {
            // place fails only when a moved value falls outside the int range, which is reported
            // as runtime error 6.
            failure(host, QStringLiteral("6"), QStringLiteral("Overflow"));
            return;
        }
        const Document document = designPage(page);
        // A certificate takes exactly one sheet: one whose labels leave it is neither shown nor numbered.
        if (const std::optional<QString> refusal = CertificateSheet::refusal(document, row.candidate.fregno)) {
            host.message(*refusal, Icon::Exclamation);
            return;
        }
        // A preview writes nothing and records no number; if previewDocument returns false, the
        // run ends.
        if (!print) {
            if (!host.previewDocument(document))
                return;
            host.delay();
            continue;
        }

        // Another operator may have used the number since the run began: no sheet for it.
        const std::optional<QString> holder = numbers.numberHolder(certNo);
        // A null holder means a database failure; a non-empty one names who holds the number.
        if (!holder) {
            failure(host, numbers.lastError());
            return;
        }
        if (!holder->isEmpty()) {
            host.message(QStringLiteral("Certificate No. already exist!!\r") + *holder, Icon::Critical);
            host.focusDegree();
            return;
        }
        // A sheet whose number could not be recorded now is not sent.
        if (!store.canRecordNow()) {
            host.message(CertificatePieces::sheetNotSent(certNo, row.candidate.fregno, store.lastError()), Icon::None);
            return;
        }
        const QString sheet = CertificatePieces::sheetLabel(certNo, row.candidate.fregno);
        QString printError;
        if (!host.printDocument(document, &printError)) {
            // A failed print is reported as runtime error 482 naming the sheet, and nothing is
            // recorded for it.
            failure(host, QStringLiteral("482"), sheet + printError + CertificatePieces::sheetNotPrinted());
            return;
        }
        QString takenBy;
        // The last member is true only for the first sheet recorded in this run, because recorded
        // counts successful records.
        const DataReportStore::Printed printed{
            row.candidate.fregno, row.masters.fdegree, row.masters.fcollcode, certNo, m_today(),
            convocationDate,      context.userName,    recorded == 0};
        DataReportStore::Outcome outcome = DataReportStore::Outcome::Failed;
        // store.record sets outcome and takenBy by reference; only Failed passes the store's error
        // back for recordPrintedSheet to handle.
        const auto write = [&]() -> std::optional<QSqlError> {
            outcome = store.record(printed, &takenBy);
            return outcome == DataReportStore::Outcome::Failed ? std::optional(store.lastError()) : std::nullopt;
        };
        // A false return ends the run; the two outcomes below are checked only when it returns
        // true.
        if (!CertificateRun::recordPrintedSheet(host, context.db, certNo, row.candidate.fregno, write))
            return;
        if (outcome == DataReportStore::Outcome::NumberTaken) {
            // The sheet is already printed by this point, so the message says it was wasted and
            // who took its number.
            host.message(sheet + CertificatePieces::sheetWasted(takenBy), Icon::Critical);
            host.focusDegree();
            return;
        }
        if (outcome == DataReportStore::Outcome::NotExactlyOneRow) {
            host.message(sheet + QStringLiteral("its row is gone, already numbered or not alone.") +
                             CertificatePieces::sheetNotRecorded() + QStringLiteral(" The run is stopped."),
                         Icon::Critical);
            return;
        }
        // Counts only sheets recorded with neither of the outcomes above.
        ++recorded;
        host.delay();
    }
    // Reached only when every row was either previewed, or printed and recorded.
    host.message(QStringLiteral("Printing of Certificates Completed Successfully"), Icon::Information);
}
