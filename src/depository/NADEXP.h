#pragma once

#include "core/forms/ReportForm.h"

#include <QList>

class FieldKeyHandlers;
class QLineEdit;
class QRadioButton;

// The depository export window: a degree and a college range and the choice of depository;
// "preview" writes the CDSL award workbook or the NSDL workbook.
class NADEXP : public ReportForm
{
    Q_OBJECT

public:
    explicit NADEXP(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("NAD Export . . ."); }

    QLineEdit *text(int i) const { return m_text.value(i); }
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
    // "0" gives the whole range; any other code is copied into the To box.
    bool leaveFrom(int from, int to);
    void Gen_NAD_Report_CDSL();
    void Gen_NAD_Report_NSDL();

    QList<QLineEdit *> m_text;
    QList<QRadioButton *> m_opt;
    FieldKeyHandlers *m_handlers = nullptr;
    bool m_running = false;
};
