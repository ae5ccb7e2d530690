/*
 * Grid window for releasing candidates. The header takes a degree and a college range, and
 * ActivationStore supplies the help lists, listing, lookups and writes. Each store is built fresh
 * from the session's connection and convocation. m_addRowBoxSet records whether the activate box
 * of added rows was set, whether by editing that cell, by a typed number's lookup or by the check
 * box. saveRows reads the flag and restoreToolbar clears it.
 */
#include "ACTIVATE.h"

#include "core/session/Session.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
constexpr int kActivateCol = 3;

GridEntrySetup setup()
{
    GridEntrySetup s;
    s.name = QStringLiteral("ACTIVATE");
    s.caption = QStringLiteral("Activate / Deactivate . . .");
    s.dataColCount = 4;
    s.columns = {{QStringLiteral("Activate?"), 9.62, SpreadGrid::CellType::CheckBox, 0, false,
                  QStringLiteral("Enter Active or Inactive"), false}};
    s.focusList = QStringLiteral("T0,T1,T2");
    s.selectAllCol = kActivateCol;
    return s;
}

// Empty or made only of the letter, as the range's open ends are typed.
bool onlyOf(const QString &text, QChar letter)
{
    // An empty string passes, since the loop finds nothing to reject. For the letter '0', "000"
    // passes and "0A0" does not.
    for (QChar c : text) {
        if (c != letter)
            return false;
    }
    return true;
}
} // namespace

ACTIVATE::ACTIVATE(QWidget *parent) : GridEntryForm(setup(), parent)
{
    addHeaderRow(QStringLiteral("Degree"), 0, QStringLiteral("Degree"), 50);
    addHeaderRow(QStringLiteral("From College"), 1, QStringLiteral("Starting College"), 51);
    addHeaderRow(QStringLiteral("To College"), 2, QStringLiteral("Ending College"), 52);
    connect(spread(), &SpreadGrid::change, this, [this](int col, int row) {
        // Only a change to the activate cell of an add-status row marks the box as set; edits to
        // loaded rows leave the flag alone.
        if (col == kActivateCol && RowStatus(row) == QLatin1String("A"))
            m_addRowBoxSet = true;
    });
    // Toggling the first check box also counts as setting the add-row boxes.
    connect(chk(0), &QCheckBox::toggled, this, [this] { m_addRowBoxSet = true; });
}

ActivationStore ACTIVATE::store() const
{
    return ActivationStore(session().gConn, session().gConvoCode);
}

QString ACTIVATE::degree() const
{
    return text(0)->text();
}

QString ACTIVATE::fromCollege() const
{
    return text(1)->text();
}

QString ACTIVATE::toCollege() const
{
    return text(2)->text();
}

HelpCondition ACTIVATE::headerHelp(int index) const
{
    if (index == 0)
        return store().degreeHelp();
    if (index == 1 || index == 2)
        return store().collegeHelp(degree());
    return {};
}

bool ACTIVATE::headerLeft(int index)
{
    if (index == 0)
        return checkDegree(0);
    const QString first = fromCollege().trimmed();
    // Typing "000" as From College fills To College with "ZZZ" of the same length and skips the
    // college check.
    if (index == 1 && onlyOf(first, QLatin1Char('0'))) {
        // A first code of zeros opens the range up to the highest codes.
        text(2)->setText(QString(first.size(), QLatin1Char('Z')));
        return true;
    }
    // An all-Z To College, like the one filled above, is accepted without checkCollege.
    // groupChosen runs only when leaving the last field.
    if (!onlyOf(toCollege().trimmed(), QLatin1Char('Z')) && !checkCollege(index))
        return false;
    if (index == 2)
        groupChosen();
    return true;
}

bool ACTIVATE::groupExists(QSqlError &error)
{
    return store().groupExists(degree(), fromCollege(), toCollege(), error);
}

std::optional<GridEntryGroup> ACTIVATE::listGroup(QSqlError &error)
{
    return store().list(degree(), fromCollege(), toCollege(), error);
}

RegNoLookup ACTIVATE::lookUpRegNo(const QString &regNo)
{
    return store().lookUp(degree(), regNo);
}

HelpCondition ACTIVATE::gridHelp() const
{
    return store().regNoHelp(degree(), fromCollege(), toCollege());
}

bool ACTIVATE::LookupRegNo(int col, int row, int newCol, int newRow)
{
    // RegNoEdited is read before the base lookup runs, so the test below uses its value from
    // before that call.
    const bool typed = RegNoEdited;
    if (!GridEntryForm::LookupRegNo(col, row, newCol, newRow))
        return false;
    // A number typed into the add row comes up released, as the save writes it.
    if (typed && col == 1 && newRow >= row && RowStatus(row) == QLatin1String("A")) {
        spread()->setCellValue(kActivateCol, row, 1);
        m_addRowBoxSet = true;
    }
    return true;
}

void ACTIVATE::restoreToolbar()
{
    GridEntryForm::restoreToolbar();
    m_addRowBoxSet = false;
}

GridEntryOutcome ACTIVATE::saveRows(const QList<GridEntrySaveRow> &rows)
{
    QList<ActivationStore::Mark> marks;
    for (const GridEntrySaveRow &row : rows) {
        // An add row whose box was never set saves as released, the same value the lookup ticks.
        // Once the flag is set, the box's own state decides.
        const bool unset = row.status == QLatin1String("A") && !m_addRowBoxSet;
        marks << ActivationStore::Mark{row.regNo(), unset || row.ticked(kActivateCol)};
    }
    return store().save(degree(), marks);
}

QString ACTIVATE::notChangedMessage(const QStringList &regNos) const
{
    return QStringLiteral("These register numbers were not changed (not fee-paid, already certified or of another "
                          "degree): ") +
           regNoList(regNos);
}

GridEntryOutcome ACTIVATE::deleteGroup()
{
    return store().deactivate(degree(), fromCollege(), toCollege());
}
