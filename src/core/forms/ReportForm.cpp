/*
 * Common behaviour of the report selection windows. It creates numbered code, description, date
 * and check boxes, attaching the editable ones to the key handlers and only registering the rest.
 * It also wires F1 look-ups and leave rules onto those handlers. A preview runs from the mandatory
 * check through one generator to the preview. ReportWritten carries a run's result from
 * finishReport or sharedOrRefuse back to runPreview, and takeReportPath chooses the report file
 * once per activation.
 */
#include "ReportForm.h"

#include "core/forms/DateBox.h"
#include "core/forms/FieldKeyHandlers.h"
#include "core/forms/FormRoutines.h"
#include "core/reports/ReportMessages.h"
#include "core/reports/ReportOutcome.h"
#include "core/reports/ShowPreview.h"
#include "core/session/CommandHost.h"
#include "core/session/CommandTarget.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/files/DataFolder.h"

#include <QCheckBox>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVariant>

ReportForm::ReportForm(QWidget *parent)
    : ChildFormShell(Family::Report, parent)
{
    // Panel 1 (hints and progress) takes the whole width of the window's status bar.
    if (auto *second = StatusBar1()->findChild<QLabel *>(QStringLiteral("Panel2")))
        second->hide();
}

QString ReportForm::Tag() const
{
    return property(CommandTarget::tagProperty).toString();
}

QStringList ReportForm::firstCommands() const
{
    return {QStringLiteral("preview"), QStringLiteral("spool"), QStringLiteral("exit")};
}

void ReportForm::setFirstPattern()
{
    // With no host there are no commands to set, so they stay as they are.
    CommandHost *h = host();
    if (!h)
        return;
    h->SetMode(QStringLiteral("X"));
    for (const QString &word : firstCommands())
        h->setCommandEnabled(word, true);
}

void ReportForm::SetFocusOrder()
{
    // The shell calls this last in every activation: the next run takes a new report file.
    m_report.forget();
    setReportFile(QString());
    // The member's activation runs after the reset, so nothing it sets is wiped by it.
    activateSelection();
}

FieldKeyHandlers *ReportForm::handlers()
{
    // Created on first use, so a window that adds no handled box never makes one.
    if (!m_handlers)
        m_handlers = new FieldKeyHandlers(this);
    return m_handlers;
}

QLineEdit *ReportForm::addCodeBox(int index, const QString &toolTip, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("text_%1").arg(index));
    edit->setToolTip(toolTip);
    edit->setMaxLength(maxLength);
    FieldOptions options;
    options.hint = FieldOptions::Hint::SelectField;
    // Code boxes get key handling through attach; description boxes below are read-only, take no
    // focus and are only registered.
    handlers()->attach(QLatin1Char('T'), index, edit, options);
    m_textBoxes.insert(index, edit);
    return edit;
}

QLineEdit *ReportForm::addDescriptionBox(int index, int maxLength, QWidget *parent, bool paleYellow)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("text_%1").arg(index));
    edit->setMaxLength(maxLength);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    if (paleYellow)
        edit->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192)"));
    registerField(QLatin1Char('T'), index, edit);
    m_textBoxes.insert(index, edit);
    return edit;
}

DateBox *ReportForm::addDateBox(int index, const QString &toolTip, QWidget *parent)
{
    auto *box = new DateBox(parent);
    box->setObjectName(QStringLiteral("mskdt_%1").arg(index));
    box->setToolTip(toolTip);
    FieldOptions options;
    options.hint = FieldOptions::Hint::SelectField;
    options.upperCase = false;
    options.checkDateFormat = true;
    // Only the To box (index 1) names M0, the From box, as the date it is checked against.
    if (index == 1)
        options.fromDate = FieldKey{QLatin1Char('M'), 0};
    handlers()->attach(QLatin1Char('M'), index, box, options);
    m_dateBoxes.insert(index, box);
    return box;
}

QCheckBox *ReportForm::addCheck(int index, const QString &caption, const QString &toolTip, QWidget *parent)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(QStringLiteral("chk_%1").arg(index));
    check->setToolTip(toolTip);
    registerField(QLatin1Char('H'), index, check);
    m_checks.insert(index, check);
    return check;
}

void ReportForm::setLookup(int code, int description, std::function<Lookup()> lookup)
{
    QLineEdit *codeBox = text(code);
    if (!codeBox)
        return;
    // The lookup function runs at each F1, not now, so its condition values follow the header
    // fields as they are at that moment.
    handlers()->options(codeBox).lookup = [this, code, description, lookup] {
        const Lookup l = lookup();
        // A negative description index passes null, so only the code box receives the choice.
        lookUpInto(l.table, l.fields, l.condition, l.values, text(code), description >= 0 ? text(description) : nullptr);
    };
}

void ReportForm::setLeaveRule(int index, std::function<bool()> rule)
{
    if (QLineEdit *box = text(index))
        handlers()->options(box).followUp = std::move(rule);
}

void ReportForm::setDatesToday()
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (DateBox *box : std::as_const(m_dateBoxes))
        box->setMaskedText(today);
}

void ReportForm::widenOrCopy(int from, int to, bool everyCode, const QString &first, const QString &last)
{
    // Both indices must name existing code boxes, because text() returns null for a missing one
    // and the result is used unchecked.
    if (everyCode) {
        text(from)->setText(first);
        text(to)->setText(last);
    } else {
        text(to)->setText(text(from)->text());
    }
}

bool ReportForm::mandatoryFieldsOK()
{
    return CheckMandatoryFields(this, mandList, mandCount);
}

void ReportForm::runPreview(const QString &operation, const std::function<void()> &generator)
{
    // The mandatory check comes first, so print and spool still show its message when a field is
    // empty.
    if (!mandatoryFieldsOK() || operation != QLatin1String("preview"))
        return;
    // Reset before the run, so a generator that stops early opens no preview.
    ReportWritten = false;
    setStatusPanel(1, QStringLiteral("Generating, Please Wait ..."));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    generator();
    QGuiApplication::restoreOverrideCursor();
    setStatusPanel(1, QString());
    if (ReportWritten)
        ShowPreview(session(), reportPath(), this);
}

QString ReportForm::takeReportPath()
{
    // The first call in an activation chooses the file. Storing it makes reportPath() give
    // runPreview's preview the same path.
    const QString path = m_report.path();
    setReportFile(path);
    return path;
}

ReportTarget ReportForm::reportTarget()
{
    // Progress text goes to panel 1, the one panel the constructor leaves visible.
    return {session(), takeReportPath(), showReportMessage, [this](const QString &text) { setStatusPanel(1, text); }};
}

void ReportForm::finishReport(const ReportOutcome &outcome, QWidget *emptyFocus)
{
    // Set before the switch, so runPreview sees the result whatever kind arrived.
    ReportWritten = outcome.written();
    switch (outcome.kind) {
    case ReportOutcome::Kind::Written:
        break;
    case ReportOutcome::Kind::Empty:
        showNoRecordsForRange();
        if (emptyFocus)
            emptyFocus->setFocus(Qt::OtherFocusReason);
        break;
    case ReportOutcome::Kind::Failed:
        showReportError(outcome.errorNumber, outcome.errorText);
        break;
    }
}

std::optional<QString> ReportForm::sharedOrRefuse(const QString &name)
{
    QString missing;
    const std::optional<QString> path = DataFolder::shared(name, missing);
    if (!path) {
        // Cleared here so runPreview opens no preview for a run that stops on a missing shared
        // file.
        ReportWritten = false;
        MsgBox(missing, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    return path;
}
