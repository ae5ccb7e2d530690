/*
 * Edits the single CONTROL row: ten text fields built from kRows, a masked convocation date and a
 * Kannada degree check box, laid in one frame that DetailRecordForm opens and closes. Records come
 * from ControlStore rather than the navigation recordset. displayRecord keeps the row it showed in
 * m_loaded, and saveRecord hands that back so the store can refuse a save when the row changed
 * meanwhile.
 */
#include "CONTROLE.h"

#include "core/admin/ApplyAppearance.h"
#include "core/admin/ControlStore.h"
#include "core/forms/DateBox.h"
#include "core/forms/FieldKeyHandlers.h"
#include "core/forms/FormRoutines.h"
#include "core/session/NavRecordset.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

struct FieldRow
{
    const char *tip;
    int maxLength;
    const char *label;
};

// One entry per text field, in the order of ControlStore::textColumns; the three rows with no
// label continue the address under the one labelled Address.
constexpr FieldRow kRows[] = {
    {"Company Name", 100, "Company Name"},
    {"Address", 50, "Address"},
    {"Address", 50, ""},
    {"Address", 50, ""},
    {"Address", 50, ""},
    {"Phone No.", 50, "Phone"},
    {"Fax No.", 50, "Fax"},
    {"E-mail id", 50, "E-mail"},
    {"Signing Authority", 50, "Signing Authority - 1"},
    {"Signing Authority", 50, "Signing Authority - 2"},
};

} // namespace

CONTROLE::CONTROLE(QWidget *parent) : DetailRecordForm(parent)
{
    setObjectName(QStringLiteral("CONTROLE"));
    setWindowTitle(QStringLiteral("Control . . ."));
    auto *frame = new QWidget(this);
    auto *grid = new QGridLayout(frame);

    FieldOptions typing;
    typing.apostropheToBackquote = true;
    QWidget *previous = nullptr;
    int row = 0;
    for (const FieldRow &r : kRows) {
        auto *label = new QLabel(QLatin1String(r.label), frame);
        auto *edit = new QLineEdit(frame);
        edit->setObjectName(QStringLiteral("text_%1").arg(row));
        edit->setToolTip(QLatin1String(r.tip));
        edit->setMaxLength(r.maxLength);
        edit->setMinimumWidth(row == 0 ? 420 : 300);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, Qt::AlignLeft);
        // Registered with letter T and the row as index, matching the T0 to T9 names in
        // SetFocusOrder.
        addField(QLatin1Char('T'), row, edit, typing);
        if (previous)
            setTabOrder(previous, edit);
        previous = edit;
        ++row;
    }

    m_date = new DateBox(frame);
    m_date->setObjectName(QStringLiteral("mskdt_0"));
    m_date->setToolTip(QStringLiteral("Certificate Printing Date"));
    m_date->setFixedWidth(100);
    grid->addWidget(new QLabel(QStringLiteral("Convocation Date"), frame), row, 0);
    grid->addWidget(m_date, row++, 1, Qt::AlignLeft);
    FieldOptions dateOptions;
    // Unlike the text fields, the date box is registered with upper case turned off.
    dateOptions.upperCase = false;
    addField(QLatin1Char('M'), 0, m_date, dateOptions);
    setTabOrder(previous, m_date);

    m_degreeInKannada = new QCheckBox(QStringLiteral("Degree description in Kannada?"), frame);
    m_degreeInKannada->setObjectName(QStringLiteral("chk_0"));
    grid->addWidget(m_degreeInKannada, row++, 1);
    // The check box is registered and coloured but given no addField typing options, and it
    // appears in neither focus list, so eventFilter supplies its Up key.
    registerField(QLatin1Char('H'), 0, m_degreeInKannada);
    addColouredField(m_degreeInKannada);
    m_degreeInKannada->installEventFilter(this);
    setTabOrder(m_date, m_degreeInKannada);

    addFrame(frame);
    ApplyAppearance(this);
    // Loaded in browse mode: empty fields, the frame closed.
    setFrameEnabled(false);
    SetFieldColor(QStringLiteral("A"));
}

void CONTROLE::SetFocusOrder()
{
    setFocusLists(QStringLiteral("T0,T1"), QStringLiteral("T0,T1,T2,T3,T4,T5,T6,T7,T8,T9,M0"));
}

bool CONTROLE::openNavigation(FormError &error)
{
    QSqlError cause;
    return takeNavigation(ControlStore(session().gConn).navigation(&cause), cause, error);
}

void CONTROLE::displayRecord(std::shared_ptr<NavRecordset> &, const QString &tagname)
{
    setFrameEnabled(true);
    QSqlError cause;
    // The row is read afresh from the store and rs is not used. m_loaded takes the result even
    // when empty, so a later save expects to find no row.
    const std::optional<ControlRecord> record = ControlStore(session().gConn).load(&cause);
    m_loaded = record;
    if (!record) {
        // No row and no error means an empty table: the fields stay as they are for a first entry.
        if (cause.isValid())
            MsgBox(Sql::shownError(cause), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        text(0)->setFocus(Qt::OtherFocusReason);
        return;
    }
    ClearForm(this);
    for (int i = 0; i < record->texts.size(); ++i)
        text(i)->setText(record->texts.at(i));
    // An empty date is shown as the mask's empty text, not as a blank.
    m_date->setMaskedText(record->convocationDate.isEmpty() ? m_date->emptyText() : record->convocationDate);
    m_degreeInKannada->setChecked(record->degreeInKannada);
    showModeKeys();
    closeFrameAfter(tagname);
}

void CONTROLE::prepareEdit()
{
    std::shared_ptr<NavRecordset> rs = session().gNavRs;
    // Re-reads the row before editing so m_loaded matches the stored row.
    displayRecord(rs, QStringLiteral("edit"));
}

bool CONTROLE::checkBeforeSave()
{
    // A date that cannot be one is refused as when the box is left, before anything is stored.
    return handlers()->checkDateField(m_date, handlers()->options(m_date));
}

bool CONTROLE::saveRecord(QSqlError *error)
{
    ControlRecord record;
    for (int i = 0; i < record.texts.size(); ++i)
        record.texts[i] = text(i)->text();
    const QString date = m_date->maskedText();
    // Example: a mask left untouched equals emptyText, so an empty string goes to the store, which
    // then writes a null date.
    record.convocationDate = date == m_date->emptyText() ? QString() : date;
    record.degreeInKannada = m_degreeInKannada->isChecked();
    if (!ControlStore(session().gConn).save(record, m_loaded, error))
        return false;
    // The saved row becomes the new expectation, so a second save without reloading is not refused
    // as changed elsewhere.
    m_loaded = ControlStore(session().gConn).load();
    return true;
}

bool CONTROLE::eventFilter(QObject *watched, QEvent *event)
{
    // Up in the check box returns to the last text field (the check box is in no focus list).
    if (watched == m_degreeInKannada && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Up) {
        // text(9) is the second signing authority, the last text field.
        text(9)->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return DetailRecordForm::eventFilter(watched, event);
}
