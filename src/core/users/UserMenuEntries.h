#pragma once

class WindowRegistry;

// Gives "&Password" (N42) the password change and "&Security" (N43) the users window.
void registerUserEntries(WindowRegistry &registry);
