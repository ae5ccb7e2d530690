/*
 * Drives the database settings window with scripted message boxes and a throwaway home folder.
 * init builds the folder, the dialog script, the session and the window in that order, and cleanup
 * destroys them in reverse. The tests cover the embedded choice shown first, the server fields
 * that appear for the second choice, and the settings file and marker file written on Ok. They
 * also cover the per-field error messages with their focus, typing a server setup by keys, and the
 * program ending on Escape or on the close box.
 */
#include "core/session/Session.h"
#include "core/startup/DbPathaccess.h"
#include "core/startup/StartupSettings.h"
#include "platform/files/IniFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class tst_DbPathaccess : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The folder is made before the Session, because the first test expects the session's ini
        // path to lie inside this folder.
        m_home = std::make_unique<TestDataFolder>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_session = std::make_unique<Session>();
        m_window = std::make_unique<DbPathaccess>(*m_session);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // The window holds a reference to the session, so it is destroyed first; the session, the
        // dialog script and the folder follow.
        m_window.reset();
        m_session.reset();
        m_dialogs.reset();
        m_home.reset();
    }

    void opensOnTheEmbeddedDatabase()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Database Path"));
        QCOMPARE(m_window->txtdbpath()->currentText(), QStringLiteral("SQLITE"));
        // There are two choices, the embedded database at index 0 and a server at index 1. Only
        // the server choice shows the name, user and password fields.
        QCOMPARE(m_window->txtdbpath()->count(), 2);
        QVERIFY(!m_window->txtSrvrname()->isVisible());
        QVERIFY(!m_window->txtPassword()->isVisible());
        m_window->txtdbpath()->setCurrentIndex(1);
        QVERIFY(m_window->txtSrvrname()->isVisible());
        QVERIFY(m_window->txtUser()->isVisible());
        QVERIFY(m_window->txtPassword()->isVisible());
        QCOMPARE(m_window->Label1(1)->text(), QStringLiteral("Server name"));
        m_window->txtdbpath()->setCurrentIndex(0);
        QVERIFY(!m_window->txtPassword()->isVisible());
        QCOMPARE(m_session->gIniFile, m_home->file(QStringLiteral("Quillora.INI")));
    }

    void savesTheEmbeddedDatabase()
    {
        // Ok with the defaults saves SQLITE, shows the restart notice titled DQX and ends the
        // program.
        QTest::mouseClick(m_window->CmdOk(), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(),
                 QStringList{QStringLiteral("For the New changes to take Effect Restart the Application")});
        QCOMPARE(m_dialogs->shown().at(0).title, QStringLiteral("DQX"));
        QVERIFY(m_dialogs->programEnded());
        const QString ini = m_home->file(QStringLiteral("Quillora.INI"));
        QCOMPARE(IniFile(ini).value(QStringLiteral("APATH"), QStringLiteral("DBASEPATH")), QStringLiteral("SQLITE"));
        // The saved settings file holds a password, and it must not be readable by the group or by
        // others.
        QCOMPARE(int(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther)), 0);
        // Saving with no marker present creates CONVO.DBS.
        QVERIFY(QFile::exists(m_home->file(QStringLiteral("CONVO.DBS"))));
    }

    void keepsAnExistingMarker()
    {
        // An existing CONVODIST.DBS counts as a marker, so no CONVO.DBS is added.
        m_home->write(QStringLiteral("CONVODIST.DBS"));
        QTest::mouseClick(m_window->CmdOk(), Qt::LeftButton);
        QVERIFY(!QFile::exists(m_home->file(QStringLiteral("CONVO.DBS"))));
    }

    // Each row breaks one field and gives the expected error text and the name of the field that
    // must receive focus.
    void checksTheServerFields_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no server") << ""
                                   << "dqx"
                                   << "pw"
                                   << "Server name should be entered"
                                   << "txtSrvrname";
        QTest::newRow("bad port") << "db:x"
                                  << "dqx"
                                  << "pw"
                                  << "Server name should be a host name, or host:port"
                                  << "txtSrvrname";
        // A user name of a single blank counts as not entered.
        QTest::newRow("no user") << "db"
                                 << " "
                                 << "pw"
                                 << "User name should be entered"
                                 << "txtUser";
        QTest::newRow("password out of range")
            << "db"
            << "dqx" << QString::fromLatin1("\xfe\xfe") << "The password holds a character that cannot be stored"
            << "txtPassword";
    }
    void checksTheServerFields()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        m_window->txtdbpath()->setCurrentIndex(1);
        m_window->txtSrvrname()->setText(server);
        m_window->txtUser()->setText(user);
        m_window->txtPassword()->setText(password);
        // save() is called directly, so only the check is tested and Ok is not pressed.
        m_window->save();
        QCOMPARE(m_dialogs->texts(), QStringList{message});
        QCOMPARE(m_dialogs->shown().at(0).title, QStringLiteral("Error"));
        QCOMPARE(m_dialogs->shown().at(0).icon, MsgIcon::Exclamation);
        // After the error, focus sits on the field at fault. The program goes on, and no settings
        // file is written.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(!m_dialogs->programEnded());
        QVERIFY(!QFile::exists(m_home->file(QStringLiteral("Quillora.INI"))));
    }

    // Typed by keys: the server name turns to capitals, Enter walks to the next field and presses
    // the focused Ok, and the password keeps its trailing blank through the encoding.
    void savesTheServer()
    {
        m_window->txtdbpath()->setCurrentIndex(1);
        m_window->txtSrvrname()->setFocus();
        QTest::keyClicks(m_window->txtSrvrname(), QStringLiteral("dbhost:5433"));
        QTest::keyClick(m_window->txtSrvrname(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m_window->txtUser());
        // Selecting everything first makes the typed name replace whatever the user field already
        // held.
        m_window->txtUser()->selectAll();
        QTest::keyClicks(m_window->txtUser(), QStringLiteral("ops"));
        // Down moves from the user field to the password field, and Up goes back, as checked
        // below.
        QTest::keyClick(m_window->txtUser(), Qt::Key_Down);
        QTest::keyClicks(m_window->txtPassword(), QStringLiteral("pw "));
        QTest::keyClick(m_window->txtPassword(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), m_window->txtUser());
        // Focus is put back on the password field so that Return there walks on to Ok.
        m_window->txtPassword()->setFocus();
        QTest::keyClick(m_window->txtPassword(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m_window->CmdOk());
        QTest::keyClick(m_window->CmdOk(), Qt::Key_Return);
        QVERIFY(m_dialogs->programEnded());
        const StartupSettings::Values values = StartupSettings::read(m_home->file(QStringLiteral("Quillora.INI")));
        // The server choice is stored as PGSQL.
        QCOMPARE(values.dbPath, QStringLiteral("PGSQL"));
        QCOMPARE(values.server, QStringLiteral("DBHOST:5433"));
        QCOMPARE(values.user, QStringLiteral("ops"));
        QCOMPARE(values.password, QStringLiteral("pw "));
        // The settings file keeps "pw " with its blank, while the session's copy has the trailing
        // blank dropped.
        QCOMPARE(m_session->gIniPassword, QStringLiteral("pw"));
    }

    // Escape shows the Caution box and ends the program. Closing a second window by its close box
    // also ends the program, but shows no box and writes no settings.
    void escapeAndCloseBoxEndTheProgram()
    {
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("Application Terminated.")});
        QCOMPARE(m_dialogs->shown().at(0).title, QStringLiteral("Caution!"));
        QCOMPARE(m_dialogs->shown().at(0).icon, MsgIcon::Information);
        QVERIFY(m_dialogs->programEnded());

        // The recorded boxes and the end flag are reset, so the second half sees only the effects
        // of its own window.
        m_dialogs->clearShown();
        m_dialogs->resetProgramEnded();
        DbPathaccess other(*m_session);
        other.show();
        other.close();
        QVERIFY(m_dialogs->programEnded());
        QVERIFY(m_dialogs->texts().isEmpty());
        QVERIFY(!QFile::exists(m_home->file(QStringLiteral("Quillora.INI"))));
    }

private:
    std::unique_ptr<TestDataFolder> m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<DbPathaccess> m_window;
};

QTEST_MAIN(tst_DbPathaccess)
#include "tst_DbPathaccess.moc"
