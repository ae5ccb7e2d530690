/*
 * Shared field routines for entry windows: reading and writing a field's text by widget type, the
 * mandatory check at save, emptying every control of a window, and checking a code against a
 * table. Type tests run from the most specific class down, so a DateBox is handled as a date box
 * before the QLineEdit case.
 */
#include "FormRoutines.h"

#include "core/forms/ChildFormShell.h"
#include "core/forms/CodeCheckStore.h"
#include "core/forms/DateBox.h"
#include "core/forms/FieldRules.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>

QString fieldText(const QWidget *widget)
{
    if (const auto *box = qobject_cast<const DateBox *>(widget))
        return box->maskedText();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return rich->toPlainText();
    // Widgets of any other type give an empty text.
    return {};
}

void setFieldText(QWidget *widget, const QString &text)
{
    if (auto *box = qobject_cast<DateBox *>(widget))
        box->setMaskedText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(widget))
        rich->setPlainText(text);
}

bool CheckMandatoryFields(ChildFormShell *frm, const QString &mandList, int mandCount)
{
    // Only the first mandCount keys of the list are checked, and a negative count checks none.
    // Example: "T0,T1,M0" with count 2 checks T0 and T1.
    const QList<FieldKey> keys = parseFieldList(mandList).mid(0, qMax(mandCount, 0));
    for (const FieldKey &key : keys) {
        QWidget *widget = frm->field(key);
        if (!widget || !widget->isEnabled() || !widget->isVisibleTo(frm))
            continue; // a field the user cannot reach cannot be asked for
        const QString text = fieldText(widget);
        // A date box counts as empty unless its text is a valid date, so a partly typed date also
        // fails.
        const bool empty = qobject_cast<DateBox *>(widget) ? !IsValidDate(text) : text.trimmed().isEmpty();
        // Check boxes and other controls never fail, whatever their state.
        const bool entryField = qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget)
                                || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget);
        if (entryField && empty) {
            widget->setFocus(Qt::OtherFocusReason);
            MsgBox(QStringLiteral("Information should be entered"), MsgButtons::Ok, MsgIcon::Information,
                   QStringLiteral("Message"));
            return false;
        }
    }
    return true;
}

namespace {
// Line edits that belong to a compound control are emptied through that control.
bool insideCompound(const QWidget *widget, const QWidget *frm)
{
    // Only the parents between the widget and frm are examined.
    for (const QWidget *w = widget->parentWidget(); w && w != frm; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
            || qobject_cast<const QAbstractItemView *>(w))
            return true;
    }
    return false;
}
} // namespace

void ClearForm(QWidget *frm)
{
    // findChildren searches all descendants, so nested frames are emptied too.
    const QList<QWidget *> widgets = frm->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // For example, the line edit inside a combo box is skipped; the combo is reset by its own
        // case below.
        if (insideCompound(widget, frm))
            continue;
        if (auto *box = qobject_cast<DateBox *>(widget)) {
            const QString mask = box->mask();
            // Date and time masks are refilled with their empty text; a box with any other mask
            // keeps its text.
            if (mask == QLatin1String("##/##/####") || mask == QLatin1String("##:##"))
                box->setMaskedText(box->emptyText());
            else if (mask.isEmpty())
                box->clear();
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            edit->clear();
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
            plain->clear();
        } else if (auto *rich = qobject_cast<QTextEdit *>(widget)) {
            rich->clear();
        } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
            check->setChecked(false);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            // Index -1 leaves the combo with no item chosen.
            combo->setCurrentIndex(-1);
        } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
            list->clear();
        } else if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
            tree->clear();
        } else if (auto *grid = qobject_cast<SpreadGrid *>(widget)) {
            ClearGrid(grid);
        }
    }
}

void ClearGrid(SpreadGrid *grid)
{
    grid->clearGrid();
}

bool CheckCode(const QString &table, const QString &mode, const QString &field, const QString &value,
               const QString &message, const QString &orderBy, const QString &condition,
               const QVariantList &conditionValues)
{
    Session &s = Session::current();
    // The found row goes into the session's gCheckRs before any check, for the caller to read.
    const CodeLookup found = CodeCheckStore(s.gConn).find(table, field, value, orderBy, condition, conditionValues);
    s.gCheckRs = found.first;
    const QString title = QStringLiteral("Message");
    // A failed query is reported with its error text and counts as a failed check.
    if (!found.ok) {
        MsgBox(found.errorText, MsgButtons::Ok, MsgIcon::Exclamation, title);
        return false;
    }
    // Mode "A" refuses a code that exists, and mode "E" refuses one that does not. Any other mode
    // passes once the query succeeds. Example: adding a code already in the table shows "Code
    // already exists." unless a message is given.
    if (found.rows > 0 && mode == QLatin1String("A")) {
        MsgBox(message.trimmed().isEmpty() ? QStringLiteral("Code already exists.") : message, MsgButtons::Ok,
               MsgIcon::Exclamation, title);
        return false;
    }
    if (found.rows == 0 && mode == QLatin1String("E")) {
        MsgBox(message.trimmed().isEmpty() ? QStringLiteral("Enter valid code.") : message, MsgButtons::Ok,
               MsgIcon::Exclamation, title);
        return false;
    }
    return true;
}
