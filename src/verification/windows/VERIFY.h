#pragma once

#include "core/forms/GridEntryForm.h"
#include "verification/data/FeeVerificationStore.h"

// Fee verification: the open candidates of a degree and college with a "Fee Paid?" box each.
class VERIFY : public GridEntryForm
{
    Q_OBJECT

public:
    explicit VERIFY(QWidget *parent = nullptr);

protected:
    HelpCondition headerHelp(int index) const override;
    bool groupExists(QSqlError &error) override;
    std::optional<GridEntryGroup> listGroup(QSqlError &error) override;
    GridEntryOutcome saveRows(const QList<GridEntrySaveRow> &rows) override;
    QString notChangedMessage(const QStringList &regNos) const override;
    GridEntryOutcome deleteGroup() override;
    RegNoLookup lookUpRegNo(const QString &regNo) override;
    HelpCondition gridHelp() const override;

private:
    FeeVerificationStore store() const;
    QString degree() const;
    QString college() const;
};
