#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <variant>

// The document model the certificate layouts, photo sheets, labels and letters are typed into.
// All lengths are in points (1/72 inch), measured from the page's top-left corner.

constexpr double pointsFromInches(double inches)
{
    return inches * 72.0;
}
// One "line" of line spacing is 12 points, as the word processor counts it.
constexpr double pointsFromLines(double lines)
{
    return lines * 12.0;
}

// A colour as the word processor numbers it: red + 256 * green + 65536 * blue.
inline QColor colorFromNumber(quint32 number)
{
    return QColor(int(number & 0xff), int((number >> 8) & 0xff), int((number >> 16) & 0xff));
}
// Parses "&H00675825" (hexadecimal, blue in the high byte) into a colour number.
quint32 colorNumberFromHexText(const QString &text);

enum class PaperSize { A4, A3 };
enum class Orientation { Portrait, Landscape };

struct PageSetup
{
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    double topMargin = 72;
    double bottomMargin = 72;
    double leftMargin = 90;
    double rightMargin = 90;
    double headerDistance = 36; // from the page's top edge to the header's top
    double footerDistance = 36; // from the page's bottom edge to the footer's bottom

    QSizeF pageSize() const;
};

struct CharFormat
{
    QString fontName = QStringLiteral("Times New Roman"); // kept as the caller gave it
    double size = 12;
    quint32 color = 0; // colour number, see colorFromNumber
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const CharFormat &) const = default;
};

enum class Alignment { Left, Center, Right, Justify };

struct LineSpacing
{
    enum class Rule { Multiple, Exact, AtLeast };
    Rule rule = Rule::Multiple;
    double value = 1.0; // lines for Multiple, points otherwise

    static LineSpacing lines(double n) { return {Rule::Multiple, n}; }
    static LineSpacing exact(double points) { return {Rule::Exact, points}; }
    static LineSpacing atLeast(double points) { return {Rule::AtLeast, points}; }
    bool operator==(const LineSpacing &) const = default;
};

struct TabStop
{
    enum class Kind { Left, Center, Right };
    double position = 0; // from the paragraph's left edge
    Kind kind = Kind::Left;
    bool operator==(const TabStop &) const = default;
};

struct ParagraphFormat
{
    Alignment alignment = Alignment::Left;
    LineSpacing lineSpacing;
    double spaceBefore = 0;
    double spaceAfter = 0;
    double firstLineIndent = 0;
    double leftIndent = 0;
    double rightIndent = 0;
    QList<TabStop> tabs; // default stops every half inch after the last one
    bool operator==(const ParagraphFormat &) const = default;
};

// A picture file read once; shared by every document that shows it.
struct PictureData
{
    QString path;
    QByteArray bytes;  // the file as read
    QSize pixels;      // size in pixels
    QSizeF natural;    // size in points from the file's resolution (96 dpi when it has none)
    bool isJpeg = false;
    int jpegComponents = 0; // 1 grey, 3 RGB, 4 CMYK
    bool jpegAdobeInverted = false;
};
using PictureRef = std::shared_ptr<const PictureData>;

// Adjustments the washed-out watermark uses; 0.5 / 0.5 is the unchanged picture.
struct PictureLook
{
    double brightness = 0.5;
    double contrast = 0.5;
    bool isPlain() const { return brightness == 0.5 && contrast == 0.5; }
    bool operator==(const PictureLook &) const = default;
};

// What a run holds: text, a field filled in at layout, or an inline picture.
enum class RunKind { Text, PageNumber, PageCount, Picture };

struct Run
{
    RunKind kind = RunKind::Text;
    QString text; // '\t' tab, '\n' line break
    CharFormat format;
    PictureRef picture; // Picture runs
    QSizeF pictureSize;
};

struct Paragraph
{
    ParagraphFormat format;
    QList<Run> runs;
    CharFormat markFormat; // the paragraph mark's format: an empty paragraph is as high as its mark
    bool pageBreakBefore = false;

    bool isEmpty() const { return runs.isEmpty(); }
    QString text() const; // the runs' text, fields as "#", pictures as U+FFFC
};

enum class VerticalAlignment { Top, Center, Bottom };

struct CellBorders
{
    bool top = true;
    bool left = true;
    bool bottom = true;
    bool right = true;
    bool operator==(const CellBorders &) const = default;
};

struct TableCell
{
    QList<Paragraph> paragraphs;
    CellBorders borders;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
};

struct TableRow
{
    double minHeight = 0; // "at least" height; 0 lets the content decide
    QList<TableCell> cells;
    bool pageBreakBefore = false; // the row starts a new page (a page break typed in its first cell)
};

struct Table
{
    QList<double> columnWidths;
    QList<TableRow> rows;
    Alignment rowAlignment = Alignment::Left; // where the rows sit between the margins
    double borderWidth = 0.5;
    double cellPadding = 5.4; // left and right padding of each cell, as the word processor's default
};

using Block = std::variant<Paragraph, Table>;

// A picture or text box in front of (or behind) the text, positioned from the page's corner.
struct FloatingShape
{
    QRectF rect;
    PictureRef picture;   // a picture, or
    QList<Paragraph> text; // a text box's paragraphs
    PictureLook look;
    bool behindText = false;
    bool centerOnPage = false; // placed in the middle of the page whatever rect's corner says
    bool innerMargins = true;  // a text box's text starts inside the word processor's margins
    int anchorBlock = 0;       // the main-text block it belongs to: it shows on that block's page
};

// Header or footer: its paragraphs, and pictures of the header layer (on every page).
struct Story
{
    QList<Paragraph> paragraphs;
    QList<FloatingShape> shapes;
    bool isEmpty() const;
};

struct Document
{
    PageSetup page;
    QList<Block> blocks;
    QList<FloatingShape> shapes; // anchored to main-text blocks
    Story header;
    Story footer;

    // Every font name the document uses, in first-use order.
    QStringList fontNames() const;
    // The main text from block `first` on, with the shapes anchored there, as a document of its
    // own (page set-up, header and footer kept; no page break before it): one part of a document
    // typed part after part, to be laid out alone.
    Document partFrom(int first) const;
};
