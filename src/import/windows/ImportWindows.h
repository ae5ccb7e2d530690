#pragma once

class WindowRegistry;

// Registers the import windows with their menu entries.
void registerImportWindows(WindowRegistry &registry);
