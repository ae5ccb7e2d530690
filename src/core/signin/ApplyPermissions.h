#pragma once

class MdiMainMenu;
class Session;
class UserStore;

// Enables the main window's menu entries by the signed-in user's rights; entries whose window
// is not built are disabled whatever the rights. A user whose row is gone ends the program
// after "You have no permissions to use the Software, Contact Admin." (false then).
bool ApplyPermissions(MdiMainMenu &mainWindow, const Session &session, UserStore &store);
