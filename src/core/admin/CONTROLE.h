#pragma once

#include "core/admin/ControlStore.h"

#include "core/forms/DetailRecordForm.h"

class DateBox;
class QCheckBox;

// "Control . . .": the institution's name, address, contacts, signing authorities,
// convocation date and the Kannada degree flag, in the single CONTROL row.
class CONTROLE : public DetailRecordForm
{
    Q_OBJECT

public:
    explicit CONTROLE(QWidget *parent = nullptr);

    DateBox *mskdt(int i) const { return i == 0 ? m_date : nullptr; }
    QCheckBox *chk(int i) const { return i == 0 ? m_degreeInKannada : nullptr; }

protected:
    void SetFocusOrder() override;
    bool openNavigation(FormError &error) override;
    void displayRecord(std::shared_ptr<NavRecordset> &rs, const QString &tagname) override;
    void prepareEdit() override;
    // The row is never removed; "delete" keeps the window in delete mode until save or cancel.
    void DeleteRecord() override {}
    bool checkBeforeSave() override;
    bool saveRecord(QSqlError *error) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DateBox *m_date;
    QCheckBox *m_degreeInKannada;
    std::optional<ControlRecord> m_loaded; // the row as shown, which a save expects to find
};
