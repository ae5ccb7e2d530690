/*
 * The photo-paste selection window: degree, college and register-number range boxes with look-ups
 * and leave rules, three option checks, and a preview that builds either the workbook or the
 * document depending on the session's unit code. Both paths end the same way. sheetBuilt reports
 * an empty or failed run, and markIfAsked marks the active candidates as placed only when a sheet
 * was built and "&Update" is ticked.
 */
#include "PHOTOPASTE.h"

#include "core/admin/ApplyAppearance.h"
#include "core/session/Session.h"
#include "documents/sheets/data/PhotoPasteWorkbook.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/docs/DocumentFonts.h"
#include "platform/docs/windows/DocumentOutput.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QStatusBar>

namespace {
// Focus runs From Degree (0), To Degree (3), From College (1), To College (2), then the register
// boxes 4 and 5.
const QString fieldOrder = QStringLiteral("T0,T3,T1,T2,T4,T5");
// Compared against the session's unit code after trimming.
const QString unitWithWorkbook = QStringLiteral("027");
} // namespace

PHOTOPASTE::PHOTOPASTE(QWidget *parent)
    : CodeRangeForm(parent)
{
    setObjectName(QStringLiteral("PHOTOPASTE"));
    setWindowTitle(caption());
    QGridLayout *grid = buildRanges();
    QWidget *frame = this->frame(0);
    grid->addWidget(new QLabel(QStringLiteral("Reg. No."), frame), 2, 0);
    grid->addWidget(addCodeBox(4, QStringLiteral("From Reg. No."), 10, frame), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), frame), 2, 2);
    grid->addWidget(addCodeBox(5, QStringLiteral("To Reg. No."), 10, frame), 2, 3);
    const QString tip = QStringLiteral("Check for Printed List");
    const struct
    {
        int index;
        const char *caption;
        int row;
        int column;
    } options[] = {{0, "&Fresh only", 3, 1}, {2, "&Active only", 4, 1}, {1, "&Update", 3, 3}};
    for (const auto &o : options) {
        QCheckBox *check = addCheck(o.index, QLatin1String(o.caption), tip, frame);
        check->setChecked(true);
        grid->addWidget(check, o.row, o.column);
    }
    resize(376, 260);

    // "0" in a From box means the whole range; any other text is copied into the To box.
    const struct
    {
        int from;
        int to;
        const char *first;
        const char *last;
    } ranges[] = {{0, 3, "00000", "ZZZZZ"}, {1, 2, "0000", "ZZZZ"}, {4, 5, "0", "ZZZZZZZZ"}};
    for (const auto &r : ranges) {
        setLeaveRule(r.from, [this, r] {
            widenOrCopy(r.from, r.to, text(r.from)->text().trimmed() == QLatin1String("0"), QLatin1String(r.first),
                        QLatin1String(r.last));
            // Leaving a From box is always allowed.
            return true;
        });
    }
    // The look-ups fill the code alone: the degrees and colleges of the convocation's candidates,
    // the candidates within the ranges typed so far.
    for (int box : {0, 3})
        setLookup(box, -1, [this] {
            return Lookup{QStringLiteral("degree"), QStringLiteral("fdegree, fdescpn"),
                          QStringLiteral("fdegree in (select fdegree from convo where convo.fconvocode = ?)"),
                          {session().gConvoCode}};
        });
    for (int box : {1, 2})
        setLookup(box, -1, [this] {
            // The college and register look-ups use the ranges typed so far, with trailing blanks
            // removed.
            const PhotoPasteSelection s = selection();
            return Lookup{QStringLiteral("college"), QStringLiteral("fcollcode, fcollname"),
                          QStringLiteral("fcollcode in (select fcollcode from convo where fdegree between ? and ? and "
                                         "convo.fconvocode = ?)"),
                          {s.fromDegree, s.toDegree, session().gConvoCode}};
        });
    for (int box : {4, 5})
        setLookup(box, -1, [this] {
            const PhotoPasteSelection s = selection();
            return Lookup{QStringLiteral("convo"), QStringLiteral("fregno, fname"),
                          QStringLiteral("fdegree between ? and ? and fcollcode between ? and ? and fconvocode = ?"),
                          {s.fromDegree, s.toDegree, s.fromCollege, s.toCollege, session().gConvoCode}};
        });
    ApplyAppearance(this);
}

