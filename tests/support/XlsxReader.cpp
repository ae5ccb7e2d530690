/*
 * Reads an .xlsx package for tests. open() loads every zip entry into memory by part name, then
 * parses styles and shared strings, then the workbook, which reads each sheet and, through the
 * sheet's relationships, its drawing. Styles and shared strings must come first because cells hold
 * only indices into them. Results are plain value structs, with sheets holding cells keyed by
 * (row, column) plus columns, rows, merges, page settings and pictures. Element and attribute
 * names are matched on local names, so prefixes such as r: or xdr: play no part.
 */
#include "XlsxReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>

namespace {
// Text values escape characters XML cannot hold as "_xHHHH_".
QString unescapeText(const QString &text)
{
    // Exactly four hex digits between _x and _, so "a_x0041_b" becomes "aAb".
    static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    // Most text has no marker and is returned as it is.
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString result;
    qsizetype at = 0;
    auto it = escaped.globalMatch(text);
    // Text between matches is copied unchanged and each match adds its decoded character; the tail
    // after the last match is added on return, so a "_x" that matches nothing leaves the text
    // whole.
    while (it.hasNext()) {
        const auto match = it.next();
        result += text.mid(at, match.capturedStart() - at);
        result += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        at = match.capturedEnd();
    }
    return result + text.mid(at);
}

QHash<QString, QString> attributesOf(const QXmlStreamReader &xml)
{
    // Keys are local attribute names, so r:id is found under "id".
    QHash<QString, QString> map;
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        map.insert(attribute.name().toString(), attribute.value().toString());
    return map;
}

// "BS12" -> (12, 71).
QPair<int, int> cellPosition(const QString &reference)
{
    // Letters are read in base 26 with A as 1 and no zero digit, case-insensitively; the rest is
    // the row. "A1" gives (1, 1) and "AA3" gives (3, 27). Row comes first, the key order of sheet
    // cells.
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i)
        column = column * 26 + (reference.at(i).toUpper().unicode() - u'A' + 1);
    return {reference.mid(i).toInt(), column};
}

QString builtInFormat(int id)
{
    // Only four built-in ids are spelled out; any other comes back as "builtin:<id>", e.g. 14
    // gives "builtin:14".
    switch (id) {
    case 0:
        return QStringLiteral("General");
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 49:
        return QStringLiteral("@");
    default:
        return QStringLiteral("builtin:%1").arg(id);
    }
}

// The folder of a part and a relative target: "xl/worksheets/sheet1.xml" + "../drawings/d.xml".
QString resolvePart(const QString &from, const QString &target)
{
    // A leading slash makes the target relative to the package root, whose part names carry no
    // slash.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    // Start from the part's folder, then walk the pieces: ".." removes one folder and "." is
    // skipped. The example above goes [xl, worksheets] to [xl] to "xl/drawings/d.xml".
    QStringList parts = from.split(QLatin1Char('/'));
    parts.removeLast();
    for (const QString &piece : target.split(QLatin1Char('/'))) {
        if (piece == QStringLiteral(".."))
            parts.removeLast();
        else if (piece != QStringLiteral("."))
            parts << piece;
    }
    return parts.join(QLatin1Char('/'));
}
} // namespace

std::optional<XlsxColumn> XlsxSheet::column(int number) const
{
    // Ranges are inclusive, min through max; the first range holding number wins, and a column
    // outside every col element gives nullopt.
    for (const XlsxColumn &c : columns)
        if (number >= c.min && number <= c.max)
            return c;
    return std::nullopt;
}

int XlsxSheet::lastRow() const
{
    // Blank cells, kept only for their style, do not count, so a sheet of formatted empty cells
    // gives 0.
    int last = 0;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it->type != XlsxCell::Type::Blank)
            last = std::max(last, it.key().first);
    return last;
}

int XlsxSheet::lastColumn() const
{
    // Same rule as lastRow, on the column half of the key.
    int last = 0;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it->type != XlsxCell::Type::Blank)
            last = std::max(last, it.key().second);
    return last;
}

QList<QStringList> XlsxSheet::table() const
{
    // A dense grid from A1 to the last row and column holding a value, one string per position
    // from text(r, c), gaps included; it is empty when no cell has a value.
    QList<QStringList> rows;
    const int lastR = lastRow();
    const int lastC = lastColumn();
    for (int r = 1; r <= lastR; ++r) {
        QStringList row;
        for (int c = 1; c <= lastC; ++c)
            row << text(r, c);
        rows << row;
    }
    return rows;
}

