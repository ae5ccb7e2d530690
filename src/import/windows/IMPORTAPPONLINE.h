#pragma once

#include "core/forms/RunForm.h"

// "Import Application Data from Online . . .": copies the paid online applications into the main
// database and marks their candidates paid.
class IMPORTAPPONLINE : public RunForm
{
    Q_OBJECT

public:
    explicit IMPORTAPPONLINE(QWidget *parent = nullptr);

    void cmd_Click(int index) override;
};
