#pragma once

class WindowRegistry;

// Registers the import windows with their menu entries.
void registerImportWindows(WindowRegistry &registry);
// Lets the folder import send its student lists to the online database.
void installOnlineUpload();
