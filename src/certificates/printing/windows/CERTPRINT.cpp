/*
 * Runs the certificate printing window. It builds 31 indexed text boxes, three check boxes and a
 * masked date box, attaches look-ups and leave checks to them, and on each activation loads the
 * single active convocation date and resets defaults. Look-ups and leave checks query a
 * CertPrintStore, built fresh from the session for each check, and write into the read-only
 * display boxes. VPSproc checks the mandatory fields and the store's pre-print checks, then picks
 * a procedure from the unit, certificate type and Temp box and runs it through runGuarded.
 * WindowRunHost sends the run's messages, previews, prints and serial updates back into this
 * window. Tag "P" (pdfMode) switches every candidate query to numbered candidates and allows only
 * one procedure.
 */
#include "CERTPRINT.h"

#include "certificates/printing/CertPrintStore.h"
#include "certificates/printing/CertificateChecks.h"
#include "certificates/printing/CertificateDelay.h"
#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificateRun.h"
#include "core/admin/ApplyAppearance.h"
#include "core/forms/DateBox.h"
#include "core/forms/FieldKeyHandlers.h"
#include "core/forms/FormRoutines.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/docs/DocumentLayout.h"
#include "platform/docs/windows/DocumentOutput.h"
#include "platform/files/DataFolder.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Each name pairs the kind letter used in attachHandlers with a field index: T28 is the To College
// box and M0 the date box.
const QString mandatoryFields = QStringLiteral("T0,T1,T28,T2,T3,T26,M0,T4,T5,T30,T6");
// Focus order passed to setFocusLists. The mandatory fields come first, then the layout boxes row
// by row as top, left and font size; for example T11, T12, T21 is the name row.
const QString fieldOrder = QStringLiteral("T0,T1,T28,T2,T3,T26,M0,T4,T5,T30,T6,T11,T12,T21,T13,T14,T22,T15,T16,T23,"
                                          "T17,T18,T24,T19,T20,T25");
const QString certTypeHint = QStringLiteral("Certificate Type, 1 - UG / PG with out Speciality, 2 - UG / PG with "
                                            "Speciality, 3 - PHD, 4 - MPHIL ");

// Maps the run host's icon to the message box icon. A value outside the enum falls back to None.
MsgIcon msgIcon(CertificateRunHost::Icon icon)
{
    switch (icon) {
    case CertificateRunHost::Icon::None: return MsgIcon::None;
    case CertificateRunHost::Icon::Critical: return MsgIcon::Critical;
    case CertificateRunHost::Icon::Question: return MsgIcon::Question;
    case CertificateRunHost::Icon::Exclamation: return MsgIcon::Exclamation;
    case CertificateRunHost::Icon::Information: return MsgIcon::Information;
    }
    return MsgIcon::None;
}

// The Top / Left boxes take numbers only: digits, "-", "." and backspace.
class NumberKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows a key press whose text is one printable character other than a
    // digit, '-' or '.'. Keys without printable text, such as arrows, pass through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            if (typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isDigit() && typed != QLatin1String("-")
                && typed != QLatin1String("."))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The run's questions and output, through the window.
class WindowRunHost : public CertificateRunHost
{
public:
    // Keeps a reference to the window, so the host must not outlive it; runGuarded holds it on the
    // stack for the length of one run.
    explicit WindowRunHost(CERTPRINT &window) : m_window(window) {}

