/*
 * Builds the depository PDF file names and explains why a name cannot be built. It also keeps a
 * listing of the folder that ignores case. The run reads the folder once into a Listing, asks
 * contains for each candidate, and calls add after writing each file.
 */
#include "DepositoryPdf.h"

#include "platform/files/DataFolder.h"

#include <QDir>

namespace DepositoryPdf {

// The pieces are joined as they are, and only the whole name is checked: unit "U1", regno "123",
// year "2020" and type "R" give "DC_U1_123_F_2020_R.pdf".
QString fileName(const QString &unitCode, const QString &regNo, const QString &year, const QString &examType)
{
    const QString name = QStringLiteral("DC_") + unitCode + QLatin1Char('_') + regNo + QStringLiteral("_F_") + year
        + QLatin1Char('_') + examType + QStringLiteral(".pdf");
    return DataFolder::isPlainName(name) ? name : QString();
}

QString unnamedReason(const QString &unitCode, const QString &regNo, const QString &year, const QString &examType)
{
    // An empty piece leaves its place empty; any other must be a plain name by itself.
    const auto unusable = [](const QString &piece) { return !piece.isEmpty() && !DataFolder::isPlainName(piece); };
    // Pieces are named in a fixed order: institution code, register number, year, exam type.
    QStringList pieces;
    if (unusable(unitCode))
        pieces << QStringLiteral("institution code");
    if (unusable(regNo))
        pieces << QStringLiteral("register number");
    if (unusable(year))
        pieces << QStringLiteral("year");
    // A closing dot runs into the one of ".pdf".
    if (unusable(examType) || examType.endsWith(QLatin1Char('.')))
        pieces << QStringLiteral("exam type");
    // No single piece is at fault, so no piece is blamed.
    if (pieces.isEmpty())
        return QStringLiteral("no PDF file can be named for it");
    // With three bad pieces the reason reads "institution code, register number and year cannot
    // name a PDF file".
    const QString last = pieces.takeLast();
    return (pieces.isEmpty() ? last : pieces.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last)
        + QStringLiteral(" cannot name a PDF file");
}

Listing::Listing(const QString &folder)
    : m_folder(folder)
{
    // Hidden and system files are listed too, so they count as existing; directories are not
    // listed.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    m_names.reserve(names.size());
    // Names are case-folded on the way in, so "DC_x.pdf" and "dc_X.PDF" are one entry.
    for (const QString &name : names)
        m_names.insert(name.toCaseFolded());
}

bool Listing::contains(const QString &name) const
{
    return m_names.contains(name.toCaseFolded());
}

// Call this after writing a file, so that later contains checks see it without listing the folder
// again.
void Listing::add(const QString &name)
{
    m_names.insert(name.toCaseFolded());
}

// Only joins the name onto the folder; it does not check that the file exists.
QString Listing::path(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

} // namespace DepositoryPdf
