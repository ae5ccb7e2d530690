#pragma once

#include "core/forms/DetailRecordForm.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

class QLabel;
class QLineEdit;
struct CandidateRecord;
struct CandidateSaveResult;

// "Students . . .": the candidates of the signed-in convocation, one CONVO row at a time:
// browsed, added, corrected, activated with their serial ("Sl. No.") and deactivated, each with
// the photograph of the Photos folder.
class STUDENT : public DetailRecordForm
{
    Q_OBJECT

public:
    explicit STUDENT(QWidget *parent = nullptr);

    // Fields 0 to 25, the description boxes 12, 13, 14 and 19 included.
    QLineEdit *text(int i) const { return m_text.value(i); }
    QLabel *IMG() const { return m_img; }
    // The photograph file the box shows, empty when none.
    QString shownPhoto() const { return m_shownPhoto; }
    // The file chosen for the record being entered; the save moves it into Photos.
    QString PhotoFile() const { return m_photoFile; }
    // The register number of the last successful save.
    QString LastRegNo() const { return m_lastRegNo; }

    // The test of a field left forwards (and of the focused field before a save); false when it
    // refused the text, after its message, with the focus back in the field.
    bool fieldTest(int index);

public slots:
    // Called by name through DoCommand; keep these names.
    void cmdExit_Click();

protected:
    void SetFocusOrder() override;
    bool openNavigation(FormError &error) override;
    void restoreToolbar() override;
    void DeleteRecord() override;
    void showRow(const NavRecordset &rs) override;
    void prepareEdit() override;
    void forgetOpenedRow() override;
    // Tests the field being typed in and the convocation before the mandatory fields.
    bool checkBeforeSave() override;
    bool saveRecord(QSqlError *error) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields(QWidget *frame);
    void lookUp(int index);
    bool registerNumberTest();
    // Puts a master's description of the code into the description box; false when the code is
    // unknown (the box is left as it was) or the look-up failed (its message shown).
    bool describe(int codeField, int descriptionField, bool *failed = nullptr);
    void IMG_DblClick();
    void showPhoto(const QString &path);
    void clearPhoto();
    CandidateRecord record() const;
    int fieldOfColumn(const QString &column) const;
    void reportSaved(const CandidateSaveResult &result);
    void movePhoto();
    void clearOpened();

    QList<QLineEdit *> m_text;
    QLabel *m_img = nullptr;
    QString m_shownPhoto;
    QString m_photoFile;
    QString m_lastRegNo;
    QString m_openRegNo; // the register number of the row the fields show, empty when none
    QString m_openDegree; // its degree as stored: with the register number, the row a save changes
    QSqlRecord m_opened;  // that row as read: a save writes only while the table still holds it
    bool m_openStale = false; // a save found that row changed elsewhere: its Reg. No. opens it again
};
