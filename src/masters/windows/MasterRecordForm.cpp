/*
 * Builds and runs the one-record master window that the master tables share. The constructor lays
 * out one label and line edit per spec field and registers them as fields T0, T1 and so on, and
 * only the code field gets a look-up and a leave check. Reads, writes and deletes go through a
 * MasterRecordStore built on each call. m_loadedCode and m_opened record which row the fields came
 * from. codeLeft and showRow fill them, while prepareEdit, restoreToolbar and clearOpenedRow clear
 * them, and an update hands m_opened to the store for comparison.
 */
#include "MasterRecordForm.h"

#include "core/forms/FieldKeyHandlers.h"
#include "core/forms/FormRoutines.h"
#include "core/session/NavRecordset.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/kannada/KannadaFonts.h"
#include "platform/kannada/KannadaGlyphPicker.h"
#include "platform/kannada/KannadaLineEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// These are the mode letters that FormMode() returns for add, edit and delete.
const QString kAdd = QStringLiteral("A");
const QString kEdit = QStringLiteral("E");
const QString kDelete = QStringLiteral("D");

// Wraps a store refusal as a statement error with the message as its database text, so the caller
// reports it the way it reports a database error.
QSqlError refusal(const QString &message)
{
    return QSqlError(QString(), message, QSqlError::StatementError);
}
} // namespace

MasterRecordForm::MasterRecordForm(const MasterFormSpec &spec, const RecordTable &table, QWidget *parent)
    : DetailRecordForm(parent), m_spec(spec), m_table(table)
{
    setObjectName(spec.name);
    setWindowTitle(spec.caption);
    auto *frame = new QWidget(this);
    m_grid = new QGridLayout(frame);
    QWidget *previous = nullptr;
    for (int i = 0; i < spec.fields.size(); ++i) {
        const MasterField &f = spec.fields.at(i);
        FieldOptions options;
        options.hint = FieldOptions::Hint::NoSelect;
        options.downMoves = false;
        QLineEdit *edit = nullptr;
        if (f.font == MasterField::Font::Kannada) {
            // Glyph codes are kept as typed: no capitals, no apostrophe rule.
            auto *kannada = new KannadaLineEdit(frame);
            kannada->setKannadaFamily(QLatin1String(KannadaFonts::brh));
            edit = kannada;
            options.upperCase = false;
        } else {
            edit = new QLineEdit(frame);
            // Only the code field is upper-cased, and every sans-serif field turns apostrophes
            // into backquotes.
            options.upperCase = i == 0;
            options.apostropheToBackquote = true;
        }
        // Only the code field gets the F1 look-up and the codeLeft check when focus moves on.
        if (i == 0) {
            options.lookup = [this] { lookUp(); };
            options.followUp = [this] { return codeLeft(); };
        }
        edit->setObjectName(QStringLiteral("text_%1").arg(i));
        edit->setToolTip(f.tip);
        edit->setMaxLength(f.maxLength);
        edit->setFixedWidth(f.width);
        auto *label = new QLabel(f.label, frame);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setBuddy(edit);
        m_grid->addWidget(label, i, 0);
        m_grid->addWidget(edit, i, 1, Qt::AlignLeft);
        // Each field is registered as T plus its index, which are the names the spec's focus list
        // uses, such as "T0,T1,T2".
        addField(QLatin1Char('T'), i, edit, options);
        if (previous)
            setTabOrder(previous, edit);
        previous = edit;
    }
    addFrame(frame);
}

void MasterRecordForm::afterAppearance()
{
    // Only SansSerif fields get the new family, so Kannada and AsLoaded fields keep the font they
    // already have.
    for (int i = 0; i < m_spec.fields.size(); ++i) {
        if (m_spec.fields.at(i).font != MasterField::Font::SansSerif)
            continue;
        QFont font = text(i)->font();
        font.setFamily(QStringLiteral("MS Sans Serif"));
        text(i)->setFont(font);
    }
    // Loaded in browse mode: empty fields, the frame closed.
    setFrameEnabled(false);
    SetFieldColor(QStringLiteral("A"));
}

MasterRecordStore MasterRecordForm::store() const
{
    // A fresh store is made on every call from session().gConn and the table descriptor.
    return MasterRecordStore(session().gConn, m_table);
}

QStringList MasterRecordForm::fieldValues() const
{
    QStringList values;
    // The loop starts at 1 because the code in text(0) is passed to the store separately, so
    // values[k] belongs to field k+1.
    for (int i = 1; i < m_spec.fields.size(); ++i)
        values << text(i)->text();
    return values;
}

void MasterRecordForm::showValues(const QStringList &values)
{
    for (int i = 1; i < m_spec.fields.size(); ++i)
        text(i)->setText(values.value(i - 1));
}

void MasterRecordForm::SetFocusOrder()
{
    setFocusLists(m_spec.focusList, m_spec.focusList);
}

bool MasterRecordForm::openNavigation(FormError &error)
{
    QSqlError cause;
    return takeNavigation(store().navigation(&cause), cause, error);
}

void MasterRecordForm::showRow(const NavRecordset &rs)
{
    // A null code shows as empty, and m_opened keeps the row as read so that a later update is
    // compared against it.
    const QVariant code = rs.value(m_table.keyColumn);
    text(0)->setText(code.isNull() ? QString() : code.toString());
    m_opened = store().values(rs.record());
    showValues(m_opened);
}

