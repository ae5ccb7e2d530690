#pragma once

#include "certificates/printing/standard/CertificateTexts.h"

// The institution's own texts of the standard certificate, from the data folder's
// config/standard-certificate.ini.
class StandardCertificateTexts : public CertificateTexts
{
public:
    StandardCertificateTexts();

    // The file's name under the data folder's config/.
    static QString fileName();
    // Keys of the [English] section, then of the [Kannada] section, in the order documented.
    static const QStringList &englishKeys();
    static const QStringList &kannadaKeys();
};
