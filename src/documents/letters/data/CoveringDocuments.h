#pragma once

#include "DispatchRegister.h"
#include "platform/docs/DocumentModel.h"

#include <QSqlDatabase>

class Letterhead;

// A letters run: the document built, or nothing selected, or the failure.
struct LettersResult
{
    ReportOutcome outcome;
    Document document;
};

// A letter to each college of the selection with the table of its certificates, one document,
// a page break between letters, the letterhead in the page header.
LettersResult buildCollegeLetters(const QSqlDatabase &db, const CoveringSelection &selection,
                                  const Letterhead &letterhead);

// The check list: every certificate of the selection in one table by certificate number, under
// the letterhead and the list's title, with the count below.
LettersResult buildCheckList(const QSqlDatabase &db, const CoveringSelection &selection, const Letterhead &letterhead);
