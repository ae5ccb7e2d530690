#pragma once

#include "GridMasterForm.h"

// The grid window of the table COLLEGE.
class COLLEGE : public GridMasterForm
{
    Q_OBJECT

public:
    explicit COLLEGE(QWidget *parent = nullptr);
};
