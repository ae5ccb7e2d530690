/*
 * Adds a fontconfig rules file, compiled into the program's Qt resources, to fontconfig's current
 * configuration. install must run before Qt resolves fonts.
 */
#include "platform/kannada/FontSubstitutes.h"

#include <QFile>

#include <fontconfig/fontconfig.h>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the call sits in this file-level function.
static void initFontSubstitutesResource()
{
    Q_INIT_RESOURCE(fontsubstitutes);
}

namespace FontSubstitutes {

QByteArray configText()
{
    initFontSubstitutesResource();
    QFile file(QStringLiteral(":/dqx/fontconfig/dqx-fonts.conf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool install()
{
    const QByteArray text = configText();
    if (text.isEmpty() || !FcInit())
        return false;
    FcConfig *config = FcConfigGetCurrent();
    return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(text.constData()), FcTrue) == FcTrue;
}

} // namespace FontSubstitutes
