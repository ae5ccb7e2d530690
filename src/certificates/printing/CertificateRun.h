#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/CertificateSelection.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <functional>
#include <optional>

class FolderIndex;
struct Document;

// What a certificate run asks of its window: messages, questions, the output of each
// document, the progress line, the serial box and the pause between certificates.
class CertificateRunHost
{
public:
    enum class Icon { None, Critical, Question, Exclamation, Information };
    virtual ~CertificateRunHost() = default;

    virtual void message(const QString &text, Icon icon) = 0;
    // A message with a title of its own.
    virtual void titledMessage(const QString &text, Icon icon, const QString &title)
    {
        Q_UNUSED(title);
        message(text, icon);
    }
    // A message whose title bar shows nothing.
    virtual void untitledMessage(const QString &text, Icon icon) { titledMessage(text, icon, QString()); }
    virtual bool askYesNo(const QString &text, Icon icon) = 0;
    // A question answered with Retry or Cancel; true for Retry.
    virtual bool askRetry(const QString &text, Icon icon) = 0;
    // Prints the document on the default printer; false with *error when it could not.
    virtual bool printDocument(const Document &document, QString *error) = 0;
    // Shows the document read-only; false when the operator chose to stop.
    virtual bool previewDocument(const Document &document) = 0;
    // Leaves the document open read-only for the operator and returns at once; a host that
    // cannot shows it as a preview.
    virtual void open(const Document &document) { previewDocument(document); }
    virtual void setStatus(const QString &text) = 0;
    virtual void setSerial(const QString &text) = 0;
    virtual void focusDegree() = 0;
    virtual void focusEndSerial() {}
    // The Ending Certificate No. box as it stands now (the operator may change it during a run);
    // nothing: the selection's value.
    virtual std::optional<QString> endSerialNow() { return std::nullopt; }
    virtual void focusCertType() {}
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
        QString photoFolder; // empty: Photos of the shared folder, asked for before each sheet
    };

    // RangeEnded: the Ending Certificate No. was reached with candidates left (no closing message).
    enum class Outcome { Completed, NothingSelected, Stopped, Failed, RangeEnded };

    CertificateRun(Context context, CertificateRunHost &host, CertificateLayout &layout);

    // Runs the selection through the layout; the outcome says how it ended.
    Outcome run(const CertificateSelection &selection);

    // Candidates skipped so far, one "fregno (why)" each.
    const QStringList &skipped() const { return m_skipped; }
    // Certificates whose depository PDF could not be written, one "fregno (why)" each.
    const QStringList &missingPdfs() const { return m_missingPdfs; }
    int printed() const { return m_printed; }

    // The depository's PDF folder (the data folder's CSV/DCPDF unless set).
    void setPdfFolder(const QString &folder) { m_pdfFolder = folder; }

    // The clock of the print time stamp (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // The first existing photo of a register number: .jpg, .jpeg, then .bmp, found without
    // regard to case; empty when none or when the number would leave the folder.
    static QString findPhoto(const QString &folder, const QString &regNo);
    // The same from a folder read once, for a run that looks up a whole range of numbers.
    static QString findPhoto(const FolderIndex &photos, const QString &regNo);
    // Both names split at single blanks give the same count of parts.
    static bool namesMatch(const QString &name, const QString &nameKannada);
    // "dd/mm/yyyy" as a valid date, else a null date.
    static QDate parseCertificateDate(const QString &text);
    // The print time as written back: "hh:mm:ss AM".
    static QString printTimeText(const QTime &time);

    // A list of a closing message: at most `shown` lines of each reason, then "and N more".
    static QString listByReason(const QList<std::pair<QString, QString>> &entries, int shown = 20);

    // Records the number of a printed sheet through write, which returns the database's error
    // when it failed with one and nothing otherwise (its own result then tells how it ended).
    // write waits for what another program holds (a row, a table, the number lock) no longer
    // than the check before the sheet (see LockWaitLimit). After an ordinary error, such a wait
    // included, the operator may retry the same write; after Cancel or a lost connection the
    // run's error names the sheet as printed and not recorded, and this returns false: the run
    // stops.
    static bool recordPrintedSheet(CertificateRunHost &host, const QSqlDatabase &db, const QString &certNo,
                                   const QString &regNo, const std::function<std::optional<QSqlError>()> &write);

private:
    bool fail(const QString &number, const QString &description);
    void skip(const QString &regNo, const QString &why);
    // The skip and missing-PDF lists of the closing message; empty when there is nothing to say.
    QString skipReport() const;
    QString closingText() const;
    // True without a refusal; else shows it with the lists so far: the run stops.
    bool stopUnless(const std::optional<QString> &refusal);
    // False (the run stops, said why) when the shared folder has gone.
    bool sharedFolderThere();
    // The folder of the photographs; nothing (the run stops, said why) when the shared folder has gone.
    std::optional<QString> photoFolder(const QString &certNo, const QString &regNo);
    // A certificate takes exactly one sheet; false (the run stops, said why) when this one does not.
    bool fitsOneSheet(const Document &document, const QString &regNo);

    Context m_context;
    QString m_pdfFolder;
    CertificateRunHost &m_host;
    CertificateLayout &m_layout;
    QStringList m_skipped;
    QList<std::pair<QString, QString>> m_skips; // reason, register number
    QStringList m_missingPdfs;
    QList<std::pair<QString, QString>> m_pdfFailures;
    int m_printed = 0;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
};
