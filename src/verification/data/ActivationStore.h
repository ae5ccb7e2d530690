#pragma once

#include "core/forms/GridEntryRows.h"

#include <QSqlDatabase>
#include <optional>

// The release mark (factive) of fee-paid, uncertified candidates of one degree and a range of
// colleges in the signed-in convocation.
class ActivationStore
{
public:
    ActivationStore(QSqlDatabase db, QString convoCode);

    HelpCondition degreeHelp() const;
    HelpCondition collegeHelp(const QString &degree) const;
    HelpCondition regNoHelp(const QString &degree, const QString &fromCollege, const QString &toCollege) const;

    bool groupExists(const QString &degree, const QString &fromCollege, const QString &toCollege,
                     QSqlError &error) const;
    // Register number, name, released ("1"/"0") per candidate, by register number; only
    // candidates whose degree and college are in the masters.
    std::optional<GridEntryGroup> list(const QString &degree, const QString &fromCollege, const QString &toCollege,
                                       QSqlError &error) const;
    // A fee-paid, uncertified candidate of the degree in the convocation, of any college.
    RegNoLookup lookUp(const QString &degree, const QString &regNo) const;

    struct Mark
    {
        QString regNo;
        bool active = false;
    };
    // One transaction; notChanged names the numbers no longer fee-paid and uncertified in the degree.
    GridEntryOutcome save(const QString &degree, const QList<Mark> &marks) const;
    // factive 'F' for the fee-paid, uncertified candidates of the degree and range.
    GridEntryOutcome deactivate(const QString &degree, const QString &fromCollege, const QString &toCollege) const;

private:
    QSqlDatabase m_db;
    QString m_convoCode;
};
