#pragma once

#include "core/mainwindow/MdiMainMenu.h"
#include "core/session/CommandTarget.h"
#include "core/session/NavRecordset.h"
#include "core/session/Session.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QSqlField>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

// Rows with one integer field "fcode" = 1..count.
inline std::shared_ptr<NavRecordset> numberedRows(int count)
{
    QList<QSqlRecord> rows;
    for (int i = 1; i <= count; ++i) {
        QSqlRecord row;
        row.append(QSqlField(QStringLiteral("fcode"), QMetaType(QMetaType::Int)));
        row.setValue(0, i);
        rows << row;
    }
    return std::make_shared<NavRecordset>(rows);
}

// A child window offering every member; it records what reached it. Like real child windows
// it refuses to close unless the program unloads it.
class RecordWindow : public QWidget
{
    Q_OBJECT

public:
    explicit RecordWindow(QWidget *parent = nullptr)
        : QWidget(parent)
        , field(new QLineEdit(this))
        , other(new QLineEdit(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(other);
    }

    QStringList calls;
    QLineEdit *field;
    QLineEdit *other;
    std::function<void()> onSave;
    std::shared_ptr<NavRecordset> replacement; // display_record hands this back when set
    bool busy = false;                         // refuses even the program's close

public slots:
    // Called by name through DoCommand; keep these names.
    void AEDproc(const QString &operation) { calls << QStringLiteral("AEDproc ") + operation; }
    void CmdSave_Click()
    {
        calls << QStringLiteral("CmdSave_Click");
        if (onSave)
            onSave();
    }
    void cmdCancel_Click() { calls << QStringLiteral("cmdCancel_Click"); }
    void cmdsearch_Click() { calls << QStringLiteral("cmdsearch_Click"); }
    void VPSproc(const QString &operation) { calls << QStringLiteral("VPSproc ") + operation; }
    void display_record(std::shared_ptr<NavRecordset> &rs, const QString &word)
    {
        calls << QStringLiteral("display_record %1 %2").arg(word).arg(rs->absolutePosition());
        if (replacement)
            rs = replacement;
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (busy || !property(CommandTarget::unloadingProperty).toBool())
            event->ignore();
        else
            event->accept();
    }
};

// A child window that offers no member at all.
class BareWindow : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// One test's main window with its own data folder, session and scripted dialogs.
struct MainWindowFixture
{
    TestDataFolder folder;
    Session session;
    std::unique_ptr<ScriptedDialogs> dialogs = std::make_unique<ScriptedDialogs>();
    std::unique_ptr<MdiMainMenu> main;

    MainWindowFixture() { Session::setCurrent(&session); }
    MdiMainMenu &makeMain()
    {
        main = std::make_unique<MdiMainMenu>(session);
        return *main;
    }
};
