/*
 * Holds the two menu bars as flat tables of item descriptions, each built once on first use, and
 * turns their shortcut notation into key sequences. Each table lists a menu before its items:
 * top-level menus have an empty parent, a submenu is an item named as parent of others, and
 * caption "-" marks a separator. Names are unique within a table but repeat across the two.
 * Shortcuts are written as "Cmd", "Option" and "Shift" joined with the key by "+", which
 * keySequence() maps to Qt's portable form; the remaining functions return fixed lists of names,
 * all items of the first table.
 */
#include "app/MenuTables.h"

#include <QStringList>

namespace {

using Role = MenuItemSpec::Role;

// autoEnable defaults to true and role to Normal; the strings are decoded as UTF-8 because
// captions hold umlauts such as "Auslösungen".
MenuItemSpec item(const char* name, const char* caption, const char* shortcut, const char* parent,
    bool autoEnable = true, Role role = Role::Normal)
{
    return MenuItemSpec {QString::fromUtf8(name), QString::fromUtf8(caption), QString::fromUtf8(shortcut),
        QString::fromUtf8(parent), autoEnable, role};
}

// The main bar: Ablage, Extras and Bearbeiten, with the four scale factors of "sichern als Bild"
// as a submenu whose items name AblageSichernAlsBild as parent.
QList<MenuItemSpec> buildMenuleiste1()
{
    // Items given false are created with autoEnable off; AppQuit, AppEinstellungen, AppAbout and
    // AppCheck4Update carry non-Normal roles, the last two both About, and the About caption holds
    // the {AppName} placeholder that ReplaceAppStrings() can fill.
    return {
        item("AblageMenu", "&Ablage", "", ""),
        item("AblageNeuesHoroskop", "&neues Horoskop ...", "Cmd+N", "AblageMenu", false),
        item("AblageSucheHoroskop", "Horoskope ...", "Cmd+F", "AblageMenu", false),
        item("AblageSucheSpezial", "SucheSpezial", "", "AblageMenu"),
        item("UntitledSeparator0", "-", "", "AblageMenu"),
        item("AblageSichernInDatei", "sichern in Datei ...", "Cmd+S", "AblageMenu", false),
        item("AblageSichernAlsBild", "sichern als Bild ...", "", "AblageMenu"),
        item("alsBild1fach", "1fach", "", "AblageSichernAlsBild"),
        item("alsBild2fach", "2fach", "", "AblageSichernAlsBild"),
        item("alsBild4fach", "4fach", "", "AblageSichernAlsBild"),
        item("alsBild8fach", "8fach", "", "AblageSichernAlsBild"),
        item("UntitledMenu3", "-", "", "AblageMenu"),
        item("AblageAAFlesen", "AAF einlesen ...", "", "AblageMenu"),
        item("AblageAAFsichern", "AAF sichern ...", "", "AblageMenu"),
        item("UntitledSeparator3", "-", "", "AblageMenu"),
        item("AblageSeitenformat", "&Seitenformat ...", "Cmd+Shift+P", "AblageMenu", false),
        item("AblageDrucken", "&Drucken ...", "Cmd+P", "AblageMenu", false),
        item("UntitledMenu2", "-", "", "AblageMenu"),
        item("AppQuit", "Beenden", "Cmd+Q", "AblageMenu", true, Role::Quit),
        item("ExtrasMenu", "Extras", "", ""),
        item("ExtrasShowHoroskop", "Horoskop anzeigen", "", "ExtrasMenu"),
        item("UntitledSeparator5", "-", "", "ExtrasMenu"),
        item("ExtrasACUhr", "AC-Uhr", "Cmd+U", "ExtrasMenu"),
        item("ExtrasAusloesungen", "Auslösungen ...", "Cmd+A", "ExtrasMenu"),
        item("ExtrasEphemeride", "&Ephemeride", "Cmd+E", "ExtrasMenu"),
        item("ExtrasSeptar", "Septar ...", "Option+S", "ExtrasMenu"),
        item("ExtrasPlMC", "Pl auf Achse ...", "Option+M", "ExtrasMenu"),
        item("ExtrasAequ", "Äquinoktium ...", "Option+A", "ExtrasMenu"),
        item("ExtrasTransite", "Transite ...", "Cmd+T", "ExtrasMenu"),
        item("ExtrasTransitpunkte", "&Transitpunkte ...", "Option+T", "ExtrasMenu"),
        item("ExtrasKorrektur", "Korrektur ...", "Option+K", "ExtrasMenu"),
        item("ExtrasVerbund", "Verbund", "Cmd+V", "ExtrasMenu"),
        item("ExtrasHsVergleich", "HsVergleich ...", "Option+H", "ExtrasMenu"),
        item("UntitledSeparator1", "-", "", "ExtrasMenu"),
        item("ExtrasInfoFenster", "InfoFenster", "Cmd+I", "ExtrasMenu"),
        item("ExtrasKommentar", "Kommentar", "Cmd+K", "ExtrasMenu"),
        item("ExtrasHoroskopDaten", "HoroskopDaten", "", "ExtrasMenu"),
        item("ExtrasShowHSer", "Häuser ein/aus", "Cmd+H", "ExtrasMenu"),
        item("UntitledSeparator6", "-", "", "ExtrasMenu"),
        item("ExtrasTextFenster", "&TextFenster", "", "ExtrasMenu"),
        item("BearbeitenMenu", "&Bearbeiten", "", ""),
        item("UntitledSeparator", "-", "", "BearbeitenMenu"),
        item("EditUndo", "&Rückgängig", "Cmd+Z", "BearbeitenMenu"),
        item("UntitledMenu1", "-", "", "BearbeitenMenu"),
        item("EditCut", "&Ausschneiden", "Cmd+X", "BearbeitenMenu"),
        item("EditCopy", "&Kopieren", "Cmd+C", "BearbeitenMenu"),
        item("EditPaste", "&Einfügen", "Cmd+V", "BearbeitenMenu"),
        item("EditSelectAll", "&Alles Auswählen", "Cmd+A", "BearbeitenMenu"),
        item("EditClear", "&Löschen", "", "BearbeitenMenu"),
        item("UntitledMenu0", "-", "", "BearbeitenMenu"),
        item("AppEinstellungen", "&Einstellungen...", "Cmd+,", "BearbeitenMenu", true, Role::Preferences),
        item("AppAbout", "&über {AppName}", "", "BearbeitenMenu", true, Role::About),
        item("AppCheck4Update", "suche Update ...", "", "BearbeitenMenu", true, Role::About),
        item("BearbeitenFensterschließen", "Fenster schließen", "Cmd+W", "BearbeitenMenu"),
        item("UntitledSeparator2", "-", "", "BearbeitenMenu"),
        item("BearbeitenBackupLoad", "DbBackup laden", "", "BearbeitenMenu"),
        item("BearbeitenBackupSave", "DbBackup sichern", "", "BearbeitenMenu"),
        item("UntitledSeparator4", "-", "", "BearbeitenMenu"),
        item("BearbeitenDateien", "Datenbank ...", "", "BearbeitenMenu"),
    };
}

// The second bar, with Ablage and Bearbeiten only and a TextCodierung submenu of three encodings;
// it ends with UntitledMenu6, whose caption, shortcut and parent are all empty.
QList<MenuItemSpec> buildMenuleiste2()
{
    // BearbeitenFinden, BearbeitenErsetzen and EditSelectAll have autoEnable off here, while
    // EditSelectAll keeps it on in the first bar.
    return {
        item("AblageMenu", "&Ablage", "", ""),
        item("AblageNeu", "Neu", "Cmd+N", "AblageMenu"),
        item("AblageOeffnen", "Öffnen...", "Cmd+O", "AblageMenu"),
        item("AblageSichern", "Sichern", "Cmd+S", "AblageMenu", false),
        item("AblageSichernunter", "Sichern unter...", "Cmd+Shift+S", "AblageMenu"),
        item("UntitledMenu4", "-", "", "AblageMenu"),
        item("AblageSeitenformat", "Seitenformat...", "Cmd+Shift+P", "AblageMenu", false),
        item("AblageDrucken", "Drucken...", "Cmd+P", "AblageMenu", false),
        item("UntitledMenu3", "-", "", "AblageMenu"),
        item("itemQuit", "Beenden", "Cmd+Q", "AblageMenu", true, Role::Quit),
        item("UntitledSeparator", "-", "", "AblageMenu"),
        item("AblageAstrologie", "Astrologie", "", "AblageMenu"),
        item("BearbeitenMenu", "&Bearbeiten", "", ""),
        item("EditUndo", "Rückgängig", "Cmd+Z", "BearbeitenMenu"),
        item("UntitledMenu2", "-", "", "BearbeitenMenu"),
        item("EditCut", "Ausschneiden", "Cmd+X", "BearbeitenMenu"),
        item("EditCopy", "Kopieren", "Cmd+C", "BearbeitenMenu"),
        item("EditPaste", "Einfügen", "Cmd+V", "BearbeitenMenu"),
        item("EditClear", "&Löschen", "", "BearbeitenMenu"),
        item("UntitledMenu1", "-", "", "BearbeitenMenu"),
        item("BearbeitenFinden", "Finden: ...", "Cmd+F", "BearbeitenMenu", false),
        item("BearbeitenErsetzen", "Ersetzen: ...", "Cmd+Shift+F", "BearbeitenMenu", false),
        item("UntitledMenu0", "-", "", "BearbeitenMenu"),
        item("EditSelectAll", "Alles auswählen", "Cmd+A", "BearbeitenMenu", false),
        item("UntitledSeparator0", "-", "", "BearbeitenMenu"),
        item("BearbeitenTextCodierung", "TextCodierung", "", "BearbeitenMenu"),
        item("TextCodierungUTF8", "UTF8", "", "BearbeitenTextCodierung"),
        item("TextCodierungMacRoman", "MacRoman", "", "BearbeitenTextCodierung"),
        item("TextCodierungRtf", "Rtf", "", "BearbeitenTextCodierung"),
        item("UntitledSeparator1", "-", "", "BearbeitenMenu"),
        item("BearbeitenFensterschließen", "Fenster schließen", "Cmd+W", "BearbeitenMenu"),
        item("UntitledMenu6", "", "", ""),
    };
}

}

