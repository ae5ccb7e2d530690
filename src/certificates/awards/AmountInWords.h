#pragma once

#include <QString>
#include <optional>

// An amount of rupees in English words with the Indian place names (thousand, lakh, crore),
// as the cash-award certificate states it. The results are not trimmed: the caller removes the
// blanks at both ends and prints the runs of two or three blanks inside as they are.

// The words of an amount given as a text of digits (blanks at both ends and leading zeros are
// ignored; "0" and "" give " "). Up to nine digits name crores as a pair ("Crore"); ten digits
// word the crores as a number up to 999 followed by "Crores". Nothing when the amount holds a
// character other than a digit or more than ten digits.
std::optional<QString> AmountInWords(const QString &amount);

// The words of up to nine digits (blanks at both ends ignored); nothing when a character is
// not a digit or there are more than nine.
std::optional<QString> HundredsInWords(const QString &group);

// The words of a two-digit number, units digit first.
QString TensInWords(int units, int tens);

// "One" to "Nine", else the empty text.
QString DigitWord(int digit);
