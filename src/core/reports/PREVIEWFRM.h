#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class Session;

namespace Ui {
class PREVIEWFRM;
}

// The modal preview of a finished text report: read, search by whole words, save as a text file,
// print the file as written through the print command (lp) or on A4 pages of our own.
class PREVIEWFRM : public QDialog
{
    Q_OBJECT

public:
    explicit PREVIEWFRM(Session &session, QWidget *parent = nullptr);
    ~PREVIEWFRM() override;

    QPlainTextEdit *textBox() const;
    // Finds answer as a whole word, without regard to case: a new text from near the top, the
    // same text again after its last match; a match is selected.
    void search(const QString &answer);
    // The print command used by "&DOS" (lp unless set).
    void setPrintCommand(const QString &program) { m_printCommand = program; }
    // "&Windows" writes a PDF file here instead of using the default printer.
    void setPrintToFile(const QString &pdfPath) { m_printToFile = pdfPath; }

public slots:
    void cmdsearch_Click();
    void cmdsave_Click();
    void cmdprint_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadReport();
    bool printThroughCommand(int *code, QString *error) const;
    bool printOnPages(QString *error) const;

    Ui::PREVIEWFRM *m_ui;
    Session &m_session;
    QString m_lastSearch;
    int m_lastMatch = 0;
    bool m_loaded = false;
    QString m_printCommand = QStringLiteral("lp");
    QString m_printToFile;
};
