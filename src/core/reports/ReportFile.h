#pragma once

#include <QString>

// The report file of one report window: REPnnn.Prn in the data folder, chosen at the window's
// first run and rewritten by its later runs until the window forgets it.
class ReportFile
{
public:
    static constexpr int LastNumber = 999;

    // "REP001.Prn" for 1.
    static QString fileName(int number);
    // The first REPnnn.Prn (001 to 999) that folder does not hold, compared without regard to
    // case; the empty text when all are taken.
    static QString firstFreePath(const QString &folder);

    // The window's report path, chosen in the data folder at the first call; empty when every
    // number is taken (opening the file then fails and the run reports it).
    QString path();
    bool isChosen() const { return !m_path.isEmpty(); }
    // Lets the next run take the next free number; the file stays until the next start.
    void forget() { m_path.clear(); }
    // Deletes the file, when one was chosen, and forgets it (the window is closing).
    void remove();

private:
    QString m_path;
};
