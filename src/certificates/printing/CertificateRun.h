#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/CertificateSelection.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

struct Document;

// What a certificate run asks of its window: messages, questions, the output of each
// document, the progress line, the serial box and the pause between certificates.
class CertificateRunHost
{
public:
    enum class Icon { None, Critical, Question, Exclamation, Information };
    virtual ~CertificateRunHost() = default;

    virtual void message(const QString &text, Icon icon) = 0;
    virtual bool askYesNo(const QString &text, Icon icon) = 0;
    // Prints the document on the default printer; false with *error when it could not.
    virtual bool printDocument(const Document &document, QString *error) = 0;
    // Shows the document read-only; false when the operator chose to stop.
    virtual bool previewDocument(const Document &document) = 0;
    virtual void setStatus(const QString &text) = 0;
    virtual void setSerial(const QString &text) = 0;
    virtual void focusDegree() = 0;
    virtual void delay() = 0;
};

// The run every certificate generator shares: selection, per-candidate checks and photo,
// numbering, page set-up, the layout, output and the write-back of printed certificates.
class CertificateRun
{
public:
    struct Context
    {
        QSqlDatabase db;
        QString convoCode;
        QString userName;
        QString unitCode;
        QString databaseName;
        QString photoFolder; // the data folder's Photos
    };

    enum class Outcome { Completed, NothingSelected, Stopped, Failed };

    CertificateRun(Context context, CertificateRunHost &host, CertificateLayout &layout);

    // Runs the selection through the layout; the outcome says how it ended.
    Outcome run(const CertificateSelection &selection);

    // Candidates skipped so far, one "fregno (why)" each.
    const QStringList &skipped() const { return m_skipped; }
    int printed() const { return m_printed; }

    // The clock of the print time stamp (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // The first existing photo of a register number: .jpg, .jpeg, then .bmp, found without
    // regard to case; empty when none or when the number would leave the folder.
    static QString findPhoto(const QString &folder, const QString &regNo);
    // Both names split at single blanks give the same count of parts.
    static bool namesMatch(const QString &name, const QString &nameKannada);
    // "dd/mm/yyyy" as a valid date, else a null date.
    static QDate parseCertificateDate(const QString &text);
    // The print time as written back: "hh:mm:ss AM".
    static QString printTimeText(const QTime &time);

private:
    bool fail(const QString &number, const QString &description);
    QString closingText() const;

    Context m_context;
    CertificateRunHost &m_host;
    CertificateLayout &m_layout;
    QStringList m_skipped;
    int m_printed = 0;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
};
