#pragma once

#include "MasterRecordForm.h"

class QCheckBox;

// "Degree . . .": the degrees with their descriptions and specialities in English and Kannada,
// the depository's course code and event id, and the credit system flag.
class DEGREE : public MasterRecordForm
{
    Q_OBJECT

public:
    explicit DEGREE(QWidget *parent = nullptr);

    QCheckBox *chk(int i) const { return i == 0 ? m_credit : nullptr; }

protected:
    QStringList fieldValues() const override;
    void showValues(const QStringList &values) override;

private:
    QCheckBox *m_credit;
};