bool XlsxReader::fail(const QString &why)
{
    // Stores the reason and returns false, so callers can end with return fail(...).
    m_error = why;
    return false;
}

bool XlsxReader::open(const QString &path)
{
    // Clearing first lets a reader be opened again on another file without keeping old parts or
    // sheets.
    m_parts.clear();
    m_sheets.clear();
    int code = 0;
    // On failure, code receives libzip's error number for the message.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return fail(QStringLiteral("%1 is not a readable zip file (libzip error %2)").arg(path).arg(code));
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Entries whose details cannot be read or that cannot be opened are skipped, not fatal; a
        // later lookup of that part finds nothing.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file)
            continue;
        // The buffer is sized from the entry's uncompressed size; a short read aborts the whole
        // open.
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        if (read != zip_int64_t(stat.size)) {
            // The archive is read-only, so zip_discard only closes it; the success path below
            // closes it the same way.
            zip_discard(zip);
            return fail(QStringLiteral("%1: part %2 cannot be read").arg(path, QString::fromUtf8(stat.name)));
        }
        // Parts are keyed by their path inside the zip, e.g. "xl/workbook.xml", which is how every
        // reader below finds them.
        m_parts.insert(QString::fromUtf8(stat.name), data);
    }
    zip_discard(zip);

    // readSheet turns s attributes into styles and shared-string indices into text, so both lists
    // must exist before the workbook reads its sheets. Only the workbook step can fail the open.
    readStyles();
    readSharedStrings();
    return readWorkbook();
}

QHash<QString, QString> XlsxReader::relationships(const QString &partName) const
{
    // The rels part sits in a _rels folder beside the part, so "xl/workbook.xml" looks in
    // "xl/_rels/workbook.xml.rels". The result maps each relationship Id to the target's full part
    // name, resolved against partName's folder.
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    const QString relsName = partName.left(slash + 1) + QStringLiteral("_rels/") + partName.mid(slash + 1)
        + QStringLiteral(".rels");
    QHash<QString, QString> targets;
    QXmlStreamReader xml(m_parts.value(relsName));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("Relationship")) {
            const auto a = attributesOf(xml);
            targets.insert(a.value(QStringLiteral("Id")), resolvePart(partName, a.value(QStringLiteral("Target"))));
        }
    }
    return targets;
}

