#pragma once

#include "MasterRecordForm.h"

// "Class . . .": the classes of pass with their descriptions in English and Kannada. Classes
// arrive with the imports; here they are corrected, so browse mode offers no add.
class MASCLASS : public MasterRecordForm
{
    Q_OBJECT

public:
    explicit MASCLASS(QWidget *parent = nullptr);

protected:
    void restoreToolbar() override;
    void DeleteRecord() override;

private:
    void withholdAdd();
};
