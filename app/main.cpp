#include "core/session/Session.h"
#include "platform/files/DataFolder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DQX"));
    DataFolder::setRoot(DataFolder::resolve(QApplication::arguments()));

    Session session;
    Session::setCurrent(&session);
    return 0;
}
