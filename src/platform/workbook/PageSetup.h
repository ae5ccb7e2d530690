#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// The paper codes the spreadsheet files use.
enum class Paper { Default = 0, A3 = 8, A4 = 9 };
enum class Orientation { Portrait, Landscape };

// One page header or footer: three sections holding text with the spreadsheet's codes
// ("&D" date, "&T" time, "&P" page, "&N" pages, "&\"-,Bold\"&16" font, size).
struct HeaderFooter
{
    QString left;
    QString centre;
    QString right;

    bool isEmpty() const { return left.isEmpty() && centre.isEmpty() && right.isEmpty(); }
    // The text stored in the file: "&L...&C...&R...", empty sections left out.
    QString code() const;
    // Cuts the sections' ends, the last section first, until code() keeps within MaxLength; a cut
    // never leaves half of an "&&".
    void cutToLimit();
    // Plain text for a section: '&' doubled so it is not read as a code.
    static QString literal(const QString &text);
    static constexpr int MaxLength = 255;
};

// The page set-up of one sheet. Margins are in inches; an unset margin keeps the program's default.
struct PageSetup
{
    Paper paper = Paper::Default;
    Orientation orientation = Orientation::Portrait;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> topMargin;
    std::optional<double> bottomMargin;
    std::optional<double> headerMargin;
    std::optional<double> footerMargin;
    HeaderFooter header;
    HeaderFooter footer;
    // Rows (first, last) printed at the top of every page; 0 for none.
    int titleFirstRow = 0;
    int titleLastRow = 0;
    // Columns (first, last) printed at the left of every page; 0 for none.
    int titleFirstColumn = 0;
    int titleLastColumn = 0;
    bool printGridlines = false;
    bool printHeadings = false;
    bool centreHorizontally = false;
    bool centreVertically = false;
    // Print scale in per cent (10 to 400); ignored while fitting to pages.
    int scale = 100;
    // Fit the print to this many pages across and down (0 = as many as needed); off when both are 0.
    int fitPagesWide = 0;
    int fitPagesTall = 0;

    void setTitleRows(int first, int last)
    {
        titleFirstRow = first;
        titleLastRow = last;
    }
    void setTitleColumns(int first, int last)
    {
        titleFirstColumn = first;
        titleLastColumn = last;
    }
    void setMargins(double left, double right, double top, double bottom)
    {
        leftMargin = left;
        rightMargin = right;
        topMargin = top;
        bottomMargin = bottom;
    }
    bool fitsToPages() const { return fitPagesWide > 0 || fitPagesTall > 0; }

    static constexpr double pointsPerInch = 72.0;
};
Q_DECLARE_METATYPE(PageSetup)