    void message(const QString &text, Icon icon) override { MsgBox(text, MsgButtons::Ok, msgIcon(icon)); }
    void titledMessage(const QString &text, Icon icon, const QString &title) override
    {
        MsgBox(text, MsgButtons::Ok, msgIcon(icon), title);
    }
    void untitledMessage(const QString &text, Icon icon) override
    {
        MsgBoxWithoutTitle(text, MsgButtons::Ok, msgIcon(icon));
    }
    bool askYesNo(const QString &text, Icon icon) override
    {
        return MsgBox(text, MsgButtons::YesNo, msgIcon(icon)) == MsgAnswer::Yes;
    }
    bool askRetry(const QString &text, Icon icon) override
    {
        return MsgBox(text, MsgButtons::RetryCancel, msgIcon(icon)) == MsgAnswer::Retry;
    }
    // The run's document is laid out before it is printed, and any error text comes back through
    // error.
    bool printDocument(const Document &document, QString *error) override
    {
        return PrintDocument(layoutDocument(document), error);
    }
    // Returns true only when the user chooses Continue in the preview; any other choice reads as
    // stop.
    bool previewDocument(const Document &document) override
    {
        return PreviewDocument(layoutDocument(document), PreviewMode::ContinueOrStop, m_window.windowTitle())
            == PreviewChoice::Continue;
    }
    void open(const Document &document) override { OpenDocument(layoutDocument(document), m_window.windowTitle()); }
    // Status goes to panel 1, the same panel VPSproc sets and clears around a run.
    void setStatus(const QString &text) override { m_window.setStatusPanel(1, text); }
    // The serial the run reports is written into the Starting Certificate No. box (index 5).
    void setSerial(const QString &text) override { m_window.text(5)->setText(text); }
    void focusDegree() override { m_window.text(0)->setFocus(); }
    void focusEndSerial() override { m_window.text(30)->setFocus(); }
    // Reads the Ending Certificate No. box (index 30) at the moment of the call, not a value saved
    // at the start.
    std::optional<QString> endSerialNow() override { return m_window.text(30)->text(); }
    void focusCertType() override { m_window.text(6)->setFocus(); }
    void delay() override { CertificateDelay::DELAY(); }

private:
    CERTPRINT &m_window;
};

} // namespace

// The fields must exist before attachHandlers hooks them. Appearance is applied last so it reaches
// every control already created.
CERTPRINT::CERTPRINT(QWidget *parent)
    : ReportForm(parent)
{
    setObjectName(QStringLiteral("CERTPRINT"));
    setWindowTitle(baseCaption());
    buildFields();
    attachHandlers();
    ApplyAppearance(this);
}

CERTPRINT::~CERTPRINT() = default;

bool CERTPRINT::pdfMode() const
{
    // Tag P, given to the window by the menu entry, switches it to the depository's PDF mode.
    return Tag() == QLatin1String("P");
}

// Print takes the place of ReportForm's spool among the commands the first activation enables.
QStringList CERTPRINT::firstCommands() const
{
    return {QStringLiteral("preview"), QStringLiteral("print"), QStringLiteral("exit")};
}

