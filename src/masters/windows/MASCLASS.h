#pragma once

#include "MasterRecordForm.h"

// "Class . . .": the classes of pass with their descriptions in English and Kannada. Classes
// mostly arrive with the imports and are corrected here, so browse mode offers add only while
// the table is empty (the first class) and after a delete, until the next return to browse.
class MASCLASS : public MasterRecordForm
{
    Q_OBJECT

public:
    explicit MASCLASS(QWidget *parent = nullptr);

protected:
    void restoreToolbar() override;
};
