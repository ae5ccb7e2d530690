#pragma once

#include "core/forms/ChildFormShell.h"

#include <QList>
#include <QSqlError>
#include <memory>
#include <optional>

class FieldKeyHandlers;
class NavRecordset;
class QLineEdit;
struct FieldOptions;

// The base of the one-record windows: one record at a time browsed ("Z"), added ("A"), edited
// ("E") or deleted ("D") in a frame of entry fields whose key is text(0). Members supply their
// fields, how a row is shown and how it is stored; this class runs the modes, the colouring by
// mode and the save with its error message.
class DetailRecordForm : public ChildFormShell
{
    Q_OBJECT

public:
    explicit DetailRecordForm(QWidget *parent = nullptr);

    QLineEdit *text(int i) const { return m_text.value(i); }
    FieldKeyHandlers *handlers() const { return m_handlers; }

    // "A" browse colouring, "H" start of add and edit, "D" key fixed; any other letter does nothing.
    void SetFieldColor(const QString &letter);

public slots:
    // Called by name through DoCommand; keep these names.
    void AEDproc(const QString &operation);
    void CmdSave_Click();
    void cmdCancel_Click();
    void display_record(std::shared_ptr<NavRecordset> &rsdisp, const QString &tagname);

protected:
    // Adds a field to frame 0's control arrays: text boxes (letter "T") become text(index).
    void addField(QChar letter, int index, QWidget *widget, const FieldOptions &options);
    // A control of the frame that is coloured by mode without field handlers (a check box).
    void addColouredField(QWidget *widget) { m_fields.append(widget); }

    void restoreToolbar() override;

    // Asks "Confirm deletion" and, on Yes, removes the record (deleteRecord); both answers
    // return to browse mode. A refused deletion keeps the record shown and as opened.
    virtual void DeleteRecord();
    // What a confirmed deletion changes; nothing unless the member says.
    virtual bool deleteRecord(QSqlError *) { return true; }
    // Puts the current row of rs into the fields (rs stands on a row).
    virtual void showRow(const NavRecordset &rs);
    // Shows a record for the word; the default shows rs's current row.
    virtual void displayRecord(std::shared_ptr<NavRecordset> &rs, const QString &tagname);
    // Runs after "add" and "edit" have prepared the fields (a member may load its record).
    virtual void prepareEdit() {}
    // Checks before the mandatory fields and the save (a field still being typed, say); false,
    // after the member's own message, stops the save with the mode and the typed text kept.
    virtual bool checkBeforeSave() { return true; }
    // Stores the record in its own transaction; false with the cause when nothing was stored,
    // or with no cause when the member has shown its own refusal.
    virtual bool saveRecord(QSqlError *error) = 0;

    // For saveRecord, when the row was changed by another operator since it was opened: shows
    // why, reads the browse rows again, forgets the row as opened and opens the key field, so
    // that the next opening (leaving the key, F6 there, or cancel and edit) reads the row as
    // stored now. What was typed stays in view until then; a save before it is refused again.
    void refuseStaleSave(const QString &message);
    // Forgets the row as the window opened it, so that its next opening by key reads it again.
    virtual void forgetOpenedRow() {}
    // Drops the row as the window opened it, once it is deleted or its fields are emptied.
    virtual void clearOpenedRow() {}

    // The key hint of the mode for panel 2 after a record is shown.
    void showModeKeys();
    void setFrameEnabled(bool enabled);
    // After a record is shown for a navigation word (or "search" outside edit) the frame closes.
    void closeFrameAfter(const QString &tagname);

private:
    void colour(QWidget *widget, const QString &colourText, bool bold);

    FieldKeyHandlers *m_handlers;
    QList<QLineEdit *> m_text;
    QList<QWidget *> m_fields; // every coloured field, text(0) first
};
