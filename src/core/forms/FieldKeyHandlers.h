#pragma once

#include "core/forms/FieldRules.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>

class ChildFormShell;
class QKeyEvent;
class QWidget;

// How a field treats typed characters, the hints it writes and the keys it answers.
struct FieldOptions
{
    // What the field writes into the window's status bar when it gets the focus (outside browse).
    enum class Hint {
        Full,       // select the text; panel 1 the field hint, panel 2 the editing keys
        NoSelect,   // as Full without selecting the text
        FieldOnly,  // panel 1 the field hint only
        SelectField, // select the text, panel 1 the field hint
        TipOnly,    // panel 1 the tool tip only
        None
    };

    bool upperCase = true;
    bool apostropheToBackquote = false;
    bool digitsOnly = false; // digits, backspace and "." only
    Hint hint = Hint::Full;
    bool enterMoves = true;
    bool downMoves = true;
    bool upMoves = true;
    // Date boxes: a text that is not empty must be a date, and a to date not before its from date.
    bool checkDateFormat = false;
    FieldKey fromDate;
    // F1 in the field: the window's look-up.
    std::function<void()> lookup;
    // Runs when the focus has left the field forwards and the field passed; false puts the
    // focus back (the follow-up shows its own message).
    std::function<bool()> followUp;
};

// The keyboard and focus behaviour of a window's entry fields: hints, typing rules, Enter, Down
// and Up along the window's navList, F1 look-ups and the mandatory check when a field is left.
class FieldKeyHandlers : public QObject
{
    Q_OBJECT

public:
    explicit FieldKeyHandlers(ChildFormShell *form);

    // Registers the field with the window under its letter and number and attaches the handlers.
    void attach(QChar letter, int index, QWidget *widget, const FieldOptions &options = {});
    FieldOptions &options(QWidget *widget) { return m_options[widget]; }

    static QString fieldHint(const QWidget *widget);
    // The date checks of a date box as when it is left; false after the message.
    bool checkDateField(QWidget *widget, const FieldOptions &options);
    static QString editingKeys() { return QStringLiteral(" F6-Save, F11-Cancel "); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void gotFocus(QWidget *widget);
    bool keyDown(QWidget *widget, QKeyEvent *event);
    bool keyPress(QWidget *widget, QKeyEvent *event);
    void lostFocus(QWidget *widget);
    void checkLeftField(const QPointer<QWidget> &widget, const QPointer<QWidget> &newFocus);

    ChildFormShell *m_form;
    QHash<QWidget *, FieldOptions> m_options;
};

// Moves the focus to the next ("D") or previous ("U") entry of navList after the field
// ctlType+Index; a disabled field or a letter the window does not move through stops the move.
void MoveFocus(ChildFormShell *frm, const QString &ctlType, int Index, const QString &navList,
               const QString &direction);

// The caller side of the look-up list: runs it on the table, fields and condition (values bound)
// and puts the chosen code and description into the two fields (empty when nothing was chosen).
void lookUpInto(const QString &table, const QString &fields, const QString &condition,
                const QVariantList &conditionValues, QWidget *codeField, QWidget *descriptionField);
