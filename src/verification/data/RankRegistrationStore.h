#pragma once

#include "core/forms/GridEntryRows.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <optional>

// The rank registrations ('RC' rows of RANKREG) of one degree in the signed-in convocation and
// the rank copied into the candidate's CONVO row.
class RankRegistrationStore
{
public:
    RankRegistrationStore(QSqlDatabase db, QString convoCode, QString userName);

    // Edit mode offers degrees with a ranked candidate, the other modes every degree of the convocation.
    HelpCondition degreeHelp(bool editMode) const;
    HelpCondition regNoHelp(const QString &degree) const;

    bool hasRegistrations(const QString &degree, QSqlError &error) const;
    // Register number, name, rank, remarks per registration, in text order of the rank.
    std::optional<GridEntryGroup> list(const QString &degree, QSqlError &error) const;
    RegNoLookup lookUp(const QString &degree, const QString &regNo) const;

    struct Registration
    {
        int row = 0; // the grid row: a new registration's fslno
        bool added = false;
        QString regNo;
        QString rank;
        QString remarks;
    };
    // One transaction: new rows inserted, loaded rows rewritten, each rank copied into CONVO
    // (fdate only where no certificate is printed). notChanged names the rows that met nothing.
    GridEntryOutcome save(const QString &degree, const QList<Registration> &rows, const QDateTime &now) const;

    // "hh:mm am/pm" on the 12-hour clock.
    static QString timeText(const QTime &time);

private:
    QSqlDatabase m_db;
    QString m_convoCode;
    QString m_userName;
};
