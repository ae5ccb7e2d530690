#pragma once

#include <QString>

struct Document;

// The depository copy of a certificate: the page as printed, with the watermark picture (when
// the data folder has img/mcwm.jpg) in the header layer and the certificate number in a
// borderless box at the top, written whole or not at all.
namespace CertificatePdfExport {

// The watermark picture img/mcwm.jpg of the pictures' folder, found without regard to case; empty
// when absent.
QString watermarkPath(const QString &pictureFolder);

// Adds the watermark (when watermark is not empty) and the number box to a copy of the page
// and writes it to path; false with the reason.
bool ExportCertificatePdf(const Document &page, const QString &path, const QString &certNo,
                          const QString &watermark, QString *error);

} // namespace CertificatePdfExport
