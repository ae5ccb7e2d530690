#pragma once

#include "certificates/printing/CertificateRun.h"
#include "certificates/printing/CertificateSelection.h"
#include "core/forms/ReportForm.h"

#include <QList>
#include <functional>

class CertPrintStore;
class CertificateLayout;
class DateBox;
class FieldKeyHandlers;
class QCheckBox;
class QLineEdit;

// The certificate printing window: the selection of candidates, stationery numbers, the
// certificate date and layout options; VPSproc checks it and runs the chosen layout. Its Tag
// "P" opens it for the depository's PDF files (numbered candidates only).
class CERTPRINT : public ReportForm
{
    Q_OBJECT

public:
    explicit CERTPRINT(QWidget *parent = nullptr);
    ~CERTPRINT() override;

    static QString baseCaption() { return QStringLiteral("Degree Certificate Printing . . ."); }
    static QString pdfSuffix() { return QStringLiteral(" (PDF for NAD)"); }

    QLineEdit *text(int i) const { return m_text.value(i); }
    QCheckBox *chk(int i) const { return m_chk.value(i); }
    DateBox *mskdt(int i) const { return i == 0 ? m_mskdt : nullptr; }

    bool pdfMode() const;
    bool running() const { return m_running; }
    QString PrintOperation;

    // The selection as the fields hold it now.
    CertificateSelection selection() const;

    // The run every word-processor layout shares, with the chosen layout.
    void Gen_Data_Report(CertificateLayout &layout);

public slots:
    // Called by name through DoCommand; keep these names.
    void VPSproc(const QString &operation);

protected:
    QStringList firstCommands() const override;
    void activateSelection() override;

private:
    void buildFields();
    void attachHandlers();
    bool leaveDegree();
    bool leaveFromCollege();
    bool leaveFromRegNo();
    bool leaveEndSerial();
    bool leaveCertType();
    void runProcedure(const QString &procedure);
    // A run with the window's host: closing and a second start are refused meanwhile.
    void runGuarded(const std::function<void(const CertificateRun::Context &, CertificateRunHost &)> &work);
    CertPrintStore store() const;
    // Shows a database failure of a field check (the field is left).
    void showStoreError(const CertPrintStore &store) const;
    QString certificateCondition() const;

    QList<QLineEdit *> m_text;
    QList<QCheckBox *> m_chk;
    DateBox *m_mskdt = nullptr;
    FieldKeyHandlers *m_handlers = nullptr;
    bool m_running = false;
    bool m_activating = false;
};
