/*
 * Prints rank, gold-medal and cash-award certificates for a range of registrations, and records
 * each printed sheet's number through AwardStore. registerRuns files one AwardProcedure factory
 * per kind under its procedure name in CertificateLayouts, and the procedure builds an
 * AwardCertificateRun and calls run. Before the first sheet, run checks the date, the texts file,
 * the user name, the registrations, the start serial and the whole number range. It then types
 * each page with AwardPage and refuses a page that overflows its sheet. A preview only shows the
 * page; a print sends it, asks for confirmation and writes the number back.
 */
#include "AwardCertificateRun.h"

#include "certificates/awards/AwardPage.h"
#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificatePieces.h"
#include "certificates/printing/CertificateSheet.h"
#include "certificates/printing/standard/CertificateTexts.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/docs/DocumentModel.h"
#include "platform/files/DataFolder.h"


namespace {

using Icon = CertificateRunHost::Icon;

// RANKREG's widths of the certificate number and the printing user.
constexpr int certNoWidth = 10;
// run refuses a user name longer than this before it reads any registration.
constexpr int printedByWidth = 20;
// isWholeRupees refuses an amount text longer than this.
constexpr int amountWidth = 10;

double inchesAsPoints(double inches)
{
    // The page set-up takes single-precision inches, as the shared run's does.
    return pointsFromInches(double(float(inches)));
}

// Accepts only a non-null amount of one to ten digits that is not all zeros: "0500" passes, while
// "0", "12.50" and "" do not.
bool isWholeRupees(const AwardRegistration &r)
{
    const QString amount = r.famount.trimmed();
    if (r.amountNull || amount.isEmpty() || amount.size() > amountWidth)
        return false;
    bool nonZero = false;
    for (const QChar c : amount) {
        if (c < u'0' || c > u'9')
            return false;
        nonZero = nonZero || c != u'0';
    }
    return nonZero;
}

// The run as the printing window starts it by procedure name.
class AwardProcedure : public CertificateProcedure
{
public:
    // Holds only the kind; each run call builds a fresh AwardCertificateRun, so nothing carries
    // over between runs.
    explicit AwardProcedure(AwardKind kind) : m_kind(kind) {}
    void run(const CertificateRun::Context &context, const CertificateSelection &selection,
             CertificateRunHost &host) override
    {
        AwardCertificateRun(m_kind, context, host).run(selection);
    }

private:
    AwardKind m_kind;
};

} // namespace

AwardCertificateRun::AwardCertificateRun(AwardKind kind, CertificateRun::Context context, CertificateRunHost &host)
    : m_kind(kind), m_context(std::move(context)), m_host(host)
{
}

// These names are the keys that registerRuns files the factories under; a kind outside the three
// gives an empty name.
QString AwardCertificateRun::procedure(AwardKind kind)
{
    switch (kind) {
    case AwardKind::Rank:
        return QStringLiteral("Gen_Data_Rank");
    case AwardKind::Gold:
        return QStringLiteral("Gen_Data_Gold");
    case AwardKind::Cash:
        return QStringLiteral("Gen_Data_Cash");
    }
    return {};
}

// Each lambda captures its kind by value, so the factory filed under "Gen_Data_Cash" always makes
// a cash procedure.
void AwardCertificateRun::registerRuns()
{
    for (AwardKind kind : {AwardKind::Rank, AwardKind::Gold, AwardKind::Cash})
        CertificateLayouts::registerRun(procedure(kind), [kind] { return std::make_unique<AwardProcedure>(kind); });
}

QString AwardCertificateRun::textsFileName()
{
    return QStringLiteral("award-certificates.ini");
}

// Messages sent through here carry no icon, unlike the exclamation and critical messages of the
// checks.
void AwardCertificateRun::fail(const QString &text)
{
    m_host.message(text, Icon::None);
}

