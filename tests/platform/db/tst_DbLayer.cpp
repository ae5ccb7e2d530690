/*
 * Exercises the database layer on each configured backend: parsing column definitions, width
 * limits, reading the catalogue and altering column widths. It also covers transactions that roll
 * back unless committed, SQLite commits meeting a reader, PostgreSQL's lock timeout while a
 * LockWaitLimit lives, and bound values and dates. init builds a fresh TestDatabase with the table
 * T for every row whose data tag names a backend, and cleanup drops it. Tests without such rows
 * make their own database or need none.
 */
#include "platform/db/ColumnType.h"
#include "platform/db/DbConnection.h"
#include "platform/db/LockWaitLimit.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "support/SqliteBusyWaits.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {

// The length is the second field, and the two other numeric fields stay zero, as the catalogue
// reports text columns.
ColumnType text(int length)
{
    return {ColumnType::Kind::Text, length, 0, 0};
}

// Each row becomes its first two columns joined by '|', with a null shown as nothing ("three|").
// On failure the list holds one "error: …" entry, so a QCOMPARE shows the message.
QStringList rows(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    QStringList result;
    if (!Sql::exec(query, sql))
        return {QStringLiteral("error: ") + Sql::errorMessage(query.lastError())};
    while (query.next())
        result << query.value(0).toString() + QLatin1Char('|') + query.value(1).toString();
    return result;
}

// A small table T (A VARCHAR(5), B VARCHAR(3), D DATETIME, N DECIMAL(12,2)) made through the dialect.
bool makeTable(const QSqlDatabase &db)
{
    // Each definition goes through ColumnDefinition::parse and the dialect's createTableSql; false
    // means the CREATE failed.
    QList<ColumnDefinition> columns;
    for (const char *definition : {"A VARCHAR(5)", "B VARCHAR(3)", "D DATETIME", "N DECIMAL(12,2)"})
        columns << ColumnDefinition::parse(QString::fromLatin1(definition));
    return Sql::execute(db, SqlDialect::of(db).createTableSql(QStringLiteral("T"), columns));
}

} // namespace

class tst_DbLayer : public QObject
{
    Q_OBJECT

private slots:
    // Each test with a backend row gets a fresh database holding the table T.
    void init()
    {
        // addBackendColumn rows are tagged with the backend name, so other tags such as "varchar"
        // or "no limit of its own" build no database.
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        if (!TestDatabase::backends().contains(tag))
            return;
        // Tests that use m_tdb rely on this; it stays empty for rows whose tag names no configured
        // backend.
        m_tdb = std::make_unique<TestDatabase>(tag, TestDatabase::Content::Empty);
        QVERIFY2(m_tdb->isOpen(), m_tdb->errorText());
        QVERIFY(makeTable(m_tdb->db()));
    }
    // Dropping the database after each row keeps the next row from seeing the last row's data.
    void cleanup() { m_tdb.reset(); }

