#pragma once

#include "core/reports/ReportOutcome.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QSqlQuery;
class Session;

// What the photo-paste window selects: the signed-in user's candidates (of any convocation) with
// a COLLEGE row, in a degree, a college and a register-number range; only those not yet placed on
// a sheet, only active ones, when asked. The range ends are the boxes' texts without their
// trailing blanks (leading blanks count).
struct PhotoPasteSelection
{
    QString fromDegree;
    QString toDegree;
    QString fromCollege;
    QString toCollege;
    QString fromRegNo;
    QString toRegNo;
    bool freshOnly = true;
    bool activeOnly = true;
    QString userName;
};

// The institution as the sheets' page header names it.
struct SheetInstitution
{
    QString company;
    QString address[4];
};

// The institution the sheets name: the configured display name, else CONTROL's FCOMPANY as the
// text reports' heading names it; the session's address lines.
SheetInstitution sheetInstitution(const QSqlDatabase &db, const Session &session);

// A candidate row by its whole key.
struct CandidateKey
{
    QString regNo;
    QString degree;
    QString convoCode;
    bool operator==(const CandidateKey &) const = default;
};

// How a photo-paste run ended, and the active candidates it placed, which "&Update" marks once
// the sheet is done.
struct PhotoPasteRun
{
    ReportOutcome outcome;
    QList<CandidateKey> placedActive;
    int placed = 0;
};

// The selected columns, in this order.
namespace PhotoPasteColumn {
enum { Degree, College, CollegeName, Town, RegNo, Name, Serial, Active, Convo };
}

enum class PhotoPasteOrder {
    BySerial,       // serial number (none first), then register number: the document
    ByDegreeCollege // degree, college, register number: the workbook
};

// Runs the selection and reads its first row; false with "nothing selected" or the failure in
// outcome when there is none.
bool selectPhotoPaste(QSqlQuery &query, const PhotoPasteSelection &selection, PhotoPasteOrder order,
                      ReportOutcome &outcome);

// The key of the current row when the row is active (only those are marked as placed).
void keepIfActive(const QSqlQuery &query, QList<CandidateKey> &keys);

// Marks the candidates as placed on a sheet, in one transaction; false with *error when a
// statement fails (nothing is marked then). A candidate made inactive since is left unmarked.
bool markPlaced(const QSqlDatabase &db, const QList<CandidateKey> &keys, QSqlError *error);
