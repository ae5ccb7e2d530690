/*
 * Carries a certificate run from selection to output. CertificateRun::run first checks the serial
 * range, the shared folder, the certificate date and the starting serial, then takes the
 * candidates from CertPrintStore and checks every number the run may use before typing anything.
 * For each candidate it picks the number, checks the master rows, names, photo and current holder
 * of the number, sets up an A4 page, and lets the layout build the document. The document is then
 * previewed, or printed and written back through recordPrintedSheet, or, in depository mode, only
 * exported as a PDF. Skips and PDF failures collect in paired lists that skipReport groups by
 * reason, and stopUnless shows them whenever the run stops; run clears them first, so one object
 * can run several selections.
 */
#include "CertificateRun.h"

#include "certificates/printing/CertPrintStore.h"
#include "certificates/printing/CertificatePieces.h"
#include "certificates/printing/CertificateSheet.h"
#include "certificates/printing/DepositoryPdf.h"
#include "core/forms/FieldRules.h"
#include "platform/db/ConnectionLoss.h"
#include "platform/db/LockWaitLimit.h"
#include "platform/db/Sql.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/docs/DocumentModel.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FolderIndex.h"

#include <QLocale>

namespace {

double inchesAsPoints(double inches)
{
    // The page set-up takes single-precision inches.
    return pointsFromInches(double(float(inches)));
}

// Tries .jpg, .jpeg and .bmp in that order and returns the first non-empty result of find. A
// register number that is not a plain name returns empty before any look-up, so it can never point
// outside the folder.
template <typename Find> QString firstPhoto(const QString &regNo, Find find)
{
    if (!DataFolder::isPlainName(regNo))
        return {};
    for (const char *extension : {".jpg", ".jpeg", ".bmp"}) {
        const QString found = find(regNo + QLatin1String(extension));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Every single blank splits, so doubled blanks count an empty part: "A B" is 2 and "A  B" is 3. An
// empty name is 0, where split alone would give 1.
int partCount(const QString &name)
{
    return name.isEmpty() ? 0 : int(name.split(QLatin1Char(' ')).size());
}

} // namespace

// The host and the layout are held by reference and must outlive the run.
CertificateRun::CertificateRun(Context context, CertificateRunHost &host, CertificateLayout &layout)
    : m_context(std::move(context)), m_host(host), m_layout(layout)
{
}

QString CertificateRun::findPhoto(const QString &folder, const QString &regNo)
{
    // Asks the folder for each name; run uses this form, with the folder from photoFolder.
    return firstPhoto(regNo, [&](const QString &name) { return DataFolder::findNoCase(folder, name); });
}

QString CertificateRun::findPhoto(const FolderIndex &photos, const QString &regNo)
{
    return firstPhoto(regNo, [&](const QString &name) { return photos.find(name); });
}

bool CertificateRun::namesMatch(const QString &name, const QString &nameKannada)
{
    // Only the counts are compared, never the words: "RAMA K" matches any two-part Kannada name.
    return partCount(name) == partCount(nameKannada);
}

QDate CertificateRun::parseCertificateDate(const QString &text)
{
    // Any text not exactly in this format, once trimmed, gives an invalid date, which run reports
    // before anything is opened.
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString CertificateRun::printTimeText(const QTime &time)
{
    // The C locale keeps "AM"/"PM" whatever the system's language: 14:05:09 gives "02:05:09 PM".
    return QLocale::c().toString(time, QStringLiteral("hh:mm:ss AP"));
}

bool CertificateRun::fail(const QString &number, const QString &description)
{
    // Shown without an icon, in the runtimeError form, e.g. "13" with "Type mismatch".
    m_host.message(CertificatePieces::runtimeError(number, description), CertificateRunHost::Icon::None);
    return false;
}

void CertificateRun::skip(const QString &regNo, const QString &why)
{
    // Keeps both forms: the flat "fregno (why)" line that skipped() returns and the (reason,
    // register number) pair that skipReport groups.
    m_skipped << regNo + QStringLiteral(" (") + why + QLatin1Char(')');
    m_skips.append({why, regNo});
}

QString CertificateRun::listByReason(const QList<std::pair<QString, QString>> &entries, int shown)
{
    // Reasons are listed in the order they first appear.
    QStringList reasons;
    for (const auto &entry : entries)
        if (!reasons.contains(entry.first))
            reasons << entry.first;
    QStringList lines;
    for (const QString &reason : reasons) {
        int count = 0;
        for (const auto &entry : entries) {
            if (entry.first != reason)
                continue;
            // The post-increment counts every entry of the reason but lists only the first
            // `shown`: with 23 "no photo" entries and shown 20, twenty lines follow, then "and 3
            // more (no photo)".
            if (count++ < shown)
                lines << entry.second + QStringLiteral(" (") + reason + QLatin1Char(')');
        }
        if (count > shown)
            lines << QStringLiteral("and %1 more (%2)").arg(count - shown).arg(reason);
    }
    return lines.join(QLatin1Char('\n'));
}

bool CertificateRun::recordPrintedSheet(CertificateRunHost &host, const QSqlDatabase &db, const QString &certNo,
                                        const QString &regNo, const std::function<std::optional<QSqlError>()> &write)
{
    // The pending work names this sheet for the whole retry loop, so a lost connection's message
    // can say which sheet was printed but not recorded.
    const ConnectionLoss::PendingWork pending(CertificatePieces::sheetUnrecorded(certNo, regNo));
    const QString sheet = CertificatePieces::sheetLabel(certNo, regNo);
    // No retry limit: the loop ends only on success, on Cancel or on a lost connection.
    for (;;) {
        std::optional<QSqlError> error;
        {
            // Another operator's open transaction on the row, the table or the number lock is
            // waited for no longer than the check before the sheet waits; then the operator decides.
            const LockWaitLimit limit(db);
            error = write();
        }
        // The inner block has already ended the LockWaitLimit here, so the limit covers only the
        // write and not the question.
        if (!error)
            return true;
        const QString number = Sql::errorNumber(*error);
        // Prefixing the sheet label makes both the question and the final error name the
        // certificate and register number.
        const QString what = sheet + Sql::errorDescription(*error);
        // The write's transaction has ended: the question holds no lock while it waits.
        if (ConnectionLoss::isLost(db.driver(), *error) ||
            !host.askRetry(CertificatePieces::runtimeError(number, what + CertificatePieces::sheetRetryOrCancel()),
                           CertificateRunHost::Icon::Exclamation)) {
            // Reached without asking when the connection is lost, since a retry on it cannot
            // succeed.
            host.message(CertificatePieces::runtimeError(number, what + CertificatePieces::sheetNotRecorded()),
                         CertificateRunHost::Icon::None);
            return false;
        }
    }
}

QString CertificateRun::skipReport() const
{
    QStringList parts;
    if (!m_skips.isEmpty())
        parts << QStringLiteral("%1 candidate(s) skipped:\n").arg(m_skips.size()) + listByReason(m_skips);
    if (!m_pdfFailures.isEmpty())
        parts << QStringLiteral("%1 PDF file(s) not made:\n").arg(m_pdfFailures.size()) + listByReason(m_pdfFailures);
    return parts.join(QStringLiteral("\n\n"));
}

bool CertificateRun::stopUnless(const std::optional<QString> &refusal)
{
    // No refusal shows nothing; a refusal is shown with the skip report after a blank line, when
    // there is one.
    if (!refusal)
        return true;
    const QString report = skipReport();
    m_host.message(report.isEmpty() ? *refusal : *refusal + QStringLiteral("\n\n") + report,
                   CertificateRunHost::Icon::Exclamation);
    return false;
}

bool CertificateRun::fitsOneSheet(const Document &document, const QString &regNo)
{
    return stopUnless(CertificateSheet::refusal(document, regNo));
}

bool CertificateRun::sharedFolderThere()
{
    return stopUnless(DataFolder::sharedFolderMissing());
}

std::optional<QString> CertificateRun::photoFolder(const QString &certNo, const QString &regNo)
{
    QString missing;
    // The shared Photos folder is checked before every sheet even when a folder was chosen, so a
    // dropped share still stops the run; a non-empty chosen folder then wins.
    const std::optional<QString> photos = DataFolder::shared(QStringLiteral("Photos"), missing);
    if (!photos) {
        stopUnless(CertificatePieces::shareGoneBeforeSheet(missing, certNo, regNo));
        return std::nullopt;
    }
    return m_context.photoFolder.isEmpty() ? *photos : m_context.photoFolder;
}

QString CertificateRun::closingText() const
{
    const QString report = skipReport();
    return report.isEmpty() ? QStringLiteral("Printed Successfully")
                            : QStringLiteral("Printed Successfully\n\n") + report;
}

CertificateRun::Outcome CertificateRun::run(const CertificateSelection &selection)
{
    // Clearing these makes skipped(), missingPdfs() and printed() describe this run only.
    m_skipped.clear();
    m_skips.clear();
    m_missingPdfs.clear();
    m_pdfFailures.clear();
    m_printed = 0;
    using Icon = CertificateRunHost::Icon;
    const CertificateRunRules rules = m_layout.runRules();

    // Nothing is opened before the serial range is known to be sound.
    if (rules.serialRange && leadingNumber(selection.startSerial) > leadingNumber(selection.endSerial)) {
        m_host.titledMessage(QStringLiteral("Value should be greater than From certificate no"), Icon::Information,
                             QStringLiteral("Certificate print"));
        m_host.focusEndSerial();
        return Outcome::Stopped;
    }
    // Photographs, pictures and depository PDFs lie in the shared folder: without it no sheet is made.
    if (!sharedFolderThere())
        return Outcome::Stopped;
    // The depository mode rebuilds numbered certificates as PDF files: nothing is printed or written.
    const bool pdfMode = selection.pdfMode && rules.depositoryPdf;

    // A wrong date would be written to every certificate of the run.
    const QDate certificateDate = rules.certificateDate ? parseCertificateDate(selection.certDate) : QDate();
    if (rules.certificateDate && !certificateDate.isValid()) {
        m_host.message(QStringLiteral("Enter a valid certificate date (dd/mm/yyyy) in the Printed box"),
                       Icon::Exclamation);
        return Outcome::Failed;
    }

    CertPrintStore store(m_context.db, m_context.convoCode);
    // A copy, so oneCollege can narrow the range to the from-college without touching the caller's
    // selection.
    CertificateSelection chosen = selection;
    if (rules.oneCollege)
        chosen.toCollege = chosen.fromCollege;
    const std::optional<QList<CertPrintStore::Candidate>> candidates =
        store.candidates(chosen, pdfMode ? CertPrintStore::Numbered::Yes : CertPrintStore::Numbered::No);
    if (!candidates) {
        fail(Sql::errorNumber(store.lastError()), Sql::errorDescription(store.lastError()));
        return Outcome::Failed;
    }
    if (candidates->isEmpty()) {
        m_host.message(QStringLiteral("No Records found for the given range"), Icon::Exclamation);
        m_host.focusDegree();
        return Outcome::NothingSelected;
    }
    bool numeric = false;
    // The serial range check used leadingNumber, but the starting number must be an entire
    // non-negative integer, or error 13 follows.
    qint64 serial = selection.startSerial.trimmed().toLongLong(&numeric);
    if (!numeric || serial < 0) {
        fail(QStringLiteral("13"), QStringLiteral("Type mismatch"));
        return Outcome::Failed;
    }

    CertificateSettings settings;
    settings.certificateDate = certificateDate;
    settings.certificateDateText = selection.certDate;
    settings.facsimile = selection.facsimile;
    settings.diploma = selection.diploma;
    settings.certType = selection.certType;
    settings.databaseName = m_context.databaseName;
    settings.unitCode = m_context.unitCode;
    settings.convoCode = m_context.convoCode;
    settings.pdfMode = pdfMode;
    settings.colour = selection.colour;
    settings.degkan = store.degreeInKannada();
    settings.db = m_context.db;
    settings.sideOffset = 0;
    if (rules.nameTopMovesSides && rules.nameTopLeadingNumber) {
        settings.sideOffset = CertificatePieces::leadingDecimal(selection.nameTop);
    } else if (rules.nameTopMovesSides) {
        bool numeric = false;
        const double offset = selection.nameTop.trimmed().toDouble(&numeric);
        settings.sideOffset = numeric ? offset : 0;
    }
    if (rules.colourBox) {
        // A blank Color box gives the default colour; text that is no colour number stops the run
        // with error 13.
        const std::optional<quint32> colour =
            CertificatePieces::colourNumber(selection.colour, CertificatePieces::defaultCertificateColour);
        if (!colour) {
            fail(QStringLiteral("13"), QStringLiteral("Type mismatch"));
            return Outcome::Failed;
        }
        settings.colourNumber = *colour;
    }

    QString message;
    // Called once, with the settings every candidate shares; photoFile and certNo are filled in
    // per candidate inside the loop.
    if (!m_layout.prepare(settings, &message)) {
        m_host.message(message, Icon::Exclamation);
        return Outcome::Failed;
    }

    // Every number the run may use, against every certificate of the convocation.
    if (!pdfMode) {
        const std::optional<QStringList> clashes =
            store.numberClashes(selection.prefix, serial, int(candidates->size()));
        if (!clashes) {
            fail(Sql::errorNumber(store.lastError()), Sql::errorDescription(store.lastError()));
            return Outcome::Failed;
        }
        if (!clashes->isEmpty()) {
            m_host.message(QStringLiteral("Certificate No. already exist!!\r") + clashes->join(QLatin1Char('\r')),
                           Icon::Critical);
            m_host.focusDegree();
            return Outcome::Stopped;
        }
    }

    std::optional<DepositoryPdf::Listing> pdfs;
    if (rules.depositoryPdf) {
        QString missing;
        const std::optional<QString> folder =
            m_pdfFolder.isEmpty() ? DataFolder::shared(QStringLiteral("CSV/DCPDF"), missing) : m_pdfFolder;
        if (!folder) {
            stopUnless(missing);
            return Outcome::Stopped;
        }
        // Read once; add() below updates it, so a PDF made earlier in this run counts as existing.
        pdfs.emplace(*folder);
    }

    const bool print = selection.operation == QLatin1String("print");
    for (const auto &[candidate, masters] : *candidates) {
        // The end box is read again for every candidate, so the operator can change it mid-run;
        // once the serial is past it, no more candidates are checked.
        if (rules.serialRange && leadingNumber(m_host.endSerialNow().value_or(selection.endSerial)) < serial) {
            // The stationery of the range is used up: the run ends without its closing message.
            const QString report = skipReport();
            if (!report.isEmpty())
                m_host.message(report, Icon::Information);
            return Outcome::RangeEnded;
        }
        // The depository mode keeps the recorded number; printing builds it from the prefix and
        // the running serial.
        const QString certNo = pdfMode ? candidate.fcertno : CertNo(selection.prefix, serial);
        // A share that drops during the run stops it before the next sheet.
        const std::optional<QString> photos = photoFolder(certNo, candidate.fregno);
        if (!photos)
            return Outcome::Stopped;
        QString pdfName;
        QString unnamedPdf;
        if (pdfs) {
            pdfName =
                DepositoryPdf::fileName(m_context.unitCode, candidate.fregno, candidate.fyear, candidate.fexamtype);
            if (pdfName.isEmpty())
                unnamedPdf = DepositoryPdf::unnamedReason(m_context.unitCode, candidate.fregno, candidate.fyear,
                                                          candidate.fexamtype);
            // Only the PDF file cannot be made: the printing mode still prints and records the sheet.
            if (pdfName.isEmpty() && pdfMode) {
                skip(candidate.fregno, unnamedPdf);
                continue;
            }
            // In both modes an existing depository PDF skips the candidate: no sheet is printed
            // for it.
            if (!pdfName.isEmpty() && pdfs->contains(pdfName)) {
                skip(candidate.fregno, QStringLiteral("PDF file exists"));
                continue;
            }
        }
        m_host.setStatus(QStringLiteral("Printing Certificate ") + certNo + QStringLiteral(" for Reg. No. - ") +
                         candidate.fregno);

        // A master row the candidate's codes lack ends the run on every layout (an empty class
        // or degree is no certificate); a class described "????" (made by an import) where the
        // layout asks.
        std::optional<QString> refusal = masters.refusal();
        if (!refusal && rules.classCheck && candidate.fclassdesc == QLatin1String("????"))
            refusal = MasterRows::checkClassDescription(candidate.fclasscode);
        if (!stopUnless(refusal))
            return Outcome::Stopped;
        if (rules.nameCheck && !namesMatch(candidate.fname, candidate.fnamekan)) {
            skip(candidate.fregno, QStringLiteral("English and Kannada names differ"));
            continue;
        }
        // Checked here so such a candidate is skipped with its own reason; otherwise findPhoto
        // would return empty and it would pass for "no photo".
        if (!DataFolder::isPlainName(candidate.fregno)) {
            skip(candidate.fregno, QStringLiteral("register number cannot name a photo file"));
            continue;
        }
        settings.photoFile = findPhoto(*photos, candidate.fregno);
        // Without a photo, a layout that does not ask always skips the candidate; one that asks
        // skips it when the operator answers No.
        if (settings.photoFile.isEmpty() &&
            (!rules.askWithoutPhoto ||
             !m_host.askYesNo(QStringLiteral("Photo not found. Do you want to print the certificate without photo?"),
                              Icon::Question))) {
            skip(candidate.fregno, QStringLiteral("no photo"));
            continue;
        }

        if (!pdfMode) {
            // Another operator may have used the number since the run began.
            const std::optional<QString> holder = store.numberHolder(certNo);
            // Nothing is a database error; an empty holder means the number is still free.
            if (!holder) {
                fail(Sql::errorNumber(store.lastError()), Sql::errorDescription(store.lastError()));
                return Outcome::Failed;
            }
            if (!holder->isEmpty()) {
                m_host.message(QStringLiteral("Certificate No. already exist!!\r") + *holder, Icon::Critical);
                m_host.focusDegree();
                return Outcome::Stopped;
            }
        }

        settings.certNo = certNo;
        // A fresh document for every candidate; only the top margin depends on the candidate,
        // through the heading line.
        Document document;
        DocumentCursor cursor(document);
        PageSetup &page = cursor.pageSetup();
        page.paper = PaperSize::A4;
        page.orientation = Orientation::Portrait;
        page.topMargin = inchesAsPoints(
            rules.top.inches(CertificatePieces::hasHeadingLine(candidate, settings), m_context.convoCode));
        page.bottomMargin = inchesAsPoints(0.25);
        page.leftMargin = inchesAsPoints(0.7 - settings.sideOffset);
        page.rightMargin = page.leftMargin;

        if (!m_layout.build(candidate, settings, cursor, &message)) {
            // The layout's flags choose the icon and whether the message has a title; any build
            // failure ends the run.
            const Icon icon = m_layout.lastMessageIsCritical() ? Icon::Critical : Icon::Exclamation;
            if (m_layout.lastMessageUntitled())
                m_host.untitledMessage(message, icon);
            else
                m_host.message(message, icon);
            return Outcome::Failed;
        }
        if (!fitsOneSheet(document, candidate.fregno))
            return Outcome::Stopped;
        m_host.delay();

        if (!print) {
            // A preview records nothing and makes no PDF; the operator may stop the run from it.
            if (!m_host.previewDocument(document))
                return Outcome::Stopped;
            ++serial; // the serial box keeps its value: a preview uses no stationery
            if (rules.secondDelay)
                m_host.delay();
            continue;
        }

        if (!pdfMode) {
            // A sheet whose number could not be recorded now is not sent.
            if (!store.canWriteBackNow()) {
                m_host.message(CertificatePieces::sheetNotSent(certNo, candidate.fregno, store.lastError()),
                               Icon::None);
                return Outcome::Failed;
            }
            const QString sheet = CertificatePieces::sheetLabel(certNo, candidate.fregno);
            QString printError;
            if (!m_host.printDocument(document, &printError)) {
                // A print failure is reported as error 482 with the sheet label and the
                // not-printed ending.
                fail(QStringLiteral("482"), sheet + printError + CertificatePieces::sheetNotPrinted());
                return Outcome::Failed;
            }
            const bool confirmed =
                !rules.confirmPrint ||
                m_host.askYesNo(QStringLiteral("Is certificate printed Successfully?"), Icon::Information);
            // Printed or waste, the sheet is used.
            ++serial;
            m_host.setSerial(QString::number(serial));
            // A waste sheet is neither recorded nor exported; the candidate is not tried again in
            // this run and the next one takes the next number.
            if (!confirmed) {
                m_host.message(QStringLiteral("Remove the waste certificate and click ok to continue"),
                               Icon::Information);
                continue;
            }
            // The injected clock gives both the print date and time; the certificate date is the
            // entered one only when the layout uses it.
            const QDateTime now = m_clock();
            const CertPrintStore::Printed printed{candidate.fregno,
                                                  candidate.fdegree,
                                                  certNo,
                                                  rules.certificateDate ? certificateDate : now.date(),
                                                  now.date(),
                                                  printTimeText(now.time()),
                                                  m_context.userName,
                                                  rules.printDetails};
            CertPrintStore::WriteBack written;
            // A negative changed count marks a failed write; the captured `written` keeps the last
            // attempt's result for the checks below.
            const auto write = [&]() -> std::optional<QSqlError> {
                written = store.writeBack(printed);
                return written.changed < 0 ? std::optional(store.lastError()) : std::nullopt;
            };
            if (!recordPrintedSheet(m_host, m_context.db, certNo, candidate.fregno, write))
                return Outcome::Failed;
            // Another candidate took the number between the holder check and the write-back.
            if (!written.holder.isEmpty()) {
                m_host.message(sheet + CertificatePieces::sheetWasted(written.holder), Icon::Critical);
                return Outcome::Failed;
            }
            // Zero rows or several rows changed both stop the run, since the sheet is printed but
            // its number is not reliably recorded.
            if (written.changed != 1) {
                m_host.message(sheet +
                                   (written.changed == 0 ? QStringLiteral("its row is gone or already numbered.")
                                                         : QStringLiteral("more than one row matched.")) +
                                   CertificatePieces::sheetNotRecorded() + QStringLiteral(" The run is stopped."),
                               Icon::Critical);
                return Outcome::Failed;
            }
            ++m_printed;
        } else {
            // The depository mode prints nothing; the serial box only advances.
            ++serial;
            m_host.setSerial(QString::number(serial));
        }

        // The depository copy, only of a certificate whose number is recorded.
        if (pdfs && pdfName.isEmpty()) {
            m_missingPdfs << candidate.fregno + QStringLiteral(" (") + unnamedPdf + QLatin1Char(')');
            m_pdfFailures.append({unnamedPdf, candidate.fregno});
        } else if (pdfs) {
            QString pdfError;
            // A failed export is shown and listed, but the run goes on.
            if (m_layout.exportPdf(document, pdfs->path(pdfName), certNo, &pdfError)) {
                pdfs->add(pdfName);
            } else {
                m_host.titledMessage(pdfError, Icon::Information, QStringLiteral("Error Creating PDF"));
                m_missingPdfs << candidate.fregno + QStringLiteral(" (") + pdfError + QLatin1Char(')');
                m_pdfFailures.append({pdfError, candidate.fregno});
            }
        }
        if (rules.secondDelay)
            m_host.delay();
    }
    // Reached only when every candidate has been handled; the closing text includes the skip and
    // PDF lists.
    m_host.message(closingText(), Icon::Information);
    return Outcome::Completed;
}
