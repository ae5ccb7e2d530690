/*
 * Runs the release-by-range window. The operator picks a degree and college, and the group's
 * printed certificates are listed with an unticked Cancel box. Saving passes only the ticked rows
 * to RangeReleaseStore::release, which works in one transaction. Rows cannot be added, and a
 * register number typed over a listed one may not repeat another row's.
 */
#include "CERTCANRANGE.h"

#include "cancellation/data/PrintedLookups.h"
#include "core/session/CommandHost.h"
#include "core/session/Session.h"

#include <QDateTime>
#include <QLineEdit>

namespace {
// Columns: 1 register number, 2 name, 3 certificate number, 4 printed date, 5 the Cancel box,
// matching the five fields that RangeReleaseStore::list gives each row.
constexpr int kCertNoCol = 3;
constexpr int kCancelCol = 5;

GridEntrySetup setup()
{
    GridEntrySetup s;
    s.name = QStringLiteral("CERTCANRANGE");
    s.caption = QStringLiteral("Cancel Certificates (Range). . .");
    s.dataColCount = 6;
    s.columns = {{QStringLiteral("Cert. No."), 11.62, SpreadGrid::CellType::Text, 20, true,
                  QStringLiteral("Enter Cert. No."), true},
                 {QStringLiteral("Printed Date"), 10, SpreadGrid::CellType::Text, 10, false, QString(), true},
                 {QStringLiteral("Cancel"), 7, SpreadGrid::CellType::CheckBox, 0, false, QString(), false}};
    s.regNoWidth = 10.75;
    s.nameWidth = 29.25;
    s.regNoCellLength10 = true;
    s.nextRowCol = kCancelCol;
    s.gridKeys = false;
    s.deleteStep = false;
    return s;
}
} // namespace

CERTCANRANGE::CERTCANRANGE(QWidget *parent) : GridEntryForm(setup(), parent)
{
    addHeaderRow(QStringLiteral("Degree"), 0, QStringLiteral("Degree"), 1);
    addHeaderRow(QStringLiteral("College"), 3, QStringLiteral("College"), 2);
}

RangeReleaseStore CERTCANRANGE::store() const
{
    return RangeReleaseStore(session().gConn, session().gConvoCode, session().gUserName);
}

// Runs after the base restore so that add ends up disabled, whatever the base set.
void CERTCANRANGE::restoreToolbar()
{
    GridEntryForm::restoreToolbar();
    // Certificates are listed, never added.
    if (CommandHost *h = host())
        h->setCommandEnabled(QStringLiteral("add"), false);
}

HelpCondition CERTCANRANGE::headerHelp(int index) const
{
    if (index == 0)
        return PrintedLookups::degrees(session().gConvoCode);
    if (index == 3)
        return PrintedLookups::colleges(text(0)->text(), session().gConvoCode);
    return {};
}

// True when the degree and college have any candidate row in the convocation, even if none of them
// is printed.
bool CERTCANRANGE::groupExists(QSqlError &error)
{
    return store().groupExists(text(0)->text(), text(3)->text(), error);
}

std::optional<GridEntryGroup> CERTCANRANGE::listGroup(QSqlError &error)
{
    return store().list(text(0)->text(), text(3)->text(), error);
}

void CERTCANRANGE::afterLoad()
{
    // The list opens on the "Cancel" box.
    spread()->activateCell(kCancelCol, 1);
}

bool CERTCANRANGE::CheckGridRow(int row)
{
    // A number typed over a listed one may not repeat another row's: its release would match neither.
    if (!regNoRepeated(row))
        return true;
    warn(QStringLiteral("Reg. No. %1 is already in the list").arg(spread()->cellText(1, row).trimmed()));
    spread()->setCurCol(1);
    return false;
}

GridEntryOutcome CERTCANRANGE::saveRows(const QList<GridEntrySaveRow> &rows)
{
    QList<RangeReleaseStore::Row> ticked;
    for (const GridEntrySaveRow &row : rows) {
        if (row.ticked(kCancelCol))
            ticked << RangeReleaseStore::Row{row.regNo(), row.cell(kCertNoCol)};
    }
    // Only the degree is passed: each release key is register number, degree, convocation and
    // certificate number, so the college plays no part in the write.
    return store().release(text(0)->text(), ticked, QDateTime::currentDateTime());
}

QString CERTCANRANGE::notChangedMessage(const QStringList &lines) const
{
    return CertificateRelease::notReleasedMessage(lines);
}
