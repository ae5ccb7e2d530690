/*
 * Fee verification window. The Degree and College header boxes choose a group, and each listed
 * candidate has a "Fee Paid?" check box in grid column 3, which can be ticked for every row at
 * once. Every check, list, lookup, help and save passes both header values to a
 * FeeVerificationStore built afresh from the session. Deleting the group calls the store's
 * deactivate for that degree and college.
 */
#include "VERIFY.h"

#include "core/session/Session.h"

#include <QLineEdit>

namespace {
GridEntrySetup setup()
{
    GridEntrySetup s;
    s.name = QStringLiteral("VERIFY");
    s.caption = QStringLiteral("Fee Info . . .");
    s.dataColCount = 4;
    s.columns = {{QStringLiteral("Fee Paid?"), 9.62, SpreadGrid::CellType::CheckBox, 0, false,
                  QStringLiteral("Enter Active or Inactive"), false}};
    s.focusList = QStringLiteral("T0,T3");
    s.selectAllCol = 3;
    return s;
}
} // namespace

VERIFY::VERIFY(QWidget *parent) : GridEntryForm(setup(), parent)
{
    addHeaderRow(QStringLiteral("Degree"), 0, QStringLiteral("Degree"), 1);
    addHeaderRow(QStringLiteral("College"), 3, QStringLiteral("College"), 2);
}

FeeVerificationStore VERIFY::store() const
{
    return FeeVerificationStore(session().gConn, session().gConvoCode);
}

QString VERIFY::degree() const
{
    return text(0)->text();
}

QString VERIFY::college() const
{
    return text(3)->text();
}

HelpCondition VERIFY::headerHelp(int index) const
{
    if (index == 0)
        return store().degreeHelp();
    // The College list depends on the degree already typed into header box 0.
    if (index == 3)
        return store().collegeHelp(degree());
    return {};
}

bool VERIFY::groupExists(QSqlError &error)
{
    return store().groupExists(degree(), college(), error);
}

std::optional<GridEntryGroup> VERIFY::listGroup(QSqlError &error)
{
    return store().list(degree(), college(), error);
}

RegNoLookup VERIFY::lookUpRegNo(const QString &regNo)
{
    return store().lookUp(degree(), college(), regNo);
}

HelpCondition VERIFY::gridHelp() const
{
    return store().regNoHelp(degree(), college());
}

GridEntryOutcome VERIFY::saveRows(const QList<GridEntrySaveRow> &rows)
{
    QList<FeeVerificationStore::Fee> fees;
    // Each row sends only its register number and the state of its box in column 3.
    for (const GridEntrySaveRow &row : rows)
        fees << FeeVerificationStore::Fee{row.regNo(), row.ticked(3)};
    return store().save(degree(), college(), fees);
}

QString VERIFY::notChangedMessage(const QStringList &regNos) const
{
    return QStringLiteral("These register numbers were not changed (not of this degree and college, already "
                          "certified or activated): ") +
           regNoList(regNos);
}

// Deletion hands both header values to deactivate and returns its outcome unchanged.
GridEntryOutcome VERIFY::deleteGroup()
{
    return store().deactivate(degree(), college());
}
