#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/CertificateSelection.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

// A candidate's codes and whether their master tables hold them. A run's selection joins the
// masters outer, so a candidate whose code a master lacks is still selected and its run ends at
// it saying so, rather than passing over it.
struct MasterRows
{
    QString fregno;
    QString fclasscode;
    QString fcollcode;
    QString fdegree;
    QString fconvocode;
    bool classRow = true;
    bool collegeRow = true;
    bool degreeRow = true;
    bool convocationRow = true;

    // What ends a run at the candidate: a class without a row as a class described "????", the
    // others naming the register number and the code; nothing when every master holds its row.
    std::optional<QString> refusal() const;
    // The message of a class the run cannot print: one without a row or one described "????".
    static QString checkClassDescription(const QString &classCode);
};

// The reads and the write-back of certificate printing, limited to one convocation. Every
// typed value is bound.
class CertPrintStore
{
public:
    enum class Numbered { No, Yes, Either };

    CertPrintStore(QSqlDatabase db, QString convoCode);

    // The lock every writer of certificate numbers holds while it checks and writes one.
    static constexpr qint64 certificateNumberLockKey = 0x445158434e4f; // "DQXCNO"

    QSqlError lastError() const { return m_error; }

    // Active candidates of the selection's degree, college and register-number ranges;
    // nothing on an error.
    std::optional<int> countInRange(const CertificateSelection &selection, Numbered numbered);

    // One line "fregno - fcertno" for every number prefix+serial .. prefix+serial+count-1 that
    // a row of the convocation (any degree, any type) already holds, or that the cancellation log
    // holds for a candidate of the convocation ("fregno - fcertno (cancelled)"); nothing on an error.
    std::optional<QStringList> numberClashes(const QString &prefix, qint64 firstSerial, int count);
    // The line of numberClashes for certNo, empty when the number is free; nothing on an error.
    std::optional<QString> numberHolder(const QString &certNo);
    // The statement of numberHolder, bound with the convocation, the number, the number and the
    // convocation (its plan shows which indexes serve it).
    static QString numberHolderStatement();

    struct Candidate
    {
        CertificateCandidate candidate;
        MasterRows masters;
    };
    // The run's candidates: active rows of the ranges (unnumbered ones, or the numbered ones of
    // the depository mode) with their masters joined outer, by college then register number.
    std::optional<QList<Candidate>> candidates(const CertificateSelection &selection, Numbered numbered = Numbered::No);
    // The candidate rows of a run with their masters joined outer: the FROM clause, and the
    // columns that masterRows reads back from the given column on.
    static QString withMasters();
    static QString masterColumns();
    static MasterRows masterRows(const QSqlQuery &query, int firstColumn);

    struct Printed
    {
        QString fregno;
        QString fdegree;
        QString certNo;
        QDate certificateDate;
        QDate printDate;
        QString printTime; // "hh:mm:ss AM"
        QString printedBy;
        bool printDetails = true; // false: the number and the date alone
    };
    struct WriteBack
    {
        // Rows the statement matched (the change is kept only when it is 1); 0 when the number
        // is held; -1 on an error (lastError()).
        int changed = -1;
        QString holder; // "fregno - fcertno" of the row that holds the number already
    };
    // Numbers exactly one unnumbered row (register number, degree, convocation), under the
    // certificate-number lock: a number another row of the convocation holds by now, or that is
    // logged as cancelled, is not written (holder says which row).
    WriteBack writeBack(const Printed &printed);
    // Whether writeBack could write now, asked before a sheet is sent: false (lastError()) when
    // another program holds the database longer than a writer waits.
    bool canWriteBackNow();

    // CONTROL.fdegkan.
    QString degreeInKannada();

    // Look-ups of the printing window's fields (numbered: the depository mode's rows). Nothing
    // when no row matches; lastError() is then valid only when the query failed.
    std::optional<QString> degreeDescription(const QString &degree, bool numbered);
    std::optional<QString> collegeName(const QString &college, const QString &degree, bool numbered);
    struct RegNoRow
    {
        QString fregno;
        QString fcollcode;
        QString fcollname;
        QString ftown;
        QString factive;
        QString fcertno;
    };
    // A candidate whose college the master lacks is found as well, with a blank name.
    std::optional<RegNoRow> candidateByRegNo(const QString &regNo);
    // The MASCONVO dates of the convocation (one per row); nothing on an error.
    std::optional<QStringList> convocationDates();

private:
    QString rangeWhere(const CertificateSelection &selection, QVariantList &values) const;

    QSqlDatabase m_db;
    QString m_convo;
    QSqlError m_error;
    std::optional<QSqlQuery> m_holderQuery; // numberHolder's statement, once prepared
};
