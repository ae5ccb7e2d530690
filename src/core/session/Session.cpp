/*
 * Tracks the run's current Session through a function-local pointer; current() returns a static
 * fallback when none is set, and destruction unsets it.
 */
#include "Session.h"

namespace {
Session *&currentSession()
{
    static Session *session = nullptr;
    return session;
}
} // namespace

Session::Session() = default;
Session::~Session()
{
    if (currentSession() == this)
        currentSession() = nullptr;
}

Session &Session::current()
{
    static Session fallback;
    return currentSession() ? *currentSession() : fallback;
}

void Session::setCurrent(Session *session)
{
    currentSession() = session;
}
