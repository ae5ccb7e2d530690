#pragma once

#include "platform/docs/DocumentCursor.h"

#include <QStringList>
#include <QVariant>

class Letterhead;

// Pieces the covering letters share: the page, the letter's start and subject, and their tables.
namespace LetterParts {

constexpr int cutLength = 30; // names and degree descriptions in the tables
inline const QString tenTabs = QString(10, QLatin1Char('\t'));

struct Column
{
    const char *heading;
    double inches;
    Alignment alignment;
};

// The font of a new document's text: Calibri 11, not bold.
CharFormat newDocumentFormat();

// A4 portrait, 0.8-in sides, 0.5-in top and bottom, the header 0.3 in from the top.
void setUpPage(DocumentCursor &cursor);

// "Ref : " and the prefix, ten tabs and "Date: ": the number and the date are written by hand.
QString referenceLine(const Letterhead &letterhead);

// The start of a letter in the main text: Calibri 11 bold at single spacing, an empty line, the
// reference line, an empty line and "To,", ready for the addressee.
void typeLetterStart(DocumentCursor &cursor, const Letterhead &letterhead);

// Under the addressee: the bold salutation, the subject and the justified paragraph, then an
// empty line; the table follows.
void typeSubject(DocumentCursor &cursor, const QString &subject, const QString &paragraph);

// The degree cell: the description cut to 30 characters, the speciality in parentheses.
QString degreeCell(const QVariant &description, const QVariant &special);

template <std::size_t N> void typeCells(DocumentCursor &cursor, const Column (&columns)[N], const QStringList &cells)
{
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            cursor.nextCell();
        cursor.setAlignment(columns[i].alignment);
        cursor.setCellVerticalAlignment(VerticalAlignment::Center);
        cursor.typeText(cells.at(i));
    }
}

// A table of one heading row, centred between the margins, 0.3-in rows.
template <std::size_t N> void insertCentredTable(DocumentCursor &cursor, const Column (&columns)[N])
{
    cursor.setAlignment(Alignment::Center);
    QList<double> widths;
    QStringList headings;
    for (const Column &c : columns) {
        widths << pointsFromInches(c.inches);
        headings << QLatin1String(c.heading);
    }
    cursor.insertTable(1, int(N), widths);
    cursor.table()->rowAlignment = Alignment::Center;
    cursor.setRowHeight(pointsFromInches(0.3));
    typeCells(cursor, columns, headings);
}

} // namespace LetterParts
