#pragma once

#include <QChar>
#include <QList>
#include <QString>

// A field of a window's focus lists: the control array's letter and the element number ("T0", "M1").
struct FieldKey
{
    QChar letter;
    int index = -1;

    QString toString() const { return letter + QString::number(index); }
    bool isValid() const { return !letter.isNull() && index >= 0; }
    friend bool operator==(const FieldKey &a, const FieldKey &b) = default;
};

// Parses one key such as "T10"; an invalid key when the text is not a letter followed by digits.
FieldKey parseFieldKey(const QString &text);
// Splits a list such as "T0,T1,M0" into its keys, leaving out entries that are not keys.
QList<FieldKey> parseFieldList(const QString &list);

// The number written at the start of a text, blanks skipped; 0 when it begins with no digit.
int leadingNumber(const QString &text);

// True when a "dd/mm/yyyy" text, as a date box shows it, names a real day after the year 1900.
// Partly typed pieces count by their leading digits; the separators are not examined.
bool IsValidDate(const QString &s);

// Whether the focus may leave a field. A move to a smaller tab index is backwards: it always
// passes and sets the session's gSkipValidate, which the calling field handler clears.
bool FieldOK(const QString &mandList, const QString &ctlType, int index, int ownTabIndex, const QString &text,
             int newTabIndex, const QString &newTag);

// The displayed text of an empty date box.
inline QString emptyDateText()
{
    return QStringLiteral("__/__/____");
}
