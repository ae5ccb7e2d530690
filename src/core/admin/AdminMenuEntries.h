#pragma once

class WindowRegistry;

// Gives "&Control" (N41) the control record editor and "&Project Settings" (N49) its window.
void registerAdminEntries(WindowRegistry &registry);
