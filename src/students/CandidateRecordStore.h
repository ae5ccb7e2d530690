#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// The texts of the candidate window's fields that are stored, exactly as the window holds them
// (untrimmed); the store trims the columns that are stored trimmed.
struct CandidateRecord
{
    QString regNo;       // fregno
    QString name;        // fname
    QString degree;      // fdegree
    QString collCode;    // fcollcode
    QString classCode;   // fclasscode
    QString sex;         // fsex
    QString caste;       // fcaste
    QString year;        // fyear
    QString examDate;    // fexamdate
    QString certNo;      // fcertno (the administrator's edit only)
    QString active;      // factive
    QString registerNo;  // fregisterno
    QString nameKan;     // fnamekan
    QString convoCode;   // fconvocode
    QString univCode;    // funivcode
    QString fatName;     // ffatname
    QString fatNameKan;  // ffatnamekan
    QString motName;     // fmotname
    QString motNameKan;  // fmotnamekan
    QString surname;     // fsirname
    QString surnameKan;  // fsirnamekan
};

// What a save did.
struct CandidateSaveResult
{
    bool ok = false;
    QSqlError error;          // why nothing was stored (the transaction was rolled back)
    QString serial;           // the activation serial drawn by this save ("00001"...), else empty
    bool certified = false;   // the row has a certificate number, so the edit left it unchanged
};

// The candidate rows of CONVO as the candidate window writes them: each call is one transaction
// on the connection, with every value bound.
class CandidateRecordStore
{
public:
    CandidateRecordStore(QSqlDatabase db, QString userName, QString convoCode);

    // A new candidate entered by hand (fmanual 'T', fusername the user); no serial is drawn.
    CandidateSaveResult insert(const CandidateRecord &record);
    // The edit of a candidate of the signed-in convocation: the update (uncertified rows only),
    // the administrator's certificate number and active flag, the activation serial when the flag
    // is "T" and the row has none, and the learning of the name words into KANLIB.
    CandidateSaveResult update(const CandidateRecord &record);
    // The window's delete: clears the serial and the active flag of an uncertified row of the
    // signed-in convocation. certified is set when the row has a certificate number.
    CandidateSaveResult deactivate(const QString &regNo);

private:
    QSqlDatabase m_db;
    QString m_userName;
    QString m_convoCode;
};

// The candidate photographs in the data folder's "Photos".
namespace CandidatePhotos
{
// The photograph of the register number (trimmed): <regno>.bmp, .jpg, then .jpeg, the names
// found without regard to case; empty when there is none.
QString find(const QString &regNo);
// Moves the chosen file into Photos as <trimmed regno>.jpg unless that name exists already.
// True when moved; false with a reason when it failed, or with an empty reason when a
// photograph of that name was already there and the chosen file was left in place.
bool moveChosen(const QString &chosenFile, const QString &regNo, QString *reason);
}
