#pragma once

#include "core/forms/ChildFormShell.h"
#include "core/reports/ReportFile.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class DateBox;
class FieldKeyHandlers;
class QCheckBox;
class QLineEdit;
struct ReportOutcome;
struct ReportTarget;

// The family of selection windows that produce a report, a spreadsheet or certificates through
// VPSproc. Each activation clears the report-file state and then lets the member set its own
// defaults and focus lists; the first activation enables the member's own commands.
//
// The register windows build their boxes here too: code boxes (typed letters upper-cased,
// apostrophes kept, the hint in the status bar, Enter/Down/Up along navList, F1 look-ups),
// description boxes, the From/To date boxes and the options, and run their generators through
// runPreview.
class ReportForm : public ChildFormShell
{
    Q_OBJECT

public:
    explicit ReportForm(QWidget *parent = nullptr);

    // The Tag the menu entry gave the window before showing it.
    QString Tag() const;

    // The register windows' control arrays; null where the window has no such control.
    QLineEdit *text(int i) const { return m_textBoxes.value(i); }
    DateBox *mskdt(int i) const { return m_dateBoxes.value(i); }
    QCheckBox *chk(int i) const { return m_checks.value(i); }

    // The report file of this activation: chosen by its first run, rewritten by later runs,
    // forgotten (not deleted) by the next activation and deleted when the window closes.
    QString reportPath() const { return reportFile(); }
    bool ReportWritten = false;

    // Where a code box's F1 looks: the look-up list's table, select list and condition, the
    // condition's "?" values in order.
    struct Lookup
    {
        QString table;
        QString fields;
        QString condition;
        QVariantList values;
    };

protected:
    // The commands the first activation enables after disabling all fourteen.
    virtual QStringList firstCommands() const;
    // The member's part of an activation (its defaults and its SetFocusOrder).
    virtual void activateSelection() {}

    void setFirstPattern() override;
    void SetFocusOrder() override;

    FieldKeyHandlers *handlers();
    // A code box text(index) in the focus lists.
    QLineEdit *addCodeBox(int index, const QString &toolTip, int maxLength, QWidget *parent);
    // A box that shows what a look-up chose; outside the focus lists, pale yellow when asked.
    QLineEdit *addDescriptionBox(int index, int maxLength, QWidget *parent, bool paleYellow = false);
    // Date box mskdt(index) ("##/##/####"); the To box (index 1) is checked against the From box.
    DateBox *addDateBox(int index, const QString &toolTip, QWidget *parent);
    QCheckBox *addCheck(int index, const QString &caption, const QString &toolTip, QWidget *parent);
    // F1 in text(code) runs the look-up and writes the choice into text(code) and, when given,
    // text(description) (both emptied when the list is left without a choice).
    void setLookup(int code, int description, std::function<Lookup()> lookup);
    // Runs when text(index) is left forwards and passed the mandatory check; false keeps the focus.
    void setLeaveRule(int index, std::function<bool()> rule);
    // Both date boxes to today's date.
    void setDatesToday();
    // The From box's rule of a range: a code that means every code widens the range to
    // first..last, any other text is copied into the To box.
    void widenOrCopy(int from, int to, bool everyCode, const QString &first, const QString &last);

    // The check VPSproc makes first: by default the mandatory fields ("Information should be
    // entered", focus on the first empty one). False stops the command.
    virtual bool mandatoryFieldsOK();
    // VPSproc's course: the mandatory check, then for "preview" (print and spool do nothing)
    // the progress text, the hourglass and one generator, and the preview when the generator
    // set ReportWritten.
    void runPreview(const QString &operation, const std::function<void()> &generator);
    // The path a text generator writes: the activation's file, chosen now when not yet.
    QString takeReportPath();
    // That file with the session and the page heading's messages shown to the operator.
    ReportTarget reportTarget();
    // Sets ReportWritten from a generator's outcome and shows what it has to say: "No records
    // found for the range" (focus to emptyFocus) or the failure.
    void finishReport(const ReportOutcome &outcome, QWidget *emptyFocus);
    // A shared file or folder a run reads (see DataFolder::shared); nothing, after the message
    // naming the shared folder, while that is gone: the run then writes and lists nothing.
    std::optional<QString> sharedOrRefuse(const QString &name);

private:
    ReportFile m_report;
    FieldKeyHandlers *m_handlers = nullptr;
    QHash<int, QLineEdit *> m_textBoxes;
    QHash<int, DateBox *> m_dateBoxes;
    QHash<int, QCheckBox *> m_checks;
};
