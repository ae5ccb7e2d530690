/*
 * Lets the user search the signed-in convocation's candidates and shows the results in a read-only
 * grid. It builds four search fields and a match-mode list above a locked grid. Pressing Enter in
 * a field, or any key in the mode list, calls search, which collects all four texts, asks
 * StudentSearchStore for matching rows and fills one grid row per candidate. If every criterion is
 * blank, the grid is simply left cleared. On a failed query or no matches, focus goes back to the
 * field that started the search, and a failed query also shows its message first. Esc in any
 * watched widget closes the dialog.
 */
#include "STUDSEARCH.h"

#include "core/admin/ApplyAppearance.h"

#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/SpreadGrid.h"
#include "students/StudentSearchStore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A grid column's header and width; grid column n takes entry n-1 of the table below.
struct Column
{
    const char *header;
    double width;
};
constexpr Column columns[] = {{"Reg. No.", 10.87},      {"Name", 30.87},      {"Cert. No.", 12.25},
                              {"Printed Date", 10.5},   {"Online App.no.", 14.62}, {"Mobile no.", 15},
                              {"E mail", 27.62},        {"Active?", 5.87}};
// The eighth and last column holds the check box; search fills columns 1 to 7 from its texts array
// and this one from the active flag.
constexpr int activeColumn = 8;

// Fields in tab order: index, label, maximum length.
struct Field
{
    int index;
    const char *label;
    int maxLength;
};
// Each entry's index is its slot in m_text, which keeps the order name 0 to register number 3. The
// table itself lists the fields in layout and tab order, with register number first.
constexpr Field fields[] = {{3, "Register no.", 8}, {0, "Name", 50}, {1, "Cert.no.", 8}, {2, "Online App.no.", 10}};

} // namespace

STUDSEARCH::STUDSEARCH(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("STUDSEARCH"));
    setWindowTitle(QStringLiteral("Search Students . . ."));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    // The list is sized before the loop because the fields fill their slots by index, not in the
    // order they are listed.
    m_text.resize(4);
    for (const Field &field : fields) {
        auto *label = new QLabel(QLatin1String(field.label), this);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("text_%1").arg(field.index));
        edit->setMaxLength(field.maxLength);
        edit->installEventFilter(this);
        label->setBuddy(edit);
        row->addWidget(label);
        // The name field gets stretch 3 and the others 1, so the name box takes the most width.
        row->addWidget(edit, field.index == 0 ? 3 : 1);
        m_text[field.index] = edit;
    }
    m_cmb = new QComboBox(this);
    m_cmb->setObjectName(QStringLiteral("CMB"));
    m_cmb->addItems({QStringLiteral("Begins with"), QStringLiteral("Contains"), QStringLiteral("Ends with")});
    m_cmb->setCurrentIndex(0);
    m_cmb->installEventFilter(this);
    row->addWidget(m_cmb);

    m_spread = new SpreadGrid(this);
    m_spread->setObjectName(QStringLiteral("spread"));
    m_spread->setMaxCols(int(std::size(columns)));
    for (int col = 1; col <= int(std::size(columns)); ++col) {
        m_spread->setColHeader(col, QLatin1String(columns[col - 1].header));
        m_spread->setColWidth(col, columns[col - 1].width);
    }
    m_spread->setColType(activeColumn, SpreadGrid::CellType::CheckBox);
    m_spread->setAllLocked(true); // shown only: nothing typed here is kept
    // The grid shows one empty row until a search sets the row count to the number of candidates
    // found.
    m_spread->setMaxRows(1);
    layout->addWidget(m_spread, 1);

    // This repeats the order of the fields table and then moves on to the mode list.
    setTabOrder(m_text[3], m_text[0]);
    setTabOrder(m_text[0], m_text[1]);
    setTabOrder(m_text[1], m_text[2]);
    setTabOrder(m_text[2], m_cmb);
    resize(1000, 480);
    setFixedSize(size());
    m_text[3]->setFocus();
    ApplyAppearance(this);
}

bool STUDSEARCH::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The window sees every key of its fields first: Esc closes it from any of them.
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (watched == m_cmb)
            return CMB_KeyDown(key);
        // A watched widget that is not one of the four fields casts to null, finds no slot and
        // falls through to the base filter.
        if (const qsizetype index = m_text.indexOf(qobject_cast<QLineEdit *>(watched)); index >= 0)
            return text_KeyDown(int(index), key);
    }
    return QDialog::eventFilter(watched, event);
}

bool STUDSEARCH::text_KeyDown(int index, QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        search(index);
        return true;
    }
    // An apostrophe typed becomes a backquote, as in every English field of the program.
    if (event->text() == QLatin1String("'")) {
        m_text.at(index)->insert(QStringLiteral("`"));
        return true;
    }
    return false;
}

bool STUDSEARCH::CMB_KeyDown(QKeyEvent *)
{
    // The search runs with the mode shown when the key went down; then the list reacts.
    search(3);
    return false;
}

void STUDSEARCH::search(int index)
{
    // The grid is cleared first, so blank criteria leave it empty rather than showing the previous
    // results.
    m_spread->clearGrid();
    StudentSearchCriteria criteria;
    criteria.name = m_text[0]->text();
    criteria.certificateNo = m_text[1]->text();
    criteria.applicationNo = m_text[2]->text();
    criteria.registerNo = m_text[3]->text();
    if (criteria.isEmpty())
        return;
    // The index is clamped to 0..2, so the -1 of a list with no selection becomes 0.
    criteria.match = StudentSearchCriteria::Match(qBound(0, m_cmb->currentIndex(), 2));

    const Session &session = Session::current();
    StudentSearchStore store(session.gConn);
    const std::optional<QList<StudentSearchRow>> rows = store.search(session.gConvoCode, criteria);
    if (!rows) {
        MsgBox(store.error(), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        m_text.at(index)->setFocus();
        return;
    }
    if (rows->isEmpty()) {
        m_text.at(index)->setFocus();
        return;
    }
    // Grid rows are numbered from 1, so result n-1 goes into row n.
    m_spread->setMaxRows(int(rows->size()));
    for (int n = 1; n <= int(rows->size()); ++n) {
        const StudentSearchRow &row = rows->at(n - 1);
        m_spread->setRowHeightPoints(n, 15);
        // These texts follow grid column order; the printed date is shown as day/month/four-digit
        // year.
        const QString texts[] = {row.registerNo,    row.name,   row.certificateNo,
                                 row.printedDate.toString(QStringLiteral("dd/MM/yyyy")),
                                 row.applicationNo, row.mobile, row.email};
        for (int col = 1; col <= int(std::size(texts)); ++col)
            m_spread->setCellText(col, n, texts[col - 1]);
        // A value of 1 ticks the Active? check box and 0 leaves it clear.
        m_spread->setCellValue(activeColumn, n, row.active ? 1 : 0);
    }
}