void CERTPRINT::buildFields()
{
    auto *frame = new QWidget(this);
    auto *grid = new QGridLayout(frame);
    // Each index from 0 to 30 is filled by exactly one call of box below. attachHandlers
    // dereferences every entry, so any new index needs its own box.
    m_text.resize(31);
    // Creates a line edit named text_<index>, stores it at that index and returns it. A maxLength
    // of 0 keeps the line edit's default limit.
    auto box = [&](int index, const QString &tip, int maxLength) {
        auto *edit = new QLineEdit(frame);
        edit->setObjectName(QStringLiteral("text_%1").arg(index));
        edit->setToolTip(tip);
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        m_text[index] = edit;
        return edit;
    };
    // A read-only, unfocusable box that shows the description written by a look-up or leave check.
    // Its NoFocus policy is what lets attachHandlers skip it.
    auto display = [&](int index) {
        QLineEdit *edit = box(index, QString(), 0);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
        return edit;
    };
    auto label = [&](const QString &caption, int row, int column = 0) {
        grid->addWidget(new QLabel(caption, frame), row, column);
    };

    // Created in the order of the Tab key.
    const struct
    {
        int index;
        const char *label;
        const char *tip;
        int maxLength;
        // display is the index of the description box beside the field, spanning columns 2 and 3;
        // -1 means there is none, as for the convocation date.
        int display;
    } mainFields[] = {{0, "Degree", "Degree", 5, 7},
                      {1, "From College", "From College", 4, 8},
                      {28, "To College", "To College", 4, 29},
                      {2, "From Reg. No.", "From Reg. No.", 10, 9},
                      {3, "To Reg. No.", "To Reg. No.", 10, 10},
                      {26, "Conv. Date", "Convocation date", 50, -1}};
    int row = 0;
    for (const auto &f : mainFields) {
        label(QLatin1String(f.label), row);
        grid->addWidget(box(f.index, QLatin1String(f.tip), f.maxLength), row, 1);
        if (f.display >= 0)
            grid->addWidget(display(f.display), row, 2, 1, 2);
        ++row;
    }
    label(QStringLiteral("Printed"), row);
    m_mskdt = new DateBox(frame);
    m_mskdt->setObjectName(QStringLiteral("mskdt_0"));
    m_mskdt->setMask(QStringLiteral("##/##/####"));
    m_mskdt->setToolTip(QStringLiteral("From Date in dd/mm/yyyy format"));
    grid->addWidget(m_mskdt, row++, 1);
    label(QStringLiteral("Cert. Prefix"), row);
    grid->addWidget(box(4, QStringLiteral("Certificate Prefix"), 4), row++, 1);
    label(QStringLiteral("Enter Cert. range"), row);
    grid->addWidget(box(5, QStringLiteral("Starting Certificate No."), 6), row, 1);
    label(QStringLiteral("-"), row, 2);
    // Start and end serials share one row: start in column 1, a dash in column 2, end in column 3.
    grid->addWidget(box(30, QStringLiteral("Ending Certificate No."), 6), row++, 3);
    label(QStringLiteral("Cert. Type"), row);
    grid->addWidget(box(6, certTypeHint, 12), row++, 1);

    // Indices are 0 Temp, 1 Diploma and 2 Facsimile; selection() reads them in this order, and
    // Facsimile starts checked.
    const char *checks[] = {"&Temp", "&Diploma", "Facsimile Req?"};
    for (int i = 0; i < 3; ++i) {
        auto *check = new QCheckBox(QLatin1String(checks[i]), frame);
        check->setObjectName(QStringLiteral("chk_%1").arg(i));
        grid->addWidget(check, row, i);
        m_chk << check;
    }
    m_chk[2]->setChecked(true);
    ++row;

    auto *frame1 = new QGroupBox(QStringLiteral("Top / Left"), frame);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *layoutGrid = new QGridLayout(frame1);
    const char *heads[] = {"Top", "Left", "FS"};
    for (int c = 0; c < 3; ++c)
        layoutGrid->addWidget(new QLabel(QLatin1String(heads[c]), frame1), 0, c + 1);
    const struct
    {
        const char *label;
        // top, left and size are m_text indices: the five rows use 11 to 20 as top/left pairs and
        // 21 to 25 as font sizes.
        int top, left, size;
        const char *topTip, *leftTip, *sizeTip;
    } layoutRows[] = {
        {"Name", 11, 12, 21, "Name Top", "Name Left", "Name Font Size"},
        {"Reg. No.", 13, 14, 22, "Reg. Top", "Register No. Left", "Register No. Font Size"},
        {"Class", 15, 16, 23, "Class Top", "Class Left", "Class Font Size"},
        {"Date", 17, 18, 24, "Date Top", "Date Left", "Date Font Size"},
        {"Speciality", 19, 20, 25, "Speciality Top", "Speciality Left", "Speciality Font Size"},
    };
    int r = 1;
    for (const auto &l : layoutRows) {
        layoutGrid->addWidget(new QLabel(QLatin1String(l.label), frame1), r, 0);
        QLineEdit *top = box(l.top, QLatin1String(l.topTip), 12);
        QLineEdit *left = box(l.left, QLatin1String(l.leftTip), 12);
        QLineEdit *size = box(l.size, QLatin1String(l.sizeTip), 12);
        // box() parents these edits to the outer frame, so they are moved into the group box that
        // lays them out.
        for (QLineEdit *edit : {top, left, size})
            edit->setParent(frame1);
        layoutGrid->addWidget(top, r, 1);
        layoutGrid->addWidget(left, r, 2);
        layoutGrid->addWidget(size, r, 3);
        ++r;
    }
    layoutGrid->addWidget(new QLabel(QStringLiteral("Color"), frame1), r, 0);
    QLineEdit *colour = box(27, certTypeHint, 12);
    colour->setParent(frame1);
    layoutGrid->addWidget(colour, r, 1);
    // The group box spans all four grid columns, below the row of check boxes.
    grid->addWidget(frame1, row, 0, 1, 4);

    addFrame(frame);
    resize(640, 600);
}

