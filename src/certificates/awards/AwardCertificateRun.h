#pragma once

#include "certificates/awards/AwardStore.h"
#include "certificates/printing/CertificateRun.h"

#include <QDateTime>
#include <functional>

// The run of the rank, gold-medal and cash-award certificates: the unnumbered registrations of
// the selection, one page each, previewed or printed and, once the operator confirms a print,
// numbered in RANKREG. Rank and gold-medal previews are one document left open; cash awards are
// previewed one by one with a pause before each.
class AwardCertificateRun
{
public:
    using Outcome = CertificateRun::Outcome;

    AwardCertificateRun(AwardKind kind, CertificateRun::Context context, CertificateRunHost &host);

    // Procedure names of the choice of layout, and their registration with it.
    static QString procedure(AwardKind kind);
    static void registerRuns();

    // The place lines' file, config/award-certificates.ini, and the pictures' folder (the data
    // folder unless set).
    static QString textsFileName();
    void setTextsPath(const QString &path) { m_textsPath = path; }
    void setPictureFolder(const QString &folder) { m_pictureFolder = folder; }
    // The clock of the print time stamp (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    Outcome run(const CertificateSelection &selection);

    int printed() const { return m_printed; }

private:
    // Checks that need the selected rows, before the first certificate; false when shown.
    bool checkBeforeFirst(AwardStore &store, const QList<AwardRegistration> &rows,
                          const CertificateSelection &selection, qint64 serial);
    // Registrations whose write-back could not tell them apart; false when shown.
    bool checkDistinct(const QList<AwardRegistration> &rows);
    // Writes the printed certificate back; false when the run must stop (message shown).
    bool writeBack(AwardStore &store, const AwardRegistration &row, const QString &certNo,
                   const QDate &certificateDate);
    void fail(const QString &text);

    AwardKind m_kind;
    CertificateRun::Context m_context;
    CertificateRunHost &m_host;
    QString m_textsPath;
    QString m_pictureFolder;
    int m_printed = 0;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
};