void XlsxReader::readStyles()
{
    // Fonts, borders and cell formats are referred to by position, so each list grows in document
    // order and its index is the id used by xf elements and by cells.
    QHash<int, QString> numberFormats;
    struct Font
    {
        // Defaults for font elements that leave out name or size.
        QString name = QStringLiteral("Calibri");
        double size = 11;
        bool bold = false;
    };
    QList<Font> fonts;
    QList<QStringList> borders; // left, top, right, bottom
    m_styles.clear();

    QXmlStreamReader xml(m_parts.value(QStringLiteral("xl/styles.xml")));
    // Which of fonts, borders or cellXfs the reader is inside; xf entries under cellStyleXfs fall
    // outside all three and are not taken as cell styles.
    QString section;
    QString borderSide;
    while (!xml.atEnd()) {
        xml.readNext();
        // End tags are checked before the start-tag filter so that a section closes on its own end
        // element.
        if (xml.isEndElement() && (xml.name() == QStringLiteral("cellXfs") || xml.name() == QStringLiteral("fonts")
                                   || xml.name() == QStringLiteral("borders")))
            section.clear();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        const auto a = attributesOf(xml);
        // numFmt is matched before any section test, so it is taken wherever it appears.
        if (name == QStringLiteral("numFmt")) {
            numberFormats.insert(a.value(QStringLiteral("numFmtId")).toInt(), a.value(QStringLiteral("formatCode")));
        } else if (name == QStringLiteral("fonts") || name == QStringLiteral("borders")
                   || name == QStringLiteral("cellXfs")) {
            section = name;
        } else if (section == QStringLiteral("fonts")) {
            // A font element starts a new entry that its b, sz and name children fill. An empty
            // <b/> counts as bold; only val="0" turns it off.
            if (name == QStringLiteral("font"))
                fonts << Font();
            else if (name == QStringLiteral("b"))
                fonts.last().bold = a.value(QStringLiteral("val"), QStringLiteral("1")) != QStringLiteral("0");
            else if (name == QStringLiteral("sz"))
                fonts.last().size = a.value(QStringLiteral("val")).toDouble();
            else if (name == QStringLiteral("name"))
                fonts.last().name = a.value(QStringLiteral("val"));
        } else if (section == QStringLiteral("borders")) {
            // A side's position in this list is its slot in a border's four-string entry; other
            // children such as diagonal are not kept.
            static const QStringList sides{QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"),
                                           QStringLiteral("bottom")};
            // Each border starts with four empty styles, and a side element stores its style
            // attribute, which is empty when the side has no line.
            if (name == QStringLiteral("border"))
                borders << QStringList{QString(), QString(), QString(), QString()};
            else if (sides.contains(name))
                borders.last()[sides.indexOf(name)] = a.value(QStringLiteral("style"));
        } else if (section == QStringLiteral("cellXfs")) {
            if (name == QStringLiteral("xf")) {
                XlsxStyle style;
                // Ids past the end of the lists leave the XlsxStyle defaults in place.
                const int fontId = a.value(QStringLiteral("fontId")).toInt();
                if (fontId < fonts.size()) {
                    style.fontName = fonts[fontId].name;
                    style.fontSize = fonts[fontId].size;
                    style.bold = fonts[fontId].bold;
                }
                const int numberId = a.value(QStringLiteral("numFmtId")).toInt();
                // A custom numFmt with the same id wins over the built-in name.
                style.numberFormat = numberFormats.value(numberId, builtInFormat(numberId));
                const int borderId = a.value(QStringLiteral("borderId")).toInt();
                if (borderId < borders.size()) {
                    style.left = borders[borderId][0];
                    style.top = borders[borderId][1];
                    style.right = borders[borderId][2];
                    style.bottom = borders[borderId][3];
                }
                m_styles << style;
            } else if (name == QStringLiteral("alignment") && !m_styles.isEmpty()) {
                // alignment is a child of its xf, so it fills in the style just appended.
                m_styles.last().horizontal = a.value(QStringLiteral("horizontal"));
                m_styles.last().vertical = a.value(QStringLiteral("vertical"));
                m_styles.last().wrap = a.value(QStringLiteral("wrapText")) == QStringLiteral("1");
            }
        }
    }
}

void XlsxReader::readSharedStrings()
{
    // Each si is one string, in order, so its index is the number a cell's v refers to; plain text
    // and the t of every rich-text run are joined into it.
    m_sharedStrings.clear();
    QXmlStreamReader xml(m_parts.value(QStringLiteral("xl/sharedStrings.xml")));
    // Phonetic runs (rPh) carry their own t elements, which are kept out of the string.
    bool inPhonetic = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("si"))
            m_sharedStrings << QString();
        else if (xml.isStartElement() && xml.name() == QStringLiteral("rPh"))
            inPhonetic = true;
        else if (xml.isEndElement() && xml.name() == QStringLiteral("rPh"))
            inPhonetic = false;
        else if (xml.isStartElement() && xml.name() == QStringLiteral("t") && !inPhonetic)
            m_sharedStrings.last() += unescapeText(xml.readElementText());
    }
}

