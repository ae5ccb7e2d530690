#pragma once

class WindowRegistry;

// Registers the photo-paste and address-label windows with their menu entries.
void registerSheetWindows(WindowRegistry &registry);
