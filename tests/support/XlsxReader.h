#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// A small reader of .xlsx files for tests: sheets, cells, their types and formats, row and column
// sizes, merges, pictures and page set-up, read back from the zip and its XML. Rows and columns
// count from 1.
struct XlsxStyle
{
    QString fontName = QStringLiteral("Calibri");
    double fontSize = 11;
    bool bold = false;
    QString horizontal; // "", "left", "center", "right"
    QString vertical;   // "" (bottom), "center", "top"
    bool wrap = false;
    QString numberFormat = QStringLiteral("General");
    QString left, top, right, bottom; // "" or "thin", "medium", ...
};

struct XlsxCell
{
    enum class Type { Missing, Blank, Text, Number, Other };
    Type type = Type::Missing;
    QString value;
    XlsxStyle style;
};

struct XlsxColumn
{
    int min = 0;
    int max = 0;
    double width = 0;
    bool customWidth = false;
    XlsxStyle style;
    bool hasStyle = false;
};

struct XlsxRow
{
    std::optional<double> height;
    std::optional<XlsxStyle> style;
};

struct XlsxPicture
{
    int row = 0;    // the cell of the top-left corner
    int column = 0;
    int toRow = 0;  // the cell of the bottom-right corner (two-cell anchors)
    int toColumn = 0;
    qint64 offsetXEmu = 0;
    qint64 offsetYEmu = 0;
    qint64 widthEmu = 0;
    qint64 heightEmu = 0;
    QString anchor;  // "twoCellAnchor", "oneCellAnchor", "absoluteAnchor"
    QString editAs;  // "", "oneCell", "absolute"
    QString description;
    static constexpr double EmuPerPoint = 12700.0;
};

struct XlsxSheet
{
    QString name;
    QMap<QPair<int, int>, XlsxCell> cells;
    double defaultRowHeight = 15;
    QMap<int, XlsxRow> rows;
    QList<XlsxColumn> columns;
    QStringList merges;
    QHash<QString, QString> pageSetup;    // attributes of <pageSetup>
    QHash<QString, QString> pageMargins;  // attributes of <pageMargins>
    QHash<QString, QString> printOptions; // attributes of <printOptions>
    QHash<QString, QString> fitToPage;    // attributes of <pageSetUpPr>
    QString header;                       // odd-page header code
    QString footer;
    QString printTitles;                  // the sheet's print titles, e.g. "'Data'!$1:$1"
    QString selection;                    // the active cell range, e.g. "A1:E1"
    bool tabSelected = false;
    QList<XlsxPicture> pictures;

    XlsxCell cell(int row, int column) const { return cells.value({row, column}); }
    QString text(int row, int column) const { return cell(row, column).value; }
    XlsxCell::Type type(int row, int column) const { return cell(row, column).type; }
    // The width and style of a column entry covering column, if any.
    std::optional<XlsxColumn> column(int number) const;
    int lastRow() const;
    int lastColumn() const;
    // The sheet's rows as lists of texts (empty cells as ""), for comparing with another program's export.
    QList<QStringList> table() const;
};

class XlsxReader
{
public:
    bool open(const QString &path);
    QString error() const { return m_error; }

    QStringList sheetNames() const;
    int activeSheet() const { return m_activeTab; }
    const XlsxSheet *sheet(const QString &name) const;
    const XlsxSheet *sheetAt(int index) const;
    // A part of the package as stored (for details no accessor covers).
    QByteArray part(const QString &name) const { return m_parts.value(name); }

private:
    bool fail(const QString &why);
    void readStyles();
    void readSharedStrings();
    bool readWorkbook();
    void readSheet(XlsxSheet &sheet, const QString &partName);
    void readDrawing(XlsxSheet &sheet, const QString &partName);
    QHash<QString, QString> relationships(const QString &partName) const;
    XlsxStyle style(int index) const { return m_styles.value(index); }

    QHash<QString, QByteArray> m_parts;
    QList<XlsxStyle> m_styles;
    QStringList m_sharedStrings;
    QList<XlsxSheet> m_sheets;
    int m_activeTab = 0;
    QString m_error;
};
