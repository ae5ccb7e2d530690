/*
 * Runs the recent-certificates window. On activation it reads RECCERT's entries, sizes the
 * session's navigation recordset to them and loads them into the grid; the operator ticks the mark
 * column and saves. listGroup refills m_entries while it builds the grid rows, so at save time
 * grid row n stands for m_entries[n-1] and its full release key.
 */
#include "RECCERT.h"

#include "core/session/CommandHost.h"
#include "core/session/Session.h"

#include <QDateTime>
#include <QSqlField>

namespace {
// The column after register number, name and certificate number; ticking it marks a certificate
// for release.
constexpr int kMarkCol = 4;

GridEntrySetup setup()
{
    GridEntrySetup s;
    s.name = QStringLiteral("RECCERT");
    s.caption = QStringLiteral("Recent Certificates . . .");
    s.dataColCount = 4;
    s.columns = {{QStringLiteral("Cert. No."), 12.75, SpreadGrid::CellType::Text, 20, true,
                  QStringLiteral("Enter Cert. No."), true}};
    s.regNoWidth = 13.25;
    s.nameWidth = 40.75;
    s.focusList = QString();
    s.nextRowCol = kMarkCol;
    s.deleteStep = false;
    return s;
}
} // namespace

RECCERT::RECCERT(QWidget *parent) : GridEntryForm(setup(), parent)
{
    Frame(0)->hide();
    // Arrow keys stay with the grid: the list is never refilled by them.
    setKeyPreview(false);
}

RecentCertStore RECCERT::store() const
{
    return RecentCertStore(session().gConn, session().gUserName);
}

bool RECCERT::openNavigation(FormError &error)
{
    QSqlError failed;
    const auto entries = store().list(failed);
    if (!entries) {
        error = FormError::fromSql(failed);
        // On failure the recordset is replaced by an empty one rather than left over from an
        // earlier read.
        session().gNavRs = std::make_shared<NavRecordset>();
        return false;
    }
    m_entries = *entries;
    QSqlRecord row;
    row.append(QSqlField(QStringLiteral("fdegree"), QMetaType(QMetaType::QString)));
    // One record per entry, each holding only an empty fdegree field; the entries themselves stay
    // in m_entries.
    session().gNavRs = std::make_shared<NavRecordset>(QList<QSqlRecord>(m_entries.size(), row));
    return true;
}

void RECCERT::showCommands()
{
    CommandHost *h = host();
    if (!h)
        return;
    for (const char *word : {"add", "edit", "delete", "preview"})
        h->setCommandEnabled(QLatin1String(word), false);
    for (const char *word : {"save", "exit"})
        h->setCommandEnabled(QLatin1String(word), true);
}

void RECCERT::SetFocusOrder()
{
    setFocusLists({}, {});
    // With no entries nothing is loaded, but the commands are still set.
    if (!m_entries.isEmpty())
        loadGroup(QStringLiteral("first"));
    showCommands();
}

void RECCERT::restoreToolbar()
{
    GridEntryForm::restoreToolbar();
    showCommands();
}

std::optional<GridEntryGroup> RECCERT::listGroup(QSqlError &error)
{
    const auto entries = store().list(error);
    if (!entries)
        return std::nullopt;
    m_entries = *entries;
    GridEntryGroup group;
    for (const RecentCertStore::Entry &entry : m_entries)
        group.rows << QStringList{entry.key.regNo, entry.name, entry.key.certNo};
    return group;
}

void RECCERT::afterLoad()
{
    spread()->activateCell(1, 1);
    spread()->setFocus(Qt::OtherFocusReason);
}

GridEntryOutcome RECCERT::saveRows(const QList<GridEntrySaveRow> &rows)
{
    QList<ReleaseKey> marked;
    for (const GridEntrySaveRow &row : rows) {
        // row.row counts from 1, and a ticked row beyond m_entries is skipped: ticking grid row 2
        // releases m_entries.at(1).
        if (row.ticked(kMarkCol) && row.row <= m_entries.size())
            marked << m_entries.at(row.row - 1).key;
    }
    return store().release(marked, QDateTime::currentDateTime());
}

QString RECCERT::notChangedMessage(const QStringList &lines) const
{
    return CertificateRelease::notReleasedMessage(lines);
}
