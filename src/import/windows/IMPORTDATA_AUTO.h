#pragma once

#include "import/windows/PathRunForm.h"

// "Import Data Filewise. . ." of the autonomous institutions: one "|" file of candidates for the
// university, degree and college codes typed in the window.
class IMPORTDATA_AUTO : public PathRunForm
{
    Q_OBJECT

public:
    explicit IMPORTDATA_AUTO(QWidget *parent = nullptr);

    void Upload_Data() override;
};
