#pragma once

#include "certificates/awards/AwardStore.h"
#include "certificates/printing/CertificateRun.h"

#include <QSqlDatabase>
#include <QString>

class DocumentCursor;

// What the award pages need besides the registration.
struct AwardPageSettings
{
    QSqlDatabase db;             // the university look-up of the heading
    QString databaseName;        // "CONVO" or "CONVODIST"
    QString unitCode;            // the institution code
    QString certificateDateText; // the "Printed" box as typed
    QString campusName;          // the three place lines of the installation
    QString locality;
    QString district;
    QString pictureFolder; // seal.jpg, regsign.jpg
};

// The rank, gold-medal and cash-award pages, typed at the cursor after the run has set the
// page and the paragraph up: heading, title, the certificate sentence, the date, place and
// signature block, and the seal and signature.
namespace AwardPage {

// Top margin in inches, with and without a heading.
double topMarginInches(AwardKind kind, bool heading);
// Line spacing of the page's paragraphs, in lines.
double lineSpacingLines(AwardKind kind);
// "First" .. "Tenth" for "I" .. "X" compared exactly; empty for anything else.
QString rankWord(const QString &frank);
// The words typed for a cash prize: the amount in words without the blanks at both ends;
// nothing when the amount is not a text of digits.
std::optional<QString> cashWords(const QString &amount);

struct Failure
{
    QString message;
    CertificateRunHost::Icon icon = CertificateRunHost::Icon::Exclamation;
};
// Types the registration's page; false with *failure when the run must end.
bool type(AwardKind kind, const AwardRegistration &registration, const AwardPageSettings &settings,
          DocumentCursor &cursor, Failure *failure);

} // namespace AwardPage
