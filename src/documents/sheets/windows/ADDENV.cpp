/*
 * The address-label selection window. DateRangeForm supplies the date and code ranges; this window
 * adds typed certificate-number boxes 4 and 5 and two filter checks. selection() turns these boxes
 * into a LabelSelection for buildAddressLabels. Preview builds the labels only when the dates are
 * readable, and mandatoryFieldsOK insists that every date and text box is filled.
 */
#include "ADDENV.h"

#include "core/admin/ApplyAppearance.h"
#include "core/forms/DateBox.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// The focus order for both lists: the two date boxes, then text boxes 0 to 5.
const QString fieldOrder = QStringLiteral("M0,M1,T0,T1,T2,T3,T4,T5");
} // namespace

ADDENV::ADDENV(QWidget *parent)
    : DateRangeForm(fieldOrder, parent)
{
    setObjectName(QStringLiteral("ADDENV"));
    setWindowTitle(caption());
    int row = 0;
    QGridLayout *grid = buildRanges(false, row);
    QWidget *frame = this->frame(0);
    // The certificate numbers have no look-up and no range default: both ends are typed.
    grid->addWidget(new QLabel(QStringLiteral("Certificate Range"), frame), row, 0);
    grid->addWidget(addCodeBox(4, QStringLiteral("From Cert. no"), 8, frame), row, 1);
    auto *toRow = new QHBoxLayout;
    toRow->addWidget(new QLabel(QStringLiteral(" - "), frame));
    toRow->addWidget(addCodeBox(5, QStringLiteral("To Cert. no"), 8, frame));
    toRow->addStretch();
    // row is advanced here, so the two checks sit on the grid row below the certificate range.
    grid->addLayout(toRow, row++, 2);
    // Independent filters: either, both or neither.
    grid->addWidget(addCheck(0, QStringLiteral("&Tatkal Only"), QString(), frame), row, 1);
    grid->addWidget(addCheck(1, QStringLiteral("&Post Only"), QString(), frame), row, 2);
    ApplyAppearance(this);
}

void ADDENV::activateSelection()
{
    // The base class activates first; then the focus lists are set to this window's order.
    DateRangeForm::activateSelection();
    setFocusLists(fieldOrder, fieldOrder);
}

LabelSelection ADDENV::selection() const
{
    LabelSelection s;
    // The convocation comes from the session, not from a box.
    s.convoCode = session().gConvoCode;
    s.fromDate = fromDate();
    s.toDate = toDate();
    s.ranges = ranges();
    // The certificate numbers are passed exactly as typed, with no trimming.
    s.fromCertNo = text(4)->text();
    s.toCertNo = text(5)->text();
    s.tatkalOnly = chk(0)->isChecked();
    s.postOnly = chk(1)->isChecked();
    return s;
}

bool ADDENV::mandatoryFieldsOK()
{
    QList<QWidget *> boxes;
    // The dates are checked first, then text boxes 0 to 5. The first empty box in that order gets
    // the message and the focus.
    for (int index : {0, 1})
        boxes << mskdt(index);
    for (int index = 0; index <= 5; ++index)
        boxes << text(index);
    for (QWidget *box : std::as_const(boxes)) {
        const auto *date = qobject_cast<DateBox *>(box);
        // Any box that is not a DateBox is taken as a QLineEdit. The trim makes an all-blank entry
        // count as empty.
        const QString typed = (date ? date->maskedText() : qobject_cast<QLineEdit *>(box)->text()).trimmed();
        // A date box that shows only its empty mask counts as not entered.
        if (!typed.isEmpty() && !(date && typed == date->emptyText()))
            continue;
        MsgBox(box->toolTip() + QStringLiteral(" has to be entered"), MsgButtons::Ok, MsgIcon::Information,
               QStringLiteral("Validation"));
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void ADDENV::VPSproc(const QString &operation)
{
    runPreview(operation, [this] {
        // When the dates cannot be read, nothing is built.
        if (datesReadable())
            Gen_Report_Data_Word();
    });
}

void ADDENV::Gen_Report_Data_Word()
{
    // The selection is read from the boxes at build time, not when the window opens.
    const LabelsResult result = buildAddressLabels(session().gConn, selection());
    finishDocument(result.outcome, result.document);
}
