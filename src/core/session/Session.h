#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <memory>

class CommandHost;
class NavRecordset;

// The program's shared state: one object, reachable from every window through its base
// class. Member names follow the names the whole program uses for them.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // The session of this run; set by main() or by a test fixture.
    static Session &current();
    static void setCurrent(Session *session);

    // Connections.
    QSqlDatabase gConn;        // the main database connection
    QSqlDatabase gOnlineConn;  // the institution's online database, open only while a run needs it
    QString gDatabaseName;     // "CONVO" or "CONVODIST"

    // The online database as OpenOnlineDb chose it last (its password stays in the settings file).
    QString gOnlineServer;
    QString gOnlineUser;
    QString gOnlineDb;
    QString gOnlineWing;   // "D": the second wing's database; set once a run, never cleared
    QString onlineCompany; // the online database's display name, kept apart from gCompany

    // Settings file, as read at start-up or typed in the settings dialog.
    QString gIniFile;
    QString gIniDbPath;
    QString gIniServer;
    QString gIniUser;
    QString gIniPassword;
    QString gDbType;

    // The institution, from the CONTROL row.
    QSqlRecord gControlRs;
    QString gUnitCode;
    QString gCompany;
    QString gAdd1;
    QString gAdd2;
    QString gAdd3;
    QString gAdd4;
    QString gFontSize = QStringLiteral("8");
    QString gColFieldDefault;
    QString gColFieldEntry;

    // The signed-in operator.
    QString gUserName;
    QString gConvoCode;
    QString gConvoName;
    QString gUserSection;

    // Command protocol: the main window (or a test stand-in) and its target.
    CommandHost *gMainWindow = nullptr;
    QPointer<QObject> gActiveForm;
    std::shared_ptr<NavRecordset> gNavRs;
    QHash<QString, QList<bool>> gToolbarStates;
    int gSavedPos = -1;

    // Look-up list: table, fields and condition in; the chosen description and code out.
    QString gHelpTable;
    QString gHelpFields;
    QString gHelpCond;
    QVariantList gHelpCondValues;

    QString gPreviewFile;
    QSqlRecord gCheckRs;
    bool gSkipValidate = false;
};
