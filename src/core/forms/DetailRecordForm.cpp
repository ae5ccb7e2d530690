/*
 * Runs the browse, add, edit and delete modes of a one-record window around virtual hooks that
 * members override. AEDproc opens the frame and sets the mode. CmdSave_Click checks, saves through
 * saveRecord, reads the navigation rows again and calls restoreToolbar to return to browse mode
 * "Z". DeleteRecord confirms and removes. SetFieldColor paints by mode every field registered
 * through addField or addColouredField, treating the key text(0) apart from the rest.
 */
#include "DetailRecordForm.h"

#include "core/admin/ColourText.h"
#include "core/forms/FieldKeyHandlers.h"
#include "core/forms/FormRoutines.h"
#include "core/session/CommandHost.h"
#include "core/session/NavRecordset.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/db/Sql.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlField>
#include <QSqlRecord>

namespace {
// The panel 2 hint while browsing; kAfterSaveKeys is the hint that restoreToolbar leaves.
const QString kBrowseKeys = QStringLiteral(" F4-Add, F5-Edit, F7-Delete, Ctl+T-Close ");
const QString kAfterSaveKeys = QStringLiteral(" F4-Add, F5-Edit, F6-Save, F7-Delete, F11-Cancel");

void showMessage(const QString &text)
{
    MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
}
} // namespace

DetailRecordForm::DetailRecordForm(QWidget *parent)
    : ChildFormShell(Family::Record, parent), m_handlers(new FieldKeyHandlers(this))
{
}

void DetailRecordForm::addField(QChar letter, int index, QWidget *widget, const FieldOptions &options)
{
    m_handlers->attach(letter, index, widget, options);
    if (letter == QLatin1Char('T')) {
        if (m_text.size() <= index)
            m_text.resize(index + 1);
        // text(i) gives null for a field that is not a line edit and for an index never added.
        m_text[index] = qobject_cast<QLineEdit *>(widget);
    }
    if (letter == QLatin1Char('T') && index == 0)
        m_fields.prepend(widget);
    else
        m_fields.append(widget);
}

void DetailRecordForm::colour(QWidget *widget, const QString &colourText, bool bold)
{
    // A check box keeps the caption and screen colours of the window's look: its caption would
    // not read on a field colour.
    if (qobject_cast<QAbstractButton *>(widget))
        return;
    // A colour text that ColourText cannot read leaves the colours as they are; the boldness is
    // still set.
    if (const std::optional<QColor> c = ColourText::colour(colourText)) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, *c);
        palette.setColor(QPalette::Button, *c);
        widget->setPalette(palette);
    }
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

// Example: "H" gives the key the fixed colour in plain type and every other field the entry colour
// in bold; "D" swaps the two.
void DetailRecordForm::SetFieldColor(const QString &letter)
{
    const Session &s = session();
    const QString &entry = s.gColFieldEntry;
    const QString &fixed = s.gColFieldDefault;
    QWidget *key = text(0);
    for (QWidget *widget : std::as_const(m_fields)) {
        const bool isKey = widget == key;
        if (letter == QLatin1String("A"))
            colour(widget, entry, true);
        else if (letter == QLatin1String("H"))
            isKey ? colour(widget, fixed, false) : colour(widget, entry, true);
        else if (letter == QLatin1String("D"))
            isKey ? colour(widget, entry, true) : colour(widget, fixed, false);
    }
}

void DetailRecordForm::setFrameEnabled(bool enabled)
{
    if (QWidget *f = frame(0))
        f->setEnabled(enabled);
}

void DetailRecordForm::showModeKeys()
{
    setStatusPanel(2, FormMode() != QLatin1String("Z") ? FieldKeyHandlers::editingKeys() : kBrowseKeys);
}

void DetailRecordForm::restoreToolbar()
{
    setFormMode(QStringLiteral("Z"));
    // Pops every stacked override cursor, however many busy cursors earlier steps left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ClearForm(this);
    if (text(0))
        text(0)->setEnabled(true);
    SetFieldColor(QStringLiteral("A"));
    setFrameEnabled(false);
    setStatusPanel(1, QString());
    setStatusPanel(2, kAfterSaveKeys);
    if (CommandHost *h = host())
        h->SetMode(QStringLiteral("N"));
}

