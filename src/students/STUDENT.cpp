/*
 * The candidate window. It builds 26 line edits from tables of field specs, grid places and tab
 * order, checks code fields against their master tables, offers look-up lists, and shows or saves
 * CONVO rows through CandidateRecordStore. It remembers the row it opened (register number, degree
 * and the record itself), so that a save can key the update on the opened degree and compare
 * against what was shown. In edit and delete modes, the register number test is what opens a row;
 * in delete mode it leads straight to the confirmation. A newly chosen photograph is held in
 * m_photoFile and moved into Photos only after a save succeeds.
 */
#include "STUDENT.h"

#include "core/admin/ApplyAppearance.h"
#include "core/forms/CodeCheckStore.h"
#include "core/forms/FieldKeyHandlers.h"
#include "core/forms/FormRoutines.h"
#include "core/session/CommandHost.h"
#include "core/session/NavRecordset.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Pickers.h"
#include "platform/files/DataFolder.h"
#include "platform/kannada/KannadaFonts.h"
#include "platform/kannada/KannadaGlyphPicker.h"
#include "platform/kannada/KannadaLineEdit.h"
#include "students/CandidateRecordStore.h"

#include <QApplication>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace {

// Every table below is indexed by field number 0 to 25. record, showRow and the field numbers used
// throughout the window depend on these positions, so entries must not be reordered.
constexpr int kFieldCount = 26;

enum class Typing { Upper, AsTyped, Kannada, Digits };

struct FieldSpec
{
    const char *caption;
    const char *tip;
    int maxLength;
    Typing typing;
};

// maxLength limits typing and also sets the width of a single-column box in buildFields: up to 5
// gives 60, up to 10 gives 100, anything longer 140.
constexpr FieldSpec kFields[kFieldCount] = {
    {"Reg. No.", "Reg. No.", 10, Typing::Upper},
    {"Student name", "Student Name", 100, Typing::AsTyped},
    {"Degree", "Degree", 5, Typing::Upper},
    {"College", "College", 5, Typing::Upper},
    {"Class", "Class", 4, Typing::Upper},
    {"Sex", "Sex, M - Male, F - Female", 1, Typing::Upper},
    {"Caste", "Caste", 10, Typing::Upper},
    {"Year", "Year", 4, Typing::Digits},
    {"Exam Date", "Exam Date", 50, Typing::Upper},
    {"Cert. No.", "Certificate No.", 20, Typing::Upper},
    {"Active", "T - Activate, F - deactivate", 1, Typing::Upper},
    {"Regn. No.", "Registration No.", 30, Typing::Upper},
    {"", "Degree description", 60, Typing::Upper},
    {"", "College name", 60, Typing::Upper},
    {"", "Class description", 60, Typing::Upper},
    {"Student name (Kan)", "Student Name in Kannada", 100, Typing::Kannada},
    {"Sl. No.", "Sl. No.", 8, Typing::Upper},
    {"Convocation", "Convocation No.", 10, Typing::Upper},
    {"University", "University / Autonomous code", 5, Typing::Upper},
    {"", "University name", 60, Typing::Upper},
    {"Father name", "Father name", 100, Typing::Upper},
    {"Father name (Kan)", "Father name in Kannada", 100, Typing::Kannada},
    {"Mother name", "Mother name", 100, Typing::Upper},
    {"Mother name (Kan)", "Mother name in Kannada", 100, Typing::Kannada},
    {"Surname", "Surname", 100, Typing::Upper},
    {"Surname (Kan)", "Surname in Kannada", 100, Typing::Kannada},
};

// The CONVO column of each field; the description boxes have none.
constexpr const char *kColumns[kFieldCount] = {
    "fregno",      "fname",     "fdegree",     "fcollcode",  "fclasscode",  "fsex",  "fcaste",
    "fyear",       "fexamdate", "fcertno",     "factive",    "fregisterno", nullptr, nullptr,
    nullptr,       "fnamekan",  "fprintord",   "fconvocode", "funivcode",   nullptr, "ffatname",
    "ffatnamekan", "fmotname",  "fmotnamekan", "fsirname",   "fsirnamekan"};

