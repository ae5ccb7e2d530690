#pragma once

class WindowRegistry;

// Registers the student-record windows with their menu entries.
void registerStudentWindows(WindowRegistry &registry);
