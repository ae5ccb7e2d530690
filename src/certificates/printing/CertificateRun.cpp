#include "CertificateRun.h"

#include "certificates/printing/CertPrintStore.h"
#include "platform/db/Sql.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/docs/DocumentModel.h"
#include "platform/files/DataFolder.h"

#include <QLocale>

namespace {

double inchesAsPoints(double inches)
{
    // The page set-up takes single-precision inches.
    return pointsFromInches(double(float(inches)));
}

int partCount(const QString &name)
{
    return name.isEmpty() ? 0 : int(name.split(QLatin1Char(' ')).size());
}

} // namespace

CertificateRun::CertificateRun(Context context, CertificateRunHost &host, CertificateLayout &layout)
    : m_context(std::move(context))
    , m_host(host)
    , m_layout(layout)
{
}

QString CertificateRun::findPhoto(const QString &folder, const QString &regNo)
{
    if (!DataFolder::isPlainName(regNo))
        return {};
    for (const char *extension : {".jpg", ".jpeg", ".bmp"}) {
        const QString found = DataFolder::findNoCase(folder, regNo + QLatin1String(extension));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool CertificateRun::namesMatch(const QString &name, const QString &nameKannada)
{
    return partCount(name) == partCount(nameKannada);
}

QDate CertificateRun::parseCertificateDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString CertificateRun::printTimeText(const QTime &time)
{
    return QLocale::c().toString(time, QStringLiteral("hh:mm:ss AP"));
}

bool CertificateRun::fail(const QString &number, const QString &description)
{
    m_host.message(QStringLiteral("Error Message  : Err No. ") + number + QStringLiteral("  ") + description,
                   CertificateRunHost::Icon::None);
    return false;
}

QString CertificateRun::closingText() const
{
    QString text = QStringLiteral("Printed Successfully");
    if (!m_skipped.isEmpty()) {
        text += QStringLiteral("\n\n%1 candidate(s) skipped:\n").arg(m_skipped.size());
        text += m_skipped.join(QLatin1Char('\n'));
    }
    return text;
}

CertificateRun::Outcome CertificateRun::run(const CertificateSelection &selection)
{
    m_skipped.clear();
    m_printed = 0;
    using Icon = CertificateRunHost::Icon;

    // A wrong date would be written to every certificate of the run.
    const QDate certificateDate = parseCertificateDate(selection.certDate);
    if (!certificateDate.isValid()) {
        m_host.message(QStringLiteral("Enter a valid certificate date (dd/mm/yyyy) in the Printed box"),
                       Icon::Exclamation);
        return Outcome::Failed;
    }

    CertPrintStore store(m_context.db, m_context.convoCode);
    const std::optional<QList<CertificateCandidate>> candidates = store.candidates(selection);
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
    settings.colour = selection.colour;
    settings.degkan = store.degreeInKannada();
    settings.db = m_context.db;
    bool offsetNumeric = false;
    settings.sideOffset = selection.nameTop.trimmed().toDouble(&offsetNumeric);
    if (!offsetNumeric)
        settings.sideOffset = 0;

    QString message;
    if (!m_layout.prepare(settings, &message)) {
        m_host.message(message, Icon::Exclamation);
        return Outcome::Failed;
    }

    // Every number the run may use, against every certificate of the convocation.
    const std::optional<QStringList> clashes = store.numberClashes(selection.prefix, serial, int(candidates->size()));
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

    const bool print = selection.operation == QLatin1String("print");
    for (const CertificateCandidate &candidate : *candidates) {
        const QString certNo = CertNo(selection.prefix, serial);
        m_host.setStatus(QStringLiteral("Printing Certificate ") + certNo + QStringLiteral(" for Reg. No. - ")
                         + candidate.fregno);

        if (!namesMatch(candidate.fname, candidate.fnamekan)) {
            m_skipped << candidate.fregno + QStringLiteral(" (English and Kannada names differ)");
            continue;
        }
        if (!DataFolder::isPlainName(candidate.fregno)) {
            m_skipped << candidate.fregno + QStringLiteral(" (register number cannot name a photo file)");
            continue;
        }
        settings.photoFile = findPhoto(m_context.photoFolder, candidate.fregno);
        if (settings.photoFile.isEmpty()
            && !m_host.askYesNo(QStringLiteral("Photo not found. Do you want to print the certificate without photo?"),
                                Icon::Question)) {
            m_skipped << candidate.fregno + QStringLiteral(" (no photo)");
            continue;
        }

        // Another operator may have used the number since the run began.
        const std::optional<QString> holder = store.numberHolder(certNo);
        if (!holder) {
            fail(Sql::errorNumber(store.lastError()), Sql::errorDescription(store.lastError()));
            return Outcome::Failed;
        }
        if (!holder->isEmpty()) {
            m_host.message(QStringLiteral("Certificate No. already exist!!\r") + *holder, Icon::Critical);
            m_host.focusDegree();
            return Outcome::Stopped;
        }

        settings.certNo = certNo;
        Document document;
        DocumentCursor cursor(document);
        PageSetup &page = cursor.pageSetup();
        page.paper = PaperSize::A4;
        page.orientation = Orientation::Portrait;
        const bool heading = m_context.databaseName == QLatin1String("CONVODIST")
            || (!candidate.funivcode.isEmpty() && candidate.funivcode != m_context.unitCode);
        page.topMargin = inchesAsPoints(heading ? 3.2 : 3.3);
        page.bottomMargin = inchesAsPoints(0.25);
        page.leftMargin = inchesAsPoints(0.7 - settings.sideOffset);
        page.rightMargin = page.leftMargin;

        if (!m_layout.build(candidate, settings, cursor, &message)) {
            m_host.message(message, Icon::Exclamation);
            return Outcome::Failed;
        }
        m_host.delay();

        if (!print) {
            if (!m_host.previewDocument(document))
                return Outcome::Stopped;
            ++serial; // the serial box keeps its value: a preview uses no stationery
            continue;
        }

        QString printError;
        if (!m_host.printDocument(document, &printError)) {
            fail(QStringLiteral("482"), printError);
            return Outcome::Failed;
        }
        const bool confirmed =
            m_host.askYesNo(QStringLiteral("Is certificate printed Successfully?"), Icon::Information);
        // Printed or waste, the sheet is used.
        ++serial;
        m_host.setSerial(QString::number(serial));
        if (!confirmed) {
            m_host.message(QStringLiteral("Remove the waste certificate and click ok to continue"), Icon::Information);
            continue;
        }
        const QDateTime now = m_clock();
        const int changed = store.writeBack({candidate.fregno, candidate.fdegree, certNo, certificateDate, now.date(),
                                             printTimeText(now.time()), m_context.userName});
        if (changed < 0) {
            fail(Sql::errorNumber(store.lastError()), Sql::errorDescription(store.lastError()));
            return Outcome::Failed;
        }
        if (changed != 1) {
            m_host.message(QStringLiteral("Certificate No. %1 could not be recorded for Reg. No. %2: %3 The run is "
                                          "stopped.")
                               .arg(certNo, candidate.fregno,
                                    changed == 0 ? QStringLiteral("its row is gone or already numbered.")
                                                 : QStringLiteral("more than one row matched.")),
                           Icon::Critical);
            return Outcome::Failed;
        }
        ++m_printed;
    }
    m_host.message(closingText(), Icon::Information);
    return Outcome::Completed;
}
