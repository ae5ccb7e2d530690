#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>
#include <optional>

// The three award certificates and their registration types in RANKREG.
enum class AwardKind { Rank, Gold, Cash };

// One award registration of a run, with its candidate's row: the columns of the selection.
struct AwardRegistration
{
    QString fregno;
    QString fname;
    QString fcollcode;
    QString fdescpn;
    QString fyear;
    QString fclasscode;
    QString fspecial;
    QString funivcode;
    QString fexamdate;
    QString convoFdate; // masconvo.fdate
    QString fconvocode;
    QString fconvoname;
    QString frank;
    QString fdonername;
    QString fsubject;
    QString famount;
    QString fdegree; // the registration's degree, part of its key
    bool examDateNull = false;
    bool subjectNull = false;
    bool amountNull = false;
    bool donorNull = false;
};

// The registrations an award run prints and the write-back of a printed certificate, limited
// to one convocation. Every typed value is bound.
class AwardStore
{
public:
    AwardStore(QSqlDatabase db, QString convoCode);

    QSqlError lastError() const { return m_error; }

    // "RC", "GC" or "CC".
    static QString certificateType(AwardKind kind);

    struct Range
    {
        bool allDegrees = false;
        QString degree;
        QString fromRegNo;
        QString toRegNo;
    };
    // Unnumbered registrations of the kind in the range, each joined to its candidate row of the
    // same convocation and degree; rank by degree, serial and register number, the others by
    // degree, college and register number. Nothing on an error.
    std::optional<QList<AwardRegistration>> registrations(AwardKind kind, const Range &range);

    struct Printed
    {
        AwardKind kind;
        AwardRegistration registration;
        QString certNo;
        QDate certificateDate;
        QDate printDate;
        QString printTime; // "hh:mm:ss AM"
        QString printedBy;
    };
    struct WriteBack
    {
        int changed = -1; // rows the statement matched (kept only when 1); -1 on an error
        QString holder;   // the register number already holding the number, when one does
    };
    // Numbers exactly one unnumbered registration (register number, type, convocation, degree,
    // and rank, or subject, donor and amount), under the writer lock, unless another registration
    // of the convocation holds the number already.
    WriteBack writeBack(const Printed &printed);
    // Whether writeBack could write now, asked before a sheet is sent: false (lastError()) when
    // another program holds the database longer than a writer waits.
    bool canWriteBackNow();

    // What tells a registration of the kind apart from the candidate's others in the write-back:
    // two registrations with equal keys cannot be numbered one by one.
    static QVariantList writeBackKey(AwardKind kind, const AwardRegistration &registration);

    // One line "fregno - fcertno" for every number prefix+serial .. prefix+serial+count-1 that a
    // registration of the convocation already holds; nothing on an error.
    std::optional<QStringList> numberClashes(const QString &prefix, qint64 firstSerial, int count);

private:
    // The register number of the registration holding certNo, empty when none; nothing on an error.
    std::optional<QString> holderOf(const QString &certNo);

    QSqlDatabase m_db;
    QString m_convo;
    QSqlError m_error;
};
