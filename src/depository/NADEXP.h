#pragma once

#include "core/forms/ReportForm.h"

#include <QList>

class QRadioButton;

// The depository export window: a degree and a college range and the choice of depository;
// "preview" writes the CDSL award workbook or the NSDL workbook.
class NADEXP : public ReportForm
{
    Q_OBJECT

public:
    explicit NADEXP(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("NAD Export . . ."); }

    QRadioButton *Opt(int i) const { return m_opt.value(i); }
    bool running() const { return m_running; }

public slots:
    // Called by name through DoCommand; keep these names.
    void VPSproc(const QString &operation);

protected:
    void activateSelection() override;

private:
    void buildFields();
    void attachHandlers();
    // Each export reads the given shared folder (CSV/DCPDF, the NSDL photographs).
    void Gen_NAD_Report_CDSL(const QString &sharedFolder);
    void Gen_NAD_Report_NSDL(const QString &sharedFolder);

    QList<QRadioButton *> m_opt;
    bool m_running = false;
};
