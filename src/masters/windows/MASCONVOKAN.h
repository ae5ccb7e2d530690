#pragma once

#include "MasterRecordForm.h"

// "Convocation . . .": the convocations with their names and dates in English and Kannada.
class MASCONVOKAN : public MasterRecordForm
{
    Q_OBJECT

public:
    explicit MASCONVOKAN(QWidget *parent = nullptr);
};
