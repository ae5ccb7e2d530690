#pragma once

#include <QString>
#include <optional>

struct Document;

// A certificate takes exactly one sheet: every certificate run lays the certificate out before
// it previews, prints or files it, and stops before one that does not fit, so that no number is
// given to a sheet that is not the certificate's.
namespace CertificateSheet {

// Nothing when the certificate fits on one sheet; else the message that stops the run.
std::optional<QString> refusal(const Document &certificate, const QString &regNo);

} // namespace CertificateSheet
