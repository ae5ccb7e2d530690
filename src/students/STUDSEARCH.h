#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class SpreadGrid;

// "Search Students . . .": finds the candidates of the signed-in convocation by name,
// certificate number, online application number or register number and lists them. Modal; it
// writes nothing and takes no command words.
class STUDSEARCH : public QDialog
{
    Q_OBJECT

public:
    explicit STUDSEARCH(QWidget *parent = nullptr);

    // Fields: 0 name, 1 certificate number, 2 online application number, 3 register number.
    QLineEdit *text(int i) const { return m_text.at(i); }
    QComboBox *CMB() const { return m_cmb; }
    SpreadGrid *spread() const { return m_spread; }

    // Runs the search as Enter in field index does.
    void search(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool text_KeyDown(int index, QKeyEvent *event);
    bool CMB_KeyDown(QKeyEvent *event);

    QList<QLineEdit *> m_text;
    QComboBox *m_cmb;
    SpreadGrid *m_spread;
};