void CERTPRINT::attachHandlers()
{
    // Field options set later on m_handlers carry each field's look-up and leave check.
    m_handlers = new FieldKeyHandlers(this);
    auto *numberKeys = new NumberKeys(this);
    for (int i = 0; i < m_text.size(); ++i) {
        QLineEdit *edit = m_text[i];
        // Display boxes are skipped here and registered below without key handling.
        if (edit->focusPolicy() == Qt::NoFocus)
            continue;
        FieldOptions options;
        options.hint = FieldOptions::Hint::SelectField;
        // Every text box is upper-cased except index 26, the convocation date.
        options.upperCase = i != 26;
        m_handlers->attach(QLatin1Char('T'), i, edit, options);
        // Only boxes 11 to 19 get the number-only key filter.
        if (i > 10 && i < 20)
            edit->installEventFilter(numberKeys);
    }
    // Display boxes are fields too (look-ups write them), outside both focus lists.
    for (int i : {7, 8, 29, 9, 10})
        registerField(QLatin1Char('T'), i, m_text[i]);
    // The check boxes are registered as H0 to H2.
    for (int i = 0; i < m_chk.size(); ++i)
        registerField(QLatin1Char('H'), i, m_chk[i]);

    FieldOptions date;
    date.hint = FieldOptions::Hint::SelectField;
    date.upperCase = false;
    date.downMoves = false;
    m_handlers->attach(QLatin1Char('M'), 0, m_mskdt, date);

    // Attaches a look-up to box code. build runs when the look-up is opened, so its conditions use
    // the current Degree and From College texts. The chosen code goes into code and its
    // description into description, and the session's help fields and condition are cleared after
    // each look-up.
    auto lookup = [this](int code, int description, auto build) {
        m_handlers->options(m_text[code]).lookup = [this, code, description, build] {
            const auto [table, fields, condition, values] = build();
            lookUpInto(table, fields, condition, values, m_text[code], m_text[description]);
            session().gHelpFields.clear();
            session().gHelpCond.clear();
        };
    };
    using Lookup = std::tuple<QString, QString, QString, QVariantList>;
    // Offers only degrees that have active candidates of this convocation meeting
    // certificateCondition. The description adds the speciality in brackets when one is set.
    lookup(0, 7, [this] {
        return Lookup{QStringLiteral("degree"),
                      QStringLiteral("fdegree as fdegree, fdescpn || case when coalesce(fspecial,'')<>'' then ' (' || "
                                     "coalesce(fspecial,'') || ')' else '' end as fdesc"),
                      QStringLiteral("fdegree in (select fdegree from convo where ") + certificateCondition()
                          + QStringLiteral(" and factive = 'T' and convo.fconvocode = ?)"),
                      {session().gConvoCode}};
    });
    // From and To College share one look-up, limited to colleges that have such candidates for the
    // typed degree.
    for (auto [code, description] : {std::pair{1, 8}, std::pair{28, 29}}) {
        lookup(code, description, [this] {
            return Lookup{QStringLiteral("college"), QStringLiteral("fcollcode as fcollcode, fcollname as fcollname"),
                          QStringLiteral("fcollcode in (select fcollcode from convo where fdegree = ? and ")
                              + certificateCondition() + QStringLiteral(" and factive = 'T' and convo.fconvocode = ?)"),
                          {m_text[0]->text(), session().gConvoCode}};
        });
    }
    // Both register-number boxes list candidates of the typed degree and the From College; the To
    // College plays no part.
    for (auto [code, description] : {std::pair{2, 9}, std::pair{3, 10}}) {
        lookup(code, description, [this] {
            return Lookup{QStringLiteral("convo"), QStringLiteral("fregno, fname"),
                          QStringLiteral("fdegree = ? and fcollcode = ? and ") + certificateCondition()
                              + QStringLiteral(" and factive = 'T' and fconvocode = ?"),
                          {m_text[0]->text(), m_text[1]->text(), session().gConvoCode}};
        });
    }

    // Each follow-up runs as its field is left: true lets the field be left, false keeps the user
    // in it after the message.
    m_handlers->options(m_text[0]).followUp = [this] { return leaveDegree(); };
    m_handlers->options(m_text[1]).followUp = [this] { return leaveFromCollege(); };
    m_handlers->options(m_text[2]).followUp = [this] { return leaveFromRegNo(); };
    m_handlers->options(m_text[30]).followUp = [this] { return leaveEndSerial(); };
    m_handlers->options(m_text[6]).followUp = [this] { return leaveCertType(); };

    // The type box holds one of the six types or nothing.
    connect(m_text[6], &QLineEdit::textEdited, this, [this](const QString &typed) {
        // Keeps the text only when the whole text is exactly one of 1, 2, 3, R, G or C. Typing
        // "12" gives "*12*", which is not in the pattern, so the box is cleared. textEdited fires
        // for the user's typing, not for setText.
        if (!QStringLiteral("*1*2*3*R*G*C*").contains(QLatin1Char('*') + typed + QLatin1Char('*')))
            m_text[6]->clear();
    });
}

