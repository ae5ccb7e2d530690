#pragma once

#include <QDate>

class Session;

// The main menu's user backup: writes the working database's backup of the day into the data
// folder's Backup folder and, once that backup is checked, removes the candidates that have no
// convocation, saying how many.
void runUserBackup(Session &session, const QDate &day = QDate::currentDate());
