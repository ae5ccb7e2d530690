#pragma once

#include <QPointer>
#include <QString>

class FrmFlash;
class Session;

// The start of the program: splash, settings file, main connection, schema version and the
// institution's CONTROL row. main() runs it and, when it is ready, opens the sign-in.
class Startup
{
public:
    enum class Outcome {
        ReadyForSignIn, // gConn is open and the CONTROL row loaded; the splash is still shown
        Ended,          // the program was asked to end (settings saved, schema updated, an error)
    };

    struct Options
    {
        int pauseMs = 1000;       // the pause after reading the settings, letting the splash paint
        QString postgresDatabase; // tests: a database name on the server in place of convo/convodist
    };

    explicit Startup(Session &session);
    Startup(Session &session, Options options);
    ~Startup();
    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    Outcome run();

    // The splash window; the sign-in closes it. Null once closed.
    FrmFlash *splash() const;
    // The main window's caption: "Orvane, " and the institution's display name.
    QString mainWindowCaption() const;

private:
    Outcome showSettings();
    Outcome end(int exitCode);
    Outcome closed();

    Session &m_session;
    Options m_options;
    QPointer<FrmFlash> m_splash;
};