// Where each field sits in the frame's grid: row, column (a caption takes the column before it)
// and how many grid columns the box spans.
struct Place
{
    int field;
    int row;
    int column;
    int span;
};

// Each field appears once. A box with a caption needs a column of at least 1, because its label
// goes one column to the left. The description boxes 12, 13, 14 and 19 have no caption and sit in
// column 2, to the right of their code box.
constexpr Place kPlaces[] = {
    {0, 0, 1, 1},   {16, 0, 3, 1}, {17, 0, 5, 1},  {1, 1, 1, 5},   {15, 2, 1, 5},  {24, 3, 1, 5}, {25, 4, 1, 5},
    {20, 5, 1, 5},  {21, 6, 1, 5}, {22, 7, 1, 5},  {23, 8, 1, 5},  {2, 9, 1, 1},   {12, 9, 2, 4}, {3, 10, 1, 1},
    {13, 10, 2, 4}, {4, 11, 1, 1}, {14, 11, 2, 4}, {18, 12, 1, 1}, {19, 12, 2, 4}, {5, 13, 1, 1}, {6, 13, 3, 1},
    {7, 13, 5, 1},  {8, 14, 1, 3}, {10, 14, 5, 1}, {9, 15, 1, 1},  {11, 15, 3, 3},
};

// The order of the Tab key: the navigation list up to the active flag, then the boxes outside it.
constexpr int kTabOrder[] = {0, 1, 15, 24, 25, 20, 21, 22, 23, 2,  3,  4,  18,
                             5, 6, 7,  8,  9,  11, 10, 12, 13, 14, 16, 17, 19};

// These boxes have no CONVO column (nullptr in kColumns); describe or a look-up fills them.
bool isDescription(int index)
{
    return index == 12 || index == 13 || index == 14 || index == 19;
}

// A code field tested against its master table, with the description it fills.
struct MasterCode
{
    int field;
    const char *table;
    const char *column;
    const char *descriptionColumn; // nullptr: nothing is shown
    int descriptionField;
    const char *invalid;
};

// The convocation code is checked against its master table, but with no description column and
// field -1 nothing is shown for it.
constexpr MasterCode kMasters[] = {
    {2, "degree", "fdegree", "fdescpn", 12, "Invalid Degree Code"},
    {3, "college", "fcollcode", "fcollname", 13, "Invalid College Code"},
    {4, "class", "fclasscode", "fclassdesc", 14, "Invalid Class Code"},
    {18, "masuniv", "funivcode", "funivname", 19, "Invalid University Code"},
    {17, "masconvo", "fconvocode", nullptr, -1, "Invalid Convocation Code"},
};

// Returns nullptr for a field that is not a code field; fieldTest uses this to decide whether a
// master check applies.
const MasterCode *masterOf(int field)
{
    for (const MasterCode &m : kMasters) {
        if (m.field == field)
            return &m;
    }
    return nullptr;
}

// The look-up list of a field: table, code and description columns, and the description box.
struct Lookup
{
    int field;
    const char *table;
    const char *fields;
    int descriptionField;
};

constexpr Lookup kLookups[] = {
    {0, "convo", "fregno, fname", 1},
    {2, "degree", "fdegree, fdescpn", 12},
    {3, "college", "fcollcode, fcollname", 13},
    {4, "class", "fclasscode, fclassdesc", 14},
    {17, "masconvo", "fconvocode, fconvoname", -1},
    {18, "masuniv", "funivcode, funivname", 19},
};

const QString kMessage = QStringLiteral("Message");