void DetailRecordForm::AEDproc(const QString &operation)
{
    // Without a key field no operation starts.
    QLineEdit *key = text(0);
    if (!key)
        return;
    setFrameEnabled(true);
    key->setEnabled(true);
    SetFieldColor(QStringLiteral("H"));
    setStatusPanel(1, QString());
    setStatusPanel(2, QString());
    if (operation == QLatin1String("add")) {
        setFormMode(QStringLiteral("A"));
        if (CommandHost *h = host())
            h->setCommandEnabled(QStringLiteral("search"), false);
        ClearForm(this);
        SetFieldColor(QStringLiteral("H"));
        prepareEdit();
        key->setFocus(Qt::OtherFocusReason);
    } else if (operation == QLatin1String("edit")) {
        setFormMode(QStringLiteral("E"));
        // Edit with a key in view fixes the key and colours it as fixed. With an empty key, the
        // key stays open and takes the focus, so it is entered first.
        if (!key->text().trimmed().isEmpty()) {
            key->setEnabled(false);
            SetFieldColor(QStringLiteral("D"));
        }
        prepareEdit();
        // Otherwise the focus goes to text(1).
        QWidget *next = key->isEnabled() ? key : text(1);
        if (next)
            next->setFocus(Qt::OtherFocusReason);
    } else if (operation == QLatin1String("delete")) {
        setFormMode(QStringLiteral("D"));
        // Delete with no key only puts the focus on the key, leaving mode "D" set.
        if (!key->text().trimmed().isEmpty()) {
            key->setEnabled(false);
            SetFieldColor(QStringLiteral("D"));
            DeleteRecord();
        } else {
            key->setFocus(Qt::OtherFocusReason);
        }
    }
}

void DetailRecordForm::DeleteRecord()
{
    const MsgAnswer answer =
        MsgBox(QStringLiteral("Confirm deletion"), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Delete"));
    if (answer == MsgAnswer::Yes) {
        QSqlError error;
        if (!deleteRecord(&error)) {
            // The row stays as opened: an edit after the refusal writes over it, not over nothing.
            showMessage(Sql::shownError(error));
        } else {
            ClearForm(this);
            // After a deletion the opened row is dropped and the browse rows are read again; the
            // requery's error is not examined here.
            clearOpenedRow();
            SetFieldColor(QStringLiteral("A"));
            FormError requery;
            openNavigation(requery);
            setFrameEnabled(false);
        }
    } else {
        // No to the question leaves the record stored and only empties the fields.
        ClearForm(this);
        clearOpenedRow();
        SetFieldColor(QStringLiteral("A"));
        if (text(0))
            text(0)->setEnabled(true);
        setFrameEnabled(false);
    }
    // Whatever the answer, the window ends in browse mode "Z" and the host in "N".
    setFormMode(QStringLiteral("Z"));
    if (CommandHost *h = host())
        h->SetMode(QStringLiteral("N"));
}

// Shows nothing by default; a member with fields overrides it.
void DetailRecordForm::showRow(const NavRecordset &) {}

void DetailRecordForm::closeFrameAfter(const QString &tagname)
{
    // Nothing can be typed while browsing.
    static const QStringList navigation{QStringLiteral("first"), QStringLiteral("previous"), QStringLiteral("next"),
                                        QStringLiteral("last")};
    // Example: "next" always closes the frame; "search" closes it except while editing, so a
    // search during edit leaves the fields open.
    if (navigation.contains(tagname) || (tagname == QLatin1String("search") && FormMode() != QLatin1String("E")))
        setFrameEnabled(false);
}

void DetailRecordForm::displayRecord(std::shared_ptr<NavRecordset> &rs, const QString &tagname)
{
    setFrameEnabled(true);
    ClearForm(this);
    // An empty recordset, or one past either end, leaves the fields cleared.
    if (rs && !rs->bof() && !rs->eof())
        showRow(*rs);
    showModeKeys();
    closeFrameAfter(tagname);
}

void DetailRecordForm::display_record(std::shared_ptr<NavRecordset> &rsdisp, const QString &tagname)
{
    displayRecord(rsdisp, tagname);
}

void DetailRecordForm::CmdSave_Click()
{
    // The member's check runs first, and a refusal there skips the mandatory check. Either failure
    // returns with the mode and the typed text kept.
    if (!checkBeforeSave() || !CheckMandatoryFields(this, mandList, mandCount))
        return;
    QSqlError error;
    if (!saveRecord(&error)) {
        // An invalid error means the member already showed its refusal, so nothing more is shown.
        if (error.isValid())
            MsgBox(Sql::shownError(error));
        return;
    }
    FormError requery;
    // The browse rows are read again before the toolbar is restored, so the saved record is among
    // them.
    openNavigation(requery);
    restoreToolbar();
}

void DetailRecordForm::refuseStaleSave(const QString &message)
{
    showMessage(message);
    FormError requery;
    openNavigation(requery);
    forgetOpenedRow();
    if (QLineEdit *key = text(0)) {
        key->setEnabled(true);
        key->setFocus(Qt::OtherFocusReason);
    }
}

void DetailRecordForm::cmdCancel_Click()
{
    // Cancel discards what was typed: restoreToolbar empties the fields and returns to browse.
    restoreToolbar();
}