// Each row's write-back key is compared with the keys before it. The line of every later duplicate
// is listed once, and any duplicate refuses the run.
bool AwardCertificateRun::checkDistinct(const QList<AwardRegistration> &rows)
{
    QList<QVariantList> keys;
    QStringList refused;
    for (const AwardRegistration &r : rows) {
        const QVariantList key = AwardStore::writeBackKey(m_kind, r);
        const QString line = m_kind == AwardKind::Rank
                                 ? QStringLiteral("%1 %2 rank %3").arg(r.fregno, r.fdegree, r.frank)
                                 : QStringLiteral("%1 %2 %3").arg(r.fregno, r.fdegree, r.fsubject);
        if (keys.contains(key) && !refused.contains(line))
            refused << line;
        keys << key;
    }
    if (refused.isEmpty())
        return true;
    m_host.message((m_kind == AwardKind::Rank
                        ? QStringLiteral("Two registrations of one candidate have the same degree and rank")
                        : QStringLiteral("Two registrations of one candidate have the same degree, subject, donor and "
                                         "amount")) +
                       QStringLiteral(": their numbers could not be recorded apart. Nothing was printed.\n") +
                       refused.join(QLatin1Char('\n')),
                   Icon::Exclamation);
    return false;
}

bool AwardCertificateRun::checkBeforeFirst(AwardStore &store, const QList<AwardRegistration> &rows,
                                           const CertificateSelection &selection, qint64 serial)
{
    // The run uses the numbers serial to serial + count - 1: starting at 500 with 3 rows, the last
    // is CertNo(prefix, 502), and only that one is measured.
    const QString lastNumber = CertNo(selection.prefix, serial + rows.size() - 1);
    if (lastNumber.size() > certNoWidth) {
        m_host.message(
            QStringLiteral("Certificate No. %1 is longer than %2 characters.").arg(lastNumber).arg(certNoWidth),
            Icon::Exclamation);
        return false;
    }
    if (!checkDistinct(rows))
        return false;
    // Every number a print may use, before its first sheet (a preview uses none).
    if (selection.operation == QLatin1String("print")) {
        // nullopt means the clash query failed; an empty list means no number of the range is in
        // use.
        const std::optional<QStringList> clashes = store.numberClashes(selection.prefix, serial, int(rows.size()));
        if (!clashes) {
            fail(CertificatePieces::databaseError(store.lastError()));
            return false;
        }
        if (!clashes->isEmpty()) {
            m_host.message(QStringLiteral("Certificate No. already exist!!\r") + clashes->join(QLatin1Char('\r')),
                           Icon::Critical);
            m_host.focusDegree();
            return false;
        }
    }
    // Rank and gold runs end their checks here; only cash awards have amounts to check.
    if (m_kind != AwardKind::Cash)
        return true;
    QStringList refused;
    for (const AwardRegistration &r : rows)
        if (!isWholeRupees(r))
            refused << QStringLiteral("%1 %2: \"%3\"").arg(r.fregno, r.fsubject, r.famount);
    if (refused.isEmpty())
        return true;
    m_host.message(QStringLiteral("The cash prize amount must be a whole number of rupees. Nothing was printed.\n") +
                       refused.join(QLatin1Char('\n')),
                   Icon::Exclamation);
    return false;
}

bool AwardCertificateRun::writeBack(AwardStore &store, const AwardRegistration &row, const QString &certNo,
                                    const QDate &certificateDate)
{
    // One clock reading supplies both the printed date and the time text.
    const QDateTime now = m_clock();
    const AwardStore::Printed printed{m_kind,
                                      row,
                                      certNo,
                                      certificateDate,
                                      now.date(),
                                      CertificateRun::printTimeText(now.time()),
                                      m_context.userName};
    AwardStore::WriteBack result;
    const auto write = [&]() -> std::optional<QSqlError> {
        result = store.writeBack(printed);
        // A negative changed count goes to recordPrintedSheet as the store's last error; zero or
        // several matched rows are not errors here and are handled below.
        return result.changed < 0 ? std::optional(store.lastError()) : std::nullopt;
    };
    if (!CertificateRun::recordPrintedSheet(m_host, m_context.db, certNo, row.fregno, write))
        return false;
    if (result.changed == 1)
        return true;
    // The holder's register number is named first when there is one; otherwise 0 rows changed
    // means the registration is gone or already numbered, and more than 1 means several matched.
    const QString why = !result.holder.isEmpty()
                            ? QStringLiteral("Reg. No. %1 holds that number already.").arg(result.holder)
                        : result.changed == 0 ? QStringLiteral("its registration is gone or already numbered.")
                                              : QStringLiteral("more than one registration matched.");
    m_host.message(QStringLiteral("Certificate No. %1 could not be recorded for Reg. No. %2: %3 The run is stopped.")
                       .arg(certNo, row.fregno, why),
                   Icon::Critical);
    return false;
}

