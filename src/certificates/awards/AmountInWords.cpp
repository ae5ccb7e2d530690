/*
 * Turns a text of up to ten digits into English words with thousand, lakh and crore. AmountInWords
 * strips leading zeros and sends up to nine digits to HundredsInWords, or splits ten digits into
 * the crores and the last seven. HundredsInWords words the last three digits with DigitWord and
 * TensInWords, then each pair further left with its place name.
 */
#include "AmountInWords.h"

#include <array>

namespace {

constexpr int maxGroupDigits = 9;
constexpr int maxAmountDigits = 10;

bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The digit at position (1 = units) from the right; 0 where the text does not reach.
int digitFromRight(const QString &digits, int position)
{
    // For "507", position 1 gives 7 and position 4 gives 0.
    const qsizetype index = digits.size() - position;
    return index >= 0 ? digits.at(index).unicode() - u'0' : 0;
}

} // namespace

QString DigitWord(int digit)
{
    static const std::array<const char *, 10> words{"",     "One", "Two",   "Three", "Four",
                                                    "Five", "Six", "Seven", "Eight", "Nine"};
    return digit >= 1 && digit <= 9 ? QString::fromLatin1(words[digit]) : QString();
}

QString TensInWords(int units, int tens)
{
    static const std::array<const char *, 10> teens{"Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                                    "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
    // In the teens the units digit picks the word: TensInWords(2, 1) is "Twelve".
    if (tens == 1)
        return units >= 0 && units <= 9 ? QString::fromLatin1(teens[units]) : QString();
    const QString unitWord = DigitWord(units);
    switch (tens) {
    case 2:
    case 3:
    case 5: {
        const QString tensWord = tens == 2   ? QStringLiteral("Twenty")
                                 : tens == 3 ? QStringLiteral("Thirty")
                                             : QStringLiteral("Fifty");
        return unitWord.isEmpty() ? tensWord : tensWord + QLatin1Char(' ') + unitWord;
    }
    // These tens words end in a blank, so a place name after a round ten stands after two.
    case 4:
        return QStringLiteral("Forty ") + unitWord;
    case 6:
    case 7:
    case 9:
        // The tens digits 6, 7 and 9 give "Sixty ", "Seventy " and "Ninety ".
        return DigitWord(tens) + QStringLiteral("ty ") + unitWord;
    case 8:
        return QStringLiteral("Eighty ") + unitWord;
    default:
        // A tens digit of 0, or one out of range, leaves only the units word, which is empty for
        // 0.
        return unitWord;
    }
}

std::optional<QString> HundredsInWords(const QString &group)
{
    const QString digits = group.trimmed();
    if (digits.size() > maxGroupDigits || !allDigits(digits))
        return std::nullopt;
    static const std::array<const char *, 3> places{"Thousand", "Lakh", "Crore"};

    const int units = digitFromRight(digits, 1);
    const int tens = digitFromRight(digits, 2);
    const int hundreds = digitFromRight(digits, 3);
    QString lastThree;
    if (hundreds != 0)
        lastThree = DigitWord(hundreds) +
                    (tens == 0 && units == 0 ? QStringLiteral(" Hundred") : QStringLiteral(" Hundred And "));
    // For "123" this appends TensInWords(3, 2) to "One Hundred And ", giving "One Hundred And
    // Twenty Three".
    lastThree += TensInWords(units, tens);

    // Pairs left of the hundreds: thousands, lakhs, crores; a 00 pair leaves a single blank.
    QString pairs;
    // A pair is read only when its units position lies within the digits. For "12345", pair 1
    // reads positions 4 and 5 ("12") and gives " Twelve Thousand "; pair 2 would need six digits.
    for (int pair = 1; 2 * pair + 2 <= digits.size(); ++pair) {
        const int pairUnits = digitFromRight(digits, 2 * pair + 2);
        const int pairTens = digitFromRight(digits, 2 * pair + 3);
        QString text = QLatin1Char(' ') + TensInWords(pairUnits, pairTens);
        if (pairUnits != 0 || pairTens != 0)
            text += QLatin1Char(' ') + QLatin1String(places[pair - 1]) + QLatin1Char(' ');
        pairs.prepend(text);
    }
    // The leading blank stays when no pair is named: "123" returns " One Hundred And Twenty
    // Three".
    return pairs.trimmed() + QLatin1Char(' ') + lastThree;
}

std::optional<QString> AmountInWords(const QString &amount)
{
    QString digits = amount.trimmed();
    if (!allDigits(digits))
        return std::nullopt;
    // Leading zeros would otherwise send a short amount down the ten-digit road.
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits.at(zeros) == u'0')
        ++zeros;
    digits = digits.mid(zeros);
    if (digits.size() > maxAmountDigits)
        return std::nullopt;
    if (digits.size() <= maxGroupDigits)
        return HundredsInWords(digits);
    // For "1234567890" the first three digits give " One Hundred And Twenty Three", and the last
    // seven are worded as lakhs, thousands and hundreds.
    const std::optional<QString> crores = HundredsInWords(digits.left(digits.size() - 7));
    const std::optional<QString> rest = HundredsInWords(digits.right(7));
    return *crores + QStringLiteral(" Crores  ") + *rest;
}
