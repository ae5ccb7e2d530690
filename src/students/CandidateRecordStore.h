#pragma once

#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <memory>
#include <optional>

class NavRecordset;

// The texts of the candidate window's fields that are stored, exactly as the window holds them
// (untrimmed); the store trims the columns that are stored trimmed.
struct CandidateRecord
{
    QString regNo;      // fregno
    QString name;       // fname
    QString degree;     // fdegree
    QString collCode;   // fcollcode
    QString classCode;  // fclasscode
    QString sex;        // fsex
    QString caste;      // fcaste
    QString year;       // fyear
    QString examDate;   // fexamdate
    QString certNo;     // fcertno (the administrator's edit only)
    QString active;     // factive
    QString registerNo; // fregisterno
    QString nameKan;    // fnamekan
    QString convoCode;  // fconvocode
    QString univCode;   // funivcode
    QString fatName;    // ffatname
    QString fatNameKan; // ffatnamekan
    QString motName;    // fmotname
    QString motNameKan; // fmotnamekan
    QString surname;    // fsirname
    QString surnameKan; // fsirnamekan
    // The edit's key: the degree of the row the window opened (a candidate can hold several
    // degree rows in one convocation). A degree typed in the window replaces it.
    QString openDegree;
};
Q_DECLARE_METATYPE(CandidateRecord)

// What a save did.
struct CandidateSaveResult
{
    bool ok = false;
    QSqlError error;        // why nothing was stored (the transaction was rolled back)
    QString serial;         // the activation serial drawn by this save ("00001"...), else empty
    bool certified = false; // the row has a certificate number, so the edit left it unchanged
    // update, deactivate: the signed-in convocation has no row of the register number and
    // degree, so nothing was changed (ok is false, error says "Invalid Reg. No.").
    bool notFound = false;
    // update by ADMIN: the certificate number and active flag were written (also to a
    // certified row, whose other columns the edit leaves unchanged).
    bool adminWritten = false;
    // update: the row no longer holds what the window opened (another operator changed it), so
    // nothing was changed (ok is false, error says so).
    bool changedElsewhere = false;
    // The column whose value is too wide for it (ok is false, error names the field), else empty.
    QString column;
};

// The candidate rows of CONVO as the candidate window writes them: each call is one transaction
// on the connection, with every value bound.
class CandidateRecordStore
{
public:
    CandidateRecordStore(QSqlDatabase db, QString userName, QString convoCode);

    // The candidates of the signed-in convocation in the order the candidate window browses
    // them: by degree, college and register number. Nothing, with the cause, when the read failed.
    std::shared_ptr<NavRecordset> navigation(QSqlError *error) const;

    // The row of the register number and degree in the signed-in convocation as stored now;
    // nothing when there is none or on failure (then *error is set).
    std::optional<QSqlRecord> read(const QString &regNo, const QString &degree, QSqlError *error) const;

    // A new candidate entered by hand (fmanual 'T', fusername the user); no serial is drawn.
    CandidateSaveResult insert(const CandidateRecord &record);
    // The edit of one degree row (register number, openDegree, convocation) of the signed-in
    // convocation; every statement must change exactly that row, else nothing is stored. It is
    // the update (uncertified rows only),
    // the administrator's certificate number and active flag (when he changed either), the
    // activation serial when the flag is "T" and the row has none, and the learning of the name
    // words into KANLIB. A certified row that the administrator's two columns leave unchanged
    // gets none of these: ok and certified, nothing written. opened is the row as the window read
    // it: when the row holds anything else by now in a column the window shows, nothing is stored
    // (changedElsewhere). A certificate number the administrator types is checked as the
    // certificate runs check theirs, under the same lock: one another row of the convocation
    // holds, or one logged as cancelled, stores nothing (column "fcertno", error naming the holder).
    CandidateSaveResult update(const CandidateRecord &record, const QSqlRecord &opened);
    // The window's delete: clears the serial and the active flag of the uncertified row of the
    // register number and degree in the signed-in convocation. certified is set when the row has
    // a certificate number.
    CandidateSaveResult deactivate(const QString &regNo, const QString &degree);

    // The next activation serial: the numeric largest fprintord of all convocations plus one,
    // at least five digits ("00001" on an empty table, "100000" after "99999"). Call it inside
    // a Transaction::Mode::Writing transaction that then stores the serial: it takes the serial
    // lock, which other drawers wait for until that transaction ends. Nothing on an error, or
    // when the serial no longer fits the column (error says so).
    static std::optional<QString> drawSerial(const QSqlDatabase &db, QSqlError *error);

private:
    QSqlDatabase m_db;
    QString m_userName;
    QString m_convoCode;
};

// The candidate photographs in "Photos" (the shared folder's when one is set).
namespace CandidatePhotos {
// The photograph of the register number (trimmed): <regno>.bmp, .jpg, then .jpeg, the names
// found without regard to case; empty when there is none; nothing, with the message, while the
// shared folder is gone.
std::optional<QString> find(const QString &regNo, QString &missing);
// Moves the chosen file into Photos as <trimmed regno>.jpg unless that name exists already
// (in any letter case); a file chosen from Photos itself is copied and stays. True when moved; true with a reason when the copy is in place but the
// chosen file could not be removed. False with a reason when it failed (an empty or unsafe
// register number, an unreadable file, a shared folder that is gone), or with an empty reason
// when a photograph of that name was already there and the chosen file was left in place.
bool moveChosen(const QString &chosenFile, const QString &regNo, QString *reason);
} // namespace CandidatePhotos
