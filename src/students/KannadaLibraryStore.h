#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <optional>

// One English word and its Kannada word (8-bit glyph text) of the word library KANLIB.
struct KannadaWordPair
{
    QString english;
    QString kannada;

    friend bool operator==(const KannadaWordPair &, const KannadaWordPair &) = default;
};

// The word library as the library window keeps it by hand. English words are compared without
// regard to case and surrounding blanks, as the section's typed words always were; every value
// is bound, and each change runs in its own transaction.
class KannadaLibraryStore
{
public:
    explicit KannadaLibraryStore(QSqlDatabase db) : m_db(std::move(db)) {}

    static constexpr int wordWidth = 50;

    // Every pair in the order of the English word; nothing when the read failed.
    std::optional<QList<KannadaWordPair>> pairs() const;
    // Whether the library holds the English word; nothing when the read failed.
    std::optional<bool> contains(const QString &english) const;

    // Adds the pair (English word trimmed, its case kept). False on failure (see error()).
    bool insert(const KannadaWordPair &pair);
    // Gives every pair of the English word the new Kannada word; the number of pairs changed, -1 on failure.
    int replace(const KannadaWordPair &pair);
    // Removes every pair of the English word; the number removed, -1 on failure.
    int remove(const QString &english);

    // Why the last call failed: the database's error, or a word too wide for the library.
    QString error() const { return m_error; }

private:
    bool checkWidths(const KannadaWordPair &pair);
    int change(const QString &sql, const QVariantList &values);

    QSqlDatabase m_db;
    mutable QString m_error;
};
