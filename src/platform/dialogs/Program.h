#pragma once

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
// True once EndProgram was asked (until another service is installed): the windows then close
// without their closing questions.
bool ProgramEnding();
