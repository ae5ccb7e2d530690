#pragma once

#include <QString>

// The one way the program ends on its own (after a settings change, a schema update, a
// restore, a refused start). Tests install a service that records the request instead; the
// caller returns right after asking.
class ProgramService
{
public:
    virtual ~ProgramService() = default;
    virtual void end(int exitCode) = 0;

    static ProgramService *current();
    static void install(ProgramService *service);
};

void EndProgram(int exitCode = 0);
// Ends the program after a fault it cannot go on from (a lost database connection): text is
// shown as the last box (critical), then the program ends. From the moment it is called no
// other box shows, also while text is on screen and under a test service whose end returns.
void EndProgramAfterFault(const QString &text, int exitCode = 1);
// True once EndProgramAfterFault was called (until another service is installed).
bool ProgramEndingAfterFault();
// True once EndProgram was asked (until another service is installed): the windows then close
// without their closing questions.
bool ProgramEnding();
