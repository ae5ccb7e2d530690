#pragma once

#include "core/forms/ChildFormShell.h"
#include "core/session/NavRecordset.h"
#include "masters/data/CodeNameStore.h"
#include "masters/data/EditBuffer.h"

#include <memory>

class SpreadGrid;

// What one grid master window shows and says; everything else is common to the family.
struct GridMasterTexts
{
    QString name;    // window name
    QString caption;
    QString codeHeader;
    QString nameHeader;
    double nameWidth = 64.12;
    QString noun; // "University", "College"
};

// A master table of codes and names kept in one grid: rows are checked as the cursor leaves
// them, collected in the edit buffer and written in one transaction by Save.
class GridMasterForm : public ChildFormShell
{
    Q_OBJECT

public:
    GridMasterForm(const GridMasterTexts &texts, const CodeTable &table, QWidget *parent = nullptr);

    SpreadGrid *spread() const { return m_spread; }
    QWidget *Frame() const { return m_frame; }
    const EditBuffer &editBuffer() const { return m_buffer; }
    int DeleteCol = 3;
    bool RowChanged = false;

public slots:
    // Called by name through DoCommand; keep these names.
    void AEDproc(const QString &operation);
    void CmdSave_Click();
    void cmdCancel_Click();
    void cmdsearch_Click();
    void display_record(std::shared_ptr<NavRecordset> &rs, const QString &word);

protected:
    bool openNavigation(FormError &error) override;
    void setFirstPattern() override;

private:
    void InitGrid();
    bool loadGrid();
    // The grid as the edit buffer holds it.
    void showBuffer();
    // After a save refused over a row changed meanwhile: the grid again over the table as stored now.
    void reopenAfter(const CodeNameStore::Outcome &refusal);
    void backToBrowse();
    void disableBrowseExtras();

    bool chkcell(int col, int row, int newCol, int newRow);
    // namedRow > 0 names the row in the message (rows checked at a save).
    bool chkmandatory(int row, int namedRow = 0);
    void updatedatabase(int row);
    void SetNextAddRow(int row);
    bool chkcurrentrow();
    bool codeRepeated(int row) const;

    void spread_LeaveCell(int col, int row, int newCol, int newRow);
    void spread_KeyDown(int key);
    void spread_GotFocus();

    GridMasterTexts m_texts;
    CodeTable m_table;
    QWidget *m_frame;
    SpreadGrid *m_spread;
    EditBuffer m_buffer;
};
