#pragma once

#include "CoveringDocuments.h"

// Whether each letter to a student is followed by the office copy to be signed and returned.
enum class Acknowledgement { WithOfficeCopy, Without };

// A letter to each candidate of the selection who applied online (a CONVOFEE row): the postal
// address, the table of the candidate's certificates with quota and amount, one letter a page
// under the letterhead. With the office copy, each letter is followed by the cut line and a copy
// of its addressee block and table; without it, the letters end at their closing line and the
// whole text stands at 1.5 lines.
LettersResult buildStudentLetters(const QSqlDatabase &db, const CoveringSelection &selection,
                                  const Letterhead &letterhead, Acknowledgement acknowledgement);

// An amount as its shortest decimal: "1500" for 1500.00, "1500.5" for 1500.50; empty for none.
QString amountText(const QVariant &amount);
