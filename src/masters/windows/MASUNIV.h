#pragma once

#include "GridMasterForm.h"

// The grid window of the table MASUNIV.
class MASUNIV : public GridMasterForm
{
    Q_OBJECT

public:
    explicit MASUNIV(QWidget *parent = nullptr);
};
