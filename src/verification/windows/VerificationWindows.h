#pragma once

class WindowRegistry;

// The menu entries of fee verification, rank registration and activation.
void registerVerificationWindows(WindowRegistry &registry);
