/*
 * Tests how a code-and-name master table is saved through an EditBuffer and a CodeNameStore. The
 * buffer holds rows loaded from the table and rows typed over them with put, and each row carries
 * a mode: E unchanged, U update, D delete, A add. A save either writes every mode in one go or,
 * when refused, writes nothing and returns a message and the stale code. After a refusal, reopen
 * refills the buffer from the table as stored, keeping what was typed only where the stored row is
 * unchanged. The database tests run once for each backend TestDatabase offers.
 */
#include "masters/data/CodeNameStore.h"
#include "platform/db/Sql.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <QTest>

namespace {
// Returns the whole table as code=name strings in code order, the form every table check compares
// against; a select that fails leaves the list empty, because next() is then false.
QStringList tableRows(const QSqlDatabase &db, const QString &table)
{
    QStringList rows;
    QSqlQuery query(db);
    Sql::exec(query, QStringLiteral("select funivcode, funivname from %1 order by funivcode").arg(table));
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
    return rows;
}

// The university table as every refusal and re-opening starts from.
bool fillUniversities(const QSqlDatabase &db)
{
    // Puts in two rows, AA=A and BB=B, and returns whether the insert succeeded so callers can
    // QVERIFY it.
    return Sql::execute(db, QStringLiteral("insert into masuniv (funivcode, funivname) values ('AA', 'A'), ('BB', 'B')"));
}
} // namespace

class tst_CodeNameStore : public QObject
{
    Q_OBJECT

private slots:
    void bufferStates_data()
    {
        QTest::addColumn<QStringList>("puts"); // code:name:tick, applied in order
        QTest::addColumn<QString>("modes");    // the buffer's modes afterwards, in order
        QTest::newRow("loaded rows stay E until checked") << QStringList{} << "EE";
        // The code carries a trailing space yet still finds loaded A1, so codes are matched after
        // trimming; the new name x makes the row U.
        QTest::newRow("checked loaded row becomes U") << QStringList{"A1 :x:0"} << "UE";
        QTest::newRow("ticked loaded row becomes D") << QStringList{"A1:x:1"} << "DE";
        // The tick is cleared again, but the name x still differs from the loaded One, so the row
        // is U and not E.
        QTest::newRow("cleared tick over a changed name is U") << QStringList{"A1:x:1", "A1:x:0"} << "UE";
        // A loaded row is written only when its name or its tick changed.
        QTest::newRow("loaded row checked unchanged stays E") << QStringList{"A1: One :0"} << "EE";
        QTest::newRow("cleared tick over the loaded name is E") << QStringList{"A1:One:1", "A1:One:0"} << "EE";
        QTest::newRow("name typed back as loaded is E") << QStringList{"A1:x:0", "A1:One:0"} << "EE";
        // There are still only three rows: the second put for N1 changes the row already added
        // after the loaded ones instead of adding another.
        QTest::newRow("new row is A and stays A") << QStringList{"N1:n:0", "N1:m:0"} << "EEA";
        // An added row that is ticked becomes D; saveWritesEveryStateInOneGo shows that such a row
        // never reaches the table.
        QTest::newRow("new row ticked becomes D") << QStringList{"N1:n:0", "N1:n:1"} << "EED";
    }

    void bufferStates()
    {
        QFETCH(QStringList, puts);
        QFETCH(QString, modes);
        EditBuffer buffer;
        buffer.addLoaded(QStringLiteral("A1"), QStringLiteral("One"));
        buffer.addLoaded(QStringLiteral("B2"), QStringLiteral("Two"));
        for (const QString &put : puts) {
            // Each put string is code:name:tick, and the names used here hold no colon, so the
            // split always gives exactly three parts.
            const QStringList p = put.split(QLatin1Char(':'));
            buffer.put(p[0], p[1], p[2] == QLatin1String("1"));
        }
        QString got;
        // Rows come back loaded rows first, in load order, then new codes in put order, so the
        // joined modes line up with the expected string.
        for (const EditBuffer::Row &row : buffer.rows())
            got += row.mode;
        QCOMPARE(got, modes);
    }

