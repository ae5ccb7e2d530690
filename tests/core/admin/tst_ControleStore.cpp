/*
 * Checks ControlStore against each backend that TestDatabase offers, and checks ColourText's
 * reading of colour texts. The store tests empty the control table first. They then follow one
 * record through load, a save that inserts, a save that updates and saves that are refused,
 * checking each step with direct Sql queries. load and appearance return an empty optional when no
 * row exists. Each save takes the row as it was last loaded, so a row changed since then is
 * refused with changedElsewhere(). The colour cases are a data table run row by row through
 * ColourText::colour.
 */
#include "core/admin/ColourText.h"
#include "core/admin/ControlStore.h"
#include "core/session/NavRecordset.h"
#include "platform/db/Sql.h"
#include "support/TestDatabase.h"

#include <QTest>

// The CONTROL row's store on both databases, and the colour texts of the appearance.
class tst_ControleStore : public QObject
{
    Q_OBJECT

private:
    // Counts the control rows directly, without the store, so a test can tell an insert from an
    // update; the -> uses scalar's optional without checking it.
    static int rows(const TestDatabase &tdb)
    {
        return Sql::scalar(tdb.db(), QStringLiteral("select count(*) from control"))->toInt();
    }

private slots:
    // The backend column makes QTest run the test once for each backend row it adds.
    void savesAsInsertOrUpdate_data() { TestDatabase::addBackendColumn(); }
    void savesAsInsertOrUpdate()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        ControlStore store(tdb.db());
        // Emptying the table is what makes load() return nothing and makes the first save an
        // insert.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("delete from control")));
        QVERIFY(!store.load());

        ControlRecord record;
        // Leading and trailing spaces are trimmed when stored: the loaded text is "ST. MARY`S".
        record.texts[0] = QStringLiteral("  ST. MARY`S  ");
        record.texts[1] = QStringLiteral("ROAD");
        record.convocationDate = QStringLiteral("05/11/2025");
        record.degreeInKannada = true;
        QSqlError error;
        // std::nullopt as the loaded row means no row is expected, so save inserts; the end of
        // refusesRowChangedElsewhere shows a row found meanwhile is refused.
        QVERIFY2(store.save(record, std::nullopt, &error), qPrintable(error.text())); // empty table: insert
        QCOMPARE(rows(tdb), 1);

        std::optional<ControlRecord> loaded = store.load();
        QVERIFY(loaded);
        QCOMPARE(loaded->texts.at(0), QStringLiteral("ST. MARY`S"));
        // texts[2] was never set and reads back as a null QString.
        QCOMPARE(loaded->texts.at(2), QString()); // stored as empty text, shown empty
        QCOMPARE(loaded->convocationDate, QStringLiteral("05/11/2025"));
        QVERIFY(loaded->degreeInKannada);

        record.convocationDate.clear();
        record.degreeInKannada = false;
        // Passing the row as loaded lets save compare against it; the row count staying at 1 shows
        // an update, not a second insert.
        QVERIFY(store.save(record, loaded, &error)); // a row exists: update
        QCOMPARE(rows(tdb), 1);
        loaded = store.load();
        QCOMPARE(loaded->convocationDate, QString());
        // A cleared date is written as SQL NULL, not as empty text.
        QVERIFY(Sql::scalar(tdb.db(), QStringLiteral("select fconvdate from control"))->isNull());
        QCOMPARE(Sql::scalar(tdb.db(), QStringLiteral("select fadd2 from control"))->toString(), QString());
        // The navigation recordset sees the single row.
        QCOMPARE(store.navigation()->count(), 1);