// The photograph box: the picture stays in its colours while the frame is closed for browsing.
class PhotoBox : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Draws the frame, then the pixmap centred by hand instead of through QLabel's own drawing.
    // Example: a 100-wide content area with an 80-wide picture gets an x offset of (100 - 80) / 2
    // = 10.
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        QPainter painter(this);
        const QRect area = contentsRect();
        const QSize size = picture.deviceIndependentSize().toSize();
        painter.drawPixmap(
            QRect(area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                  size),
            picture);
    }
};

void showError(const QString &description)
{
    MsgBox(description, MsgButtons::Ok, MsgIcon::Exclamation, kMessage);
}

// Compares trimmed and without regard to case, so " ab12 " matches "AB12".
bool sameRegNo(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

STUDENT::STUDENT(QWidget *parent) : DetailRecordForm(parent)
{
    setObjectName(QStringLiteral("STUDENT"));
    setWindowTitle(QStringLiteral("Students . . ."));
    auto *frame = new QWidget(this);
    buildFields(frame);
    addFrame(frame);

    ApplyAppearance(this);
    // Every non-Kannada box gets one font family; the Kannada boxes keep the family set in
    // buildFields.
    for (int i = 0; i < kFieldCount; ++i) {
        if (kFields[i].typing == Typing::Kannada)
            continue; // shown in "Nudi 01 e" at size 13 since it was made
        QFont font = text(i)->font();
        font.setFamily(QStringLiteral("MS Sans Serif"));
        text(i)->setFont(font);
    }
    for (int i = 0; i < kFieldCount; ++i) {
        if (!isDescription(i))
            continue;
        // Light yellow in every mode: nothing is typed there.
        QPalette palette = text(i)->palette();
        palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
        text(i)->setPalette(palette);
    }
    // Loaded in browse mode: empty fields, the frame closed.
    setFrameEnabled(false);
    SetFieldColor(QStringLiteral("A"));
}

void STUDENT::buildFields(QWidget *frame)
{
    auto *grid = new QGridLayout(frame);
    // m_text is sized before the boxes are created, so text(i) can index it directly.
    m_text.resize(kFieldCount);
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldSpec &spec = kFields[i];
        QLineEdit *edit = nullptr;
        if (spec.typing == Typing::Kannada) {
            auto *kannada = new KannadaLineEdit(frame);
            kannada->setKannadaFamily(QLatin1String(KannadaFonts::nudi));
            edit = kannada;
        } else {
            edit = new QLineEdit(frame);
        }
        edit->setObjectName(QStringLiteral("text_%1").arg(i));
        edit->setToolTip(QLatin1String(spec.tip));
        edit->setMaxLength(spec.maxLength);
        m_text[i] = edit;
    }
    for (const Place &p : kPlaces) {
        QLineEdit *edit = m_text.at(p.field);
        const int maxLength = kFields[p.field].maxLength;
        // A spanning box gets a minimum width and stretches with the grid. A single-column box
        // gets a fixed width, for example Year (4) 60, Caste (10) 100, Cert. No. (20) 140.
        if (p.span > 1)
            edit->setMinimumWidth(360);
        else
            edit->setFixedWidth(maxLength <= 5 ? 60 : maxLength <= 10 ? 100 : 140);
        grid->addWidget(edit, p.row, p.column, 1, p.span, p.span > 1 ? Qt::Alignment() : Qt::AlignLeft);
        const QLatin1String caption(kFields[p.field].caption);
        if (!caption.isEmpty()) {
            auto *label = new QLabel(caption, frame);
            label->setObjectName(QStringLiteral("Label1_%1").arg(p.field));
            label->setBuddy(edit);
            grid->addWidget(label, p.row, p.column - 1);
        }
    }

    m_img = new PhotoBox(frame);
    m_img->setObjectName(QStringLiteral("IMG_0"));
    m_img->setFixedSize(100, 112);
    m_img->setFrameShape(QFrame::Box);
    m_img->setAlignment(Qt::AlignCenter);
    m_img->setToolTip(QStringLiteral("Photograph: double click to choose"));
    // The filter sends double clicks on the photograph box to IMG_DblClick.
    m_img->installEventFilter(this);
    // The photograph covers grid rows 1 to 8 in column 6, beside the name rows.
    grid->addWidget(m_img, 1, 6, 8, 1, Qt::AlignTop | Qt::AlignHCenter);

    for (int i = 0; i < kFieldCount; ++i) {
        FieldOptions options;
        // Apostrophes become backquotes in every non-Kannada box. Digits boxes are also
        // upper-cased and accept digits only.
        options.apostropheToBackquote = kFields[i].typing != Typing::Kannada;
        options.upperCase = kFields[i].typing == Typing::Upper || kFields[i].typing == Typing::Digits;
        options.digitsOnly = kFields[i].typing == Typing::Digits;
        for (const Lookup &l : kLookups) {
            if (l.field == i)
                options.lookup = [this, i] { lookUp(i); };
        }
        // Reg. No., Sex, Active and the master code fields run fieldTest as their follow-up; when
        // a test fails, fieldTest puts the focus back in that field.
        if (i == 0 || i == 5 || i == 10 || masterOf(i))
            options.followUp = [this, i] { return fieldTest(i); };
        // The description boxes keep their own colour: the mode colours leave them out.
        if (isDescription(i))
            handlers()->attach(QLatin1Char('T'), i, m_text.at(i), options);
        else
            addField(QLatin1Char('T'), i, m_text.at(i), options);
    }
    QWidget *previous = nullptr;
    // Chains setTabOrder pair by pair in kTabOrder order, starting from the first entry.
    for (int i : kTabOrder) {
        if (previous)
            setTabOrder(previous, m_text.at(i));
        previous = m_text.at(i);
    }
}

