/*
 * Tests the schema updater against both backends: how the schema definitions split into columns,
 * how program versions compare, the first build of an empty database and the repair of an older
 * one, and the unique indexes that a start builds again when rows allow it. The tests that touch a
 * database take their backend from the data column that TestDatabase adds. They read the results
 * back through the dialect's catalogue functions and through Sql::scalar. Most follow the same
 * order: drop or change a piece of a complete database, run update or createMissingIndexes, then
 * compare the created, added, altered, passedOver and missingIndexes lists.
 */
#include "core/startup/IndexReport.h"
#include "core/startup/ProgramVersion.h"
#include "core/startup/Schema.h"
#include "core/startup/SchemaUpdater.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "support/HeldDatabase.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {

// Returns -1 when the catalogue cannot be read, so a failed read never matches an expected count.
// An empty table read correctly gives 0.
int columnCount(const QSqlDatabase &db, const QString &table)
{
    QSqlError error;
    const auto columns = SqlDialect::of(db).columns(db, table, &error);
    return columns ? int(columns->size()) : -1;
}

// Gives std::nullopt both when the table cannot be read and when it has no column of that name, so
// the comparisons below fail in either case.
std::optional<ColumnType> columnType(const QSqlDatabase &db, const QString &table, const QString &column)
{
    QSqlError error;
    for (const CatalogColumn &c : SqlDialect::of(db).columns(db, table, &error).value_or(QList<CatalogColumn>()))
        if (c.name == column)
            return c.type;
    return std::nullopt;
}

// Builds a text column type of the given width with its two remaining fields at zero. This is the
// form the catalogue reports, so it can be compared with columnType.
ColumnType text(int length)
{
    return {ColumnType::Kind::Text, length, 0, 0};
}

} // namespace

