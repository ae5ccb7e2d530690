#pragma once

#include "core/forms/DetailRecordForm.h"
#include "masters/data/MasterRecordStore.h"

#include <QList>
#include <QString>

class QGridLayout;

// One entry field of a one-record master window; index 0 is the code.
struct MasterField
{
    enum class Font { SansSerif, Kannada, AsLoaded };
    QString label;
    QString tip;
    int maxLength = 100;
    Font font = Font::SansSerif;
    int width = 400;
};

// What sets one master window apart: its name and caption, fields, focus lists and look-up.
struct MasterFormSpec
{
    QString name;
    QString caption;
    QList<MasterField> fields;
    QString focusList;       // both the mandatory and the navigation list
    QString lookupFields;    // the code and description of the F1 list
    QString invalidCode;     // the message for a code not in the table
};

// A master table edited one record at a time: the code in text(0), the other columns in the
// fields after it. The code is looked up when it is left in edit and delete mode (and refused
// when already present in add mode); saves, deletes and their refusals go through the table's store.
class MasterRecordForm : public DetailRecordForm
{
    Q_OBJECT

public:
    MasterRecordForm(const MasterFormSpec &spec, const RecordTable &table, QWidget *parent = nullptr);

protected:
    QGridLayout *fieldGrid() const { return m_grid; }
    // The fields' own fonts over the window's look, then browse mode; after ApplyAppearance.
    void afterAppearance();
    MasterRecordStore store() const;

    // The values of the table's columns as the fields hold them, and back.
    virtual QStringList fieldValues() const;
    virtual void showValues(const QStringList &values);

    void SetFocusOrder() override;
    bool openNavigation(FormError &error) override;
    void showRow(const NavRecordset &rs) override;
    void prepareEdit() override;
    void restoreToolbar() override;
    void forgetOpenedRow() override;
    void clearOpenedRow() override;
    bool deleteRecord(QSqlError *error) override;
    // A code still being typed is checked first; in delete mode the save is the deletion.
    bool checkBeforeSave() override;
    bool saveRecord(QSqlError *error) override;

private:
    // The code field's check when the focus leaves it forwards; false keeps the focus there.
    bool codeLeft();
    void lookUp();
    // Deletes the code typed after "delete" once confirmed, as a delete of a shown row.
    void deleteTypedCode();
    MasterRecordStore::Outcome write() const;

    MasterFormSpec m_spec;
    const RecordTable &m_table;
    QGridLayout *m_grid;
    QString m_loadedCode; // the code whose row the fields hold after a look-up by code
    QStringList m_opened; // that row's column values as read: an edit writes only over them
};
