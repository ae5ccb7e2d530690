/*
 * Checks that KannadaLineEdit accepts every glyph code from 0x20 to 0xFF, whether typed, pasted or
 * clicked in its glyph picker, and that the resulting text survives a round trip through the
 * kanlib table of each test database backend. Other slots check that ordinary letters, the
 * apostrophe and the Delete key still behave as in a plain field, that characters outside the code
 * range are dropped on paste or insertGlyph, and that the field and its picker use the chosen
 * Kannada family at 13 points.
 */
#include "platform/db/Sql.h"
#include "platform/kannada/KannadaGlyphPicker.h"
#include "platform/kannada/KannadaLineEdit.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>

namespace {

// Returns the 224 characters U+0020 to U+00FF in ascending order, one per glyph code.
QString everyGlyphCode()
{
    QString codes;
    for (int code = 0x20; code <= 0xFF; ++code)
        codes.append(QChar(code));
    return codes;
}

} // namespace

class tst_KannadaLineEdit : public QObject
{
    Q_OBJECT

private slots:
    // One row per backend and input way, named for example backend/typed.
    void keepsEveryCodeThroughTheDatabase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("input");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *input : {"typed", "pasted", "picked"})
                QTest::newRow(qPrintable(backend + QLatin1Char('/') + QLatin1String(input)))
                    << backend << QString::fromLatin1(input);
        }
    }

    void keepsEveryCodeThroughTheDatabase()
    {
        QFETCH(QString, backend);
        QFETCH(QString, input);
        const QString codes = everyGlyphCode();

        KannadaLineEdit field;
        // Shown and activated so the key events and shortcuts reach a focused window.
        field.show();
        field.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&field));
        if (input == QLatin1String("typed")) {
            // As a keyboard (or input method) delivers them: the character's key and its text.
            for (QChar c : codes)
                QTest::sendKeyEvent(QTest::Click, &field, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
        } else if (input == QLatin1String("pasted")) {
            // The whole run arrives at once, as one paste.
            QGuiApplication::clipboard()->setText(codes);
            QTest::keySequence(&field, QKeySequence::Paste);
        } else {
            // The picker has no button for 0x20 (see showsItsKannadaFont), so the space that
            // starts codes is typed and the buttons add the rest in ascending order.
            QTest::keyClick(&field, Qt::Key_Space);
            QTest::keySequence(&field, KannadaLineEdit::pickerShortcut());
            QVERIFY(field.glyphPicker() && field.glyphPicker()->isVisible());
            for (int code = KannadaGlyphPicker::firstCode; code <= KannadaGlyphPicker::lastCode; ++code)
                field.glyphPicker()->button(code)->click();
        }
        QCOMPARE(field.text(), codes);

        // Saved as the Kannada column of the word library, 32 codes a row, and read back.
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // 224 codes in rows of 32 give seven rows named W0 to W6; single-digit names sort in
        // insertion order, so order by fengname restores the sequence.
        for (int at = 0, n = 0; at < codes.size(); at += 32, ++n) {
            QSqlError error;
            QVERIFY2(Sql::execute(tdb.db(), QStringLiteral("insert into kanlib(fengname, fkanname) values(?, ?)"),
                                  {QStringLiteral("W%1").arg(n), field.text().mid(at, 32)}, &error),
                     qPrintable(error.text()));
        }
        // An empty optional here means the query failed.
        const auto stored = Sql::firstColumn(tdb.db(), QStringLiteral("select fkanname from kanlib order by fengname"));
        QVERIFY(stored.has_value());
        QString readBack;
        for (const QVariant &value : *stored)
            readBack += value.toString();
        QCOMPARE(readBack, codes);
    }

    void keepsLettersAndApostrophesAsTyped()
    {
        KannadaLineEdit field;
        QTest::keyClicks(&field, QStringLiteral("ab'Z"));
        QCOMPARE(field.text(), QStringLiteral("ab'Z"));
        // The Delete key carries the text 0x7F on X11 and still deletes.
        field.setCursorPosition(0);
        // Key_Delete carries the text U+007F; with the cursor at 0 it must remove the "a", not
        // insert that character.
        QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_Delete, QStringLiteral("\u007F"), Qt::NoModifier);
        QCOMPARE(field.text(), QStringLiteral("b'Z"));
    }

    void refusesWhatIsNoGlyphCode()
    {
        KannadaLineEdit field;
        // U+0C95, the tab and the euro sign lie outside 0x20 to 0xFF and are dropped, leaving
        // "abc".
        QGuiApplication::clipboard()->setText(QStringLiteral("a\u0C95\tb\u20ACc"));
        field.paste();
        QCOMPARE(field.text(), QStringLiteral("abc"));
        field.setCursorPosition(1);
        // 0x100 and 0x1F are outside the range and change nothing; 0xAD is inside, goes in at
        // position 1 and moves the cursor to 2.
        field.insertGlyph(0x100);
        field.insertGlyph(0x1F);
        field.insertGlyph(0xAD);
        QCOMPARE(field.text(), QStringLiteral("a\u00ADbc"));
        QCOMPARE(field.cursorPosition(), 2);
    }

    void showsItsKannadaFont()
    {
        KannadaLineEdit field;
        QCOMPARE(field.font().family(), QStringLiteral("BRH Kannada"));
        QCOMPARE(field.font().pointSize(), 13);
        field.setKannadaFamily(QStringLiteral("Nudi 01 e"));
        QCOMPARE(field.font().family(), QStringLiteral("Nudi 01 e"));
        field.showGlyphPicker();
        // The picker's buttons follow the family set on the field, and each button's text is its
        // code's character.
        QCOMPARE(field.glyphPicker()->button(0x21)->font().family(), QStringLiteral("Nudi 01 e"));
        QCOMPARE(field.glyphPicker()->button(0xFF)->text(), QStringLiteral("\u00FF"));
        QVERIFY(!field.glyphPicker()->button(0x20));
    }
};

QTEST_MAIN(tst_KannadaLineEdit)
#include "tst_KannadaLineEdit.moc"