QString CERTPRINT::certificateCondition() const
{
    // Print mode picks candidates without a certificate number. PDF mode picks only those that
    // already have one.
    return pdfMode() ? QStringLiteral("coalesce(trim(fcertno),'') <> ''")
                     : QStringLiteral("coalesce(trim(fcertno),'') = ''");
}

CertPrintStore CERTPRINT::store() const
{
    // Builds a new store on each call, from the session's connection and convocation code. Callers
    // keep it so they can read lastError after a failed call.
    return CertPrintStore(session().gConn, session().gConvoCode);
}

void CERTPRINT::showStoreError(const CertPrintStore &store) const
{
    MsgBox(Sql::shownError(store.lastError()), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
}

// A found description fills display box 7. A database error is shown but still lets the field be
// left; only a clean "not found" keeps the user in Degree.
bool CERTPRINT::leaveDegree()
{
    CertPrintStore s = store();
    if (const std::optional<QString> description = s.degreeDescription(m_text[0]->text().trimmed(), pdfMode())) {
        m_text[7]->setText(*description);
        return true;
    }
    if (s.lastError().isValid()) {
        showStoreError(s);
        return true;
    }
    MsgBox(QStringLiteral("Invalid Degree/No students exists for the degree"), MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

bool CERTPRINT::leaveFromCollege()
{
    const QString code = m_text[1]->text().trimmed();
    // "0" means every college: the range becomes 0000 to ZZZZ and no name is looked up.
    if (code == QLatin1String("0")) {
        m_text[1]->setText(QStringLiteral("0000"));
        m_text[28]->setText(QStringLiteral("ZZZZ"));
        return true;
    }
    // To College follows From College, so a single college is the default. The raw text is copied,
    // while the trimmed text is looked up.
    m_text[28]->setText(m_text[1]->text());
    CertPrintStore s = store();
    if (const std::optional<QString> name = s.collegeName(code, m_text[0]->text(), pdfMode())) {
        m_text[8]->setText(*name);
        return true;
    }
    if (s.lastError().isValid()) {
        showStoreError(s);
        return true;
    }
    MsgBox(QStringLiteral("Invalid College/No students exists for the college"), MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

bool CERTPRINT::leaveFromRegNo()
{
    // "0" means every register number, from 00000000 to ZZZZZZZZ.
    if (m_text[2]->text().trimmed() == QLatin1String("0")) {
        m_text[2]->setText(QStringLiteral("00000000"));
        m_text[3]->setText(QStringLiteral("ZZZZZZZZ"));
        return true;
    }
    // In PDF mode the single-candidate checks below are skipped, and To Reg. No. is not copied.
    if (pdfMode())
        return true;
    m_text[3]->setText(m_text[2]->text());
    CertPrintStore s = store();
    // An unknown register number is not refused here; only a database error is shown.
    const std::optional<CertPrintStore::RegNoRow> row = s.candidateByRegNo(m_text[2]->text());
    if (!row) {
        if (s.lastError().isValid())
            showStoreError(s);
        return true;
    }
    m_text[1]->setText(row->fcollcode);
    const QString town = row->ftown.trimmed();
    // The college name gets ", town" only when the town is not blank.
    m_text[8]->setText(town.isEmpty() ? row->fcollname : row->fcollname + QStringLiteral(", ") + town);
    if (row->factive != QLatin1String("T")) {
        MsgBox(QStringLiteral("Student is not active for printing"), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // When sharedOrRefuse gives no folder, the field is not left. A photo counts as present as
    // <regno>.jpg or .jpeg, matched without regard to case; a missing photo only asks the user
    // whether to continue.
    const std::optional<QString> photos = sharedOrRefuse(QStringLiteral("Photos"));
    if (!photos)
        return false;
    const bool photo = !DataFolder::findNoCase(*photos, row->fregno + QStringLiteral(".jpg")).isEmpty()
        || !DataFolder::findNoCase(*photos, row->fregno + QStringLiteral(".jpeg")).isEmpty();
    if (!photo
        && MsgBox(QStringLiteral("Student photo is not available for printing. Do you want to continue?"),
                  MsgButtons::YesNo, MsgIcon::Question)
               == MsgAnswer::No)
        return false;
    // A candidate who already has a certificate number is refused, after the active and photo
    // checks have passed.
    if (!row->fcertno.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Certificate is already printed for this Reg. No."), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return false;
    }
    return true;
}

bool CERTPRINT::leaveEndSerial()
{
    // Empty or non-numeric text reads as 0. For example, start 120 and end 100 is refused because
    // 120 > 100, while equal values pass.
    if (m_text[5]->text().trimmed().toDouble() > m_text[30]->text().trimmed().toDouble()) {
        MsgBox(QStringLiteral("Value should be greater than From certificate no"), MsgButtons::Ok,
               MsgIcon::Information, QStringLiteral("Certificate print"));
        return false;
    }
    return true;
}

bool CERTPRINT::leaveCertType()
{
    if (isCertificateType(m_text[6]->text()))
        return true;
    MsgBox(QStringLiteral("Invalid Certificate Type"), MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

void CERTPRINT::activateSelection()
{
    // A message box shown here may re-activate the window; one activation at a time.
    if (m_activating)
        return;
    // done() clears the guard, and every path below ends by calling it.
    m_activating = true;
    CertPrintStore s = store();
    const std::optional<QStringList> dates = s.convocationDates();
    auto done = [this] { m_activating = false; };
    if (!dates) {
        // nullopt means the query failed, not that no date exists.
        showFormError(FormError::fromSql(s.lastError()));
        return done();
    }
    QString message;
    // Exactly one active convocation is needed. With one, its date fills index 26 even when empty,
    // and an empty date is then reported.
    if (dates->isEmpty())
        message = QStringLiteral("Activate Convocation Date in Convocation Screen");
    else if (dates->size() > 1)
        message = QStringLiteral("More than one Convocation is Activated!!. Activate One Convocation at a Time");
    else {
        m_text[26]->setText(dates->first());
        if (dates->first().isEmpty())
            message = QStringLiteral("Define Convocation Date in Control Screen");
    }
    if (!message.isEmpty()) {
        MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation);
        // After any of these messages the rest of the set-up is skipped, so the date, focus lists
        // and check boxes keep their previous state.
        m_text[0]->setFocus();
        return done();
    }

    const QDate today = QDate::currentDate();
    // Up to a fixed day the printed date is held at that day's text; after it, the box takes
    // today's date as dd/MM/yyyy.
    m_mskdt->setMaskedText(today <= QDate(2013, 3, 12) ? QStringLiteral("12/03/2013")
                                                       : today.toString(QStringLiteral("dd/MM/yyyy")));
    setFocusLists(mandatoryFields, fieldOrder);
    // Temp is forced on and locked at every activation.
    m_chk[0]->setChecked(true);
    m_chk[0]->setEnabled(false);
    setStatusPanel(1, QString());
    // The PDF suffix is removed before it is added again, so repeated activations never stack it.
    QString caption = windowTitle().remove(pdfSuffix());
    if (pdfMode())
        caption += pdfSuffix();
    setWindowTitle(caption);
    done();
}

CertificateSelection CERTPRINT::selection() const
{
    CertificateSelection s;
    s.degree = m_text[0]->text();
    s.fromCollege = m_text[1]->text();
    s.toCollege = m_text[28]->text();
    s.fromRegNo = m_text[2]->text();
    s.toRegNo = m_text[3]->text();
    s.prefix = m_text[4]->text();
    s.startSerial = m_text[5]->text();
    s.endSerial = m_text[30]->text();
    s.certType = m_text[6]->text();
    s.convDate = m_text[26]->text();
    s.certDate = m_mskdt->maskedText();
    s.nameTop = m_text[11]->text();
    // offsets holds the 15 boxes 11 to 25 in index order: top and left of name, register number,
    // class, date and speciality, then their five font sizes in the same row order.
    for (int i = 11; i <= 25; ++i)
        s.offsets << m_text[i]->text();
    s.colour = m_text[27]->text();
    s.temp = m_chk[0]->isChecked();
    s.diploma = m_chk[1]->isChecked();
    s.facsimile = m_chk[2]->isChecked();
    s.pdfMode = pdfMode();
    // operation is the word VPSproc stored most recently.
    s.operation = PrintOperation;
    return s;
}

void CERTPRINT::VPSproc(const QString &operation)
{
    // A run is going on (its pauses let commands through): a second one may not start.
    if (m_running)
        return;
    // Stored before the checks so that selection() carries it.
    PrintOperation = operation;
    if (!CheckMandatoryFields(this, mandList, mandCount))
        return;

    CertPrintStore s = store();
    // The checks get a selection read at this moment. A failure is shown with its own icon and
    // title, may move focus to Cert. Type or Degree, and may close the window.
    const PrintCheck check = checkBeforePrinting(s, selection());
    if (!check.passed) {
        MsgBox(check.message, MsgButtons::Ok, msgIcon(check.icon), check.title);
        if (check.focus == PrintCheck::Focus::CertType)
            m_text[6]->setFocus();
        else if (check.focus == PrintCheck::Focus::Degree)
            m_text[0]->setFocus();
        if (check.closeWindow)
            closeForm();
        return;
    }
    // spool runs only the checks; preview and print go on to a run.
    if (operation == QLatin1String("spool"))
        return;

    setStatusPanel(1, operation == QLatin1String("preview") ? QStringLiteral("Generating, Please Wait ...")
                                                          : QStringLiteral("Printing, Please Wait ..."));
    // The procedure is chosen from the session's unit, the type box and the Temp box, and the
    // status is cleared once the run returns.
    runProcedure(CertificateLayouts::chooseProcedure(session().gUnitCode, m_text[6]->text(), m_chk[0]->isChecked()));
    setStatusPanel(1, QString());
}

void CERTPRINT::runProcedure(const QString &procedure)
{
    // An empty name means no procedure applies; nothing is shown.
    if (procedure.isEmpty())
        return;
    // The depository mode rebuilds numbered certificates as PDF files; no other run may
    // print or number from it.
    if (pdfMode() && procedure != QLatin1String("Gen_Data_Report_ZTB")) {
        MsgBox(QStringLiteral("Only the PDF files of the depository are made in this window; choose the institution's "
                              "own certificate (Temp)."),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // Procedures that run as a whole are tried first. Otherwise a layout of that name is run
    // through the shared Gen_Data_Report run.
    if (std::unique_ptr<CertificateProcedure> whole = CertificateLayouts::createRun(procedure)) {
        runGuarded([&](const CertificateRun::Context &context, CertificateRunHost &host) {
            whole->run(context, selection(), host);
        });
        return;
    }
    std::unique_ptr<CertificateLayout> layout = CertificateLayouts::create(procedure);
    if (!layout) {
        MsgBox(CertificateLayouts::notAvailableText(procedure), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    Gen_Data_Report(*layout);
}

void CERTPRINT::Gen_Data_Report(CertificateLayout &layout)
{
    // The CertificateRun lives only for this call and takes the selection as the fields hold it at
    // its start.
    runGuarded([&](const CertificateRun::Context &context, CertificateRunHost &host) {
        CertificateRun run(context, host, layout);
        run.run(selection());
    });
}

void CERTPRINT::runGuarded(const std::function<void(const CertificateRun::Context &, CertificateRunHost &)> &work)
{
    // While work runs, m_running makes VPSproc ignore a second start and setCloseBlocked refuses
    // closing; both are reset only after work returns.
    m_running = true;
    setCloseBlocked(true);
    const Session &s = session();
    WindowRunHost host(*this);
    // The context carries the session's connection, convocation, user, unit and database name,
    // with an empty final text.
    work({s.gConn, s.gConvoCode, s.gUserName, s.gUnitCode, s.gDatabaseName, QString()}, host);
    setCloseBlocked(false);
    m_running = false;
}