AwardCertificateRun::Outcome AwardCertificateRun::run(const CertificateSelection &selection)
{
    // Reset on each run so the count covers only the sheets this run records.
    m_printed = 0;

    // Everything that would stop the run halfway is checked before the first sheet.
    const QDate certificateDate = CertificateRun::parseCertificateDate(selection.certDate);
    if (!certificateDate.isValid()) {
        m_host.message(QStringLiteral("Enter a valid certificate date (dd/mm/yyyy) in the Printed box"),
                       Icon::Exclamation);
        return Outcome::Failed;
    }
    // The three English texts read here become the page's campus name, locality and district.
    CertificateTexts texts(QStringLiteral("award certificates"),
                           {QStringLiteral("CampusName"), QStringLiteral("Locality"), QStringLiteral("District")},
                           {}, QStringLiteral("Place"));
    QString message;
    const std::optional<QString> textsPath = CertificatePieces::textsFile(m_textsPath, textsFileName(), &message);
    if (!textsPath || !texts.load(*textsPath, &message)) {
        m_host.message(message, Icon::Exclamation);
        return Outcome::Failed;
    }
    if (m_context.userName.size() > printedByWidth) {
        m_host.message(
            QStringLiteral("User name %1 is longer than %2 characters.").arg(m_context.userName).arg(printedByWidth),
            Icon::Exclamation);
        return Outcome::Failed;
    }

    AwardStore store(m_context.db, m_context.convoCode);
    AwardStore::Range range;
    // "99" in the Name Left box (text(12)) prints every degree of the range, except cash awards.
    range.allDegrees = m_kind != AwardKind::Cash && selection.offsets.value(1) == QLatin1String("99");
    range.degree = selection.degree;
    range.fromRegNo = selection.fromRegNo;
    range.toRegNo = selection.toRegNo;
    const std::optional<QList<AwardRegistration>> rows = store.registrations(m_kind, range);
    if (!rows) {
        fail(CertificatePieces::databaseError(store.lastError()));
        return Outcome::Failed;
    }
    // An empty range returns NothingSelected rather than Failed and sends focus back to the degree
    // box.
    if (rows->isEmpty()) {
        m_host.message(QStringLiteral("No Records found for the given range"), Icon::Exclamation);
        m_host.focusDegree();
        return Outcome::NothingSelected;
    }
    bool numeric = false;
    // The start serial must be a whole number of zero or more after trimming: " 42 " gives 42,
    // while "4a" or "-1" stops the run.
    qint64 serial = selection.startSerial.trimmed().toLongLong(&numeric);
    if (!numeric || serial < 0) {
        fail(CertificatePieces::runtimeError(QStringLiteral("13"), QStringLiteral("Type mismatch")));
        return Outcome::Failed;
    }
    if (!checkBeforeFirst(store, *rows, selection, serial))
        return Outcome::Failed;

    AwardPageSettings page;
    page.db = m_context.db;
    page.databaseName = m_context.databaseName;
    page.unitCode = m_context.unitCode;
    page.certificateDateText = selection.certDate;
    page.campusName = texts.english(QStringLiteral("CampusName"));
    page.locality = texts.english(QStringLiteral("Locality"));
    page.district = texts.english(QStringLiteral("District"));
    // A missing picture folder ends the run as Stopped, after every check has passed but before
    // any sheet.
    const std::optional<QString> pictureFolder = CertificatePieces::pictureFolder(m_pictureFolder, &message);
    if (!pictureFolder) {
        m_host.message(message, Icon::Exclamation);
        return Outcome::Stopped;
    }
    page.pictureFolder = *pictureFolder;

    CertificateSettings headingSettings;
    headingSettings.databaseName = m_context.databaseName;
    headingSettings.unitCode = m_context.unitCode;

    const bool print = selection.operation == QLatin1String("print");
    // Rank and gold-medal previews: one document, a page per registration.
    const bool oneDocument = !print && m_kind != AwardKind::Cash;
    // The run document collects the pages of a rank or gold preview; in every other case each
    // registration is typed into its own document.
    Document runDocument;
    DocumentCursor runCursor(runDocument);

    for (qsizetype i = 0; i < rows->size(); ++i) {
        // A share that drops during the run stops it before the next sheet: no sheet without its pictures.
        const AwardRegistration &row = rows->at(i);
        // Each row's number is taken from the serial before it moves on, and a preview advances
        // the serial for each row as well.
        const QString certNo = CertNo(selection.prefix, serial);
        if (const std::optional<QString> missing = DataFolder::sharedFolderMissing()) {
            // Before the first sheet nothing of the run was written.
            m_host.message(i == 0 ? *missing : CertificatePieces::shareGoneBeforeSheet(*missing, certNo, row.fregno),
                           Icon::Exclamation);
            return Outcome::Stopped;
        }
        m_host.setStatus(QStringLiteral("Printing Certificate ") + certNo + QStringLiteral(" for Reg. No. - ") +
                         row.fregno);

        Document ownDocument;
        DocumentCursor ownCursor(ownDocument);
        // Page set-up and paragraph settings are applied to whichever cursor this row types into,
        // so in one document they are set again for every page.
        DocumentCursor &cursor = oneDocument ? runCursor : ownCursor;
        const int firstBlock = int(cursor.document().blocks.size()) - 1; // where this registration's page starts
        PageSetup &setup = cursor.pageSetup();
        setup.paper = PaperSize::A4;
        setup.orientation = Orientation::Portrait;
        // The top margin depends on the kind and on whether this registration's university code
        // has a heading line.
        const bool heading = CertificatePieces::hasHeadingLine(row.funivcode, headingSettings);
        setup.topMargin = inchesAsPoints(AwardPage::topMarginInches(m_kind, heading));
        setup.bottomMargin = inchesAsPoints(0.25);
        setup.leftMargin = inchesAsPoints(0.8);
        setup.rightMargin = setup.leftMargin;
        cursor.setLineSpacing(LineSpacing::lines(AwardPage::lineSpacingLines(m_kind)));
        cursor.setSpaceAfter(0);
        cursor.setAlignment(Alignment::Center);

        AwardPage::Failure failure;
        if (!AwardPage::type(m_kind, row, page, cursor, &failure)) {
            m_host.message(failure.message, failure.icon);
            return Outcome::Failed;
        }
        // A certificate takes exactly one sheet: one that does not fit is neither shown nor numbered.
        const std::optional<QString> refusal =
            CertificateSheet::refusal(oneDocument ? runDocument.partFrom(firstBlock) : ownDocument, row.fregno);
        if (refusal) {
            m_host.message(*refusal, Icon::Exclamation);
            return Outcome::Stopped;
        }
        // Cash awards wait on the host's delay before each preview or print.
        if (m_kind == AwardKind::Cash)
            m_host.delay();

        if (!print) {
            // A cash preview shows each registration's own document at once, and previewDocument
            // returning false stops the run.
            if (m_kind == AwardKind::Cash && !m_host.previewDocument(ownDocument))
                return Outcome::Stopped;
            ++serial; // the serial box keeps its value: a preview uses no stationery
            // Page breaks go only between pages, never after the last one.
            if (oneDocument && i + 1 < rows->size())
                runCursor.insertPageBreak();
            continue;
        }

        // A sheet whose number could not be recorded now is not sent.
        if (!store.canWriteBackNow()) {
            fail(CertificatePieces::sheetNotSent(certNo, row.fregno, store.lastError()));
            return Outcome::Failed;
        }
        QString printError;
        // A print error stops the run before the serial moves and before anything is recorded.
        if (!m_host.printDocument(ownDocument, &printError)) {
            fail(CertificatePieces::runtimeError(QStringLiteral("482"), printError));
            return Outcome::Failed;
        }
        const bool confirmed =
            m_host.askYesNo(QStringLiteral("Is certificate printed Successfully?"), Icon::Information);
        // Printed or waste, the sheet is used.
        ++serial;
        m_host.setSerial(QString::number(serial));
        // A waste sheet uses up its number without recording it: with serial 100 and the first
        // sheet wasted, the first registration stays unnumbered and the next gets 101.
        if (!confirmed) {
            m_host.message(QStringLiteral("Remove the waste certificate and click ok to continue"), Icon::Information);
            continue;
        }
        // A failed write-back stops the run after the sheet was printed, when the serial box
        // already shows the next number.
        if (!writeBack(store, row, certNo, certificateDate))
            return Outcome::Failed;
        ++m_printed;
    }
    // The rank or gold preview opens once, after all its pages are typed.
    if (oneDocument)
        m_host.open(runDocument);
    // Reached after a preview as after a print, and also when every printed sheet was marked as
    // waste.
    m_host.message(QStringLiteral("Printed Successfully"), Icon::Information);
    return Outcome::Completed;
}