namespace MenuTables {

const QList<MenuItemSpec>& menuleiste1()
{
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const QList<MenuItemSpec> items = buildMenuleiste1();
    return items;
}

const QList<MenuItemSpec>& menuleiste2()
{
    static const QList<MenuItemSpec> items = buildMenuleiste2();
    return items;
}

QKeySequence keySequence(const QString& notation)
{
    // An empty notation gives an empty QKeySequence, that is no shortcut.
    if (notation.isEmpty())
        return QKeySequence();
    // The key is after the last "+" (so "Cmd+," keeps its comma).
    const int cut = notation.lastIndexOf(QLatin1Char('+'), notation.size() - 2);
    // Because the search for the cut starts at the second-to-last character, a final "+" is the
    // key itself: "Cmd++" cuts at index 3 and the key is "+". With no "+" the whole notation is
    // the key and there are no modifiers.
    const QString key = cut < 0 ? notation : notation.mid(cut + 1);
    const QStringList modifiers = cut < 0 ? QStringList() : notation.left(cut).split(QLatin1Char('+'));
    QStringList portable;
    // Unknown modifier words are dropped. Cmd becomes Ctrl, which Qt's portable text maps to the
    // Command key on macOS; Option becomes Alt plus Shift, so "Option+M" gives "Alt+Shift+M".
    for (const QString& m : modifiers) {
        if (m.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0)
            portable << QStringLiteral("Ctrl");
        else if (m.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0)
            portable << QStringLiteral("Alt") << QStringLiteral("Shift");
        else if (m.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0
            && !portable.contains(QLatin1String("Shift")))
            portable << QStringLiteral("Shift");
    }
    // The key is upper-cased to read as in Qt's portable text; signs stay as they are, so "Cmd+,"
    // ends as "Ctrl+,".
    portable << key.toUpper();
    return QKeySequence::fromString(portable.join(QLatin1Char('+')), QKeySequence::PortableText);
}

const QList<SharedShortcut>& sharedShortcuts()
{
    // The only two pairs of menuleiste1() items written with the same notation, Cmd+V and Cmd+A.
    static const QList<SharedShortcut> pairs {
        {QStringLiteral("ExtrasVerbund"), QStringLiteral("EditPaste")},
        {QStringLiteral("ExtrasAusloesungen"), QStringLiteral("EditSelectAll")},
    };
    return pairs;
}

QStringList checkableItems()
{
    // Returns a new list on each call; every name is an item of menuleiste1().
    return {QStringLiteral("AblageNeuesHoroskop"), QStringLiteral("AblageSucheHoroskop"),
        QStringLiteral("AblageSucheSpezial"), QStringLiteral("ExtrasACUhr"), QStringLiteral("ExtrasAusloesungen"),
        QStringLiteral("ExtrasEphemeride"), QStringLiteral("ExtrasSeptar"), QStringLiteral("ExtrasPlMC"),
        QStringLiteral("ExtrasAequ"), QStringLiteral("ExtrasTransite"), QStringLiteral("ExtrasTransitpunkte"),
        QStringLiteral("ExtrasHsVergleich"), QStringLiteral("ExtrasKommentar"), QStringLiteral("ExtrasTextFenster"),
        QStringLiteral("ExtrasHoroskopDaten"), QStringLiteral("AppEinstellungen")};
}

QStringList applicationEnabledItems()
{
    // Also a new list on each call; the first two names are items created with autoEnable off in
    // menuleiste1().
    return {QStringLiteral("AblageNeuesHoroskop"), QStringLiteral("AblageSucheHoroskop"),
        QStringLiteral("ExtrasTextFenster"), QStringLiteral("ExtrasShowHoroskop"), QStringLiteral("ExtrasACUhr")};
}

}
