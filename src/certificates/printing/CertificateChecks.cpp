/*
 * Runs a print command's checks in a fixed order and returns the first refusal as a PrintCheck
 * carrying its message, icon, focus and, where set, a title or closeWindow; a default PrintCheck
 * means every check passed. Only types "1" and "2" count candidates through CertPrintStore, create
 * the depository folders and, outside PDF mode, test the stationery numbers for clashes. A store
 * call that returns nothing becomes a refusal showing the store's last error.
 */
#include "CertificateChecks.h"

#include "certificates/printing/CertPrintStore.h"
#include "platform/db/Sql.h"
#include "platform/files/DataFolder.h"

#include <QStringList>

namespace {

using Icon = CertificateRunHost::Icon;

// The title stays empty, so the program's title is shown.
PrintCheck refuse(const QString &message, Icon icon, PrintCheck::Focus focus)
{
    PrintCheck check;
    check.passed = false;
    check.message = message;
    check.icon = icon;
    check.focus = focus;
    return check;
}

// Reads lastError, so call it only right after the store call that returned nothing.
PrintCheck databaseError(const CertPrintStore &store)
{
    PrintCheck check = refuse(Sql::shownError(store.lastError()), Icon::Exclamation, PrintCheck::Focus::None);
    check.title = QStringLiteral("Message");
    return check;
}

} // namespace

bool isCertificateType(const QString &type)
{
    static const QStringList types{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("G")};
    return types.contains(type);
}

PrintCheck checkBeforePrinting(CertPrintStore &store, const CertificateSelection &selection)
{
    if (!isCertificateType(selection.certType))
        return refuse(QStringLiteral("Invalid Certificate Type"), Icon::Exclamation, PrintCheck::Focus::CertType);

    if (selection.certType == QLatin1String("1") || selection.certType == QLatin1String("2")) {
        const QString noRows = QStringLiteral("No records found for the given range");
        // PDF mode rebuilds numbered certificates, so it needs numbered rows; a printing run needs
        // unnumbered ones.
        const std::optional<int> wanted = store.countInRange(
            selection, selection.pdfMode ? CertPrintStore::Numbered::Yes : CertPrintStore::Numbered::No);
        if (!wanted)
            return databaseError(store);
        if (*wanted == 0)
            return refuse(noRows, Icon::Exclamation, PrintCheck::Focus::Degree);
        // This count, numbered or not, also sets how many serials the clash check covers.
        const std::optional<int> all = store.countInRange(selection, CertPrintStore::Numbered::Either);
        if (!all)
            return databaseError(store);
        if (*all == 0)
            return refuse(noRows, Icon::Exclamation, PrintCheck::Focus::Degree);

        // The depository's PDF files go there.
        DataFolder::ensureFolder(QStringLiteral("CSV"));
        QString missing;
        // An empty result refuses with the text that ensureFolder put into missing.
        if (DataFolder::ensureFolder(QStringLiteral("CSV/DCPDF"), &missing).isEmpty())
            return refuse(missing, Icon::Exclamation, PrintCheck::Focus::None);

        if (!selection.pdfMode) {
            bool numeric = false;
            // The serial is trimmed, so " 61 " gives 61; "6A" or "-1" is refused as a type
            // mismatch.
            const qint64 first = selection.startSerial.trimmed().toLongLong(&numeric);
            if (!numeric || first < 0) {
                PrintCheck check = refuse(QStringLiteral("Type mismatch"), Icon::Exclamation, PrintCheck::Focus::None);
                check.title = QStringLiteral("Message");
                return check;
            }
            // As many numbers as active candidates in the range, numbered or not.
            const std::optional<QStringList> clashes = store.numberClashes(selection.prefix, first, *all);
            if (!clashes)
                return databaseError(store);
            if (!clashes->isEmpty())
                return refuse(QStringLiteral("Certificate No. already exist!!\r") + clashes->join(QLatin1Char('\r')),
                              Icon::Critical, PrintCheck::Focus::Degree);
        }
    }

    // Every certificate type reaches this check, including "3", "R", "C" and "G".
    if (selection.convDate.isEmpty()) {
        PrintCheck check = refuse(QStringLiteral("Define Convocation Date in Control Screen"), Icon::Exclamation,
                                  PrintCheck::Focus::None);
        check.closeWindow = true;
        return check;
    }
    return {};
}