void STUDENT::SetFocusOrder()
{
    // Fields are named "T" plus their index, matching the 'T' prefix they were attached with in
    // buildFields.
    setFocusLists(QStringLiteral("T0,T1,T2,T3,T4,T18,T7,T8,T17"),
                  QStringLiteral("T0,T1,T15,T24,T25,T20,T21,T22,T23,T2,T3,T4,T18,T5,T6,T7,T8,T9,T11,T10,T17"));
}

bool STUDENT::openNavigation(FormError &error)
{
    QSqlError cause;
    const CandidateRecordStore store(session().gConn, session().gUserName, session().gConvoCode);
    // When the read fails, cause carries the database error, which takeNavigation receives
    // together with the missing result.
    return takeNavigation(store.navigation(&cause), cause, error);
}

void STUDENT::restoreToolbar()
{
    DetailRecordForm::restoreToolbar();
    // Leaving a mode forgets the opened row and clears the photograph box.
    clearOpened();
    clearPhoto();
}

void STUDENT::clearOpened()
{
    m_openRegNo.clear();
    m_openDegree.clear();
    m_opened.clear();
    m_openStale = false;
}

void STUDENT::forgetOpenedRow()
{
    // The row as opened stays the one a save compares with until the Reg. No. opens it again.
    m_openStale = true;
}

void STUDENT::prepareEdit()
{
    m_photoFile.clear();
    clearPhoto();
    // In add mode nothing is opened and the convocation starts as the signed-in one. In edit mode
    // with Reg. No. enabled, the box starts with the register number saved last.
    if (FormMode() == QLatin1String("A")) {
        clearOpened();
        text(17)->setText(session().gConvoCode);
    } else if (FormMode() == QLatin1String("E") && text(0)->isEnabled()) {
        clearOpened();
        text(0)->setText(m_lastRegNo); // leaving it opens the row saved last
    }
}

void STUDENT::cmdExit_Click()
{
    closeForm();
}

