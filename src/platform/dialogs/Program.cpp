/*
 * Keeps the program's ending state in two flags and leaves the actual ending to the service in
 * force. EndProgram sets its flag before calling the service, so windows closing during the end
 * already see it. EndProgramAfterFault sets its flag before its own box, so from then on only that
 * box shows.
 */
#include "Program.h"

#include "MsgBox.h"

#include <QApplication>
#include <cstdlib>

namespace {

class DesktopProgramService final : public ProgramService
{
public:
    void end(int exitCode) override
    {
        // Ends at once, as the operator asked; nothing after this runs.
        QApplication::closeAllWindows();
        std::exit(exitCode);
    }
};

ProgramService *&installed()
{
    static ProgramService *service = nullptr;
    return service;
}

bool &ending()
{
    static bool asked = false;
    return asked;
}

bool &faulted()
{
    static bool asked = false;
    return asked;
}

} // namespace

ProgramService *ProgramService::current()
{
    static DesktopProgramService desktop;
    return installed() ? installed() : &desktop;
}

// Installing a service resets both flags, so each test starts with a program that is not ending.
void ProgramService::install(ProgramService *service)
{
    installed() = service;
    ending() = false;
    faulted() = false;
}

void EndProgram(int exitCode)
{
    ending() = true;
    ProgramService::current()->end(exitCode);
}

bool ProgramEnding()
{
    return ending();
}

void EndProgramAfterFault(const QString &text, int exitCode)
{
    faulted() = true;
    MsgBoxAfterFault(text);
    EndProgram(exitCode);
}

bool ProgramEndingAfterFault()
{
    return faulted();
}
