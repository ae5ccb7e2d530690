#pragma once

#include "certificates/printing/CertificateRun.h"
#include "certificates/printing/CertificateSelection.h"

// A certificate format that is a run of its own (its selection, numbering, output and write-back)
// rather than a layout typed by CertificateRun. Registered by procedure name with
// CertificateLayouts like the layouts.
class CertificateProcedure
{
public:
    virtual ~CertificateProcedure() = default;
    virtual void run(const CertificateRun::Context &context, const CertificateSelection &selection,
                     CertificateRunHost &host) = 0;
};
