#pragma once

#include "platform/workbook/Sheet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// An in-memory workbook: sheets in the order chosen, one of them active. Built completely, then
// written in one go (WorkbookWriter) and handed to the desktop (WorkbookFiles).
class Workbook
{
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Adds a sheet at the end, or at index (0 = first). nullptr, with the reason, when the name is
    // not a valid sheet name or another sheet bears it already (names compare without regard to case).
    Sheet *addSheet(const QString &name, QString *error = nullptr);
    Sheet *insertSheet(int index, const QString &name, QString *error = nullptr);
    bool renameSheet(Sheet *sheet, const QString &name, QString *error = nullptr);
    void moveSheet(int from, int to);

    int sheetCount() const { return int(m_sheets.size()); }
    Sheet *sheetAt(int index) const;
    Sheet *sheet(const QString &name) const;
    int indexOf(const Sheet *sheet) const;
    QStringList sheetNames() const;

    // The sheet shown when the workbook is opened; the last sheet added until set.
    void setActiveSheet(const Sheet *sheet);
    Sheet *activeSheet() const;

    // Why a name cannot name a sheet (empty when it can): 1 to 31 characters, none of : \ / ? * [ ],
    // not starting or ending with an apostrophe.
    static QString sheetNameProblem(const QString &name);

private:
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    const Sheet *m_active = nullptr;
};
