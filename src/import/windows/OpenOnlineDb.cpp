/*
 * Opens the online database through connectOnlineDb. On failure it logs the server and the reason,
 * and then tells the operator; the overload without arguments uses the current session.
 */
#include "OpenOnlineDb.h"

#include "core/session/Session.h"
#include "import/data/OnlineDb.h"
#include "platform/dialogs/MsgBox.h"

#include <QtGlobal>

bool OpenOnlineDb(Session &session)
{
    QString error;
    if (connectOnlineDb(session, &error))
        return true;
    qWarning("Online database %s: %s", qUtf8Printable(session.gOnlineServer), qUtf8Printable(error));
    MsgBox(QStringLiteral("Error in connecting to database!!"), MsgButtons::Ok, MsgIcon::Critical);
    return false;
}

bool OpenOnlineDb()
{
    return OpenOnlineDb(Session::current());
}
