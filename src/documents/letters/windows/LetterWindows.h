#pragma once

class WindowRegistry;

// Registers the covering-letter window with its menu entry.
void registerLetterWindows(WindowRegistry &registry);
