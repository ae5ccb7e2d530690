#include "core/session/Session.h"
#include "core/startup/Startup.h"
#include "platform/files/DataFolder.h"
#include "platform/kannada/FontSubstitutes.h"
#include "platform/kannada/KannadaFontCheck.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before the application: every font resolved later sees the Windows font names' substitutes.
    FontSubstitutes::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DQX"));
    DataFolder::setRoot(DataFolder::resolve(QApplication::arguments()));
    loadKannadaFontsAtStart();

    Session session;
    Session::setCurrent(&session);

    Startup startup(session);
    if (startup.run() == Startup::Outcome::Ended)
        return 0;
    // Ready for the sign-in; until it opens here, the splash stays until a key or a click closes it.
    return QApplication::exec();
}
