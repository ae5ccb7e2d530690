/*
 * Builds a line edit for Kannada glyph codes. A validator strips other characters from every edit.
 * keyPressEvent inserts the glyph codes that QLineEdit's own handling would drop. A
 * KannadaGlyphPicker, created on first use and held in a QPointer, feeds picked codes into
 * insertGlyph and takes the field's font each time it is shown or the family changes.
 */
#include "platform/kannada/KannadaLineEdit.h"

#include "platform/kannada/KannadaFonts.h"
#include "platform/kannada/KannadaGlyphPicker.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>

namespace {

bool isGlyphCode(char16_t code)
{
    return code >= 0x20 && code <= 0xFF;
}

// Drops every character that is no glyph code, from typing, pasting and dropping alike.
class GlyphValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        // The cursor moves back once for each character dropped before it, so it stays after the
        // same kept text. For example, "ab" + U+0100 + "c" with pos 3 gives "abc" with pos 2.
        int newPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            if (isGlyphCode(input.at(i).unicode()))
                kept.append(input.at(i));
            else if (i < pos)
                --newPos;
        }
        input = kept;
        pos = newPos;
        // The input is already cleaned, so every call answers Acceptable.
        return Acceptable;
    }
};

} // namespace

KannadaLineEdit::KannadaLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new GlyphValidator(this));
    setKannadaFamily(QString::fromLatin1(KannadaFonts::brh));
}

void KannadaLineEdit::setKannadaFamily(const QString &family)
{
    m_family = family;
    setFont(KannadaFonts::fieldFont(family));
    if (m_picker)
        m_picker->setGlyphFont(font());
}

void KannadaLineEdit::insertGlyph(int code)
{
    // Codes outside 0x20..0xFF are ignored, the same range the validator keeps.
    if (isReadOnly() || code < 0x20 || code > 0xFF)
        return;
    insert(QString(QChar(code)));
}

QKeySequence KannadaLineEdit::pickerShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_G);
}

void KannadaLineEdit::showGlyphPicker()
{
    if (!m_picker) {
        m_picker = new KannadaGlyphPicker(this);
        // The connection is made once, on creation; later calls reuse the same picker.
        connect(m_picker, &KannadaGlyphPicker::glyphChosen, this, &KannadaLineEdit::insertGlyph);
    }
    m_picker->setGlyphFont(font());
    m_picker->popUpBelow(this);
}

void KannadaLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (QKeySequence(event->keyCombination()) == pickerShortcut()) {
        showGlyphPicker();
        event->accept();
        return;
    }
    // QLineEdit types only printable characters; glyph codes such as 0x80..0x9F and 0xAD are
    // glyphs in the Kannada fonts, so they are inserted here.
    // Editing keys (Delete, Backspace...) carry control texts too; only character keys type.
    const QString typed = event->text();
    // Qt's key codes for non-character keys start at Key_Escape, so smaller values are character
    // keys. Ctrl, Alt and Meta combinations are left to act as shortcuts.
    const bool characterKey = event->key() < Qt::Key_Escape &&
                              !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Printable glyph codes go on to QLineEdit as usual.
    if (characterKey && typed.size() == 1 && isGlyphCode(typed.at(0).unicode()) && !typed.at(0).isPrint()) {
        insertGlyph(typed.at(0).unicode());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void KannadaLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->addSeparator();
    QAction *pick = menu->addAction(QStringLiteral("Insert Kannada Character..."), this, &KannadaLineEdit::showGlyphPicker);
    pick->setShortcut(pickerShortcut());
    pick->setEnabled(!isReadOnly());
    // popup returns at once and nothing else owns the menu, so it deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
