/*
 * Turns an institution code, certificate type and Temp flag into a procedure name, and keeps two
 * registries keyed by that name: factories of layouts and factories of whole runs. Both registries
 * are function-local statics, built on first use. A name can be looked up in either registry, and
 * notAvailableText gives the message for a name that neither holds.
 */
#include "CertificateLayouts.h"

#include <QHash>

namespace CertificateLayouts {

namespace {

// A function-local static is built on first call, so registrations made during static
// initialisation elsewhere still find it.
QHash<QString, Factory> &registry()
{
    static QHash<QString, Factory> layouts;
    return layouts;
}

QHash<QString, RunFactory> &runs()
{
    static QHash<QString, RunFactory> procedures;
    return procedures;
}

} // namespace

// Unit "001" gets one procedure whatever the type; Temp matters only for types "1" and "2". For
// example, "003"/"2"/temp gives Gen_Data_Report_ZTB, "008"/"2"/temp gives Gen_Data_Report_VRDA_2,
// and unit "005" gives an empty name.
QString chooseProcedure(const QString &unitCode, const QString &certType, bool temp)
{
    if (unitCode == QLatin1String("001"))
        return QStringLiteral("Gen_Data_Report_Datareport");
    if (unitCode != QLatin1String("003") && unitCode != QLatin1String("008"))
        return {};
    if (certType == QLatin1String("1") || certType == QLatin1String("2")) {
        if (!temp)
            return QStringLiteral("Gen_Data_Report");
        if (unitCode == QLatin1String("003"))
            return QStringLiteral("Gen_Data_Report_ZTB");
        return certType == QLatin1String("1") ? QStringLiteral("Gen_Data_Report_VRDA")
                                              : QStringLiteral("Gen_Data_Report_VRDA_2");
    }
    if (certType == QLatin1String("3"))
        return QStringLiteral("Gen_Data_Report_Phd");
    if (certType == QLatin1String("R"))
        return QStringLiteral("Gen_Data_Rank");
    if (certType == QLatin1String("G"))
        return QStringLiteral("Gen_Data_Gold");
    if (certType == QLatin1String("C"))
        return QStringLiteral("Gen_Data_Cash");
    return {};
}

void registerLayout(const QString &procedure, Factory factory)
{
    registry().insert(procedure, std::move(factory));
}

void unregisterLayout(const QString &procedure)
{
    // Both registries are cleared, so isRegistered turns false for the name.
    registry().remove(procedure);
    runs().remove(procedure);
}

bool isRegistered(const QString &procedure)
{
    return registry().contains(procedure) || runs().contains(procedure);
}

std::unique_ptr<CertificateLayout> create(const QString &procedure)
{
    // A missing key yields an empty std::function, which tests false, so nullptr is returned.
    const Factory factory = registry().value(procedure);
    return factory ? factory() : nullptr;
}

void registerRun(const QString &procedure, RunFactory factory)
{
    runs().insert(procedure, std::move(factory));
}

std::unique_ptr<CertificateProcedure> createRun(const QString &procedure)
{
    const RunFactory factory = runs().value(procedure);
    return factory ? factory() : nullptr;
}

QString notAvailableText(const QString &procedure)
{
    return QStringLiteral("The certificate format %1 is not available in this installation. "
                          "Nothing was printed.")
        .arg(procedure);
}

} // namespace CertificateLayouts
