/*
 * Parses field keys and lists such as "T0,T1,M0" and reads the numbers of a partly typed date. It
 * also decides whether the focus may leave a field, using the session only to mark a backwards
 * move.
 */
#include "FieldRules.h"

#include "core/session/Session.h"

#include <QDate>

FieldKey parseFieldKey(const QString &text)
{
    const QString key = text.trimmed();
    if (key.size() < 2 || !key.at(0).isLetter())
        return {};
    bool ok = false;
    const int index = key.mid(1).toInt(&ok);
    // The digit test rejects "T-1" and "T+1", which toInt would accept.
    if (!ok || index < 0 || !key.at(1).isDigit())
        return {};
    return {key.at(0), index};
}

QList<FieldKey> parseFieldList(const QString &list)
{
    QList<FieldKey> keys;
    for (const QString &entry : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const FieldKey key = parseFieldKey(entry);
        if (key.isValid())
            keys << key;
    }
    return keys;
}

int leadingNumber(const QString &text)
{
    qint64 value = 0;
    bool seenDigit = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (!c.isDigit() || c.unicode() > 0x7f)
            break;
        seenDigit = true;
        // Capped at 1000000000, so a long run of digits cannot overflow the int result.
        value = qMin<qint64>(value * 10 + c.digitValue(), 1'000'000'000);
    }
    return seenDigit ? int(value) : 0;
}

bool IsValidDate(const QString &s)
{
    // Fixed positions: day 0–1, month 3–4, year 6–9. A year partly typed as "20__" reads 20 and
    // fails.
    const int year = leadingNumber(s.mid(6, 4));
    if (year <= 1900)
        return false;
    const int month = leadingNumber(s.mid(3, 2));
    if (month <= 0 || month > 12)
        return false;
    // daysInMonth accounts for leap years, so day 29 of month 2 passes only in a leap year.
    const int lastDay = QDate(year, month, 1).daysInMonth();
    const int day = leadingNumber(s.mid(0, 2));
    return day > 0 && day <= lastDay;
}

bool FieldOK(const QString &mandList, const QString &ctlType, int index, int ownTabIndex, const QString &text,
             int newTabIndex, const QString &newTag)
{
    if (newTag == QLatin1String("exit") || newTag == QLatin1String("cancel") || newTag == QLatin1String("search"))
        return true;
    // A backwards move is recorded for the caller and not checked.
    if (newTabIndex < ownTabIndex) {
        Session::current().gSkipValidate = true;
        return true;
    }
    // Whole entries only: "T1" is not mandatory because the list names "T10".
    const FieldKey key{ctlType.isEmpty() ? QChar() : ctlType.at(0), index};
    if (!parseFieldList(mandList).contains(key))
        return true;
    const bool towardsSave = newTag == QLatin1String("save");
    // A mandatory date box ("M") must hold a valid date; other fields may be empty only when the
    // focus moves to "save".
    if (ctlType == QLatin1String("M")) {
        if (text.trimmed() == emptyDateText() && !towardsSave)
            return false;
        return IsValidDate(text);
    }
    return !(text.trimmed().isEmpty() && !towardsSave);
}
