#pragma once

#include <QLineEdit>

// A masked entry box: "##/##/####" for dates (empty: "__/__/____"), "##:##" for times, or
// none. Its value is the text it displays, blanks shown as "_", as the field rules read it.
class DateBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateBox(QWidget *parent = nullptr);

    // The mask in "#" notation; an empty mask makes a plain box.
    QString mask() const { return m_mask; }
    void setMask(const QString &mask);

    QString maskedText() const;
    void setMaskedText(const QString &text);
    // The displayed text of the empty box for the current mask.
    QString emptyText() const;

private:
    QString m_mask;
};
