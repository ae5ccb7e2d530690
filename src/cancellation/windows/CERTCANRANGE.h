/*
 * Declares the release-by-range window; its store is built from the session on each call.
 */
#pragma once

#include "cancellation/data/RangeReleaseStore.h"
#include "core/forms/GridEntryForm.h"

// Release by degree and college: the group's printed certificates, the ticked ones released.
class CERTCANRANGE : public GridEntryForm
{
    Q_OBJECT

public:
    explicit CERTCANRANGE(QWidget *parent = nullptr);

protected:
    void restoreToolbar() override;
    HelpCondition headerHelp(int index) const override;
    bool groupExists(QSqlError &error) override;
    std::optional<GridEntryGroup> listGroup(QSqlError &error) override;
    void afterLoad() override;
    GridEntryOutcome saveRows(const QList<GridEntrySaveRow> &rows) override;
    QString notChangedMessage(const QStringList &lines) const override;
    bool CheckGridRow(int row) override;
    // Always true: the listed rows already carry their certificate numbers, so leaving a cell
    // starts no look-up.
    bool LookupRegNo(int, int, int, int) override { return true; }

private:
    RangeReleaseStore store() const;
};
