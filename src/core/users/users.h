#pragma once

#include "core/forms/ChildFormShell.h"
#include "core/session/NavRecordset.h"

#include <QList>
#include <memory>

class QGroupBox;
class QLineEdit;
class QTreeWidget;
class RightsTree;
struct UserRow;

// "Permissions . . .": the administrator adds users with a section, a password and their
// rights, changes a user's section and rights, and deletes users. The rights are ticked in a
// tree made from the main window's menus. The two entry fields are checked against a small
// field table, and the save waits until every mandatory row is confirmed.
class users : public ChildFormShell
{
    Q_OBJECT

public:
    explicit users(QWidget *parent = nullptr);

    QLineEdit *text(int i) const { return m_text.value(i); }
    // The new user's password, typed twice; shown only while adding.
    QLineEdit *password() const { return m_password; }
    QLineEdit *confirmation() const { return m_confirmation; }
    QTreeWidget *tvwoptions(int i) const { return i == 0 ? m_tree : nullptr; }
    RightsTree &rightsTree() const { return *m_rights; }
    QGroupBox *frameBox(int i) const { return m_frames.value(i); }

public slots:
    // Called by name through DoCommand; keep these names.
    void AEDproc(const QString &operation);
    void CmdSave_Click();
    void cmdCancel_Click();
    void cmdsearch_Click();
    void display_record(std::shared_ptr<NavRecordset> &rsdisp, const QString &tagname);

protected:
    void restoreToolbar() override;
    bool openNavigation(FormError &error) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A row of the field table: a box, whether it must be filled and whether its value has
    // passed its check since the operation began.
    struct FieldRow
    {
        QString caption;
        QLineEdit *box = nullptr;
        bool mandatory = true;
        bool confirmed = false;
    };

    void InitFieldTable();
    bool CheckFieldTable();
    void DeleteRecord();
    // Builds the tree from the main window's menus (empty without one).
    void AddItems();
    void showUser(const UserRow &user);
    bool loadUser(const QString &name);

    void enterBox(QLineEdit *box);
    bool keyInBox(QLineEdit *box, QKeyEvent *event);
    void leaveBox(QLineEdit *box, QWidget *newFocus);
    // The checks of a box being left; false when the focus went back to it.
    bool checkBox(QLineEdit *box, const QString &newFocusTag);
    FieldRow *rowOf(const QLineEdit *box);
    bool isOwnBox(const QObject *object) const;
    bool focusStaysWithUs(const QWidget *newFocus) const;
    void showError(const QString &text);

    QList<QLineEdit *> m_text;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QList<QWidget *> m_passwordRow;
    QTreeWidget *m_tree = nullptr;
    RightsTree *m_rights = nullptr;
    QList<QGroupBox *> m_frames;
    QList<FieldRow> m_fieldTable;
    QString m_rightsString;
    // The user as shown, section and rights as read: an edit writes only over them.
    QString m_openedSection;
    QString m_openedPermission;
};
