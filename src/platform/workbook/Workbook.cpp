/*
 * Keeps a workbook's sheets as owned Sheet objects in display order, together with a remembered
 * active sheet. Every insert and rename first runs sheetNameProblem, then a case-insensitive clash
 * check through sheet(name). A failure returns nullptr or false and writes the reason to the
 * optional error string through refuse. The active sheet is stored as a bare address; activeSheet
 * looks it up with indexOf and falls back to the first sheet, which is nullptr when there are no
 * sheets.
 */
#include "Workbook.h"

#include <QStringList>

#include <algorithm>

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

QString Workbook::sheetNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("A sheet name cannot be empty");
    // The length limit counts QString units (UTF-16 code units), not user-visible characters.
    if (name.size() > 31)
        return QStringLiteral("The sheet name \"%1\" is longer than 31 characters").arg(name);
    for (const QChar c : name)
        if (QStringLiteral(":\\/?*[]").contains(c))
            return QStringLiteral("The sheet name \"%1\" holds the character %2").arg(name, c);
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return QStringLiteral("The sheet name \"%1\" starts or ends with an apostrophe").arg(name);
    // The comparison ignores case, so "history" and "HISTORY" are refused as well.
    if (name.compare(QStringLiteral("History"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("The sheet name \"History\" is reserved");
    return {};
}

namespace {
bool refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
} // namespace

Sheet *Workbook::addSheet(const QString &name, QString *error)
{
    return insertSheet(sheetCount(), name, error);
}

Sheet *Workbook::insertSheet(int index, const QString &name, QString *error)
{
    if (const QString problem = sheetNameProblem(name); !problem.isEmpty()) {
        refuse(error, problem);
        return nullptr;
    }
    // sheet(name) matches without regard to case, so adding "Data" fails while "DATA" exists.
    if (sheet(name)) {
        refuse(error, QStringLiteral("A sheet named \"%1\" exists already").arg(name));
        return nullptr;
    }
    // An out-of-range position is pulled into range rather than refused. With 2 sheets, index 9
    // becomes 2 (append) and index -3 becomes 0 (first).
    index = std::clamp(index, 0, sheetCount());
    auto *added = new Sheet(name);
    m_sheets.insert(m_sheets.begin() + index, std::unique_ptr<Sheet>(added));
    // Each newly inserted sheet becomes the active one, which is why the last sheet added is
    // active until setActiveSheet is called.
    m_active = added;
    return added;
}

bool Workbook::renameSheet(Sheet *target, const QString &name, QString *error)
{
    if (const QString problem = sheetNameProblem(name); !problem.isEmpty())
        return refuse(error, problem);
    const Sheet *holder = sheet(name);
    // A sheet may be renamed to its own name in other letter case, because the clash check ignores
    // the target itself. target must not be null, since it is dereferenced below.
    if (holder && holder != target)
        return refuse(error, QStringLiteral("A sheet named \"%1\" exists already").arg(name));
    target->m_name = name;
    return true;
}

void Workbook::moveSheet(int from, int to)
{
    if (from < 0 || from >= sheetCount())
        return;
    // The clamp uses the count before the erase, and that bound is still valid after it. With 3
    // sheets, moveSheet(0, 10) clamps to 2, erases the first sheet, and inserts at begin()+2,
    // which is the end of the list.
    to = std::clamp(to, 0, sheetCount() - 1);
    auto moved = std::move(m_sheets[size_t(from)]);
    m_sheets.erase(m_sheets.begin() + from);
    m_sheets.insert(m_sheets.begin() + to, std::move(moved));
}

Sheet *Workbook::sheetAt(int index) const
{
    return index >= 0 && index < sheetCount() ? m_sheets[size_t(index)].get() : nullptr;
}

Sheet *Workbook::sheet(const QString &name) const
{
    for (const auto &s : m_sheets)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

int Workbook::indexOf(const Sheet *target) const
{
    for (int i = 0; i < sheetCount(); ++i)
        if (m_sheets[size_t(i)].get() == target)
            return i;
    return -1;
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const auto &s : m_sheets)
        names << s->name();
    return names;
}

void Workbook::setActiveSheet(const Sheet *target)
{
    if (indexOf(target) >= 0)
        m_active = target;
}

Sheet *Workbook::activeSheet() const
{
    const int index = indexOf(m_active);
    // When the remembered sheet is not found, or none was ever set, the first sheet stands in.
    return index >= 0 ? sheetAt(index) : sheetAt(0);
}
