#pragma once

#include "core/forms/RunForm.h"

#include <QList>
#include <optional>

class FieldKeyHandlers;
class QLineEdit;

// A run window that imports one file named in its path box text(0), with "..." (cmd(0)) to
// choose it and "&Upload" (cmd(1)) to run; code boxes, when it has them, are text(1)...
class PathRunForm : public RunForm
{
    Q_OBJECT

public:
    explicit PathRunForm(const QString &filter, QWidget *parent = nullptr);

    QLineEdit *text(int index) const { return m_text.value(index); }

    void cmd_Click(int index) override;
    virtual void Upload_Data() = 0;

protected:
    // A labelled box in frame 0; codes are typed in upper case, the path keeps its case.
    QLineEdit *addTextBox(int index, const QString &label, const QString &tip, int row, int column, int maxLength = 0);
    void setRunFocusLists() override;
    // The trimmed path.
    QString path() const;

private:
    // "Path Should be Entered", "Invalid Path"; the focus back in the path box.
    bool pathAccepted();

    QString m_filter;
    QList<QLineEdit *> m_text;
    FieldKeyHandlers *m_handlers;
};
