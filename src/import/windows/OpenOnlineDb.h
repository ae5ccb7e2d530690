#pragma once

class Session;

// Opens gOnlineConn for the institution code (see connectOnlineDb). On failure shows "Error in
// connecting to database!!" and answers false: the caller stops its run, the program goes on.
bool OpenOnlineDb(Session &session);
bool OpenOnlineDb();
