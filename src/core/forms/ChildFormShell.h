#pragma once

#include "core/forms/FieldRules.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class CommandHost;
class QLabel;
class QMdiSubWindow;
class QStatusBar;
class QVBoxLayout;
class NavRecordset;
class QSqlError;
class Session;

// An error raised while a window sets itself up, shown as "Error Occurred : n . text".
struct FormError
{
    QString number;
    QString description;

    static FormError fromSql(const QSqlError &error);
};

// The base of every working child window of the main window: it makes itself the command
// target when activated, keeps its own command-button pattern across activations, turns arrow
// keys and Esc into command words, refuses its close box (it closes on "exit" or with the main
// window) and carries its own status bar and its entry fields addressed by letter and number.
class ChildFormShell : public QWidget
{
    Q_OBJECT

public:
    // Record windows, grid masters and grid-entry windows browse a navigation recordset;
    // report and run windows produce a report or run an import and have none.
    enum class Family { Record, GridMaster, GridEntry, Report, Run };

    explicit ChildFormShell(Family family, QWidget *parent = nullptr);
    ~ChildFormShell() override;

    Family family() const { return m_family; }
    bool hasNavigation() const;

    // "Z" browse, "A" add, "E" edit, "D" delete; empty in report and run windows.
    QString FormMode() const { return m_formMode; }
    void setFormMode(const QString &mode) { m_formMode = mode; }

    // The window's mandatory fields and entry order, set by SetFocusOrder on every activation.
    QString mandList;
    int mandCount = 0;
    QString navList;
    int navCount = 0;
    void setFocusLists(const QString &mandatory, const QString &order);

    // Entry fields by control array: "T" text, "M" date box, "H" check box, "C" combo box,
    // "O" option button, "L" list box.
    void registerField(QChar letter, int index, QWidget *widget);
    QWidget *field(const FieldKey &key) const { return m_fields.value(key.toString()); }
    QWidget *field(QChar letter, int index) const { return field(FieldKey{letter, index}); }
    FieldKey fieldKey(const QWidget *widget) const;
    // Letters whose fields the focus moves through; other entries of navList stop the move.
    QString moveLetters() const { return m_moveLetters; }
    void setMoveLetters(const QString &letters) { m_moveLetters = letters; }
    // Position in the window's focus order; smaller means earlier. -1 for widgets outside.
    int tabIndex(const QWidget *widget) const;
    // The Tag of a control ("save", "exit", "cancel", "search", "spread"), from it or the
    // nearest tagged control it sits in.
    QString controlTag(const QWidget *widget) const;

    // The window's own status bar: panel 1 the field hint, panel 2 the key hint of the mode.
    QStatusBar *StatusBar1() const { return m_statusBar; }
    QString statusPanel(int panel) const;
    void setStatusPanel(int panel, const QString &text);

    // Frames hold the entry controls; frame 0 stays centred across the window.
    void addFrame(QWidget *frame);
    QWidget *frame(int index) const { return m_frames.value(index); }

    // Record and grid-entry windows see keys before their fields; others only keys that
    // reach the window itself.
    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on);
    // Esc outside browse mode is left to a grid tagged "spread" that has the focus.
    void setEscLeftToGrid(bool on) { m_escLeftToGrid = on; }

    // The text report a report window produced last; removed when the window closes.
    QString reportFile() const { return m_reportFile; }
    void setReportFile(const QString &path) { m_reportFile = path; }

    // Closes the window as the command "exit" does; false when it stays open.
    bool closeForm();
    // While set (a run in progress) the window refuses every close, "exit" included.
    void setCloseBlocked(bool blocked) { m_closeBlocked = blocked; }

    CommandHost *host() const;
    Session &session() const;
    QMdiSubWindow *subWindow() const;

    // Shows "Error Occurred : n . text" (OK only).
    static void showFormError(const FormError &error);

protected:
    // Sets mandList/navList (and their counts); called on every activation.
    virtual void SetFocusOrder() {}
    // Returns to browse mode with the "N" pattern; record windows extend it.
    virtual void restoreToolbar();
    // Opens the window's navigation query into the session's gNavRs (record and grid windows).
    virtual bool openNavigation(FormError &error);
    // For openNavigation: rows become gNavRs; without rows, false with the cause in error.
    bool takeNavigation(std::shared_ptr<NavRecordset> rows, const QSqlError &cause, FormError &error);
    // The command pattern of the first activation; each family has its own.
    virtual void setFirstPattern();

    void Form_Activate();
    void Form_Deactivate();

    bool FirstActivate = true;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleFormKey(QKeyEvent *event);
    void centreInMainWindow();
    void attachToSubWindow();
    // Removes the report file; false when that failed (the message was shown).
    bool removeReportFile();
    // Decides on a close request that did not come from the program; true lets it pass.
    bool userCloseAllowed();
    // True while the program itself closes the window ("exit", the main window closing).
    bool unloading() const;

    Family m_family;
    QString m_formMode;
    QHash<QString, QWidget *> m_fields;
    QString m_moveLetters = QStringLiteral("TM");
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_panels;
    QVBoxLayout *m_frameLayout = nullptr;
    QList<QWidget *> m_frames;
    bool m_keyPreview = false;
    bool m_escLeftToGrid = true;
    QString m_reportFile;
    bool m_closeAllowed = false;
    bool m_closeBlocked = false;
    bool m_centred = false;
    bool m_active = false;
    // Only compared with event targets, never cast back: it may be in the middle of its destruction.
    QPointer<QObject> m_subWindow;
};