void PHOTOPASTE::activateSelection()
{
    setFocusLists(fieldOrder, fieldOrder);
    // Status panel 1 shows per-row progress during a workbook build; it is cleared here.
    setStatusPanel(1, QString());
}

PhotoPasteSelection PHOTOPASTE::selection() const
{
    // The boxes as typed, without their trailing blanks.
    auto typed = [this](int index) {
        QString t = text(index)->text();
        // Only trailing blanks are dropped. For example, " 12 " becomes " 12".
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return t;
    };
    PhotoPasteSelection s;
    s.fromDegree = typed(0);
    s.toDegree = typed(3);
    s.fromCollege = typed(1);
    s.toCollege = typed(2);
    s.fromRegNo = typed(4);
    s.toRegNo = typed(5);
    s.freshOnly = chk(0)->isChecked();
    s.activeOnly = chk(2)->isChecked();
    s.userName = session().gUserName;
    return s;
}

SheetInstitution PHOTOPASTE::institution() const
{
    return sheetInstitution(session().gConn, session());
}

void PHOTOPASTE::VPSproc(const QString &operation)
{
    runPreview(operation, [this] {
        // Unit "027" gets the workbook; every other unit gets the document.
        if (session().gUnitCode.trimmed() == unitWithWorkbook)
            Gen_Report_Data_Excel();
        else
            Gen_Report_Data();
    });
}

void PHOTOPASTE::Gen_Report_Data()
{
    const PhotoPasteSheet sheet = buildPhotoPasteDocument(session().gConn, selection(), institution());
    if (!sheetBuilt(sheet.outcome))
        return;
    QString error;
    // The font check comes before layout. When it fails, nothing is opened and nothing is marked.
    if (!DocumentFonts::checkFonts(sheet.document, &error)) {
        MsgBox(error, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    OpenDocument(layoutDocument(sheet.document), windowTitle());
    // Marking happens only after the document has been opened.
    markIfAsked(sheet.placedActive);
}

void PHOTOPASTE::Gen_Report_Data_Excel()
{
    QString path;
    const PhotoPasteRun sheet = writePhotoPasteWorkbook(
        session().gConn, selection(), institution(),
        [this](const QString &row) {
            setStatusPanel(1, row);
            // repaint draws the status bar at once, so progress shows while the build loop holds
            // the thread.
            StatusBar1()->repaint();
        },
        &path);
    // A failed save also comes back as a failed outcome, so nothing is marked then.
    if (sheetBuilt(sheet.outcome))
        markIfAsked(sheet.placedActive);
}

bool PHOTOPASTE::sheetBuilt(const ReportOutcome &outcome)
{
    switch (outcome.kind) {
    case ReportOutcome::Kind::Written:
        return true;
    case ReportOutcome::Kind::Empty:
        MsgBox(QStringLiteral("No records found"), MsgButtons::Ok, MsgIcon::Exclamation);
        text(0)->setFocus(Qt::OtherFocusReason);
        return false;
    case ReportOutcome::Kind::Failed:
        showError(outcome.errorNumber, outcome.errorText);
        return false;
    }
    // Reached only for a kind the switch does not list; it counts as not built.
    return false;
}

void PHOTOPASTE::markIfAsked(const QList<CandidateKey> &placedActive)
{
    // With "&Update" unticked, no candidate is marked.
    if (!chk(1)->isChecked())
        return;
    QSqlError error;
    // An empty list still opens and commits a transaction.
    if (!markPlaced(session().gConn, placedActive, &error)) {
        const ReportOutcome failed = ReportOutcome::failed(error);
        showError(failed.errorNumber, failed.errorText);
    }
}

void PHOTOPASTE::showError(const QString &number, const QString &description)
{
    // The error number is trimmed before it is joined to the message.
    MsgBox(QStringLiteral("Un Anticipated Error ") + number.trimmed() + QStringLiteral(". ") + description);
}
