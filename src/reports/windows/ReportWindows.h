#pragma once

class WindowRegistry;

// Registers the register windows with their menu entries.
void registerReportWindows(WindowRegistry &registry);
