#pragma once

#include "platform/docs/DocumentModel.h"

// Types into a Document the way the layouts drive a word processor's insertion point: formats
// set first apply to what is typed after them; paragraph formats apply to the paragraph that
// holds the cursor and carry into each paragraph a paragraph mark starts. Typing always goes to
// the end of the story being typed (main text, a table cell, the header, the footer or a text box).
//
// The word processor's operations and what stands for them here:
//   PageSetup margins, HeaderDistance       pageSetup() fields, in points (pointsFromInches)
//   Font.Name/Size/Color/Bold/Italic/Underline   setFontName ... setUnderline
//   ParagraphFormat.LineSpacing = LinesToPoints(n)   setLineSpacing(LineSpacing::lines(n))
//   TypeText, TypeParagraph, TypeBackspace  typeText, typeParagraph, typeBackspace
//   InsertBreak 7 (page break)              insertPageBreak
//   SeekView 9 / 10 / 0                     enterHeader / enterFooter / enterMainText
//   Fields.Add 33 / 26                      insertPageNumber / insertPageCount
//   InlineShapes.AddPicture                 insertInlinePicture
//   AddPicture, size, ConvertToShape, Left/Top from the page   addFloatingPicture(path, {left, top}, size)
//   a header picture centred on the page    enterHeader; addFloatingPicture; lastShape()->centerOnPage
//   Shapes.AddTextbox                       enterTextBox(rect), then type; enterMainText after
//   Copy and PasteAndFormat of paragraphs   pasteBlocks
//   WholeStory; LineSpacing                 setMainTextLineSpacing
//   Tables.Add, Move by cell, Rows.Height, Borders, Cells.VerticalAlignment
//                                           insertTable, nextCell/moveToCell, setRowHeight,
//                                           setRowBorders/setCellBorders, setCellVerticalAlignment
// HomeKey/EndKey moves are not needed: floating pictures are placed from the page's corner.
// Then layoutDocument() lays the document out once; PdfExport, PrintDocument and the preview
// (PreviewDocument) take that layout. DocumentFonts::checkFonts refuses a missing font first.
class DocumentCursor
{
public:
    explicit DocumentCursor(Document &document);

    Document &document() { return m_doc; }

    // Page set-up (lengths in points; pointsFromInches converts).
    PageSetup &pageSetup() { return m_doc.page; }

    // Character format for what is typed next (and for the next paragraph mark).
    const CharFormat &charFormat() const { return m_format; }
    void setCharFormat(const CharFormat &format);
    void setFontName(const QString &name);
    void setFontSize(double points);
    void setColor(quint32 colorNumber);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);

    // Paragraph format of the paragraph holding the cursor.
    const ParagraphFormat &paragraphFormat() const;
    void setParagraphFormat(const ParagraphFormat &format);
    void setAlignment(Alignment alignment);
    void setLineSpacing(LineSpacing spacing);
    void setSpaceBefore(double points);
    void setSpaceAfter(double points);
    void setFirstLineIndent(double points);
    void setTabStops(const QList<TabStop> &tabs);

    // '\t' is a tab, '\n' a line break; '\r' or "\r\n" ends the paragraph (a paragraph mark).
    void typeText(const QString &text);
    void typeParagraph();               // ends the paragraph; its mark takes the current format
    void typeLineBreak();
    void typeBackspace(); // removes the last character, or joins an empty paragraph to the one before
    // Main text: the next paragraph starts a new page. In a table: the row holding the cursor does.
    void insertPageBreak();
    void insertPageNumber(); // fields, filled in for each page
    void insertPageCount();

    // Pictures. An empty size means the picture's natural size. False (with lastError) when the
    // file cannot be read.
    bool insertInlinePicture(const QString &path, QSizeF size = {});
    // A picture in front of the text with its top-left corner at topLeft, measured from the page's
    // top-left corner. In the header or footer it lies behind the text on every page.
    bool addFloatingPicture(const QString &path, QPointF topLeft, QSizeF size = {});
    FloatingShape *lastShape(); // the shape added last to the current story, to adjust it

    // Stories: typing goes to the page header, the page footer, a text box, or the main text.
    void enterHeader();
    void enterFooter();
    // A borderless box in front of the text; without inner margins its text starts at its corner.
    void enterTextBox(const QRectF &rect, bool innerMargins = true);
    void enterMainText();

    // Tables. insertTable puts a table at the cursor with every border single and moves into its
    // first cell; leaveTable goes on typing after it.
    void insertTable(int rows, int columns, const QList<double> &columnWidths);
    bool inTable() const { return m_table >= 0; }
    Table *table();
    int row() const { return m_row; }
    int column() const { return m_column; }
    void moveToCell(int row, int column);
    // The next cell; past the last cell a row is added with the previous row's format.
    void nextCell();
    void leaveTable();
    void setRowHeight(double atLeast); // the current row
    void setCellBorders(const CellBorders &borders); // the current cell
    // Sets the sides of every cell of the current row; inner verticals are the shared edges.
    void setRowBorders(bool top, bool bottom, bool outerLeftRight, bool innerVertical, bool on);
    void setCellVerticalAlignment(VerticalAlignment alignment);
    void setColumnWidths(const QList<double> &widths);

    // Copy and PasteAndFormat of whole paragraphs and tables of the main text: the copies go
    // before the paragraph holding the cursor (ended first when it holds text), which stays
    // after them.
    void pasteBlocks(const QList<Block> &blocks);
    // WholeStory, then LineSpacing: every paragraph of the main text, table cells included; the
    // header and footer keep theirs.
    void setMainTextLineSpacing(LineSpacing spacing);

    QString lastError() const { return m_error; }

private:
    enum class Target { Main, Header, Footer, TextBox };
    QList<Paragraph> *storyParagraphs();
    Paragraph &current();
    TableCell &cell();
    void appendRun(RunKind kind, const QString &text);
    void syncMark();

    Document &m_doc;
    CharFormat m_format;
    Target m_target = Target::Main;
    int m_table = -1; // block index of the table the cursor is in
    int m_row = 0;
    int m_column = 0;
    int m_textBox = -1;
    QString m_error;
};
