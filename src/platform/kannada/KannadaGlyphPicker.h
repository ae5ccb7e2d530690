#pragma once

#include <QFrame>
#include <QList>

class QToolButton;

// A table of the glyph codes 0x21..0xFF drawn in a Kannada font; a click reports the code.
class KannadaGlyphPicker : public QFrame
{
    Q_OBJECT

public:
    static constexpr int firstCode = 0x21;
    static constexpr int lastCode = 0xFF;

    explicit KannadaGlyphPicker(QWidget *parent = nullptr);

    void setGlyphFont(const QFont &font);
    // Shows the picker as a pop-up under the widget.
    void popUpBelow(QWidget *anchor);

    QToolButton *button(int code) const;

signals:
    void glyphChosen(int code);

private:
    QList<QToolButton *> m_buttons;
};
