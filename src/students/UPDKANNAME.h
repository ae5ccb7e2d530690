#pragma once

#include "core/forms/RunForm.h"

// "Update Kannada Names . . .": the Kannada name run. Unticked, "&Update Library" spells the
// candidates' Kannada names from the word library; ticked, it teaches the library from names
// already spelled.
class UPDKANNAME : public RunForm
{
    Q_OBJECT

public:
    explicit UPDKANNAME(QWidget *parent = nullptr);

    void cmd_Click(int index) override;
    void Upload_Data();
};
