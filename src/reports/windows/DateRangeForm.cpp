/*
 * Builds and checks the date-and-code selection shared by the certificate-by-day register windows,
 * and shows what a word-processor run produced. A subclass calls buildRanges once while it is
 * built and places its options from nextRow. Each activation resets both dates to today and sets
 * the window's Enter/Down order. A run calls datesReadable before reading fromDate, toDate and
 * ranges, then passes its outcome to finishDocument.
 */
#include "DateRangeForm.h"

#include "RegisterLookups.h"
#include "core/forms/DateBox.h"
#include "core/reports/ReportOutcome.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/docs/DocumentFonts.h"
#include "platform/docs/windows/DocumentOutput.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString dateFormat = QStringLiteral("dd/MM/yyyy");
} // namespace

DateRangeForm::DateRangeForm(const QString &navigation, QWidget *parent)
    : ReportForm(parent)
    , m_navigation(navigation)
{
    setMoveLetters(QStringLiteral("TM"));
}

QGridLayout *DateRangeForm::buildRanges(bool paleYellowDescriptions, int &nextRow)
{
    auto *frame = new QWidget(this);
    auto *grid = new QGridLayout(frame);
    int row = 0;
    // Created in the order of the Tab key: the dates, the code boxes, then the descriptions.
    grid->addWidget(new QLabel(QStringLiteral("From Date"), frame), row, 0);
    grid->addWidget(addDateBox(0, QStringLiteral("From Date in dd/mm/yyyy format"), frame), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("To Date"), frame), row, 0);
    grid->addWidget(addDateBox(1, QStringLiteral("To Date in dd/mm/yyyy format"), frame), row++, 1);
    const struct
    {
        int code;
        const char *label;
        int maxLength;
    } boxes[] = {{0, "From Degree", 5}, {1, "To Degree", 5}, {2, "From College", 4}, {3, "To College", 4}};
    // Codes 0-3 double as row offsets: with the dates on rows 0 and 1, From Degree lands on row 2
    // and To College on row 5, and each label also serves as its box's tip.
    for (const auto &b : boxes) {
        const QString label = QLatin1String(b.label);
        grid->addWidget(new QLabel(label, frame), row + b.code, 0);
        grid->addWidget(addCodeBox(b.code, label, b.maxLength, frame), row + b.code, 1);
    }
    // Description boxes are text indices 10-13, one per code box, 100 characters wide for degrees
    // and 50 for colleges, each spanning grid columns 2 and 3.
    for (const auto &b : boxes)
        grid->addWidget(addDescriptionBox(10 + b.code, b.code < 2 ? 100 : 50, frame, paleYellowDescriptions),
                        row + b.code, 2, 1, 2);
    // Two date rows plus four code rows, so the caller's options start at row 6.
    nextRow = row + 4;
    addFrame(frame);

    // Each code box fills the description box ten above its index, and the look-ups read the boxes
    // only when they run.
    for (int code : {0, 1})
        setLookup(code, 10 + code, [this] { return degreeLookup(); });
    for (int code : {2, 3})
        setLookup(code, 10 + code, [this] { return collegeLookup(); });
    // Only a trimmed "0" widens the range, to "00000"-"ZZZZZ"; "00" or "0000" is copied into To
    // Degree as typed. Leaving the box is always allowed.
    setLeaveRule(0, [this] {
        widenOrCopy(0, 1, text(0)->text().trimmed() == QLatin1String("0"), QStringLiteral("00000"),
                    QStringLiteral("ZZZZZ"));
        return true;
    });
    setLeaveRule(2, [this] {
        widenOrCopy(2, 3, text(2)->text().trimmed() == QLatin1String("0"), QStringLiteral("0000"),
                    QStringLiteral("ZZZZ"));
        return true;
    });
    return grid;
}

void DateRangeForm::activateSelection()
{
    setDatesToday();
    setFocusLists(QStringLiteral("M0,M1,T0,T1,T2,T3"), m_navigation);
    setStatusPanel(1, QString());
}

CodeRanges DateRangeForm::ranges() const
{
    return {text(0)->text(), text(1)->text(), text(2)->text(), text(3)->text()};
}

QDate DateRangeForm::fromDate() const
{
    return QDate::fromString(mskdt(0)->maskedText(), dateFormat);
}

QDate DateRangeForm::toDate() const
{
    return QDate::fromString(mskdt(1)->maskedText(), dateFormat);
}

ReportForm::Lookup DateRangeForm::degreeLookup() const
{
    return {QStringLiteral("degree"), RegisterLookups::degreeFields(),
            QStringLiteral("fdegree in (select fdegree from convo where convo.fconvocode = ?)"),
            {session().gConvoCode}};
}

ReportForm::Lookup DateRangeForm::collegeLookup() const
{
    // Bound in order as trimmed From Degree, trimmed To Degree, then the convocation code, so only
    // colleges with candidates in the typed degree range appear.
    return {QStringLiteral("college"), RegisterLookups::collegeFields(),
            QStringLiteral("fcollcode in (select fcollcode from convo where fdegree between ? and ? and "
                           "convo.fconvocode = ?)"),
            {text(0)->text().trimmed(), text(1)->text().trimmed(), session().gConvoCode}};
}

bool DateRangeForm::datesReadable()
{
    // From is checked before To, so when both are unreadable only the From box is named and
    // focused.
    for (int index : {0, 1}) {
        if (!(index == 0 ? fromDate() : toDate()).isValid()) {
            MsgBox(QStringLiteral("Invalid date format"), MsgButtons::Ok, MsgIcon::Exclamation);
            mskdt(index)->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // Equal dates pass; only a From Date after the To Date is refused, and focus goes to To Date.
    if (fromDate() > toDate()) {
        MsgBox(QStringLiteral("From Date should be < To Date"), MsgButtons::Ok, MsgIcon::Exclamation);
        mskdt(1)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void DateRangeForm::finishDocument(const ReportOutcome &outcome, const Document &document)
{
    switch (outcome.kind) {
    case ReportOutcome::Kind::Empty:
        MsgBox(QStringLiteral("No Data found for the given for the range"), MsgButtons::Ok, MsgIcon::Exclamation);
        text(0)->setFocus(Qt::OtherFocusReason);
        return;
    case ReportOutcome::Kind::Failed:
        // With an error number the message reads "number, text"; without one, it shows the text
        // alone.
        MsgBox(outcome.errorNumber.isEmpty() ? outcome.errorText
                                             : outcome.errorNumber + QStringLiteral(", ") + outcome.errorText);
        return;
    case ReportOutcome::Kind::Written:
        break;
    }
    QString error;
    // Fonts are checked before anything opens; a missing font stops here, with no document and no
    // success message.
    if (!DocumentFonts::checkFonts(document, &error)) {
        MsgBox(error, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    OpenDocument(layoutDocument(document), windowTitle());
    MsgBox(QStringLiteral("Report Generated Successfully"), MsgButtons::Ok, MsgIcon::None,
           QStringLiteral("Report generation"));
}
