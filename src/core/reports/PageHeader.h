#pragma once

#include <QString>

class ReportWriter;

// The page heading of every text report: an empty line, the institution's name and address
// centred, and the date and page number. Refreshes gCompany, gAdd1 and gAdd2 from CONTROL each
// time and adds 1 to pageNo before printing it. A failure is reported through the writer's
// message handler; the rest of that heading is left out and pageNo is not advanced.
void PrintPageHeader(int width, ReportWriter &file, int &pageNo, const QString &title = {});

// Blanks before a heading line: half the width less half the length, each half a whole number;
// never fewer than none.
int headingIndent(int width, int length);
