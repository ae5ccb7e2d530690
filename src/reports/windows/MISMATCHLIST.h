#pragma once

#include <QWidget>

class QStatusBar;

// The mismatch report: runs and previews while the window loads; the main window closes it
// at once. It never becomes the command target. One report file serves every run of the
// program (left for the next start to delete).
class MISMATCHLIST : public QWidget
{
    Q_OBJECT

public:
    explicit MISMATCHLIST(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Mismatch Report . . ."); }
    // The report file of this program run, empty before the first run.
    static QString reportPath();

    bool ReportWritten = false;

public slots:
    // Called by name; keep this name.
    void VPSproc(const QString &operation);

private:
    void Gen_Report_Data();

    QStatusBar *m_statusBar = nullptr;
};
