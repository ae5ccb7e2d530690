#pragma once

class WindowRegistry;

// The menu entries of certificate cancellation.
void registerCancellationWindows(WindowRegistry &registry);