void MasterRecordForm::prepareEdit()
{
    // With a row shown the code is fixed and its row is the one the fields hold.
    const bool rowShown = FormMode() == kEdit && !text(0)->isEnabled();
    // The code is kept in stored form so that codeLeft and deleteTypedCode compare it with the
    // typed code in the same form.
    m_loadedCode = rowShown ? MasterRecordStore::storedCode(text(0)->text()) : QString();
    if (!rowShown)
        m_opened.clear();
}

void MasterRecordForm::restoreToolbar()
{
    // The opened row is cleared before the base restores the toolbar, so a later edit or delete
    // never starts from an older row.
    clearOpenedRow();
    DetailRecordForm::restoreToolbar();
}

void MasterRecordForm::clearOpenedRow()
{
    m_loadedCode.clear();
    m_opened.clear();
}

void MasterRecordForm::forgetOpenedRow()
{
    // The row as opened stays the one a save compares with until the code opens it again.
    m_loadedCode.clear();
}

bool MasterRecordForm::deleteRecord(QSqlError *error)
{
    const MasterRecordStore::Outcome outcome = store().remove(text(0)->text());
    if (!outcome.ok() && error)
        *error = outcome.result == MasterRecordStore::Result::Refused ? refusal(outcome.message) : outcome.error;
    return outcome.ok();
}

MasterRecordStore::Outcome MasterRecordForm::write() const
{
    // Add inserts the code with the field values. Every other mode updates and passes m_opened as
    // the row as read.
    if (FormMode() == kAdd)
        return store().insert(text(0)->text(), fieldValues());
    return store().update(text(0)->text(), fieldValues(), m_opened);
}

bool MasterRecordForm::saveRecord(QSqlError *error)
{
    const MasterRecordStore::Outcome outcome = write();
    // A row changed elsewhere goes to refuseStaleSave, and error is left untouched.
    if (outcome.changedElsewhere) {
        refuseStaleSave(outcome.message);
    } else if (outcome.result == MasterRecordStore::Result::Refused) {
        // A plain message; the save shows database errors.
        MsgBox(outcome.message, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        // A row changed or removed meanwhile opens as it is now once the browse rows are read again.
        FormError requery;
        // Any error from this requery is ignored.
        openNavigation(requery);
    } else if (!outcome.ok() && error)
        *error = outcome.error;
    return outcome.ok();
}

bool MasterRecordForm::codeLeft()
{
    const QString mode = FormMode();
    const QString code = MasterRecordStore::storedCode(text(0)->text());
    // No query runs for an empty code, in edit or delete when the code equals the loaded one, or
    // in any other mode except add. For example, in edit with "A1" loaded and still typed, nothing
    // is read; typing "B2" reads B2.
    if (code.isEmpty() || (mode == kEdit || mode == kDelete ? code == m_loadedCode : mode != kAdd))
        return true;
    QSqlError error;
    const std::optional<QSqlRecord> row = store().find(code, &error);
    // A failed read shows the database error and keeps focus in the code field.
    if (error.isValid()) {
        MsgBox(Sql::shownError(error), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        return false;
    }
    if (mode == kAdd) {
        if (!row)
            return true;
        MsgBox(QStringLiteral("This Code already exist!!"), MsgButtons::Ok, MsgIcon::Exclamation,
               QStringLiteral("Message"));
        return false;
    }
    if (!row) {
        // An unknown code in edit or delete clears the loaded code, so deleteTypedCode then
        // returns to browse.
        m_loadedCode.clear();
        MsgBox(m_spec.invalidCode, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // The found row fills the fields and becomes the row that a later update is compared with.
    m_opened = store().values(*row);
    showValues(m_opened);
    m_loadedCode = code;
    SetFieldColor(QStringLiteral("D"));
    return true;
}

void MasterRecordForm::lookUp()
{
    const QString mode = FormMode();
    // The look-up list is offered only in edit and delete mode, over the spec's lookup fields.
    if (mode != kEdit && mode != kDelete)
        return;
    lookUpInto(m_table.table, m_spec.lookupFields, QString(), {}, text(0), text(1));
}

void MasterRecordForm::deleteTypedCode()
{
    // Nothing was looked up: back to browse without a change.
    if (m_loadedCode.isEmpty() || MasterRecordStore::storedCode(text(0)->text()) != m_loadedCode) {
        restoreToolbar();
        return;
    }
    // The looked-up row is deleted as a shown one is, and the delete ends the same way.
    DeleteRecord();
}

bool MasterRecordForm::checkBeforeSave()
{
    const QString mode = FormMode();
    QLineEdit *code = text(0);
    // A code still being typed, or changed after its row was loaded, is checked as if left.
    const bool looksUp = mode == kEdit || mode == kDelete;
    // The loaded code is taken before codeLeft can change it, so the test below can tell whether a
    // row was just loaded.
    const QString loaded = m_loadedCode;
    // In add mode the code is checked only while it has focus. In edit and delete mode it is
    // checked whenever it is enabled and not blank.
    if (code->isEnabled() && !code->text().trimmed().isEmpty()
        && (QApplication::focusWidget() == code || looksUp) && !codeLeft()) {
        code->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A row the code has just opened is shown before anything is saved over it.
    if (mode == kEdit && m_loadedCode != loaded)
        return false;
    if (mode == kDelete) {
        // Delete mode never continues into a save: deleteTypedCode either deletes the loaded row
        // or returns to browse.
        deleteTypedCode();
        return false;
    }
    return true;
}
