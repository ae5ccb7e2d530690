#pragma once

#include <QLineEdit>
#include <QPointer>

class KannadaGlyphPicker;

// An entry field for Kannada text: keeps every glyph code 0x20..0xFF exactly as typed, picked or
// pasted (no upper case, no apostrophe rule; text() returns the glyph codes), shows it in the
// field's Kannada font, and refuses characters that are no glyph code. Codes a Linux keyboard
// cannot type are entered with the glyph picker (Ctrl+G or the context menu) or pasted.
class KannadaLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit KannadaLineEdit(QWidget *parent = nullptr);

    // "BRH Kannada" or "Nudi 01 e"; the field is shown in it at size 13.
    void setKannadaFamily(const QString &family);
    QString kannadaFamily() const { return m_family; }

    // Inserts one glyph code at the cursor (replacing the selection), as typing would.
    void insertGlyph(int code);

    // Opens the glyph picker below the field; picks go into the field until it is closed.
    void showGlyphPicker();
    KannadaGlyphPicker *glyphPicker() const { return m_picker; }

    static QKeySequence pickerShortcut();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_family;
    QPointer<KannadaGlyphPicker> m_picker;
};
