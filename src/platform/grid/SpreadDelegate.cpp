/*
 * Builds and styles cell editors for a SpreadGrid from the grid's own settings. Grid columns and
 * rows are 1-based, so each model index is shifted by one before the grid is asked. Cell-level
 * colours and fonts already in the item win; column and grid-wide values fill in only what the
 * item leaves unset.
 */
#include "platform/grid/SpreadDelegate.h"

#include "platform/grid/SpreadGrid.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class UpperCaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    // Never rejects input; it raises each keystroke's text to capitals as it is typed, so the
    // editor always holds upper case.
    State validate(QString &input, int &) const override
    {
        input = upperLatin1(input);
        return Acceptable;
    }
};

} // namespace

QString upperLatin1(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const QChar upper = c.toUpper();
        // Only capitals within 0x00-0xFF are taken: 'é' becomes 'É' (0xC9), but 'ÿ' stays as it is
        // because its capital is U+0178.
        if (upper.unicode() <= 0xFF)
            c = upper;
    }
    return out;
}

SpreadDelegate::SpreadDelegate(SpreadGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

QWidget *SpreadDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    // A limit of 0 or less means the editor keeps QLineEdit's own default length.
    if (const int length = m_grid->colMaxLength(col); length > 0)
        editor->setMaxLength(length);
    if (m_grid->colUpperCase(col))
        editor->setValidator(new UpperCaseValidator(editor));
    editor->setFont(m_grid->resolvedFont(col, row).value_or(option.font));
    // Lets the grid record this editor and its cell before any key reaches the editor.
    m_grid->editorCreated(editor, index);
    return editor;
}

bool SpreadDelegate::editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &)
{
    // Returning false keeps the base delegate from toggling check boxes on clicks or keys, because
    // the grid toggles them itself.
    return false;
}

void SpreadDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (m_grid->colType(col) == SpreadGrid::CellType::CheckBox) {
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        // A check-box cell shows only its tick, with the box drawn from the grid's value.
        option->checkState = m_grid->cellValue(col, row) != 0 ? Qt::Checked : Qt::Unchecked;
        option->text.clear();
    }
    // A background the item sets itself is already in the option and is kept; otherwise the column
    // colour, then the grid colour, is used.
    if (option->backgroundBrush.style() == Qt::NoBrush) {
        if (const QColor colour = m_grid->resolvedBackColour(col, row); colour.isValid())
            option->backgroundBrush = colour;
    }
    if (!index.data(Qt::FontRole).isValid()) {
        if (const auto font = m_grid->resolvedFont(col, row))
            option->font = *font;
    }
}