    void parsesDefinitions_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("parsed");
        // kind holds ColumnType::Kind as an int: 0 for text, 1 for date-time, 2 for decimal, as
        // the rows pair them.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("scale");
        QTest::newRow("varchar") << "FREGNO VARCHAR(10)"
                                 << "FREGNO" << true << 0 << 10 << 0;
        QTest::newRow("leading blank") << " FENGNAME VARCHAR(50)"
                                       << "FENGNAME" << true << 0 << 50 << 0;
        QTest::newRow("datetime") << "FDATE DATETIME"
                                  << "FDATE" << true << 1 << 0 << 0;
        // A decimal keeps its scale (2) with a length of 0.
        QTest::newRow("decimal") << "FAMOUNT DECIMAL(12,2)"
                                 << "FAMOUNT" << true << 2 << 0 << 2;
        QTest::newRow("lower case") << "x varchar(3)"
                                    << "x" << true << 0 << 3 << 0;
        QTest::newRow("unknown type") << "FX BLOB"
                                      << "FX" << false << 0 << 0 << 0;
        // VARCHAR with no width is not a type; only the name is parsed.
        QTest::newRow("varchar without width") << "FX VARCHAR"
                                               << "FX" << false << 0 << 0 << 0;
    }
    void parsesDefinitions()
    {
        QFETCH(QString, definition);
        QFETCH(QString, name);
        QFETCH(bool, parsed);
        const ColumnDefinition column = ColumnDefinition::parse(definition);
        QCOMPARE(column.name, name);
        QCOMPARE(column.type.has_value(), parsed);
        // An unparsed type leaves the kind, length and scale columns unread.
        if (!parsed)
            return;
        QFETCH(int, kind);
        QFETCH(int, length);
        QFETCH(int, scale);
        QCOMPARE(int(column.type->kind), kind);
        QCOMPARE(column.type->length, length);
        QCOMPARE(column.type->scale, scale);
    }

    void enforcesWidths_data() { TestDatabase::addBackendColumn(); }
    void enforcesWidths()
    {
        TestDatabase &tdb = *m_tdb;
        const QSqlDatabase db = tdb.db();
        const QString insert = QStringLiteral("INSERT INTO t (a) VALUES (?)");
        QVERIFY(Sql::execute(db, insert, {QStringLiteral("abcde")}));
        // Characters count, not bytes: five 8-bit glyph codes fit a width of five.
        QVERIFY(Sql::execute(db, insert, {QString::fromLatin1("\xe9\xe9\xe9\xe9\xe9")}));
        // A null is not counted against the width and is stored.
        QVERIFY(Sql::execute(db, insert, {QVariant()}));
        QSqlError error;
        QVERIFY(!Sql::execute(db, insert, {QStringLiteral("abcdef")}, &error));
        QVERIFY(error.isValid());
        // Three rows: the two five-character values and the null; "abcdef" was refused.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT count(*) FROM t"))->toInt(), 3);
    }

    void readsTheCatalogue_data() { TestDatabase::addBackendColumn(); }
    void readsTheCatalogue()
    {
        TestDatabase &tdb = *m_tdb;
        const SqlDialect &dialect = SqlDialect::of(tdb.db());
        QCOMPARE(dialect.isPostgres(), tdb.isPostgres());
        QSqlError error;
        // An unknown table gives an empty list, not an empty optional: the -> would fail on
        // nullopt.
        QVERIFY(dialect.columns(tdb.db(), QStringLiteral("NOSUCH"), &error)->isEmpty());
        // The lookup accepts "t" for a table made as "T" and reports names upper-case.
        const std::optional<QList<CatalogColumn>> columns = dialect.columns(tdb.db(), QStringLiteral("t"), &error);
        QVERIFY(columns);
        QCOMPARE(columns->size(), 4);
        QCOMPARE(columns->at(0).name, QStringLiteral("A"));
        QCOMPARE(columns->at(0).type, std::optional<ColumnType>(text(5)));
        QCOMPARE(columns->at(2).type->kind, ColumnType::Kind::DateTime);
        // A decimal comes back with 12 and 2 in the two last fields and 0 as its length.
        QCOMPARE(columns->at(3).type, (std::optional<ColumnType>(ColumnType{ColumnType::Kind::Decimal, 0, 12, 2})));
        QCOMPARE(dialect.tables(tdb.db(), &error).value(), QStringList{QStringLiteral("T")});
    }

    // Widening keeps the data and admits longer values; narrowing below a stored value fails
    // and leaves the table as it was; the other columns keep their data and their widths.
    void altersColumns_data() { TestDatabase::addBackendColumn(); }
    void altersColumns()
    {
        TestDatabase &tdb = *m_tdb;
        const QSqlDatabase db = tdb.db();
        const SqlDialect &dialect = SqlDialect::of(db);
        QVERIFY(Sql::execute(db, QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"),
                             {QStringLiteral("abcde"), QStringLiteral("xyz")}));

        QSqlError error;
        QVERIFY2(dialect.alterColumn(db, QStringLiteral("T"), QStringLiteral("A"), text(8), &error),
                 qPrintable(Sql::errorMessage(error)));
        QVERIFY(Sql::execute(db, QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"),
                             {QStringLiteral("abcdefgh"), QStringLiteral("uvw")}));
        // B keeps its width of 3 after A was widened, so "four" is refused.
        QVERIFY(!Sql::execute(db, QStringLiteral("INSERT INTO t (b) VALUES (?)"), {QStringLiteral("four")}));

        // "abcdefgh" (8) is stored, so narrowing A to 5 fails. The type stays text(8) and both
        // rows stay as they were.
        QVERIFY(!dialect.alterColumn(db, QStringLiteral("T"), QStringLiteral("A"), text(5), &error));
        QVERIFY(error.isValid());
        QCOMPARE(dialect.columns(db, QStringLiteral("T"), &error)->at(0).type, std::optional<ColumnType>(text(8)));
        QCOMPARE(rows(db, QStringLiteral("SELECT a, b FROM t ORDER BY a")),
                 (QStringList{QStringLiteral("abcde|xyz"), QStringLiteral("abcdefgh|uvw")}));

        QVERIFY(Sql::execute(db, QStringLiteral("DELETE FROM t WHERE a = ?"), {QStringLiteral("abcdefgh")}));
        // With the 8-character row gone, 6 fits the stored "abcde"; then "abcdefg" (7) is refused.
        QVERIFY(dialect.alterColumn(db, QStringLiteral("T"), QStringLiteral("A"), text(6), &error));
        QVERIFY(!Sql::execute(db, QStringLiteral("INSERT INTO t (a) VALUES (?)"), {QStringLiteral("abcdefg")}));
        QCOMPARE(rows(db, QStringLiteral("SELECT a, b FROM t")), QStringList{QStringLiteral("abcde|xyz")});
        // A column name that is not a plain name is refused before any change.
        QVERIFY(!dialect.alterColumn(db, QStringLiteral("T"), QStringLiteral("A;drop"), text(6), &error));
    }

    void transactionsRollBackUnlessCommitted_data() { TestDatabase::addBackendColumn(); }
    void transactionsRollBackUnlessCommitted()
    {
        TestDatabase &tdb = *m_tdb;
        const QSqlDatabase db = tdb.db();
        const QString insert = QStringLiteral("INSERT INTO t (a) VALUES (?)");
        {
            // This block ends without a commit, so "one" is rolled back.
            Transaction transaction(db);
            QVERIFY(transaction.isActive());
            QVERIFY(Sql::execute(db, insert, {QStringLiteral("one")}));
        }
        {
            Transaction transaction(db);
            QVERIFY(Sql::execute(db, insert, {QStringLiteral("two")}));
            // The refused value does not end the transaction; rollback then drops "two" as well.
            QVERIFY(!Sql::execute(db, insert, {QStringLiteral("too long")}));
            transaction.rollback();
        }
        {
            Transaction transaction(db);
            QVERIFY(Sql::execute(db, insert, {QStringLiteral("three")}));
            QVERIFY(transaction.commit());
        }
        // Only "three" was committed, and its b is null.
        QCOMPARE(rows(db, QStringLiteral("SELECT a, b FROM t")), QStringList{QStringLiteral("three|")});
    }

    // Another program reading the SQLite file (an open sqlite3 shell, a register on another
    // workstation) meets a long transaction once, at its commit, even when the transaction outgrows
    // the page cache: pages written out before the commit would each wait for the reader.
    void longTransactionMeetsAReaderAtCommit()
    {
        TestDatabase tdb(QStringLiteral("sqlite"), TestDatabase::Content::Empty);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        QVERIFY(makeTable(db));
        // With only 10 pages of cache, the 3000 inserts spill pages to the file before the commit.
        QVERIFY(Sql::execute(db, QStringLiteral("PRAGMA cache_size = 10"))); // pages
        const auto fill = [&db] {
            for (int i = 0; i < 3000; ++i) {
                if (!Sql::execute(db, QStringLiteral("INSERT INTO t (a, b, n) VALUES (?, ?, ?)"),
                                  {QString::number(i), QStringLiteral("abc"), i}))
                    return false;
            }
            return true;
        };
        const QString readerName = QStringLiteral("reader");
        {
            const OpenResult reader = openConnection(tdb.target(), readerName);
            QVERIFY(reader.ok());
            QVERIFY(Sql::execute(reader.db, QStringLiteral("BEGIN")));
            QVERIFY(Sql::scalar(reader.db, QStringLiteral("SELECT count(*) FROM t")));
            {
                // waits counts the busy waits on db while it lives: none during the fill, exactly
                // one at the commit.
                SqliteBusyWaits waits(db);
                QVERIFY(waits.isInstalled());
                Transaction transaction(db, Transaction::Mode::Writing);
                QVERIFY(fill());
                QCOMPARE(waits.count(), 0);
                QVERIFY(!transaction.commit());
                // The commit is refused with busy code 5 while the reader holds its read.
                QCOMPARE(Sql::errorNumber(transaction.error()), QStringLiteral("5"));
                QCOMPARE(waits.count(), 1);
            }
            // The reader still sees no rows, so nothing of the refused transaction reached the
            // file.
            QCOMPARE(Sql::scalar(reader.db, QStringLiteral("SELECT count(*) FROM t"))->toInt(), 0);
            QVERIFY(Sql::execute(reader.db, QStringLiteral("ROLLBACK")));
        }
        // With the reader gone, the same fill commits all 3000 rows.
        closeConnection(readerName);

        Transaction transaction(db, Transaction::Mode::Writing);
        QVERIFY(fill());
        QVERIFY(transaction.commit());
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT count(*) FROM t"))->toInt(), 3000);
    }

    // While a write that must not freeze behind another program's transaction runs, PostgreSQL
    // waits for a lock as long as SQLite's busy wait, unless the session set a limit of its own;
    // afterwards the session's setting is back, so writers that wait for each other on purpose
    // are not cut short.
    void lockWaitLimitLastsWhileItLives_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("within");
        // A QSKIP in the data function skips every row of the test.
        if (!TestDatabase::backends().contains(QStringLiteral("postgres")))
            QSKIP("DQX_TEST_PG is not set");
        QTest::newRow("no limit of its own") << QStringLiteral("0") << QStringLiteral("5s");
        QTest::newRow("a limit of its own") << QStringLiteral("200ms") << QStringLiteral("200ms");
    }
    void lockWaitLimitLastsWhileItLives()
    {
        QFETCH(QString, own);
        QFETCH(QString, within);
        TestDatabase tdb(QStringLiteral("postgres"), TestDatabase::Content::Empty);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        const auto setting = [&db] {
            return Sql::scalar(db, QStringLiteral("SELECT current_setting('lock_timeout')")).value_or(QVariant());
        };
        // is_local false sets the timeout for the session, not just the current transaction; "0"
        // means no limit.
        QVERIFY(Sql::execute(db, QStringLiteral("SELECT set_config('lock_timeout', ?, false)"), {own}));
        {
            const LockWaitLimit limit(db);
            // With no limit of its own the session waits 5s; a session limit of 200ms is kept as
            // it is.
            QCOMPARE(setting(), QVariant(within));
        }
        // Destroying the limit puts the session's own setting back.
        QCOMPARE(setting(), QVariant(own));
    }

    // Values are bound, never pasted: quotes arrive unchanged; dates come back as dates.
    void bindsValuesAndDates_data() { TestDatabase::addBackendColumn(); }
    void bindsValuesAndDates()
    {
        TestDatabase &tdb = *m_tdb;
        const QSqlDatabase db = tdb.db();
        const QDateTime moment(QDate(2024, 2, 29), QTime(13, 5, 9));
        QVERIFY(Sql::execute(db, QStringLiteral("INSERT INTO t (a, d, n) VALUES (?, ?, ?)"),
                             {QStringLiteral("O'x;"), moment, 1234.5}));
        QVERIFY(Sql::execute(db, QStringLiteral("INSERT INTO t (a, d) VALUES (?, ?)"),
                             {QStringLiteral("day"), QDate(2023, 12, 31)}));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT a FROM t WHERE a = ?"), {QStringLiteral("O'x;")})->toString(),
                 QStringLiteral("O'x;"));
        QCOMPARE(
            Sql::toDateTime(*Sql::scalar(db, QStringLiteral("SELECT d FROM t WHERE a = ?"), {QStringLiteral("O'x;")})),
            moment);
        QCOMPARE(Sql::toDate(*Sql::scalar(db, QStringLiteral("SELECT d FROM t WHERE a = ?"), {QStringLiteral("day")})),
                 QDate(2023, 12, 31));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT n FROM t WHERE a = ?"), {QStringLiteral("O'x;")})->toDouble(),
                 1234.5);
        // Dates in range queries compare as dates on both.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT count(*) FROM t WHERE d >= ? AND d < ?"),
                             {QDate(2024, 2, 29), QDate(2024, 3, 1)})
                     ->toInt(),
                 1);
        // No matching row gives an empty optional, not a null value.
        QVERIFY(!Sql::scalar(db, QStringLiteral("SELECT a FROM t WHERE a = ?"), {QStringLiteral("none")}));

        QSqlError error;
        QVERIFY(!Sql::scalar(db, QStringLiteral("SELECT nosuch FROM t"), {}, &error));
        QVERIFY(error.isValid());
        QVERIFY(!Sql::errorDescription(error).isEmpty());
        // Both rows have an a other than "zz", so the update counts 2 rows.
        QCOMPARE(Sql::executeCount(db, QStringLiteral("UPDATE t SET b = ? WHERE a <> ?"),
                                   {QStringLiteral("b"), QStringLiteral("zz")}),
                 2);
    }

private:
    std::unique_ptr<TestDatabase> m_tdb;
};

QTEST_GUILESS_MAIN(tst_DbLayer)
#include "tst_DbLayer.moc"