bool XlsxReader::readWorkbook()
{
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (!m_parts.contains(workbookPart))
        return fail(QStringLiteral("The package holds no workbook part"));
    // Maps each sheet's r:id to its worksheet part.
    const QHash<QString, QString> targets = relationships(workbookPart);
    QHash<int, QString> printTitles;
    QList<QPair<QString, QString>> sheets; // name, part
    // Reset so a reopened reader does not keep the old tab; stays 0 when no workbookView names
    // one.
    m_activeTab = 0;

    QXmlStreamReader xml(m_parts.value(workbookPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto a = attributesOf(xml);
        if (xml.name() == QStringLiteral("workbookView")) {
            m_activeTab = a.value(QStringLiteral("activeTab"), QStringLiteral("0")).toInt();
        } else if (xml.name() == QStringLiteral("sheet")) {
            // Sheets keep document order, which is tab order; a sheet whose id has no relationship
            // gets an empty part name.
            sheets << qMakePair(a.value(QStringLiteral("name")), targets.value(a.value(QStringLiteral("id"))));
        } else if (xml.name() == QStringLiteral("definedName")
                   && a.value(QStringLiteral("name")) == QStringLiteral("_xlnm.Print_Titles")) {
            // localSheetId is the zero-based sheet position, matched with i below; a sheet with no
            // print titles gets an empty string.
            const int sheetId = a.value(QStringLiteral("localSheetId")).toInt();
            printTitles.insert(sheetId, xml.readElementText());
        }
    }
    // Only the workbook part is checked for XML errors; styles, shared strings, sheets and
    // drawings keep whatever parsed.
    if (xml.hasError())
        return fail(QStringLiteral("workbook.xml: %1").arg(xml.errorString()));
    for (int i = 0; i < sheets.size(); ++i) {
        XlsxSheet sheet;
        sheet.name = sheets[i].first;
        sheet.printTitles = printTitles.value(i);
        readSheet(sheet, sheets[i].second);
        m_sheets << sheet;
    }
    return true;
}

void XlsxReader::readSheet(XlsxSheet &sheet, const QString &partName)
{
    QXmlStreamReader xml(m_parts.value(partName));
    // position, type and current describe the cell being read between its start and end tags.
    QPair<int, int> position;
    QString type;
    XlsxCell current;
    QString drawingId;
    while (!xml.atEnd()) {
        xml.readNext();
        // A cell is stored on its end tag; one that got no value stays in the map as Blank,
        // keeping its style.
        if (xml.isEndElement() && xml.name() == QStringLiteral("c")) {
            if (current.type == XlsxCell::Type::Missing)
                current.type = XlsxCell::Type::Blank;
            sheet.cells.insert(position, current);
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        const auto a = attributesOf(xml);
        if (name == QStringLiteral("sheetView")) {
            sheet.tabSelected = a.value(QStringLiteral("tabSelected")) == QStringLiteral("1");
        } else if (name == QStringLiteral("selection")) {
            sheet.selection = a.value(QStringLiteral("sqref"));
        } else if (name == QStringLiteral("sheetFormatPr")) {
            // A missing defaultRowHeight gives 15.
            sheet.defaultRowHeight = a.value(QStringLiteral("defaultRowHeight"), QStringLiteral("15")).toDouble();
        } else if (name == QStringLiteral("pageSetUpPr")) {
            sheet.fitToPage = a;
        } else if (name == QStringLiteral("col")) {
            XlsxColumn column;
            column.min = a.value(QStringLiteral("min")).toInt();
            column.max = a.value(QStringLiteral("max")).toInt();
            column.width = a.value(QStringLiteral("width")).toDouble();
            column.customWidth = a.value(QStringLiteral("customWidth")) == QStringLiteral("1");
            // hasStyle tells a missing style attribute from an explicit style 0, since both give
            // index 0.
            column.hasStyle = a.contains(QStringLiteral("style"));
            column.style = style(a.value(QStringLiteral("style")).toInt());
            sheet.columns << column;
        } else if (name == QStringLiteral("row")) {
            XlsxRow row;
            // Height and style keep the XlsxRow defaults unless ht is given or customFormat is 1;
            // rows are keyed by their one-based r.
            if (a.contains(QStringLiteral("ht")))
                row.height = a.value(QStringLiteral("ht")).toDouble();
            if (a.value(QStringLiteral("customFormat")) == QStringLiteral("1"))
                row.style = style(a.value(QStringLiteral("s")).toInt());
            sheet.rows.insert(a.value(QStringLiteral("r")).toInt(), row);
        } else if (name == QStringLiteral("c")) {
            position = cellPosition(a.value(QStringLiteral("r")));
            // A c without t is a number, and a missing s falls back to 0, the first cell format.
            type = a.value(QStringLiteral("t"), QStringLiteral("n"));
            current = XlsxCell();
            current.style = style(a.value(QStringLiteral("s")).toInt());
        } else if (name == QStringLiteral("v")) {
            const QString value = xml.readElementText();
            // Type "s" looks up the shared string by index and "n" keeps the number text as
            // written. "str" is formula text, and any other type, such as b or e, becomes Other
            // with its raw text.
            if (type == QStringLiteral("s")) {
                current.type = XlsxCell::Type::Text;
                current.value = m_sharedStrings.value(value.toInt());
            } else if (type == QStringLiteral("n")) {
                current.type = XlsxCell::Type::Number;
                current.value = value;
            } else {
                current.type = type == QStringLiteral("str") ? XlsxCell::Type::Text : XlsxCell::Type::Other;
                current.value = unescapeText(value);
            }
        } else if (name == QStringLiteral("t") && type == QStringLiteral("inlineStr")) {
            // An inline string may be split into runs, so each t is appended.
            current.type = XlsxCell::Type::Text;
            current.value += unescapeText(xml.readElementText());
        } else if (name == QStringLiteral("mergeCell")) {
            sheet.merges << a.value(QStringLiteral("ref"));
        } else if (name == QStringLiteral("printOptions")) {
            sheet.printOptions = a;
        } else if (name == QStringLiteral("pageMargins")) {
            sheet.pageMargins = a;
        } else if (name == QStringLiteral("pageSetup")) {
            sheet.pageSetup = a;
        } else if (name == QStringLiteral("oddHeader")) {
            sheet.header = xml.readElementText();
        } else if (name == QStringLiteral("oddFooter")) {
            sheet.footer = xml.readElementText();
        } else if (name == QStringLiteral("drawing")) {
            // Only the relationship id is kept; the drawing's part name comes from the sheet's
            // rels, read after the loop.
            drawingId = a.value(QStringLiteral("id"));
        }
    }
    if (!drawingId.isEmpty())
        readDrawing(sheet, relationships(partName).value(drawingId));
}

void XlsxReader::readDrawing(XlsxSheet &sheet, const QString &partName)
{
    QXmlStreamReader xml(m_parts.value(partName));
    XlsxPicture picture;
    // corner tells the anchor's start cell from its end cell, whose children share the names col
    // and row.
    QString corner; // "from" or "to" while inside one
    QString field;
    while (!xml.atEnd()) {
        xml.readNext();
        const QString name = xml.name().toString();
        // A picture is stored when its anchor element closes, so twoCellAnchor, oneCellAnchor and
        // absoluteAnchor each add one.
        if (xml.isEndElement()) {
            if (name.endsWith(QStringLiteral("Anchor")))
                sheet.pictures << picture;
            else if (name == QStringLiteral("from") || name == QStringLiteral("to"))
                corner.clear();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto a = attributesOf(xml);
        if (name.endsWith(QStringLiteral("Anchor"))) {
            picture = XlsxPicture();
            picture.anchor = name;
            picture.editAs = a.value(QStringLiteral("editAs"));
        } else if (name == QStringLiteral("from") || name == QStringLiteral("to")) {
            corner = name;
        } else if (corner == QStringLiteral("from")) {
            // The from cell's col and row are zero-based and become one-based like cell positions;
            // offsets stay in EMU.
            const qint64 value = xml.readElementText().toLongLong();
            if (name == QStringLiteral("col"))
                picture.column = int(value) + 1;
            else if (name == QStringLiteral("row"))
                picture.row = int(value) + 1;
            else if (name == QStringLiteral("colOff"))
                picture.offsetXEmu = value;
            else if (name == QStringLiteral("rowOff"))
                picture.offsetYEmu = value;
        } else if (corner == QStringLiteral("to") && (name == QStringLiteral("col") || name == QStringLiteral("row"))) {
            // Only col and row of the to corner are kept, also made one-based.
            const int value = xml.readElementText().toInt() + 1;
            (name == QStringLiteral("col") ? picture.toColumn : picture.toRow) = value;
        } else if (name == QStringLiteral("cNvPr")) {
            picture.description = a.value(QStringLiteral("descr"));
        } else if (name == QStringLiteral("ext") && a.contains(QStringLiteral("cx"))) {
            // An ext without cx, as in extension lists, is skipped; the one with cx and cy gives
            // the picture size in EMU.
            picture.widthEmu = a.value(QStringLiteral("cx")).toLongLong();
            picture.heightEmu = a.value(QStringLiteral("cy")).toLongLong();
        }
    }
}

QStringList XlsxReader::sheetNames() const
{
    // Names come in tab order.
    QStringList names;
    for (const XlsxSheet &sheet : m_sheets)
        names << sheet.name;
    return names;
}

const XlsxSheet *XlsxReader::sheet(const QString &name) const
{
    // The first sheet whose name matches exactly, case included, or nullptr.
    for (const XlsxSheet &s : m_sheets)
        if (s.name == name)
            return &s;
    return nullptr;
}

const XlsxSheet *XlsxReader::sheetAt(int index) const
{
    // An index out of range, negative included, gives nullptr.
    return index >= 0 && index < m_sheets.size() ? &m_sheets[index] : nullptr;
}
