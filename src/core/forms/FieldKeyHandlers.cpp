/*
 * Gives each attached entry field its keyboard and focus rules through one event filter. Typed
 * characters are rewritten or blocked; Enter, Down and Up step along the window's navList; F1 runs
 * the look-up; getting the focus writes status hints. Leaving a field queues a check that runs
 * once the focus has landed: FieldOK's mandatory test, then the date checks, then the follow-up.
 * Options live in a hash keyed by widget, and the session's gSkipValidate carries the backwards
 * flag from FieldOK to that check.
 */
#include "FieldKeyHandlers.h"

#include "core/forms/ChildFormShell.h"
#include "core/forms/DateBox.h"
#include "core/forms/FormRoutines.h"
#include "core/forms/frmHLPItem.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QString kMessage = QStringLiteral("Message");

QString letterOf(const QString &key)
{
    return key.left(1);
}
} // namespace

FieldKeyHandlers::FieldKeyHandlers(ChildFormShell *form) : QObject(form), m_form(form) {}

void FieldKeyHandlers::attach(QChar letter, int index, QWidget *widget, const FieldOptions &options)
{
    m_form->registerField(letter, index, widget);
    m_options.insert(widget, options);
    widget->installEventFilter(this);
    // Dropping the entry when the widget is destroyed keeps the hash from holding a dead pointer.
    connect(widget, &QObject::destroyed, this, [this, widget] { m_options.remove(widget); });
}

QString FieldKeyHandlers::fieldHint(const QWidget *widget)
{
    int maxLength = 0;
    // A date box's length is that of its empty text: 10 for "##/##/####".
    if (const auto *box = qobject_cast<const DateBox *>(widget))
        maxLength = int(box->emptyText().size());
    else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        maxLength = edit->maxLength();
    return widget->toolTip() + QStringLiteral(", Maximum length ") + QString::number(maxLength);
}

bool FieldKeyHandlers::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_options.contains(widget))
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        gotFocus(widget);
        break;
    case QEvent::FocusOut:
        lostFocus(widget);
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Navigation keys are handled first; when they consume the key, no character rule runs.
        if (keyDown(widget, key))
            return true;
        return keyPress(widget, key);
    }
    default:
        break;
    }
    return false;
}

void FieldKeyHandlers::gotFocus(QWidget *widget)
{
    const FieldOptions &o = m_options[widget];
    if (m_form->FormMode() == QLatin1String("Z") || o.hint == FieldOptions::Hint::None)
        return;
    if (o.hint == FieldOptions::Hint::Full || o.hint == FieldOptions::Hint::SelectField) {
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (o.hint == FieldOptions::Hint::TipOnly) {
        m_form->setStatusPanel(1, widget->toolTip());
        return;
    }
    m_form->setStatusPanel(1, fieldHint(widget));
    if (o.hint == FieldOptions::Hint::Full || o.hint == FieldOptions::Hint::NoSelect)
        m_form->setStatusPanel(2, editingKeys());
}

bool FieldKeyHandlers::keyDown(QWidget *widget, QKeyEvent *event)
{
    const FieldOptions &o = m_options[widget];
    const FieldKey key = m_form->fieldKey(widget);
    const int code = event->key();
    // Enter moves forwards and is consumed. Down moves the same way but is returned unconsumed, so
    // the field still receives it.
    if (((code == Qt::Key_Return || code == Qt::Key_Enter) && o.enterMoves) || (code == Qt::Key_Down && o.downMoves)) {
        MoveFocus(m_form, QString(key.letter), key.index, m_form->navList, QStringLiteral("D"));
        return code != Qt::Key_Down;
    }
    if (code == Qt::Key_Up && o.upMoves) {
        MoveFocus(m_form, QString(key.letter), key.index, m_form->navList, QStringLiteral("U"));
        return false;
    }
    if (code == Qt::Key_F1 && o.lookup) {
        o.lookup();
        return true;
    }
    return false;
}

bool FieldKeyHandlers::keyPress(QWidget *widget, QKeyEvent *event)
{
    const FieldOptions &o = m_options[widget];
    const QString typed = event->text();
    // Only a single printable character is rewritten; a date box is left to its input mask.
    if (typed.size() != 1 || !typed.at(0).isPrint() || qobject_cast<DateBox *>(widget))
        return false;
    QChar c = typed.at(0);
    // With digitsOnly, any other printable character except "." is swallowed; backspace is not
    // printable and so passes.
    if (o.digitsOnly && !c.isDigit() && c != QLatin1Char('.'))
        return true;
    if (o.apostropheToBackquote && c == QLatin1Char('\''))
        c = QLatin1Char('`');
    if (o.upperCase)
        c = c.toUpper();
    if (c == typed.at(0))
        return false;
    // The converted character is sent as a new event to the same field. The filter sees it again,
    // finds nothing left to change and lets it through.
    QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(), QString(c), event->isAutoRepeat());
    QCoreApplication::sendEvent(widget, &replaced);
    return true;
}

