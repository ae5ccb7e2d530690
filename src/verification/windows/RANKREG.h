/*
 * Declares the rank registration window, a GridEntryForm whose overrides handle the Degree header,
 * register-number lookup within that degree, row checks, appending and saving. It has no data
 * members: each call builds its store from the session.
 */
#pragma once

#include "core/forms/GridEntryForm.h"
#include "verification/data/RankRegistrationStore.h"

// Rank registration: the degree's registrations, new ones appended row by row.
class RANKREG : public GridEntryForm
{
    Q_OBJECT

public:
    explicit RANKREG(QWidget *parent = nullptr);

protected:
    HelpCondition headerHelp(int index) const override;
    bool headerLeft(int index) override;
    std::optional<GridEntryGroup> listGroup(QSqlError &error) override;
    void afterLoad() override;
    GridEntryOutcome saveRows(const QList<GridEntrySaveRow> &rows) override;
    QString notChangedMessage(const QStringList &regNos) const override;
    RegNoLookup lookUpRegNo(const QString &regNo) override;
    HelpCondition gridHelp() const override;
    bool CheckGridRow(int row) override;
    bool LookupRegNo(int col, int row, int newCol, int newRow) override;

private:
    RankRegistrationStore store() const;
};
