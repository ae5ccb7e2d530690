/*
 * Decides whether each font name a document uses can be drawn, builds the message shown when one
 * cannot, and turns a character format into the QFont the layout measures and draws with. resolves
 * answers from a process-wide cache guarded by a mutex. It first looks for an installed family of
 * that name in any case, then asks fontconfig whether its substitution rules treat the name
 * differently from a made-up one. checkFonts passes the document's font names through
 * firstMissingFont, which stops at the first name that fails.
 */
#include "DocumentFonts.h"

#include "platform/kannada/KannadaFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>

#include <fontconfig/fontconfig.h>

namespace {

// The families fontconfig tries for a name, after its substitution rules, without the name.
QStringList substitutedFamilies(const QString &name)
{
    QStringList out;
    // The pattern starts with only the family; substitution and the defaults then append the
    // families the configuration's rules add for it.
    FcPattern *pattern = FcPatternCreate();
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcChar8 *value = nullptr;
    // Reads family values by index until fontconfig reports no more; the strings belong to the
    // pattern, so they are copied before it is destroyed.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        out.append(QString::fromUtf8(reinterpret_cast<const char *>(value)));
    FcPatternDestroy(pattern);
    // Dropping the name itself leaves only what substitution added, so two names compare by their
    // fallbacks alone.
    out.removeAll(name);
    return out;
}

} // namespace

namespace DocumentFonts {

bool resolves(const QString &fontName)
{
    // The cache lives for the whole process and keeps both true and false results, so a name is
    // checked once; the lock lets concurrent callers share it.
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QMutexLocker lock(&mutex);
    auto it = known.constFind(fontName);
    if (it != known.constEnd())
        return *it;
    bool found = false;
    const QStringList families = QFontDatabase::families();
    for (const QString &f : families)
        if (f.compare(fontName, Qt::CaseInsensitive) == 0)
            found = true;
    // A name no rule knows gets exactly the fallback list of a made-up name.
    if (!found)
        found = substitutedFamilies(fontName) != substitutedFamilies(QStringLiteral("dqx no such font 7f3a"));
    known.insert(fontName, found);
    return found;
}

QString firstMissingFont(const Document &document)
{
    const QStringList names = document.fontNames();
    for (const QString &name : names)
        if (!resolves(name))
            return name;
    return {};
}

QString missingFontMessage(const QString &fontName)
{
    // Required Kannada families get that module's own wording instead of the generic one.
    if (KannadaFonts::requiredFamilies().contains(fontName, Qt::CaseInsensitive))
        return KannadaFonts::missingFontMessage(fontName);
    return QStringLiteral("The font \"%1\" is not installed. Put its font file into the fonts folder of the data "
                          "folder and start the program again.")
        .arg(fontName);
}

bool checkFonts(const Document &document, QString *error)
{
    const QString missing = firstMissingFont(document);
    if (!missing.isEmpty() && error)
        *error = missingFontMessage(missing);
    return missing.isEmpty();
}

QFont font(const CharFormat &format)
{
    QFont f(format.fontName);
    // Sizes below half a point are raised to 0.5, so a zero or negative size still gives a usable
    // font.
    f.setPointSizeF(qMax(0.5, format.size));
    f.setBold(format.bold);
    f.setItalic(format.italic);
    f.setUnderline(format.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Plain text as the word processor sets it: no kerning, no ligatures.
    f.setKerning(false);
    // PreferNoShaping is cleared again by the layout for runs whose drawn text differs from the
    // typed text.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

} // namespace DocumentFonts
