// Builds 50,000 candidates (or the size given) and a library of two words for every five candidates
// in a fresh SQLite database, runs the Kannada name run's fill mode and prints how long it took.
#include "BenchDatabase.h"
#include "BenchSize.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "students/KannadaNameRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

QString englishWord(int i)
{
    return QStringLiteral("W%1").arg(i);
}

// Writes i in base 64, lowest digit first, each digit as the character 0xA0 + digit, padded with
// zero digits to at least four characters. So i = 100 gives 0xC4, 0xA1, 0xA0, 0xA0, and different
// i always give different words.
QString kannadaWord(int i)
{
    // 8-bit glyph codes, one character per byte.
    QString word;
    for (int n = i; word.size() < 4 || n > 0; n /= 64)
        word += QChar(0xA0 + n % 64);
    return word;
}

bool fill(const QSqlDatabase &db, int candidateCount)
{
    // Two library words for every five candidates.
    const int libraryWords = std::max(10, candidateCount * 2 / 5);
    Transaction transaction(db);
    QSqlQuery words(db);
    words.prepare(QStringLiteral("INSERT INTO kanlib (fengname, fkanname) VALUES (?, ?)"));
    // Library word i pairs englishWord(i) with kannadaWord(i).
    for (int i = 0; i < libraryWords; ++i) {
        words.addBindValue(englishWord(i));
        words.addBindValue(kannadaWord(i));
        if (!words.exec())
            return false;
    }
    // A fixed seed, so every run draws the same names.
    QRandomGenerator random(11);
    const auto name = [&](int count) {
        QStringList parts;
        for (int w = 0; w < count; ++w)
            // A few words the library lacks, so some names are skipped.
            parts << englishWord(int(random.bounded(libraryWords + libraryWords / 50)));
        return parts.join(QLatin1Char(' '));
    };
    QSqlQuery candidates(db);
    candidates.prepare(QStringLiteral("INSERT INTO convo (fregno, fconvocode, fcollcode, fname, fsirname, ffatname, "
                                      "fmotname) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < candidateCount; ++i) {
        candidates.addBindValue(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
        // Candidates spread over three convocation codes and 200 college codes.
        candidates.addBindValue(QStringLiteral("C%1").arg(i % 3));
        candidates.addBindValue(QStringLiteral("%1").arg(i % 200, 3, 10, QLatin1Char('0')));
        // The student name has three words, the surname one, and the father's and mother's names
        // two each.
        candidates.addBindValue(name(3));
        candidates.addBindValue(name(1));
        candidates.addBindValue(name(2));
        candidates.addBindValue(name(2));
        if (!candidates.exec())
            return false;
    }
    return transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The size is read inside the lambda, which benchDatabase calls with the fresh database.
    const QSqlDatabase db =
        benchDatabase(dir, [&](const QSqlDatabase &fresh) { return fill(fresh, benchSize(argc, argv, 50000)); });
    if (!db.isValid())
        return 1;

    QElapsedTimer timer;
    timer.start();
    // Only the fill run is timed.
    const KannadaNameRun::Result result = KannadaNameRun::run(db, KannadaNameRun::Mode::Fill);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (result.outcome != KannadaNameRun::Result::Outcome::Done) {
        std::fprintf(stderr, "the run failed: %s\n", qPrintable(KannadaNameRun::errorMessage(result.error)));
        return 1;
    }
    const auto written = Sql::scalar(db, QStringLiteral("SELECT count(*) FROM convo WHERE fnamekan IS NOT NULL"));
    std::printf("%d candidates, %d names written, %d candidates skipped, %d with a Kannada student name\n",
                result.rowsRead, result.namesWritten, int(result.skipped.size()), written ? written->toInt() : -1);
    std::printf("kannada_name_run: %.2f s\n", seconds);
    return 0;
}
