#pragma once

#include <functional>

class MdiMainMenu;
class Session;

// The sign-in at start: creates the first ADMIN when there is no user, then shows FrmSignUp
// modally. On success the rights are applied, the main window is shown with its session panels
// and true is returned; signedIn runs as soon as the password is accepted (closing the splash).
bool SignIn(Session &session, MdiMainMenu &mainWindow, const std::function<void()> &signedIn = {});