void STUDENT::lookUp(int index)
{
    // Each field has at most one Lookup entry. The description box, when there is one, is passed
    // so that a pick fills it too; the convocation list has none.
    if (index == 0 && FormMode() == QLatin1String("A"))
        return; // a new register number has nothing to look up
    for (const Lookup &l : kLookups) {
        if (l.field == index) {
            lookUpInto(QLatin1String(l.table), QLatin1String(l.fields), QString(), {}, text(index),
                       l.descriptionField >= 0 ? text(l.descriptionField) : nullptr);
            return;
        }
    }
}

bool STUDENT::describe(int codeField, int descriptionField, bool *failed)
{
    // Returns true only when the code is found. *failed is set only when the look-up itself
    // failed, which lets fieldTest show its "Invalid" text only for a code that is missing.
    const MasterCode *master = masterOf(codeField);
    if (!master)
        return false;
    const QString code = text(codeField)->text().trimmed();
    const CodeLookup found =
        CodeCheckStore(session().gConn).find(QLatin1String(master->table), QLatin1String(master->column), code, {}, {});
    // The check record is stored in the session whether or not the look-up succeeded.
    session().gCheckRs = found.first;
    if (!found.ok) {
        showError(found.errorText);
        if (failed)
            *failed = true;
        return false;
    }
    if (found.rows == 0)
        return false;
    // The description is written only when the master entry has a description column and a box to
    // fill.
    if (descriptionField >= 0 && master->descriptionColumn)
        text(descriptionField)->setText(found.first.value(QLatin1String(master->descriptionColumn)).toString());
    return true;
}

bool STUDENT::fieldTest(int index)
{
    QLineEdit *field = text(index);
    // Without a box there is nothing to test, so the test passes.
    if (!field)
        return true;
    const QString code = field->text().trimmed();
    bool passed = true;
    if (index == 0) {
        passed = registerNumberTest();
    } else if (index == 5 && code != QLatin1String("M") && code != QLatin1String("F")) {
        MsgBox(QStringLiteral("Enter M - Male, F - Female"), MsgButtons::Ok, MsgIcon::Information);
        passed = false;
    } else if (index == 10 && code != QLatin1String("T") && code != QLatin1String("F")) {
        MsgBox(QStringLiteral("Enter T - Activate, F - Deactivate"), MsgButtons::Ok, MsgIcon::Information);
        passed = false;
    } else if (const MasterCode *master = masterOf(index)) {
        bool failed = false;
        passed = describe(index, master->descriptionField, &failed);
        if (!passed && !failed)
            MsgBox(QLatin1String(master->invalid), MsgButtons::Ok, MsgIcon::Exclamation);
    }
    // A failed test puts the focus back into the field, so the user stays there to correct it.
    if (!passed && text(index))
        text(index)->setFocus(Qt::OtherFocusReason);
    return passed;
}

