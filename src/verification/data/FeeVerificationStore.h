#pragma once

#include "core/forms/GridEntryRows.h"

#include <QSqlDatabase>
#include <optional>

// The fee flags of one degree and college in the signed-in convocation. Only candidates
// without a certificate number and not activated are listed, looked up and written.
class FeeVerificationStore
{
public:
    FeeVerificationStore(QSqlDatabase db, QString convoCode);

    HelpCondition degreeHelp() const;
    HelpCondition collegeHelp(const QString &degree) const;

    bool groupExists(const QString &degree, const QString &college, QSqlError &error) const;
    // Register number, name, fee paid ("1"/"0") per candidate, by register number.
    std::optional<GridEntryGroup> list(const QString &degree, const QString &college, QSqlError &error) const;
    RegNoLookup lookUp(const QString &degree, const QString &college, const QString &regNo) const;
    HelpCondition regNoHelp(const QString &degree, const QString &college) const;

    struct Fee
    {
        QString regNo;
        bool paid = false;
    };
    // One transaction; notChanged names the numbers no longer open in the group.
    GridEntryOutcome save(const QString &degree, const QString &college, const QList<Fee> &fees) const;
    // Sets factive 'F' for every uncertified candidate of the group; changed counts them.
    GridEntryOutcome deactivate(const QString &degree, const QString &college) const;

private:
    QSqlDatabase m_db;
    QString m_convoCode;
};
