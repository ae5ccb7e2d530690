#pragma once

#include "certificates/printing/CertificateProcedure.h"

#include <QDate>
#include <functional>

// The degree certificate of institution "001" (Gen_Data_Report_Datareport): one report design
// per certificate type, its labels moved by the operator's offsets; each printed certificate is
// numbered, written back and listed in RECCERT as the latest run. A preview writes nothing.
class DataReportCertificate : public CertificateProcedure
{
public:
    static QString procedure();
    static void registerRun();

    void run(const CertificateRun::Context &context, const CertificateSelection &selection,
             CertificateRunHost &host) override;

    // The day of printing (tests fix it).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

private:
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
};