class tst_SchemaUpdater : public QObject
{
    Q_OBJECT

private slots:
    // One row per table name. The expected column counts line up with Schema::tableNames by
    // position, so a reordered or added name breaks the pairing. The size check below catches the
    // 14-name assumption first.
    void definitionsSplitIntoColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("count");
        const int counts[] = {23, 7, 5, 3, 4, 9, 4, 46, 4, 10, 2, 21, 3, 26};
        const QStringList names = Schema::tableNames();
        QCOMPARE(names.size(), 14);
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(names.at(i).toUtf8().constData()) << names.at(i) << counts[i];
    }
    // Checks that every definition parsed to a type and a plain name. The set of names must keep
    // the full count, so a name repeated within a table fails the test.
    void definitionsSplitIntoColumns()
    {
        QFETCH(QString, table);
        QFETCH(int, count);
        const QList<ColumnDefinition> columns = Schema::columns(table);
        QCOMPARE(columns.size(), count);
        QSet<QString> names;
        for (const ColumnDefinition &column : columns) {
            // A column whose type text did not parse has no type. The message shows the name and
            // the unparsed text.
            QVERIFY2(column.type, qPrintable(column.name + QLatin1Char(' ') + column.typeText));
            QVERIFY(isPlainIdentifier(column.name));
            names.insert(column.name);
        }
        QCOMPARE(names.size(), count);
    }

    // Versions compare part by part as numbers. So "3.10.0" is above "3.9.7", because 10 > 9, even
    // though the text sorts the other way. A missing part counts as zero, so "3.3" equals "3.3.0".
    // Surrounding blanks are ignored. An empty version is older than any other.
    void comparesVersionsAsNumbers_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("expected");
        QTest::newRow("equal") << "3.3.4"
                               << "3.3.4" << 0;
        QTest::newRow("older revision") << "3.3.3"
                                        << "3.3.4" << -1;
        QTest::newRow("newer revision") << "3.3.5"
                                        << "3.3.4" << 1;
        QTest::newRow("ten after nine") << "3.10.0"
                                        << "3.9.7" << 1;
        QTest::newRow("nine before ten") << "3.9.0"
                                         << "3.10.0" << -1;
        QTest::newRow("empty is oldest") << ""
                                         << "3.3.4" << -1;
        QTest::newRow("both empty") << ""
                                    << "" << 0;
        QTest::newRow("missing part") << "3.3"
                                      << "3.3.0" << 0;
        QTest::newRow("blanks") << " 3.3.4 "
                                << "3.3.4" << 0;
        QTest::newRow("text part") << "3.3.a"
                                   << "3.3.b" << -1;
    }
    // Each row is checked in both directions, so the comparison must be antisymmetric. A pair that
    // is equal must also give 0 when swapped.
    void comparesVersionsAsNumbers()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, expected);
        QCOMPARE(compareVersions(left, right), expected);
        QCOMPARE(compareVersions(right, left), -expected);
    }

    // From an empty CONTROL to the whole schema; a second run then changes nothing.
    void buildsTheWholeSchema_data() { TestDatabase::addBackendColumn(); }
    // The order matters: CONTROL and its first row come before update. The update then creates the
    // remaining 13 of the 14 tables, because CONTROL already exists.
    void buildsTheWholeSchema()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend, TestDatabase::Content::Empty);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        QVERIFY(SchemaUpdater::createControlTable(db));
        QVERIFY(SchemaUpdater::insertFirstRow(db));
        const SchemaUpdateResult first = SchemaUpdater::update(db);
        // On failure the message carries the driver's error text, not just a false result.
        QVERIFY2(!first.failed, qPrintable(Sql::errorMessage(first.error)));
        QCOMPARE(first.created.size(), 13);
        QVERIFY(first.passedOver.isEmpty());
        for (const QString &table : Schema::tableNames())
            QCOMPARE(columnCount(db, table), int(Schema::columns(table).size()));
        // storeVersion writes the program's own version into the single CONTROL row. The checks
        // that follow read that row back.
        QVERIFY(SchemaUpdater::storeVersion(db, ProgramVersion::text()));
        QCOMPARE(Sql::scalar(db, QStringLiteral("select fversion from control"))->toString(), QStringLiteral("3.3.5"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("select funitcode from control"))->toString(), QStringLiteral("9999"));

        // A second update on a complete schema must report nothing created, added, altered or
        // passed over. This shows that the comparison with the catalogue finds nothing left to do.
        const SchemaUpdateResult second = SchemaUpdater::update(db);
        QVERIFY(!second.failed);
        QVERIFY(second.created.isEmpty() && second.added.isEmpty() && second.altered.isEmpty());
        QVERIFY(second.passedOver.isEmpty());

        // The widths hold after the build on both databases.
        QVERIFY(
            !Sql::execute(db, QStringLiteral("insert into college (fcollcode) values (?)"), {QStringLiteral("12345")}));
        QVERIFY(
            Sql::execute(db, QStringLiteral("insert into convo (fcollcode) values (?)"), {QStringLiteral("12345")}));
    }

    // A missing table is created, a missing column appended, a changed width re-declared; a
    // column whose stored values would not fit a narrower width keeps its width and its data.
    void mendsAnOlderDatabase_data() { TestDatabase::addBackendColumn(); }
    // The damage is set up first. DEGREE is dropped and CONVO.FREGISTERNO removed. CONVO.FNAME and
    // CONVO.FREGNO are re-declared and rows are stored that need those widths. KANLIB.FENGNAME is
    // narrowed to 20.
    void mendsAnOlderDatabase()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        const SqlDialect &dialect = SqlDialect::of(db);
        QSqlError error;
        QVERIFY(Sql::execute(db, QStringLiteral("drop table degree")));
        QVERIFY(Sql::execute(db, QStringLiteral("alter table convo drop column fregisterno")));
        // FNAME is widened to 150 and given a 120-character value. The update then finds stored
        // data that its own width cannot hold, so it passes the column over instead of cutting the
        // data.
        QVERIFY(dialect.alterColumn(db, QStringLiteral("CONVO"), QStringLiteral("FNAME"), text(150), &error));
        // FREGNO is set to 15. "REG12345678901" is 14 characters and fits here, yet the result
        // shows the update cannot narrow the column to its defined width. The column stays at 15
        // and keeps the value.
        QVERIFY(dialect.alterColumn(db, QStringLiteral("CONVO"), QStringLiteral("FREGNO"), text(15), &error));
        QVERIFY(dialect.alterColumn(db, QStringLiteral("KANLIB"), QStringLiteral("FENGNAME"), text(20), &error));
        QVERIFY(Sql::execute(db, QStringLiteral("insert into convo (fregno, fname) values (?, ?)"),
                             {QStringLiteral("REG12345678901"), QString(120, QLatin1Char('n'))}));
        QVERIFY(Sql::execute(db, QStringLiteral("insert into kanlib (fengname) values (?)"), {QStringLiteral("word")}));

        const SchemaUpdateResult result = SchemaUpdater::update(db);
        QVERIFY2(!result.failed, qPrintable(Sql::errorMessage(result.error)));
        // Each list names exactly the one item that was damaged. Tables are named alone, and
        // columns as TABLE.COLUMN.
        QCOMPARE(result.created, QStringList{QStringLiteral("DEGREE")});
        QCOMPARE(result.added, QStringList{QStringLiteral("CONVO.FREGISTERNO")});
        QCOMPARE(result.altered, QStringList{QStringLiteral("KANLIB.FENGNAME")});
        // FREGNO is reported before FNAME. The comparison depends on this order, not only on which
        // two columns appear.
        QCOMPARE(result.passedOver.size(), 2);
        QVERIFY(result.passedOver.at(0).startsWith(QLatin1String("CONVO.FREGNO: ")));
        QVERIFY(result.passedOver.at(1).startsWith(QLatin1String("CONVO.FNAME: ")));

        // After the repair, DEGREE has its 9 defined columns and CONVO is back to 46. The re-added
        // FREGISTERNO has width 100.
        QCOMPARE(columnCount(db, QStringLiteral("DEGREE")), 9);
        QCOMPARE(columnCount(db, QStringLiteral("CONVO")), 46);
        QCOMPARE(columnType(db, QStringLiteral("CONVO"), QStringLiteral("FREGISTERNO")), std::optional(text(100)));
        QCOMPARE(columnType(db, QStringLiteral("CONVO"), QStringLiteral("FREGNO")), std::optional(text(15)));
        // FENGNAME, which held only the four-character "word", is widened from 20 to its defined
        // 50. The value survives, as the last check shows.
        QCOMPARE(columnType(db, QStringLiteral("KANLIB"), QStringLiteral("FENGNAME")), std::optional(text(50)));
        QCOMPARE(Sql::scalar(db, QStringLiteral("select fregno from convo"))->toString(),
                 QStringLiteral("REG12345678901"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("select fengname from kanlib"))->toString(), QStringLiteral("word"));
    }

    // A refusal that is neither "already exists" nor a width the stored values do not allow
    // (here: a view where the table was) stops the update and names where.
    void otherRefusalFailsTheUpdate_data() { TestDatabase::addBackendColumn(); }
    // A view named KANLIB stands in for the table, so creating the table is refused as already
    // existing. The update then fails when it tries to change a column of the view.
    void otherRefusalFailsTheUpdate()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        QVERIFY(Sql::execute(db, QStringLiteral("drop table kanlib")));
        QVERIFY(Sql::execute(db, QStringLiteral("create view kanlib as select 'w' as fengname")));
        const SchemaUpdateResult result = SchemaUpdater::update(db);
        QVERIFY(result.failed);
        // failedAt names the column where the update stopped. The error keeps the driver's native
        // code so a report can show it.
        QCOMPARE(result.failedAt, QStringLiteral("KANLIB.FENGNAME"));
        QVERIFY(!result.error.nativeErrorCode().isEmpty());
        QVERIFY(result.passedOver.isEmpty());
    }

    // A certificate number once per convocation and a user name once, whatever the case and
    // blanks; rows that already repeat a key leave the index for later without failing.
    void uniqueIndexesBackTheRules_data() { TestDatabase::addBackendColumn(); }
    // Runs on a complete database whose unique indexes already exist, so the inserts show what the
    // indexes refuse.
    void uniqueIndexesBackTheRules()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        const QString candidate = QStringLiteral("insert into convo (fregno, fconvocode, fcertno) values (?, ?, ?)");
        QVERIFY(Sql::execute(db, candidate, {QStringLiteral("R1"), QStringLiteral("C1"), QStringLiteral("A1")}));
        // "c1 " and "A1 " clash with C1/A1, so the key ignores case and surrounding blanks. The
        // same number under convocation C2 is accepted on the next line.
        QVERIFY(!Sql::execute(db, candidate, {QStringLiteral("R2"), QStringLiteral("c1 "), QStringLiteral("A1 ")}));
        QVERIFY(Sql::execute(db, candidate, {QStringLiteral("R2"), QStringLiteral("C2"), QStringLiteral("A1")}));
        // Null, empty and blank certificate numbers are each accepted for C1 beside an existing
        // row, so the uniqueness rule leaves out rows without a number.
        for (const QVariant &empty : {QVariant(QString()), QVariant(QStringLiteral("")), QVariant(QStringLiteral(" "))})
            QVERIFY(Sql::execute(db, candidate, {QStringLiteral("R3"), QStringLiteral("C1"), empty}));
        const QString user = QStringLiteral("insert into masuser (fusername) values (?)");
        QVERIFY(Sql::execute(db, user, {QStringLiteral("ADMIN")}));
        // " admin" clashes with "ADMIN": user names are also compared without case and blanks.
        QVERIFY(!Sql::execute(db, user, {QStringLiteral(" admin")}));

        // With the index dropped, a second C1/A1 row can be stored. The update must then pass over
        // CONVO_CERTNO without failing, and name it in passedOver.
        QVERIFY(Sql::execute(db, QStringLiteral("drop index CONVO_CERTNO")));
        QVERIFY(Sql::execute(db, candidate, {QStringLiteral("R4"), QStringLiteral("C1"), QStringLiteral("A1")}));
        const SchemaUpdateResult result = SchemaUpdater::update(db);
        QVERIFY2(!result.failed, qPrintable(Sql::errorMessage(result.error)));
        QCOMPARE(result.passedOver.size(), 1);
        QVERIFY(result.passedOver.first().startsWith(QLatin1String("CONVO_CERTNO: ")));
    }

    // A start's retry builds what the rows allow and names, for each unique index they keep
    // out, the keys held more than once (as the index compares them) and the rows holding each.
    void namesTheRowsThatKeepAnIndexOut_data() { TestDatabase::addBackendColumn(); }
    // All three indexes are dropped before the rows go in, so duplicates can be stored. Of the
    // three, only CERTCAN_CERTNO gets no rows and can be built.
    void namesTheRowsThatKeepAnIndexOut()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        for (const char *index : {"CONVO_CERTNO", "MASUSER_NAME", "CERTCAN_CERTNO"})
            QVERIFY(Sql::execute(db, QStringLiteral("drop index %1").arg(QLatin1String(index))));
        const QString candidate =
            QStringLiteral("insert into convo (fregno, fdegree, fconvocode, fcertno) values (?, ?, ?, ?)");
        // Under the index's comparison, C24/A1 is held by R1 BSC, R1 MSC and R2. C24/A2 is held by
        // R3 and R4 ("C24 ", " A2"). R5 is under C25, and R6 and R7 have no number, so none of
        // them clash.
        for (const QStringList &row : {QStringList{"R1", "BSC", "C24", "A1"}, QStringList{"R1", "MSC", "c24", "A1 "},
                                       QStringList{"R2", "", "C24", "A1"}, QStringList{"R3", "BSC", "C24", "A2"},
                                       QStringList{"R4", "BSC", "C24 ", " A2"}, QStringList{"R5", "BSC", "C25", "A1"},
                                       QStringList{"R6", "BSC", "C24", ""}, QStringList{"R7", "BSC", "C24", " "}})
            QVERIFY(Sql::execute(db, candidate, {row.at(0), row.at(1), row.at(2), row.at(3)}));
        for (const char *user : {"ADMIN", " admin"})
            QVERIFY(Sql::execute(db, QStringLiteral("insert into masuser (fusername) values (?)"), {QLatin1String(user)}));

        // createMissingIndexes builds each missing index the rows allow. Each index the rows keep
        // out goes into missingIndexes instead of failing the run.
        const SchemaUpdateResult result = SchemaUpdater::createMissingIndexes(db);
        QVERIFY2(!result.failed, qPrintable(Sql::errorMessage(result.error)));
        QCOMPARE(result.indexed, QStringList{QStringLiteral("CERTCAN_CERTNO")});
        QCOMPARE(result.missingIndexes.size(), 2);
        // The limit of 1 shows one duplicated key per index. So C24/A1 is listed with its three
        // holders, and C24/A2 is folded into "... and 1 more". R2 has an empty degree and is shown
        // by its number alone. The masuser key is shown trimmed as ADMIN, with its holders "admin"
        // and "ADMIN".
        QCOMPARE(IndexReport::text(db, result, 1),
                 QStringLiteral("The database lacks the index CONVO_CERTNO (one certificate number per convocation).\n"
                                "These are held more than once:\n"
                                "    Convocation C24, Cert. No. A1: R1 BSC, R1 MSC, R2\n"
                                "    ... and 1 more\n"
                                "Correct or cancel all but one of each, then start DQX again.\n\n"
                                "The database lacks the index MASUSER_NAME (one user of a name).\n"
                                "These are held more than once:\n"
                                "    User ADMIN: admin, ADMIN\n"
                                "Correct or cancel all but one of each, then start DQX again.\n\n"
                                "Every start tries again until the index is there. Meanwhile DQX still checks what "
                                "it writes against the rule."));

        // Mended rows let the next try build the index; with every index there it runs nothing.
        QVERIFY(Sql::execute(db, QStringLiteral("delete from convo where fregno in ('R1', 'R4')")));
        const SchemaUpdateResult mended = SchemaUpdater::createMissingIndexes(db);
        QCOMPARE(mended.indexed, QStringList{QStringLiteral("CONVO_CERTNO")});
        QCOMPARE(mended.missingIndexes.size(), 1);
        QVERIFY(Sql::execute(db, QStringLiteral("delete from masuser where fusername = 'ADMIN'")));
        QCOMPARE(SchemaUpdater::createMissingIndexes(db).indexed, QStringList{QStringLiteral("MASUSER_NAME")});
        // With every index present, a further retry builds nothing and reports nothing, and the
        // report text is empty.
        const SchemaUpdateResult complete = SchemaUpdater::createMissingIndexes(db);
        QVERIFY(complete.indexed.isEmpty() && complete.missingIndexes.isEmpty() && complete.passedOver.isEmpty());
        QCOMPARE(IndexReport::text(db, complete), QString());
    }

    // A database another program holds keeps a start's retry from building an index: it is
    // named and the start goes on. The update itself still stops there.
    void heldDatabaseLeavesTheIndexMissing_data() { TestDatabase::addBackendColumn(); }
    void heldDatabaseLeavesTheIndexMissing()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        QVERIFY(Sql::execute(db, QStringLiteral("drop index CONVO_CERTNO")));
        // Waits until no other connection holds the database before it is taken by the second
        // connection below.
        QVERIFY(HeldDatabase::waitBriefly(db));
        {
            // Scoped so that the hold ends at the closing brace. The retry after the block can
            // then build the index.
            HeldDatabase other(tdb.target(), QStringLiteral("convo"));
            QVERIFY(other.isHeld());
            const SchemaUpdateResult retry = SchemaUpdater::createMissingIndexes(db);
            QVERIFY(!retry.failed);
            QCOMPARE(retry.missingIndexes.size(), 1);
            QCOMPARE(retry.missingIndexes.first().name, QStringLiteral("CONVO_CERTNO"));
            const QString text = IndexReport::text(db, retry);
            // The report names the table and the backend's native error code. On PostgreSQL that
            // code is "55P03", and on SQLite it is "5".
            QVERIFY2(text.contains(QStringLiteral("\nIt was not built this time: another program was writing to the "
                                                  "table CONVO (%1 ")
                                       .arg(tdb.isPostgres() ? QStringLiteral("55P03") : QStringLiteral("5"))),
                     qPrintable(text));

            // Under the same hold, a full update does not pass the index over: it fails and names
            // the index in failedAt.
            const SchemaUpdateResult update = SchemaUpdater::update(db);
            QVERIFY(update.failed);
            QCOMPARE(update.failedAt, QStringLiteral("CONVO_CERTNO"));
        }
        QCOMPARE(SchemaUpdater::createMissingIndexes(db).indexed, QStringList{QStringLiteral("CONVO_CERTNO")});
    }

    // Cancelled numbers are looked up by number: a database without the log's index gets it at
    // its update, beside rows the index takes as they are (blanks, no number, a number twice).
    void addsTheCancelledNumberIndex_data() { TestDatabase::addBackendColumn(); }
    // CERTCAN_CERTNO is not unique. A duplicated number, a padded one, a null and an empty one
    // must all leave its creation undisturbed, so passedOver stays empty.
    void addsTheCancelledNumberIndex()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        QVERIFY(Sql::execute(db, QStringLiteral("drop index CERTCAN_CERTNO")));
        const QString cancel = QStringLiteral("insert into certcan (fregno, fcertno) values (?, ?)");
        for (const QVariant &number : {QVariant(QStringLiteral("A1")), QVariant(QStringLiteral(" A1 ")),
                                       QVariant(QString()), QVariant(QStringLiteral(""))})
            QVERIFY(Sql::execute(db, cancel, {QStringLiteral("R1"), number}));
        const SchemaUpdateResult result = SchemaUpdater::update(db);
        QVERIFY2(!result.failed, qPrintable(Sql::errorMessage(result.error)));
        QVERIFY(result.passedOver.isEmpty());
        // The drop succeeds only if the update created the index again, so it serves as the check
        // that the index exists.
        QVERIFY(Sql::execute(db, QStringLiteral("drop index CERTCAN_CERTNO")));
    }

    void createsTheFullSchemaForFixtures_data() { TestDatabase::addBackendColumn(); }
    // The default TestDatabase content must be the full schema. It holds one CONTROL row carrying
    // the current program version and all 14 tables.
    void createsTheFullSchemaForFixtures()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QCOMPARE(Sql::scalar(tdb.db(), QStringLiteral("select count(*) from control"))->toInt(), 1);
        QCOMPARE(Sql::scalar(tdb.db(), QStringLiteral("select fversion from control"))->toString(),
                 ProgramVersion::text());
        QCOMPARE(SqlDialect::of(tdb.db()).tables(tdb.db(), nullptr)->size(), 14);
    }
};

QTEST_GUILESS_MAIN(tst_SchemaUpdater)
#include "tst_SchemaUpdater.moc"
