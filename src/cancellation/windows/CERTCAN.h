/*
 * Declares the single-cancellation window, whose hooks GridEntryForm calls for the header
 * look-ups, the group load, the cell checks and saving.
 */
#pragma once

#include "cancellation/data/CertCanStore.h"
#include "core/forms/GridEntryForm.h"

// Single cancellation: printed certificates released one candidate at a time, each logged
// with its reason.
class CERTCAN : public GridEntryForm
{
    Q_OBJECT

public:
    explicit CERTCAN(QWidget *parent = nullptr);

protected:
    HelpCondition headerHelp(int index) const override;
    bool groupExists(QSqlError &error) override;
    std::optional<GridEntryGroup> listGroup(QSqlError &error) override;
    void afterLoad() override;
    GridEntryOutcome saveRows(const QList<GridEntrySaveRow> &rows) override;
    QString notChangedMessage(const QStringList &lines) const override;
    RegNoLookup lookUpRegNo(const QString &regNo) override;
    HelpCondition gridHelp() const override;
    bool CheckGridRow(int row) override;
    bool LookupRegNo(int col, int row, int newCol, int newRow) override;

private:
    // Built anew from the session on every call; the window keeps no store of its own.
    CertCanStore store() const;
};
