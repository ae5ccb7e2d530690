#pragma once

#include <QString>
#include <QVariantList>

class ChildFormShell;
class SpreadGrid;
class QWidget;

// The text of an entry control as the field rules read it: a date box's displayed text, a
// text box's or combo box's text.
QString fieldText(const QWidget *widget);
void setFieldText(QWidget *widget, const QString &text);

// Before a save or a report: every enabled mandatory field of the list must hold something (a
// date box a valid date). The first that does not gets the focus and the message
// "Information should be entered"; the result is then false.
bool CheckMandatoryFields(ChildFormShell *frm, const QString &mandList, int mandCount);

// Empties the window's entry controls: texts, check boxes, combo and list boxes, date and time
// boxes (other masks keep their text), trees and grids.
void ClearForm(QWidget *frm);
// Empties a grid: every cell's text, one row left, the sheet's font bold.
void ClearGrid(SpreadGrid *grid);

// Tests a code against a table on the session's connection: in add mode ("A") it must not
// exist ("Code already exists."), in edit mode ("E") it must ("Enter valid code."); the caller's
// message replaces the default. The condition's "?" placeholders take conditionValues. The first
// row found is left in the session's gCheckRs.
bool CheckCode(const QString &table, const QString &mode, const QString &field, const QString &value,
               const QString &message, const QString &orderBy, const QString &condition,
               const QVariantList &conditionValues = {});

// The search hook that search members call last; nothing further to do.
inline void ShowSearchList() {}
