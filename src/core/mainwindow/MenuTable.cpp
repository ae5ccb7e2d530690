/*
 * Holds the static menu definition: four work menus with their captions, and an ordered list of
 * entries. Each entry names its top menu, caption and the window it opens, together with a
 * convocation rule, a display kind and an optional shortcut. Small builders fill Entry values with
 * defaults, and hidden and tagged then adjust a copy. Both lists are built once on first use and
 * returned by reference, so pointers from findEntry stay valid for the program's life. rightsNames
 * flattens the same data into menu-then-entry order.
 */
#include "MenuTable.h"

namespace MenuTable {

namespace {

using SK = ShowKind;
using CV = Convocation;

Entry item(const char *name, const char *caption, const char *menu, const char *window,
           CV convocation = CV::Any, SK show = SK::Modeless, QKeySequence shortcut = {})
{
    // Defaults are convocation Any, Modeless display and no shortcut; visibility and tag stay at
    // Entry's own defaults.
    Entry e;
    e.name = QString::fromLatin1(name);
    e.caption = QString::fromLatin1(caption);
    e.menu = QString::fromLatin1(menu);
    e.window = QString::fromLatin1(window);
    e.convocation = convocation;
    e.show = show;
    e.shortcut = shortcut;
    return e;
}

Entry separator(const char *name, const char *menu, bool visible = true)
{
    Entry e;
    e.name = QString::fromLatin1(name);
    // A divider has the caption "-" and no window, and it takes its visibility from the table.
    e.caption = QStringLiteral("-");
    e.menu = QString::fromLatin1(menu);
    e.visible = visible;
    return e;
}

Entry hidden(Entry e)
{
    e.visible = false;
    return e;
}

Entry tagged(Entry e, const char *tag)
{
    // setsTag tells a deliberate empty tag apart from no tag: N24 sets the empty tag and N2F sets
    // "P", yet both open CERTPRINT.
    e.setsTag = true;
    e.tag = QString::fromLatin1(tag);
    return e;
}

QList<Entry> buildEntries()
{
    // Order matters, because each menu shows its entries in this order. Separator names must not
    // clash with entry names, since the main window looks actions up by name. Traced: between N21
    // and N2C, N21sep and N28 are hidden and only N28sep shows, so one divider appears. N24 and
    // N2F share the divider N24sep, and N47 has no window and is shown as an Action.
    return {
        item("N14", "&Convocation", "N1", "MASCONVOKAN", CV::AdmnOnly),
        separator("N14sep", "N1"),
        item("N11", "&Degree", "N1", "DEGREE"),
        separator("N11sep", "N1"),
        item("N12", "&College", "N1", "COLLEGE"),
        separator("N12sep", "N1"),
        item("N13", "&Class", "N1", "MASCLASS"),
        separator("N13sep", "N1"),
        item("N15", "&University / Autonomous", "N1", "MASUNIV"),

        item("N21", "&Import Data (Directorywise)", "N2", "IMPORTDATADIR", CV::NotAdmn),
        separator("N21sep", "N2", false),
        hidden(item("N28", "&Import Data (Filewise)", "N2", "IMPORTDATA", CV::NotAdmn)),
        separator("N28sep", "N2"),
        item("N2C", "&Import Data (Autonomous)", "N2", "IMPORTDATA_AUTO", CV::NotAdmn),
        separator("N2Csep", "N2"),
        item("N2D", "Import App Data (&Online)", "N2", "IMPORTAPPONLINE"),
        separator("N2Dsep", "N2"),
        item("N22", "&Student Entry", "N2", "STUDENT", CV::NotAdmn),
        separator("N22sep", "N2"),
        item("N2E", "&Verification", "N2", "VERIFY"),
        separator("N2Esep", "N2"),
        item("N23", "&Activation", "N2", "ACTIVATE", CV::NotAdmn),
        separator("N23sep", "N2"),
        tagged(item("N24", "&Degree Certificate Printing", "N2", "CERTPRINT", CV::NotAdmn), ""),
        tagged(item("N2F", "&Degree Certificate Pdf Generation (NAD)", "N2", "CERTPRINT", CV::NotAdmn), "P"),
        separator("N24sep", "N2"),
        item("N25", "&Cancel Certificate", "N2", "CERTCAN", CV::NotAdmn),
        separator("N25sep", "N2"),
        item("N29", "&Cancel Certificates (Range)", "N2", "CERTCANRANGE", CV::NotAdmn),
        separator("N29sep", "N2"),
        item("N26", "&Recent Certificates", "N2", "RECCERT", CV::NotAdmn),
        separator("N26sep", "N2"),
        item("N27", "&Student Search", "N2", "STUDSEARCH", CV::NotAdmn, SK::Modal,
             QKeySequence(Qt::CTRL | Qt::Key_F)),
        separator("N27SEP1", "N2"),
        item("N2A", "&Update Kannada Names", "N2", "UPDKANNAME"),
        separator("N2Asep", "N2"),
        item("N2B", "&Rank Registration", "N2", "RANKREG"),

        item("N31", "&Student List", "N3", "STUDLIST", CV::NotAdmn),
        separator("N31sep", "N3"),
        item("N32", "&Activated List", "N3", "STUDACTLIST", CV::NotAdmn),
        separator("N32sep", "N3"),
        item("N33", "&Certificate Printed List", "N3", "CERTDATELIST", CV::NotAdmn),
        separator("N33sep", "N3"),
        item("N34", "A&ddress Label Printing", "N3", "ADDENV"),
        separator("N34sep", "N3"),
        item("N35", "Certificate Ca&ncelled List", "N3", "CERTCANLIST", CV::NotAdmn),
        separator("N35sep", "N3"),
        item("N36", "&Mismatch Report", "N3", "MISMATCHLIST", CV::NotAdmn, SK::ShowThenClose),
        separator("N36sep", "N3"),
        item("N37", "&Photo Paste Format", "N3", "PHOTOPASTE"),
        separator("N37sep", "N3"),
        item("N38", "&Covering Letter", "N3", "COVLETT"),
        separator("N38sep", "N3"),
        item("N39", "&Online List", "N3", "ONLINELIST"),
        separator("N39sep", "N3"),
        item("N3A", "&NAD Report", "N3", "NADEXP"),

        item("N41", "&Control", "N4", "CONTROLE"),
        separator("hh1", "N4"),
        item("N42", "&Password", "N4", "frmpass"),
        separator("hh4", "N4"),
        item("N43", "&Security", "N4", "users"),
        separator("ytytr", "N4"),
        item("N44", "&Auto Correct", "N4", "AUTOCORRECT", CV::Any, SK::Modeless,
             QKeySequence(Qt::CTRL | Qt::Key_F3)),
        separator("hh6", "N4"),
        item("N47", "&User Backup", "N4", "", CV::Any, SK::Action),
        separator("N49sep", "N4"),
        item("N45", "&Restore Database", "N4", "RESTOREDB", CV::Any, SK::Modal),
        separator("N45sep", "N4"),
        item("N49", "&Project Settings", "N4", "SETTINGS", CV::Any, SK::Modal),
    };
}

} // namespace

const QList<TopMenu> &workMenus()
{
    // The & marks give Alt+M, Alt+T, Alt+R and Alt+U, which the main window may hide while a child
    // uses the same letter.
    static const QList<TopMenu> menus{{QStringLiteral("N1"), QStringLiteral("&Masters")},
                                      {QStringLiteral("N2"), QStringLiteral("&Transactions")},
                                      {QStringLiteral("N3"), QStringLiteral("&Reports")},
                                      {QStringLiteral("N4"), QStringLiteral("&Utilities")}};
    return menus;
}

const QList<Entry> &entries()
{
    // Built once on the first call (C++ static local initialisation) and never changed afterwards.
    static const QList<Entry> all = buildEntries();
    return all;
}

const Entry *findEntry(const QString &name)
{
    // Linear search in table order: the first match wins, and an unknown name gives null.
    for (const Entry &e : entries()) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

QStringList rightsNames()
{
    QStringList names;
    // Each top menu's name comes before its own entries, and separators are skipped but hidden
    // entries are kept, so the list starts N1, N14, N11, N12, N13, N15, N2, N21, N28.
    for (const TopMenu &menu : workMenus()) {
        names << menu.name;
        for (const Entry &e : entries()) {
            if (e.menu == menu.name && !e.isSeparator())
                names << e.name;
        }
    }
    return names;
}

} // namespace MenuTable
