/*
 * Builds a pop-up grid of tool buttons, one per code from firstCode to lastCode and 16 to a row.
 * Each button shows its code through KannadaFonts::drawableText in the current glyph font and
 * emits glyphChosen with that code when clicked. m_buttons holds the buttons in code order, which
 * button() indexes into.
 */
#include "platform/kannada/KannadaGlyphPicker.h"

#include "platform/kannada/KannadaFonts.h"

#include <QGridLayout>
#include <QToolButton>

namespace {
constexpr int columns = 16;
}

KannadaGlyphPicker::KannadaGlyphPicker(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(2, 2, 2, 2);
    for (int code = firstCode; code <= lastCode; ++code) {
        auto *button = new QToolButton(this);
        button->setAutoRaise(true);
        // The tooltip is the code as two upper-case hex digits, e.g. 0xBA shows "BA".
        button->setToolTip(QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper());
        connect(button, &QToolButton::clicked, this, [this, code] { emit glyphChosen(code); });
        const int cell = code - firstCode;
        // Example: code 0x35 is cell 20, so row 1, column 4.
        grid->addWidget(button, cell / columns, cell % columns);
        m_buttons.append(button);
    }
    setGlyphFont(KannadaFonts::fieldFont(QString::fromLatin1(KannadaFonts::brh)));
}

void KannadaGlyphPicker::setGlyphFont(const QFont &font)
{
    for (int code = firstCode; code <= lastCode; ++code) {
        QToolButton *b = button(code);
        b->setFont(font);
        b->setText(KannadaFonts::drawableText(QString(QChar(code)), font));
    }
}

void KannadaGlyphPicker::popUpBelow(QWidget *anchor)
{
    adjustSize();
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus();
}

QToolButton *KannadaGlyphPicker::button(int code) const
{
    if (code < firstCode || code > lastCode)
        return nullptr;
    return m_buttons.at(code - firstCode);
}
