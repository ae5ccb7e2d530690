#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/CertificateProcedure.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The choice of layout by institution code, certificate type and the "Temp" box, and the
// layouts this installation has, registered by the procedure name the choice gives.
namespace CertificateLayouts {

using Factory = std::function<std::unique_ptr<CertificateLayout>()>;

// The procedure for unitCode/certType/temp ("Gen_Data_Report", "Gen_Data_Report_ZTB", ...);
// empty when the institution has none (nothing is generated).
QString chooseProcedure(const QString &unitCode, const QString &certType, bool temp);

// Registers (or replaces) the layout run under a procedure name.
void registerLayout(const QString &procedure, Factory factory);
void unregisterLayout(const QString &procedure);
bool isRegistered(const QString &procedure);
// A new layout of that procedure, or nullptr when none is registered.
std::unique_ptr<CertificateLayout> create(const QString &procedure);

// Formats that are whole runs, registered by procedure name beside the layouts.
using RunFactory = std::function<std::unique_ptr<CertificateProcedure>()>;
void registerRun(const QString &procedure, RunFactory factory);
// A new run of that procedure, or nullptr when it is none (it may be a layout).
std::unique_ptr<CertificateProcedure> createRun(const QString &procedure);

// Shown when the chosen procedure has no layout in this installation.
QString notAvailableText(const QString &procedure);

} // namespace CertificateLayouts