    void saveWritesEveryStateInOneGo_data() { TestDatabase::addBackendColumn(); }
    void saveWritesEveryStateInOneGo()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("insert into masuniv (funivcode, funivname) values "
                                                      "('AA', 'Old'), ('BB', 'Gone'), ('CC', 'Kept')")));
        EditBuffer buffer;
        buffer.addLoaded(QStringLiteral("AA"), QStringLiteral("Old"));
        buffer.addLoaded(QStringLiteral("BB"), QStringLiteral("Gone"));
        buffer.addLoaded(QStringLiteral("CC"), QStringLiteral("Kept"));
        // The name has spaces around it and is stored trimmed, as New.
        buffer.put(QStringLiteral("AA"), QStringLiteral(" New "), false);
        buffer.put(QStringLiteral("BB"), QStringLiteral("Gone"), true);
        // The code is lower case with a trailing space and the name holds an apostrophe; the row
        // is stored as DD with St. Mary`s, the apostrophe turned into a backquote.
        buffer.put(QStringLiteral("dd "), QStringLiteral("St. Mary's"), false);
        // A row added and ticked before the save never reaches the table.
        buffer.put(QStringLiteral("EE"), QStringLiteral("Never"), false);
        buffer.put(QStringLiteral("EE"), QStringLiteral("Never"), true);
        // A 100-character name is stored whole.
        const QString longName(100, QLatin1Char('n'));
        buffer.put(QStringLiteral("FF"), longName, false);

        // One buffer holds U, D, E and A rows plus an added-then-ticked D row. An empty message
        // means success: AA is renamed, BB deleted, CC left as it was, DD and FF added and EE
        // absent.
        const auto outcome = CodeNameStore(tdb.db(), CodeTable::university()).save(buffer);
        QCOMPARE(outcome.message, QString());
        QCOMPARE(tableRows(tdb.db(), QStringLiteral("masuniv")),
                 (QStringList{"AA=New", "CC=Kept", "DD=St. Mary`s", "FF=" + longName}));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("tick"); // "add", "delete" or "update"
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stale"); // the loaded row changed or removed since loading
        // Each case is repeated for every backend, and the backend name goes into the row name so
        // that row names stay unique.
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // Typed aa is refused against the stored AA, so an added code is compared in upper
            // case.
            QTest::newRow(b + " add existing code") << backend << "aa" << "add" << "This Code already exist!!" << "";
            QTest::newRow(b + " delete used code")
                << backend << "AA" << "delete" << "Code AA is used by candidates and cannot be deleted." << "";
            // ZZ is in the buffer as loaded but not in the table: it is a vanished row and is
            // reported as the stale code.
            QTest::newRow(b + " update vanished row")
                << backend << "ZZ" << "update" << "Code ZZ is no longer in the table; it was not changed." << "ZZ";
            QTest::newRow(b + " delete vanished row")
                << backend << "ZZ" << "delete" << "Code ZZ is no longer in the table; nothing was deleted." << "ZZ";
            // Loaded as "Before", renamed by another operator since.
            const QString changed =
                QStringLiteral("was changed by another operator since it was loaded: nothing was saved.");
            // The row is loaded as Before while the table holds A, so it counts as changed since
            // loading; the delete case turns bb into BB in both the message and the stale code.
            QTest::newRow(b + " update changed row")
                << backend << "AA" << "update changed" << "Code AA " + changed << "AA";
            QTest::newRow(b + " delete changed row")
                << backend << "bb" << "delete changed" << "Code BB " + changed << "BB";
        }
    }

    void refusalsWriteNothing()
    {
        QFETCH(QString, backend);
        QFETCH(QString, code);
        QFETCH(QString, tick);
        QFETCH(QString, message);
        QFETCH(QString, stale);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(fillUniversities(tdb.db()));
        // The candidate row names 'aa ' and still makes AA count as used, so the usage check also
        // trims and upper-cases.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("insert into convo (fregno, funivcode) values ('R1', 'aa ')")));
        EditBuffer buffer;
        // A valid new row is put first; the unchanged table after each refusal shows that it was
        // not written either.
        buffer.put(QStringLiteral("NEW"), QStringLiteral("Written first"), false);
        if (tick == QLatin1String("add")) {
            buffer.put(code, QStringLiteral("Again"), false);
        } else if (tick.endsWith(QLatin1String(" changed"))) {
            buffer.addLoaded(code, QStringLiteral("Before"));
            buffer.put(code, QStringLiteral("After"), tick.startsWith(QLatin1String("delete")));
        } else {
            // An update is a name changed; a tick alone deletes.
            const bool ticked = tick == QLatin1String("delete");
            // The loaded name A matches the table, so only the vanished-row or used-code rule can
            // refuse the save.
            buffer.addLoaded(code, QStringLiteral("A"));
            buffer.put(code, ticked ? QStringLiteral("A") : QStringLiteral("Renamed"), ticked);
        }
        const auto outcome = CodeNameStore(tdb.db(), CodeTable::university()).save(buffer);
        QCOMPARE(outcome.result, CodeNameStore::Result::Refused);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.staleCode, stale);
        // Every refusal leaves the two filled rows exactly as they were.
        QCOMPARE(tableRows(tdb.db(), QStringLiteral("masuniv")), (QStringList{"AA=A", "BB=B"}));
    }

    // Opened again after a refusal: the rows as stored now, what was typed kept where the row it
    // was typed over is unchanged, and the other codes named.
    void reopenKeepsWhatWasTypedOverUnchangedRows_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QStringList>("puts");  // code:name:tick, typed after loading AA=A, BB=B
        QTest::addColumn<QString>("elsewhere"); // another operator's statement meanwhile
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("buffer"); // code:name:mode afterwards, in order
        // Appends 2 to every stored name, so A becomes A2 and B becomes B2.
        const QString renameBoth = QStringLiteral("update masuniv set funivname = funivname || '2'");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::newRow(b + " nothing changed elsewhere")
                << backend << QStringList{"AA:New:0"} << "" << "" << QStringList{}
                << QStringList{"AA:New:U", "BB:B:E"};
            QTest::newRow(b + " the refused row as stored now")
                << backend << QStringList{"AA:New:0"} << "update masuniv set funivname = 'Other' where funivcode = 'AA'"
                << "AA" << QStringList{"AA"} << QStringList{"AA:Other:E", "BB:B:E"};
            QTest::newRow(b + " every row changed elsewhere is dropped")
                << backend << QStringList{"AA:New:0", "BB:Mine:0"} << renameBoth << "AA" << QStringList{"AA", "BB"}
                << QStringList{"AA:A2:E", "BB:B2:E"};
            // bb is refused while nothing changed elsewhere: the code is matched upper-cased, BB
            // falls back to its stored B, and AA keeps New as U.
            QTest::newRow(b + " the refused row kept as typed nowhere")
                << backend << QStringList{"AA:New:0", "BB:Mine:0"} << "" << "bb" << QStringList{"BB"}
                << QStringList{"AA:New:U", "BB:B:E"};
            // The ticked row is deleted elsewhere, so it leaves the buffer altogether and is named
            // as gone.
            QTest::newRow(b + " a tick on a row removed elsewhere")
                << backend << QStringList{"BB:B:1"} << "delete from masuniv where funivcode = 'BB'" << "BB"
                << QStringList{"BB"} << QStringList{"AA:A:E"};
            QTest::newRow(b + " a tick kept, other rows as stored")
                << backend << QStringList{"BB:B:1"} << "update masuniv set funivname = 'X' where funivcode = 'AA'"
                << "" << QStringList{} << QStringList{"AA:X:E", "BB:B:D"};
            QTest::newRow(b + " an added row kept")
                << backend << QStringList{"CC:New:0"} << renameBoth << "" << QStringList{}
                << QStringList{"AA:A2:E", "BB:B2:E", "CC:New:A"};
            // Ticked after being added, the new row stays D, so the save that follows does not
            // write it.
            QTest::newRow(b + " an added row ticked again stays out")
                << backend << QStringList{"CC:New:0", "CC:New:1"} << "" << "" << QStringList{}
                << QStringList{"AA:A:E", "BB:B:E", "CC:New:D"};
            // The same code is added elsewhere too: the stored row replaces the typed one as E,
            // and CC is named as gone.
            QTest::newRow(b + " a code added elsewhere too")
                << backend << QStringList{"CC:New:0"} << "insert into masuniv (funivcode, funivname) values ('CC', 'Theirs')"
                << "" << QStringList{"CC"} << QStringList{"AA:A:E", "BB:B:E", "CC:Theirs:E"};
        }
    }

    void reopenKeepsWhatWasTypedOverUnchangedRows()
    {
        QFETCH(QString, backend);
        QFETCH(QStringList, puts);
        QFETCH(QString, elsewhere);
        QFETCH(QString, refused);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, buffer);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(fillUniversities(tdb.db()));
        const CodeNameStore store(tdb.db(), CodeTable::university());
        // load gives an optional list of the stored rows, which seeds the buffer the way a form
        // would.
        const auto loaded = store.load();
        QVERIFY(loaded);
        EditBuffer typed;
        for (const CodeName &row : *loaded)
            typed.addLoaded(row.code, row.name);
        for (const QString &put : puts) {
            const QStringList p = put.split(QLatin1Char(':'));
            typed.put(p[0], p[1], p[2] == QLatin1String("1"));
        }
        // executeElsewhere returns empty text on success.
        if (!elsewhere.isEmpty())
            QCOMPARE(tdb.executeElsewhere(elsewhere), QString());

        QSqlError error;
        // reopen rewrites typed in place from the table as stored and returns the codes whose
        // typing was dropped.
        QCOMPARE(store.reopen(typed, refused, &error), std::optional<QStringList>(gone));
        QStringList got;
        // Freasoncd and Fdescpn hold the code and the name, as the expected code:name:mode strings
        // show.
        for (const EditBuffer::Row &row : typed.rows())
            got << row.Freasoncd + QLatin1Char(':') + row.Fdescpn + QLatin1Char(':') + row.mode;
        QCOMPARE(got, buffer);
        // Saved now, nothing is refused: every kept row is written over the row as stored now.
        const auto outcome = store.save(typed);
        QCOMPARE(outcome.message, QString());
    }

    void emptyBufferSavesNothing()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // An empty buffer against the college table is reported as Empty, with its own message.
        const auto outcome = CodeNameStore(tdb.db(), CodeTable::college()).save(EditBuffer());
        QCOMPARE(outcome.result, CodeNameStore::Result::Empty);
        QCOMPARE(outcome.message, QStringLiteral("No Details found."));
    }
};

QTEST_GUILESS_MAIN(tst_CodeNameStore)
#include "tst_CodeNameStore.moc"
