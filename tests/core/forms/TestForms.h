/*
 * Builds a record window on ChildFormShell for the form tests. It has four line edits and a date
 * box, registered with FieldKeyHandlers as T0–T3 and M0, plus save and cancel buttons tagged with
 * command words. When the shell asks for navigation, the form counts the call. It then either
 * reports a preset error or publishes a three-row recordset through the session's gNavRs. Public
 * counters and lists let tests see what the shell called, including cancels and displayed records.
 */
#pragma once

#include "core/forms/ChildFormShell.h"
#include "core/forms/DateBox.h"
#include "core/forms/FieldKeyHandlers.h"
#include "core/session/CommandTarget.h"
#include "core/session/NavRecordset.h"
#include "core/session/Session.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>

// A small record window on the shell: four text fields and a date box, a save and a cancel
// button, mandatory "T0,T1,M0" and entry order "T0,T1,T2,M0,T3".
class TestForm : public ChildFormShell
{
    Q_OBJECT

public:
    explicit TestForm(Family family = Family::Record, const QString &name = QStringLiteral("TESTFORM"))
        : ChildFormShell(family)
    {
        setObjectName(name);
        setWindowTitle(name + QStringLiteral(" window"));
        auto *frame = new QWidget(this);
        auto *grid = new QGridLayout(frame);
        handlers = new FieldKeyHandlers(this);
        const char *tips[] = {"Code", "Name", "Place", "Remarks"};
        for (int i = 0; i < 4; ++i) {
            auto *edit = new QLineEdit(frame);
            edit->setObjectName(QStringLiteral("text_%1").arg(i));
            edit->setToolTip(QLatin1String(tips[i]));
            // Maximum lengths grow with the index (10, 20, 30 and 40 characters), so text(1)
            // reports "Maximum length 20" in the hint test.
            edit->setMaxLength(10 * (i + 1));
            grid->addWidget(edit, i, 0);
            m_text << edit;
            // The date box is created after the third text field; grid row 10 only places it below
            // the text rows, while the explicit tab chain puts it between text_2 and text_3.
            if (i == 2) {
                date = new DateBox(frame);
                date->setToolTip(QStringLiteral("Date"));
                grid->addWidget(date, 10, 0);
            }
        }
        saveButton = new QPushButton(QStringLiteral("Save"), frame);
        // The field tests expect focus to reach these tagged buttons from an empty mandatory field
        // without any refusal.
        saveButton->setProperty(CommandTarget::tagProperty, QStringLiteral("save"));
        cancelButton = new QPushButton(QStringLiteral("Cancel"), frame);
        cancelButton->setProperty(CommandTarget::tagProperty, QStringLiteral("cancel"));
        grid->addWidget(saveButton, 20, 0);
        grid->addWidget(cancelButton, 21, 0);
        // The tab chain follows the entry order T0, T1, T2, M0, T3 and then goes on to save and
        // cancel.
        setTabOrder(m_text[0], m_text[1]);
        setTabOrder(m_text[1], m_text[2]);
        setTabOrder(m_text[2], date);
        setTabOrder(date, m_text[3]);
        setTabOrder(m_text[3], saveButton);
        setTabOrder(saveButton, cancelButton);
        // Each field is registered under a letter and an index, giving the keys T0–T3 and M0 that
        // the focus lists name.
        for (int i = 0; i < 4; ++i)
            handlers->attach(QLatin1Char('T'), i, m_text[i]);
        handlers->attach(QLatin1Char('M'), 0, date);
        addFrame(frame);
        resize(400, 320);
    }

    QLineEdit *text(int i) const { return m_text.at(i); }

    FieldKeyHandlers *handlers;
    DateBox *date;
    QPushButton *saveButton;
    QPushButton *cancelButton;
    // These counters let tests check how often the shell opened navigation or ran the cancel
    // command.
    int navigationOpens = 0;
    int cancels = 0;
    QStringList shownRecords;
    // When navigationError carries a number, openNavigation returns it instead of building a
    // recordset.
    FormError navigationError;
    std::shared_ptr<NavRecordset> navigation; // the last one opened

public slots:
    // Called by name through DoCommand; keep these names.
    void cmdCancel_Click()
    {
        ++cancels;
        // "Z" is the browse mode the tests expect after a cancel.
        setFormMode(QStringLiteral("Z"));
        restoreToolbar();
    }
    void display_record(std::shared_ptr<NavRecordset> &, const QString &word) { shownRecords << word; }

protected:
    // The first list names the mandatory fields; the second is the entry order that Enter and the
    // arrow keys walk.
    void SetFocusOrder() override { setFocusLists(QStringLiteral("T0,T1,M0"), QStringLiteral("T0,T1,T2,M0,T3")); }
    bool openNavigation(FormError &error) override
    {
        ++navigationOpens;
        if (!navigationError.number.isEmpty()) {
            error = navigationError;
            return false;
        }
        // The row holds one empty string field, "fcode"; three copies of it make a recordset of
        // three rows.
        QSqlRecord row;
        row.append(QSqlField(QStringLiteral("fcode"), QMetaType(QMetaType::QString)));
        navigation = std::make_shared<NavRecordset>(QList<QSqlRecord>{row, row, row});
        // Tests compare the session's gNavRs with navigation to tell which window's recordset is
        // current.
        session().gNavRs = navigation;
        return true;
    }

private:
    QList<QLineEdit *> m_text;
};
