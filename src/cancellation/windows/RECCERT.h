#pragma once

#include "cancellation/data/RecentCertStore.h"
#include "core/forms/GridEntryForm.h"

// The certificates of the latest print run, listed on every activation; the marked ones are
// released and leave the list.
class RECCERT : public GridEntryForm
{
    Q_OBJECT

public:
    explicit RECCERT(QWidget *parent = nullptr);

protected:
    bool openNavigation(FormError &error) override;
    // Runs at the end of every activation: the list and the window's commands.
    void SetFocusOrder() override;
    void restoreToolbar() override;
    std::optional<GridEntryGroup> listGroup(QSqlError &error) override;
    void afterLoad() override;
    GridEntryOutcome saveRows(const QList<GridEntrySaveRow> &rows) override;
    QString notChangedMessage(const QStringList &lines) const override;
    bool CheckGridRow(int) override { return true; }

private:
    RecentCertStore store() const;
    void showCommands();

    QList<RecentCertStore::Entry> m_entries;
};
