#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <functional>

// The Kannada name run over the candidates of every convocation. The fill mode spells the
// Kannada names of candidates without a certificate from the word library, word by word; the
// build mode teaches the library the word pairs of names whose English and Kannada texts have
// as many words. The library is read once, the whole run is one transaction, and a name is
// written only when every one of its words was found.
class KannadaNameRun
{
public:
    enum class Mode { Fill, Build };

    struct Result
    {
        enum class Outcome { Done, NothingToDo, Failed };
        Outcome outcome = Outcome::Done;
        QSqlError error;            // Failed
        int rowsRead = 0;
        int namesWritten = 0;       // fill: Kannada names written
        int wordsLearned = 0;       // build: pairs added to the library
        QStringList skipped;        // fill: register numbers of candidates left (partly) unspelled
    };

    // The run's progress: texts for the status panel and the bar's value (0 to 100).
    struct Listener
    {
        std::function<void(const QString &status)> status;
        std::function<void(int percent)> percent;
    };

    static constexpr int nameWidth = 100;

    static Result run(const QSqlDatabase &db, Mode mode, const Listener &listener = {});

    // A name's words: split at blanks, empty words (from doubled or outer blanks) left out.
    static QStringList words(const QString &name);

    // The closing message of a finished run: success, and the candidates skipped, if any.
    static QString closingMessage(const Result &result);
    // The message for a failed run: the cause with its code, and that nothing was written.
    static QString errorMessage(const QSqlError &error);
};