void FieldKeyHandlers::lostFocus(QWidget *widget)
{
    // Checked once the focus has arrived, as the field's lost-focus handler runs after the move.
    QPointer<QWidget> field(widget);
    // The new focus is read now, at focus out, so the later check knows where the focus went even
    // if it moves again.
    QPointer<QWidget> newFocus(QApplication::focusWidget());
    QMetaObject::invokeMethod(
        this, [this, field, newFocus] { checkLeftField(field, newFocus); }, Qt::QueuedConnection);
}

void FieldKeyHandlers::checkLeftField(const QPointer<QWidget> &widget, const QPointer<QWidget> &newFocus)
{
    // Either widget may have been destroyed before the queued check runs.
    if (!widget || !newFocus || !m_options.contains(widget.data()))
        return;
    // Only moves inside this window are checked; a move to another window or a "cancel" control never is.
    if (m_form->FormMode() == QLatin1String("Z") || !(m_form->isAncestorOf(newFocus) || newFocus == m_form))
        return;
    if (QApplication::focusWidget() != newFocus.data())
        return; // the focus moved on again meanwhile; the later move decides
    const QString newTag = m_form->controlTag(newFocus);
    if (newTag == QLatin1String("cancel"))
        return;
    const FieldKey key = m_form->fieldKey(widget);
    const QString text = qobject_cast<DateBox *>(widget.data()) ? fieldText(widget) : fieldText(widget).trimmed();
    Session &s = Session::current();
    // Tab indexes decide the direction: a target with a smaller index counts as backwards and
    // passes.
    if (!FieldOK(m_form->mandList, QString(key.letter), key.index, m_form->tabIndex(widget), text,
                 m_form->tabIndex(newFocus), newTag)) {
        // The focus goes back before the message, so the field is ready when the box closes.
        widget->setFocus(Qt::OtherFocusReason);
        MsgBox(QStringLiteral("Information should be entered"), MsgButtons::Ok, MsgIcon::Information, kMessage);
        return;
    }
    const FieldOptions o = m_options.value(widget);
    // gSkipValidate is read and cleared here, so a backwards move skips only this one check.
    const bool backwards = s.gSkipValidate;
    s.gSkipValidate = false;
    // A date box is checked in either direction; other checks are skipped on a move back.
    if (o.checkDateFormat && !checkDateField(widget, o))
        return;
    if (backwards)
        return;
    if (o.followUp && !o.followUp() && widget)
        widget->setFocus(Qt::OtherFocusReason);
}

bool FieldKeyHandlers::checkDateField(QWidget *widget, const FieldOptions &options)
{
    const auto *box = qobject_cast<DateBox *>(widget);
    // An empty box passes; whether it must be filled is FieldOK's matter.
    if (!box || box->maskedText() == box->emptyText())
        return true;
    if (!IsValidDate(box->maskedText())) {
        widget->setFocus(Qt::OtherFocusReason);
        MsgBox(QStringLiteral("Invalid date format"), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    const auto *from = qobject_cast<DateBox *>(m_form->field(options.fromDate));
    // The range is checked only when the from field exists and holds a valid date.
    if (!from || !IsValidDate(from->maskedText()))
        return true;
    const QString format = QStringLiteral("dd/MM/yyyy");
    const QDate start = QDate::fromString(from->maskedText(), format);
    const QDate end = QDate::fromString(box->maskedText(), format);
    // Example: a to date one day before its from date gives daysTo -1 and is refused; the same day
    // gives 0 and passes.
    if (start.isValid() && end.isValid() && start.daysTo(end) < 0) {
        widget->setFocus(Qt::OtherFocusReason);
        MsgBox(QStringLiteral("From Date should be < To Date"), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

void MoveFocus(ChildFormShell *frm, const QString &ctlType, int Index, const QString &navList,
               const QString &direction)
{
    // Example: with navList "T0,T1,M0", field T1 and direction "D", the focus moves to M0, and
    // with "U" to T0. A field not in the list, or at either end, stays put.
    const QStringList entries = navList.split(QLatin1Char(','));
    const QString own = ctlType + QString::number(Index);
    const qsizetype at = entries.indexOf(own);
    if (at < 0)
        return;
    const qsizetype next = direction == QLatin1String("D") ? at + 1 : at - 1;
    if (next < 0 || next >= entries.size())
        return;
    const QString target = entries.at(next).trimmed();
    if (!frm->moveLetters().contains(letterOf(target)))
        return;
    QWidget *widget = frm->field(parseFieldKey(target));
    if (widget && widget->isEnabled())
        widget->setFocus(direction == QLatin1String("D") ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void lookUpInto(const QString &table, const QString &fields, const QString &condition,
                const QVariantList &conditionValues, QWidget *codeField, QWidget *descriptionField)
{
    // The request goes through the session's gHelp values, which are set before ShowHelpList runs
    // and read back after it.
    Session &s = Session::current();
    s.gHelpTable = table;
    s.gHelpFields = fields;
    s.gHelpCond = condition;
    s.gHelpCondValues = conditionValues;
    ShowHelpList();
    if (codeField)
        setFieldText(codeField, s.gHelpCond);
    if (descriptionField)
        setFieldText(descriptionField, s.gHelpFields);
    // These are cleared after use, so a later look-up finds them empty; gHelpTable stays set.
    s.gHelpFields.clear();
    s.gHelpCond.clear();
    s.gHelpCondValues.clear();
}
