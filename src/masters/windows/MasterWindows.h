#pragma once

class Session;
class WindowRegistry;

// The menu entries of the master data windows.
void registerMasterWindows(WindowRegistry &registry, Session &session);
