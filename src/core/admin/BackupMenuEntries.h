#pragma once

class Session;
class WindowRegistry;

// Gives the main window's "&User Backup" (N47) its routine and "&Restore Database" (N45) the
// restore window.
void registerBackupEntries(WindowRegistry &registry, Session &session);
