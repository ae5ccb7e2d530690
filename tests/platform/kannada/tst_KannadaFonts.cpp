/*
 * Tests the loading of font files from the user's data folder, the warning shown when the required
 * Kannada families are absent, the refusal of a run whose font is missing, and drawableText's
 * choice between a byte's own character and its code-page character. TestDataFolder gives each
 * slot a private home whose fonts subfolder the loader reads. ScriptedDialogs records every
 * message box, so the slots can check its text and icon.
 */
#include "platform/kannada/KannadaFontCheck.h"
#include "platform/kannada/KannadaFonts.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QRawFont>
#include <QTest>

namespace {
const QString dejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

class tst_KannadaFonts : public QObject
{
    Q_OBJECT

private slots:
    void loadsFontFilesOfTheFontsFolder()
    {
        TestDataFolder home;
        if (!QFile::exists(dejaVu))
            QSKIP("DejaVu Sans is not installed");
        // The upper-case .TTF name must still be loaded and readme.txt skipped, so exactly one
        // family comes back.
        home.write(QStringLiteral("fonts/Extra.TTF"), [] {
            QFile f(dejaVu);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        home.write(QStringLiteral("fonts/readme.txt"), "not a font");
        // Passed by reference to the loader; its value is not checked here.
        QString missing;
        QCOMPARE(KannadaFonts::loadFromDataFolder(missing).value_or(QStringList()),
                 QStringList{QStringLiteral("DejaVu Sans")});
    }

    void warnsNamingTheMissingFonts()
    {
        TestDataFolder home;
        ScriptedDialogs dialogs;
        // Neither legacy font is on a build machine.
        QCOMPARE(loadKannadaFontsAtStart(), KannadaFonts::requiredFamilies());
        QCOMPARE(dialogs.shown().size(), 1);
        const MsgBoxRequest &box = dialogs.shown().first();
        QVERIFY(box.text.startsWith(QStringLiteral("The Kannada fonts \"Nudi 01 e\" and \"BRH Kannada\" are not installed")));
        QVERIFY(box.text.contains(QStringLiteral("font files")));
        // With one family the wording is singular ("font", "is", "font file"); with two it is
        // plural, as the box text above shows.
        const QString one = KannadaFonts::missingFontsWarning({QStringLiteral("BRH Kannada")});
        QVERIFY(one.startsWith(QStringLiteral("The Kannada font \"BRH Kannada\" is not installed")));
        QVERIFY(one.contains(QStringLiteral("font file into")));
        // The warning names the fonts folder under the test home, where the user is to put the
        // files.
        QVERIFY(box.text.contains(home.file(QStringLiteral("fonts"))));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
    }

    void runRefusesWithoutItsFont()
    {
        TestDataFolder home;
        ScriptedDialogs dialogs;
        QVERIFY(!requireKannadaFont(QStringLiteral("BRH Kannada")));
        QVERIFY(dialogs.lastText().contains(QStringLiteral("\"BRH Kannada\"")));
        dialogs.clearShown();
        // An installed family passes and shows no dialog at all.
        QVERIFY(requireKannadaFont(QStringLiteral("DejaVu Sans")));
        QVERIFY(dialogs.shown().isEmpty());
    }

    void drawableTextFollowsTheFontsMap()
    {
        // DejaVu Sans, like fonts made for windows-1252 keyboards, has the euro sign at U+20AC and
        // nothing at U+0080: such bytes are drawn through the code page; others stay.
        QFont font(QStringLiteral("DejaVu Sans"));
        if (!QRawFont::fromFont(font).supportsCharacter(QChar(0x20AC)))
            QSKIP("DejaVu Sans is not installed");
        const QString glyphs = QStringLiteral("A\u0080\u0081\u00E9\u0099");
        // U+0080 and U+0099 have no glyph, so they become the euro and trade mark signs of
        // windows-1252; 0x81 has no character there and stays; A and U+00E9 are drawn as they are.
        QCOMPARE(KannadaFonts::drawableText(glyphs, font), QStringLiteral("A\u20AC\u0081\u00E9\u2122"));
    }
};

QTEST_MAIN(tst_KannadaFonts)
#include "tst_KannadaFonts.moc"
