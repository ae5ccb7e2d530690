/*
 * Base for windows that import one file. It keeps its text boxes by index, attaches key handlers
 * to each, opens a file picker with the window's filter on cmd(0), and calls the subclass's
 * Upload_Data on cmd(1) only after pathAccepted passes.
 */
#include "PathRunForm.h"

#include "core/forms/FieldKeyHandlers.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Pickers.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

PathRunForm::PathRunForm(const QString &filter, QWidget *parent)
    : RunForm(parent), m_filter(filter), m_handlers(new FieldKeyHandlers(this))
{
}

QLineEdit *PathRunForm::addTextBox(int index, const QString &label, const QString &tip, int row, int column,
                                   int maxLength)
{
    addControl(new QLabel(label), row, column);
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("text_%1").arg(index));
    edit->setToolTip(tip);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    addControl(edit, row, column + 1);
    // The list grows to fit the index, so boxes can be added in any order; adding index 3 first
    // leaves slots 0 to 2 null, and text() answers null for them until they are added.
    if (m_text.size() <= index)
        m_text.resize(index + 1);
    m_text[index] = edit;
    FieldOptions options;
    options.hint = FieldOptions::Hint::SelectField;
    // A path names a file on a system where letter case matters.
    options.upperCase = index != 0;
    // Each box is attached under "T" and its index.
    m_handlers->attach(QLatin1Char('T'), index, edit, options);
    return edit;
}

void PathRunForm::setRunFocusLists()
{
    setFocusLists(QString(), QStringLiteral("T0"));
}

QString PathRunForm::path() const
{
    return text(0)->text().trimmed();
}

void PathRunForm::cmd_Click(int index)
{
    if (index == 0) {
        // The picker starts in the folder of the path typed so far. A cancelled pick comes back
        // empty and leaves the box unchanged.
        const QString chosen = PickerService::current()->openFile(QString(), QFileInfo(path()).path(), m_filter);
        if (!chosen.isEmpty())
            text(0)->setText(chosen);
    } else if (index == 1 && pathAccepted()) {
        Upload_Data();
    }
}

bool PathRunForm::pathAccepted()
{
    QString message;
    // A path that names a folder, or nothing on disk, fails isFile and is refused as "Invalid
    // Path".
    if (path().isEmpty())
        message = QStringLiteral("Path Should be Entered");
    else if (!QFileInfo(path()).isFile())
        message = QStringLiteral("Invalid Path");
    if (message.isEmpty())
        return true;
    MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation);
    text(0)->setFocus();
    return false;
}
