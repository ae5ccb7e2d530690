#pragma once

#include <QString>
#include <optional>

// User passwords in MASUSER.FPASSWD. New ones are stored as Argon2id hash texts; an old row may
// still hold the shifted form of earlier versions, accepted once at sign-in and then replaced.
// Passwords are typed in upper case (the boxes upper-case every character), and every function
// here upper-cases and trims first, so "abc" and "ABC" are one password.
namespace UserPassword {

// The longest password the password boxes take: the password change window holds no more, so
// a password set anywhere else must fit it too.
constexpr int maxLength = 10;

QString normalise(const QString &typed);

// The hash text to store; empty only when hashing failed (no memory).
QString hash(const QString &typed);

// True when the stored text is a hash of ours (rather than the shifted form).
bool isHash(const QString &stored);

// The shifted form: each character of the upper-cased password moved up by the number of
// characters typed, in the windows-1252 code page. Nothing when that is not possible (blanks
// at either end, a character outside the code page or shifted past it).
std::optional<QString> legacyEncode(const QString &typed);

enum class Match {
    No,
    Hash,   // matches a stored hash
    Legacy, // matches the shifted form: the caller stores hash(typed) in its place
};
Match verify(const QString &stored, const QString &typed);

} // namespace UserPassword