bool STUDENT::registerNumberTest()
{
    Session &s = session();
    // The look-up is limited to the signed-in convocation, which is bound as a parameter.
    const CodeLookup found =
        CodeCheckStore(s.gConn).find(QStringLiteral("convo"), QStringLiteral("fregno"), text(0)->text().trimmed(), {},
                                     QStringLiteral("upper(trim(fconvocode)) = upper(trim(?))"), {s.gConvoCode});
    s.gCheckRs = found.first;
    if (!found.ok) {
        showError(found.errorText);
        return false;
    }
    // In add mode an existing register number is refused. In every other mode a register number
    // that is not found is refused.
    if (FormMode() == QLatin1String("A")) {
        if (found.rows > 0) {
            MsgBox(QStringLiteral("This Code already exist!!"), MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        SetFieldColor(QStringLiteral("D"));
        setStatusPanel(2, QString());
        return true;
    }
    if (found.rows == 0) {
        MsgBox(QStringLiteral("Invalid Reg. No."), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // Coming back to the register number of the row being edited keeps what was typed since,
    // unless a save found that row changed by another operator: then it opens as stored now.
    const QString regNo = found.first.value(QStringLiteral("fregno")).toString();
    // openRow is true when edit mode comes back to the register number that is already open.
    const bool openRow = FormMode() == QLatin1String("E") && !m_openRegNo.isEmpty() && sameRegNo(regNo, m_openRegNo);
    if (openRow && !m_openStale) {
        setStatusPanel(2, QString());
        return true;
    }
    std::optional<QSqlRecord> reopened;
    if (openRow) {
        QSqlError error;
        // Re-reads by register number and the opened degree, so the degree row being edited is the
        // one reopened, even when the candidate has several rows.
        reopened = CandidateRecordStore(s.gConn, s.gUserName, s.gConvoCode).read(regNo, m_openDegree, &error);
        // A row that is gone returns nothing without an error; the window then falls back to the
        // browse row or the look-up row.
        if (error.isValid()) {
            showError(Sql::shownError(error));
            return false;
        }
    }
    SetFieldColor(QStringLiteral("D"));
    // A candidate with several degree rows opens the one the browse stands on.
    const std::shared_ptr<NavRecordset> &nav = s.gNavRs;
    // The browse's current record is used only when it stands on a row with this register number;
    // otherwise the look-up's first row is shown.
    const bool atNavigation = nav && !nav->bof() && !nav->eof() &&
                              sameRegNo(nav->value(QStringLiteral("fregno")).toString(), regNo);
    auto row = std::make_shared<NavRecordset>(
        QList<QSqlRecord>{reopened ? *reopened : atNavigation ? nav->record() : found.first});
    display_record(row, QStringLiteral("edit"));
    // In delete mode, opening the row leads straight to the deletion prompt.
    if (FormMode() == QLatin1String("D"))
        DeleteRecord();
    else
        setStatusPanel(2, QString());
    return true;
}

void STUDENT::showRow(const NavRecordset &rs)
{
    // Boxes with no column (the descriptions) are skipped. Field 16 shows fprintord, the serial.
    for (int i = 0; i < kFieldCount; ++i) {
        if (kColumns[i])
            text(i)->setText(rs.value(QLatin1String(kColumns[i])).toString());
    }
    // The opened register number, degree and record are what record() and a later update key on
    // and compare with. Clearing m_openStale marks them as current.
    m_openRegNo = text(0)->text();
    m_openDegree = rs.value(QStringLiteral("fdegree")).toString();
    m_opened = rs.record();
    m_openStale = false;
    // Fills the descriptions of the filled code fields. At the first look-up error it returns, so
    // only one error is shown and no photograph is loaded.
    for (const int codeField : {2, 3, 4, 18}) {
        if (text(codeField)->text().trimmed().isEmpty())
            continue;
        bool failed = false;
        describe(codeField, masterOf(codeField)->descriptionField, &failed);
        if (failed)
            return;
    }
    QString missing;
    // find returns nothing while the shared folder is gone. The empty path then only clears the
    // box, and the message is shown.
    const std::optional<QString> photo = CandidatePhotos::find(text(0)->text(), missing);
    showPhoto(photo.value_or(QString()));
    if (!photo)
        showError(missing);
}

void STUDENT::showPhoto(const QString &path)
{
    // Clearing first means a file that cannot be read leaves both the box and m_shownPhoto empty.
    // IMG_DblClick relies on this to keep only a file that could be shown.
    clearPhoto();
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        showError(QStringLiteral("The photograph ") + path + QStringLiteral(" cannot be shown: ") +
                  reader.errorString());
        return;
    }
    m_img->setPixmap(QPixmap::fromImage(image).scaled(m_img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_shownPhoto = path;
}

void STUDENT::clearPhoto()
{
    m_img->clear();
    m_shownPhoto.clear();
}

bool STUDENT::eventFilter(QObject *watched, QEvent *event)
{
    // The box takes no click while the frame is closed, so this is add, edit and delete only.
    if (watched == m_img && event->type() == QEvent::MouseButtonDblClick) {
        IMG_DblClick();
        return true;
    }
    return DetailRecordForm::eventFilter(watched, event);
}

void STUDENT::IMG_DblClick()
{
    // In mode Z no photograph is chosen.
    if (FormMode() == QLatin1String("Z"))
        return;
    const QString file =
        PickerService::current()->openFile(QString(), QString(), QStringLiteral("*.jpg (*.jpg *.JPG *.jpeg *.JPEG)"));
    if (file.isEmpty())
        return;
    showPhoto(file);
    // Only a file that could be shown is kept; it is moved after the next successful save.
    if (!m_shownPhoto.isEmpty())
        m_photoFile = file;
}

void STUDENT::DeleteRecord()
{
    const MsgAnswer answer =
        MsgBox(QStringLiteral("Confirm deletion"), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Delete"));
    // "No" returns to browse: the form is cleared, Reg. No. is enabled again and the frame is
    // closed.
    if (answer != MsgAnswer::Yes) {
        ClearForm(this);
        SetFieldColor(QStringLiteral("A"));
        text(0)->setEnabled(true);
        setFrameEnabled(false);
    } else {
        const QString regNo = text(0)->text();
        const CandidateSaveResult result =
            CandidateRecordStore(session().gConn, session().gUserName, session().gConvoCode).deactivate(regNo, m_openDegree);
        if (!result.ok) {
            // Rolled back: still in delete mode, so that "cancel" returns to browse mode.
            showError(Sql::shownError(result.error));
            return;
        }
        // A certified row is left active. The user is told, and the window still returns to
        // browse.
        if (result.certified)
            MsgBox(QStringLiteral("The certificate of Reg. No. ") + regNo.trimmed() +
                       QStringLiteral(" is printed; the candidate was not deactivated."),
                   MsgButtons::Ok, MsgIcon::Information);
        ClearForm(this);
        SetFieldColor(QStringLiteral("A"));
        setFrameEnabled(false);
        FormError requery;
        // The browse list is read again so that it no longer shows the old serial and flag; an
        // error from this read is not shown.
        openNavigation(requery);
    }
    // Both branches end with nothing opened, mode Z and the host's toolbar in mode N.
    clearOpened();
    m_photoFile.clear();
    setFormMode(QStringLiteral("Z"));
    if (CommandHost *h = host())
        h->SetMode(QStringLiteral("N"));
}

bool STUDENT::checkBeforeSave()
{
    const QString mode = FormMode();
    if (mode != QLatin1String("A") && mode != QLatin1String("E")) {
        // Nothing to store outside add and edit.
        m_lastRegNo = text(0)->text();
        restoreToolbar();
        return false;
    }
    // The test of the field being typed in, as if it were left; a refusal stops the save, and a
    // register number that opened another row, or the same one again, shows that row before
    // anything is stored.
    const QString opened = m_openRegNo;
    const bool stale = m_openStale;
    // indexOf gives -1 when the focus is outside the boxes, and then no test runs.
    const int focused = int(m_text.indexOf(qobject_cast<QLineEdit *>(QApplication::focusWidget())));
    // The save stops when the test fails, when the test changed the mode (it went into delete), or
    // when it opened another row or reopened the same one (the stale flag changed), so the user
    // sees that row first.
    if (focused >= 0 && !text(focused)->text().trimmed().isEmpty() &&
        (!fieldTest(focused) || FormMode() != mode || m_openRegNo != opened || stale != m_openStale))
        return false;
    // A convocation number is required for both add and edit.
    if (text(17)->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Enter Convocation number"), MsgButtons::Ok, MsgIcon::Exclamation);
        text(17)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

int STUDENT::fieldOfColumn(const QString &column) const
{
    for (int i = 0; i < kFieldCount; ++i) {
        // Maps a column name reported by the store back to its box without regard to case; -1 when
        // no box has that column.
        if (kColumns[i] && column.compare(QLatin1String(kColumns[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

CandidateRecord STUDENT::record() const
{
    CandidateRecord r;
    r.regNo = text(0)->text();
    r.name = text(1)->text();
    r.degree = text(2)->text();
    r.collCode = text(3)->text();
    r.classCode = text(4)->text();
    r.sex = text(5)->text();
    r.caste = text(6)->text();
    r.year = text(7)->text();
    r.examDate = text(8)->text();
    r.certNo = text(9)->text();
    r.active = text(10)->text();
    r.registerNo = text(11)->text();
    r.nameKan = text(15)->text();
    r.convoCode = text(17)->text();
    r.univCode = text(18)->text();
    r.fatName = text(20)->text();
    r.fatNameKan = text(21)->text();
    r.motName = text(22)->text();
    r.motNameKan = text(23)->text();
    r.surname = text(24)->text();
    r.surnameKan = text(25)->text();
    // The update is keyed on this degree. In add mode it is empty because prepareEdit cleared the
    // opened row.
    r.openDegree = m_openDegree;
    return r;
}

bool STUDENT::saveRecord(QSqlError *error)
{
    Session &s = session();
    CandidateRecordStore store(s.gConn, s.gUserName, s.gConvoCode);
    // Add mode inserts; every other mode updates, comparing against the row as it was opened.
    const CandidateSaveResult result =
        FormMode() == QLatin1String("A") ? store.insert(record()) : store.update(record(), m_opened);
    // A row changed by another operator is handled first, by refuseStaleSave.
    if (result.changedElsewhere) {
        refuseStaleSave(Sql::errorDescription(result.error));
        return false;
    }
    // The store wrote nothing and named the cause. The message is shown here and no database error
    // is passed to the caller; the focus goes to Reg. No. when the row was not found, or to the
    // box of the column that is too wide.
    if (!result.ok && (result.notFound || !result.column.isEmpty())) {
        // Refused before anything was written: the text says why, the field gets the focus.
        showError(Sql::errorDescription(result.error));
        QLineEdit *field = text(result.notFound ? 0 : fieldOfColumn(result.column));
        if (field && field->isEnabled())
            field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Any other failure is passed to the caller through *error.
    if (!result.ok) {
        if (error)
            *error = result.error;
        return false;
    }
    m_lastRegNo = text(0)->text();
    reportSaved(result);
    // movePhoto runs only after the save succeeded, so a photograph is never moved for a record
    // that was not stored.
    movePhoto();
    return true;
}

void STUDENT::reportSaved(const CandidateSaveResult &result)
{
    if (result.certified) {
        MsgBox(QStringLiteral("The certificate of Reg. No. ") + text(0)->text().trimmed() +
                   (result.adminWritten ? QStringLiteral(" is printed; only its Cert. No. and Active were saved.")
                                        : QStringLiteral(" is printed; the record was not changed.")),
               MsgButtons::Ok, MsgIcon::Information);
    }
    if (!result.serial.isEmpty()) {
        // A newly drawn serial is shown in the Sl. No. box and announced.
        text(16)->setText(result.serial);
        MsgBox(QStringLiteral("Sl. No. is ") + QStringLiteral("\r\n") + result.serial, MsgButtons::Ok,
               MsgIcon::Information);
    }
}

void STUDENT::movePhoto()
{
    // After the commit: a photograph is never moved for a record that was not stored.
    if (m_photoFile.isEmpty())
        return;
    QString reason;
    const bool moved = CandidatePhotos::moveChosen(m_photoFile, text(0)->text(), &reason);
    // When the move fails, m_photoFile stays set, so a later save of the record tries again.
    if (moved)
        m_photoFile.clear();
    // A reason with moved true means the copy is in place but the chosen file remains. No reason
    // with moved false means a photograph of that name was already there, and nothing is shown.
    if (!reason.isEmpty())
        showError((moved ? QStringLiteral("The photograph was copied into Photos: ")
                         : QStringLiteral("The record was saved, but the photograph was not moved: ")) +
                  DataFolder::asCause(reason));
}
