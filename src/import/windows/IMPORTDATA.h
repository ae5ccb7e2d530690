#pragma once

#include "import/windows/PathRunForm.h"

// "Import Data Filewise. . .": one college data file named by the operator, its kind found by
// "STU", "DEG" or "COL" in its name, candidates looked up in the signed-in convocation.
class IMPORTDATA : public PathRunForm
{
    Q_OBJECT

public:
    explicit IMPORTDATA(QWidget *parent = nullptr);

    void Upload_Data() override;
};
