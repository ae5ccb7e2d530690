#pragma once

#include "core/forms/GridEntryForm.h"
#include "verification/data/ActivationStore.h"

// Activation: releases fee-paid, uncertified candidates of a degree and a range of colleges
// for printing, or takes the release back.
class ACTIVATE : public GridEntryForm
{
    Q_OBJECT

public:
    explicit ACTIVATE(QWidget *parent = nullptr);

protected:
    HelpCondition headerHelp(int index) const override;
    bool headerLeft(int index) override;
    bool groupExists(QSqlError &error) override;
    std::optional<GridEntryGroup> listGroup(QSqlError &error) override;
    GridEntryOutcome saveRows(const QList<GridEntrySaveRow> &rows) override;
    QString notChangedMessage(const QStringList &regNos) const override;
    GridEntryOutcome deleteGroup() override;
    MsgIcon deleteIcon() const override { return MsgIcon::Information; }
    RegNoLookup lookUpRegNo(const QString &regNo) override;
    HelpCondition gridHelp() const override;
    bool LookupRegNo(int col, int row, int newCol, int newRow) override;
    void restoreToolbar() override;

private:
    ActivationStore store() const;
    QString degree() const;
    QString fromCollege() const;
    QString toCollege() const;

    // The add row's "Activate?" box was set, by its look-up or by the operator. Until then the
    // row counts as ticked: only a cleared box withdraws a candidate.
    bool m_addRowBoxSet = false;
};