        // Nothing is stored when a value does not fit or the date is impossible.
        ControlRecord bad = record;
        // Sixty characters do not fit the column, so the save fails; the next case has a blank day
        // in its date and is refused too.
        bad.texts[1] = QString(60, QLatin1Char('X'));
        QVERIFY(!store.save(bad, store.load(), &error));
        bad = record;
        bad.convocationDate = QStringLiteral("12/__/2025");
        QVERIFY(!store.save(bad, store.load(), &error));
        // After both refused saves the stored second text is still "ROAD".
        QCOMPARE(store.load()->texts.at(1), QStringLiteral("ROAD"));
    }

    void appearanceGivesAnEmptyTableItsRow_data() { TestDatabase::addBackendColumn(); }
    void appearanceGivesAnEmptyTableItsRow()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        ControlStore store(tdb.db());
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("delete from control")));
        // appearance(false) on an empty table returns nothing and, as the count shows, adds no
        // row.
        QVERIFY(!store.appearance(false));
        QCOMPARE(rows(tdb), 0);
        // appearance(true) inserts a row when none exists; its appearance columns are null, so
        // screen and fontName are empty, while a company text is written.
        std::optional<AppearanceSettings> look = store.appearance(true);
        QVERIFY(look);
        QVERIFY(!look->screen && !look->fontName);
        QCOMPARE(Sql::scalar(tdb.db(), QStringLiteral("select fcompany from control"))->toString(),
                 QStringLiteral("Quenmar"));
        // A second call with true finds the row and does not insert again.
        QVERIFY(store.appearance(true));
        QCOMPARE(rows(tdb), 1); // a second window inserts nothing

        // Storing defaultSettings() over the row: the field text and font name come back as the
        // default values.
        QVERIFY(store.saveAppearance(ControlStore::defaultSettings(), look));
        look = store.appearance(false);
        QCOMPARE(look->fieldText, std::optional<QString>(QStringLiteral("&H80000008")));
        QCOMPARE(look->fontName, std::optional<QString>(QStringLiteral("Tahoma")));
        AppearanceSettings tooLong = ControlStore::defaultSettings();
        // A font size of "100" is refused, and the stored size stays "8".
        tooLong.fontSize = QStringLiteral("100");
        QVERIFY(!store.saveAppearance(tooLong, look));
        QCOMPARE(store.appearance(false)->fontSize, std::optional<QString>(QStringLiteral("8")));
    }

    // A save finds the row changed since it was loaded (another user, another window): nothing
    // is written and the operator is told to load it again.
    void refusesRowChangedElsewhere_data() { TestDatabase::addBackendColumn(); }
    void refusesRowChangedElsewhere()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        ControlStore store(tdb.db());
        // Both are read before the direct update, so they hold the row as it was before another
        // session changed it.
        const std::optional<ControlRecord> loaded = store.load();
        const std::optional<AppearanceSettings> look = store.appearance(false);
        QVERIFY(loaded && look);
        // Changes the row directly, as another session would.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("update control set fcompany = ?, ffont = ?"),
                             {QStringLiteral("OTHER"), QStringLiteral("Arial")}));
        ControlRecord mine = *loaded;
        mine.texts[0] = QStringLiteral("MINE");
        AppearanceSettings myLook = *look;
        myLook.fontSize = QStringLiteral("12");
        QSqlError error;
        // save compares against loaded, finds fcompany differs, writes nothing and reports
        // changedElsewhere() through the error.
        QVERIFY(!store.save(mine, loaded, &error));
        QCOMPARE(Sql::errorDescription(error), ControlStore::changedElsewhere());
        // saveAppearance is refused the same way because ffont changed.
        QVERIFY(!store.saveAppearance(myLook, look, &error));
        QCOMPARE(Sql::errorDescription(error), ControlStore::changedElsewhere());
        QCOMPARE(store.load()->texts.at(0), QStringLiteral("OTHER"));
        QCOMPARE(store.appearance(false)->fontSize, look->fontSize);
        // An empty table that got its row meanwhile is changed as well.
        QVERIFY(!store.save(mine, std::nullopt, &error));
        QCOMPARE(Sql::errorDescription(error), ControlStore::changedElsewhere());
    }

    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QColor>("colour");
        // The lowest byte is red: &HC0FFFF gives red FF, green FF, blue C0. This is the same value
        // as decimal 12648447.
        QTest::newRow("hex pale yellow") << "&HC0FFFF" << true << QColor(0xFF, 0xFF, 0xC0);
        QTest::newRow("decimal pale yellow") << "12648447" << true << QColor(0xFF, 0xFF, 0xC0);
        QTest::newRow("dark teal") << "&H808000" << true << QColor(0x00, 0x80, 0x80);
        // The &H prefix is accepted in either case; "&hff" and "255" both give pure red.
        QTest::newRow("lower-case prefix") << "&hff" << true << QColor(0xFF, 0, 0);
        QTest::newRow("red as picked") << "255" << true << QColor(0xFF, 0, 0);
        // The high-bit form names a system colour, here the application palette's text colour;
        // &H800000FF has no mapping and is refused.
        QTest::newRow("window text") << "&H80000008" << true << QGuiApplication::palette().color(QPalette::Text);
        QTest::newRow("empty") << "" << false << QColor();
        QTest::newRow("word") << "yellow" << false << QColor();
        // Nine hex digits do not fit in 32 bits, so the text is refused.
        QTest::newRow("too many digits") << "&H1FFFFFFFF" << false << QColor();
        QTest::newRow("unknown system colour") << "&H800000FF" << false << QColor();
    }
    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QColor, colour);
        const std::optional<QColor> c = ColourText::colour(text);
        QCOMPARE(c.has_value(), valid);
        if (valid)
            QCOMPARE(*c, colour);
        // decimalText is the reverse of colour: pale yellow gives back "12648447". It is checked
        // on every data row.
        QCOMPARE(ColourText::decimalText(QColor(0xFF, 0xFF, 0xC0)), QStringLiteral("12648447"));
    }
};

QTEST_MAIN(tst_ControleStore)
#include "tst_ControleStore.moc"
