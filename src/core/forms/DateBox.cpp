/*
 * Implements the masked box by rewriting its "#" mask as a Qt input mask. "#" becomes the digit
 * slot "9", any other Qt mask character is escaped so it stays literal, and ";_" shows blanks as
 * "_", which emptyText mirrors.
 */
#include "DateBox.h"

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    setMask(QStringLiteral("##/##/####"));
}

void DateBox::setMask(const QString &mask)
{
    m_mask = mask;
    if (mask.isEmpty()) {
        setInputMask(QString());
        return;
    }
    QString qtMask;
    for (const QChar c : mask) {
        if (c == QLatin1Char('#'))
            qtMask += QLatin1Char('9');
        else if (QStringLiteral("9aAnNxXhHbB0<>!\\[]{}").contains(c))
            qtMask += QLatin1Char('\\') + c;
        else
            qtMask += c;
    }
    setInputMask(qtMask + QStringLiteral(";_"));
}

QString DateBox::maskedText() const
{
    return displayText();
}

void DateBox::setMaskedText(const QString &text)
{
    setText(text);
}

QString DateBox::emptyText() const
{
    QString empty = m_mask;
    return empty.replace(QLatin1Char('#'), QLatin1Char('_'));
}
