#pragma once

#include <QStyledItemDelegate>

class SpreadGrid;

// Paints cells with the grid's column and grid-wide settings (colours, fonts, check boxes) and
// makes their editors (length limit, capitals). Check boxes are ticked by the grid itself.
class SpreadDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SpreadDelegate(SpreadGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    SpreadGrid *m_grid;
};

// Capitals of an 8-bit text: letters whose capital is itself an 8-bit character are raised.
QString upperLatin1(const QString &text);
