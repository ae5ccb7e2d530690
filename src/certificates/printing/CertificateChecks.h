#pragma once

#include "certificates/printing/CertificateRun.h"
#include "certificates/printing/CertificateSelection.h"

class CertPrintStore;

// The checks of a print command before any layout runs, in their order: the certificate type,
// the ranges, the depository folders, the numbers of the stationery and the convocation date.
struct PrintCheck
{
    enum class Focus { None, CertType, Degree };
    bool passed = true;
    QString message;
    QString title; // empty: the program's title
    CertificateRunHost::Icon icon = CertificateRunHost::Icon::None;
    Focus focus = Focus::None;
    bool closeWindow = false;
};

PrintCheck checkBeforePrinting(CertPrintStore &store, const CertificateSelection &selection);

// One of "1", "2", "3", "R", "C", "G", exactly.
bool isCertificateType(const QString &type);
