#include "core/startup/LostConnection.h"
#include "platform/db/Sql.h"
#include "students/STUDENT.h"
#include "students/StudentWindows.h"
#include "support/CandidateRows.h"
#include "support/HeldDatabase.h"
#include "support/MainWindowBench.h"

#include <QLineEdit>
#include <QTest>
#include <optional>

// A save the database refuses in Student Entry (a number another candidate holds, a database
// another program holds) is an ordinary error: the window says why, keeps what was typed and
// writes nothing; the program goes on, and F6 saves once the cause is gone.
class tst_StudentSaveErrors : public QObject
{
    Q_OBJECT

private:
    static constexpr int certNoField = 9;
    static constexpr int fatherField = 20;

    // Student Entry on R1 in edit mode; R3 of the same convocation holds the number DC0007.
    struct Fixture : MainWindowBench
    {
        LostConnection lost{session}; // a loss would end the program, as in the running program
        QPointer<STUDENT> form;

        Fixture(const QString &backend, const QString &user) : MainWindowBench(backend)
        {
            session.gUserName = user;
            session.gConvoCode = QStringLiteral("C24");
            CandidateRows rows(database.db());
            // Every field the save asks for is there, and the serial too, so that a save shows no box.
            if (!rows.addMasters() || !rows.add({.fregno = "R1", .funivcode = "U1"}) ||
                !rows.add({.fregno = "R3", .fcertno = "DC0007", .funivcode = "U1"}) ||
                !Sql::execute(database.db(),
                              QStringLiteral("insert into masuniv (funivcode, funivname) values ('U1', 'UNIVERSITY ONE')")) ||
                !Sql::execute(database.db(),
                              QStringLiteral("update convo set fexamdate = 'APRIL 2024', fprintord = '00041'")))
                qWarning("seed failed: %s", qPrintable(rows.lastError()));
            show(registerStudentWindows);
            form = open<STUDENT>(QStringLiteral("N22"), QStringLiteral("STUDENT"));
            if (!form)
                return;
            key(Qt::Key_F8); // R1, the first of the convocation
            key(Qt::Key_F5);
        }

        QLineEdit *text(int i) const { return form->text(i); }
        QString stored(const char *column) const
        {
            return CandidateRows(database.db()).value(QStringLiteral("R1"), QStringLiteral("BSC"),
                                                      QLatin1String(column));
        }
        // F6 from a field that needs no check on leaving.
        void save()
        {
            text(6)->setFocus(Qt::OtherFocusReason);
            settle();
            key(Qt::Key_F6);
        }
    };

    // The one box of the refusal names the database's code and text; nothing else happened.
    static void checkRefused(Fixture &f, const QString &code, const QString &text)
    {
        const QStringList texts = f.dialogs.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(code) && texts.first().contains(text, Qt::CaseInsensitive),
                 qPrintable(texts.first()));
        QVERIFY(!f.dialogs.programEnded());
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        QCOMPARE(f.text(fatherField)->text(), QStringLiteral("RAMAPPA"));
        QCOMPARE(f.stored("ffatname"), QString());
        QCOMPARE(f.stored("fcertno"), QString());
    }

private slots:
    void refusedSaveKeepsTheEdit_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("held"); // else ADMIN types the number R3 holds
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        struct Cause
        {
            const char *name;
            bool held;
            const char *sqliteCode, *sqliteText, *postgresCode, *postgresText;
        };
        // The number is refused by the store's own check (no database code), as the runs refuse it.
        const char *held = "Cert. No. DC0007 is held by R3 (convocation C24): nothing was saved.";
        for (const Cause &c :
             {Cause{"number another candidate holds", false, "", held, "", held},
              // Held longer than the program waits for it (a long import).
              Cause{"database another program holds", true, "5", "database is locked", "55P03", "lock timeout"}}) {
            for (const QString &backend : TestDatabase::backends()) {
                const bool postgres = backend == QLatin1String("postgres");
                QTest::addRow("%s, %s", c.name, qPrintable(backend))
                    << backend << c.held << QString::fromLatin1(postgres ? c.postgresCode : c.sqliteCode)
                    << QString::fromLatin1(postgres ? c.postgresText : c.sqliteText);
            }
        }
    }
    void refusedSaveKeepsTheEdit()
    {
        QFETCH(QString, backend);
        QFETCH(bool, held);
        QFETCH(QString, code);
        QFETCH(QString, text);
        Fixture f(backend, held ? QStringLiteral("OPER") : QStringLiteral("ADMIN"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QVERIFY(f.form);
        QCOMPARE(f.text(0)->text(), QStringLiteral("R1"));
        QVERIFY(HeldDatabase::waitBriefly(f.database.db()));
        const QString certNo = held ? QString() : QStringLiteral("DC0007");
        f.text(certNoField)->setText(certNo);
        f.text(fatherField)->setText(QStringLiteral("RAMAPPA"));
        {
            std::optional<HeldDatabase> other;
            if (held) {
                other.emplace(f.database.target(), QStringLiteral("convo"));
                QVERIFY(other->isHeld());
            }
            f.save();
            checkRefused(f, code, text);
            QCOMPARE(f.text(certNoField)->text(), certNo);
        }
        // The cause is gone (the lock released, R3's number changed): the same F6 saves.
        if (!held)
            QCOMPARE(f.database.executeElsewhere(QStringLiteral(
                         "update convo set fcertno = 'DC0070' where fregno = 'R3' and fconvocode = 'C24'")),
                     QString());
        f.dialogs.clearShown();
        f.save();
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.stored("fcertno"), certNo);
        QCOMPARE(f.stored("ffatname"), QStringLiteral("RAMAPPA"));
        QVERIFY(!f.dialogs.programEnded());
    }
};

QTEST_MAIN(tst_StudentSaveErrors)
#include "tst_StudentSaveErrors.moc"
