/*
 * Checks that font substitution rules installed before the GUI application exists decide which
 * family draws a Windows font name asked for later. main writes a private fontconfig file that
 * lists only font directories and a cache directory, points FONTCONFIG_FILE at it, calls
 * FontSubstitutes::install, and only then builds the application. It passes install's result to
 * the test object, whose first slot fails if install reported false. Each data row then pairs an
 * asked family with the family QFontInfo reports after matching.
 */
#include "platform/kannada/FontSubstitutes.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

// The shipped rules must be in force for fonts resolved after the application starts.
class tst_FontSubstitutes : public QObject
{
    Q_OBJECT

public:
    // Set by main from FontSubstitutes::install before qExec runs any slot.
    bool installed = false;

private slots:
    void installedBeforeTheApplication() { QVERIFY(installed); }

    void windowsNamesResolve_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("Calibri") << "Calibri" << "Carlito";
        QTest::newRow("Cambria") << "Cambria" << "Caladea";
        QTest::newRow("Book Antiqua") << "Book Antiqua" << "TeX Gyre Pagella";
        QTest::newRow("Bookman Old Style") << "Bookman Old Style" << "TeX Gyre Bonum";
        QTest::newRow("Verdana") << "Verdana" << "DejaVu Sans";
        QTest::newRow("Monotype Corsiva") << "Monotype Corsiva" << "TeX Gyre Chorus";
        QTest::newRow("Courier New") << "Courier New" << "Liberation Mono";
    }
    void windowsNamesResolve()
    {
        QFETCH(QString, asked);
        QFETCH(QString, drawn);
        // QFontInfo reports the family actually matched, so a missing rule shows up as whatever
        // fallback the machine picks instead of the expected family.
        QCOMPARE(QFontInfo(QFont(asked, 12)).family(), drawn);
    }
};

int main(int argc, char *argv[])
{
    // Only the machine's fonts, none of its rules (setup may have installed ours system-wide), so
    // what resolves below is the program's own doing.
    QTemporaryDir dir;
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return 1;
    // The file holds no match or alias rules, so any substitution seen by the slots comes from
    // install.
    conf.write("<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts</dir>"
               "<dir>/usr/share/texmf/fonts/opentype/public/tex-gyre</dir>"
               "<cachedir>/var/cache/fontconfig</cachedir></fontconfig>");
    conf.close();
    // fontconfig reads this variable when it loads its configuration, so it is set before install
    // and before the application touches fonts.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf.fileName()));
    const bool installed = FontSubstitutes::install();
    QGuiApplication app(argc, argv);
    tst_FontSubstitutes test;
    test.installed = installed;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FontSubstitutes.moc"
