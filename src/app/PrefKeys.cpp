/*
 * Binds preference keys to fields of ChartState through a table of Binding entries, each with a
 * read name, a save name, a kind, and reader and writer closures made by the helper templates.
 * read walks the table in order, letting each reader pull its entry from NamedStrings into the
 * state. It then copies the help paths out of "Pfade" and unescapes two folder paths. store walks
 * the same table and writes each field under its save name. Readers leave a field unchanged when
 * its entry is missing or out of range, so the values already in the state serve as defaults.
 */
#include "app/PrefKeys.h"

#include "app/PreferenceX.h"

#include <functional>
#include <limits>

namespace PrefKeys {

namespace {

using Reader = std::function<void(const NamedStrings&, ChartState&, const QString&)>;
using Writer = std::function<void(NamedStrings&, const ChartState&, const QString&)>;

// key names the entry, read copies it from the store into the state, and write copies the state
// back to the store.
struct Binding {
    Key key;
    Reader read;
    Writer write;
};

// Entries of a stored list that the setting has beyond the stored ones.
template <class List> void padFrom(List& stored, const List& current)
{
    // A stored list shorter than the setting's list takes the setting's trailing entries: stored
    // {a, b} with current {x, y, z} gives {a, b, z}. A longer stored list keeps all its entries.
    for (qsizetype i = stored.size(); i < current.size(); ++i)
        stored.append(current.at(i));
}

using IntRange = std::function<bool(const ChartState&, qint64)>;

// The target fields are int; integer applies this check before any narrower range.
bool anyInt(const ChartState&, qint64 v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Both ends are included: between(0, 2) accepts 0, 1 and 2.
IntRange between(qint64 lo, qint64 hi)
{
    return [lo, hi](const ChartState&, qint64 v) { return v >= lo && v <= hi; };
}

// Get(QString&) writes straight into the field and leaves it untouched when the key is missing.
template <class Access> Binding text(const char* r, const char* s, Access a)
{
    return {{r, s, Kind::Text}, [a](const NamedStrings& p, ChartState& st, const QString& k) { p.Get(k, a(st)); },
        [a](NamedStrings& p, const ChartState& st, const QString& k) { p.Set(k, a(st)); }};
}

template <class Access> Binding boolean(const char* r, const char* s, Access a)
{
    return {{r, s, Kind::Boolean},
        [a](const NamedStrings& p, ChartState& st, const QString& k) {
            // The accessor must give a bool lvalue, so Get(key, bool&) can fill the field
            // directly.
            bool& target = a(st);
            p.Get(k, target);
        },
        [a](NamedStrings& p, const ChartState& st, const QString& k) { p.Set(k, bool(a(st))); }};
}

// Read as a 64-bit number, checked against int and then against valid, and only then narrowed. A
// stored 3 for "Flg_PlsFakt" fails between(0, 2) and keeps the current value. Writing goes through
// the double setter.
template <class Access> Binding integer(const char* r, const char* s, Access a, IntRange valid = anyInt)
{
    return {{r, s, Kind::Integer},
        [a, valid](const NamedStrings& p, ChartState& st, const QString& k) {
            qint64 v = 0;
            if (p.Get(k, v) && anyInt(st, v) && valid(st, v))
                a(st) = static_cast<int>(v);
        },
        [a](NamedStrings& p, const ChartState& st, const QString& k) { p.Set(k, static_cast<double>(a(st))); }};
}

// The value is assigned only if it parses and passes valid; "Rhythmus" 0 or below is ignored.
template <class Access> Binding number(const char* r, const char* s, Access a, std::function<bool(double)> valid)
{
    return {{r, s, Kind::Double},
        [a, valid](const NamedStrings& p, ChartState& st, const QString& k) {
            double v = 0.0;
            if (p.Get(k, v) && valid(v))
                a(st) = v;
        },
        [a](NamedStrings& p, const ChartState& st, const QString& k) { p.Set(k, a(st)); }};
}

// The same name is used for reading and saving. A stored "FF8000" becomes the Rgb 0xFF8000, and
// the writer splits that into 255, 128, 0.
template <class Access> Binding colour(const char* key, Access a)
{
    return {{key, key, Kind::Colour},
        [a](const NamedStrings& p, ChartState& st, const QString& k) {
            QColor c;
            if (p.Get(k, c))
                a(st) = (Rgb(c.red()) << 16) | (Rgb(c.green()) << 8) | Rgb(c.blue());
        },
        [a](NamedStrings& p, const ChartState& st, const QString& k) {
            const Rgb v = a(st);
            p.Set(k, QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)));
        }};
}

// A stored list is padded from the current one, so elements added to the setting stay present.
template <class Access> Binding textList(const char* r, const char* s, Access a)
{
    return {{r, s, Kind::TextList},
        [a](const NamedStrings& p, ChartState& st, const QString& k) {
            QStringList v;
            if (!p.Get(k, v))
                return;
            padFrom(v, a(st));
            a(st) = v;
        },
        [a](NamedStrings& p, const ChartState& st, const QString& k) { p.Set(k, a(st)); }};
}

template <class Access> Binding booleanList(const char* r, const char* s, Access a)
{
    return {{r, s, Kind::BooleanList},
        [a](const NamedStrings& p, ChartState& st, const QString& k) {
            QList<bool> v;
            if (!p.Get(k, v))
                return;
            padFrom(v, a(st));
            a(st) = v;
        },
        [a](NamedStrings& p, const ChartState& st, const QString& k) { p.Set(k, QList<bool>(a(st))); }};
}

template <class Access>
Binding numberList(const char* r, const char* s, Access a, std::function<bool(double)> validElement)
{
    // A list with an element that is no number is ignored whole. Stored {1, -2, 3} for "Orbis"
    // with current {5, 6, 7, 8} becomes {1, 6, 3, 8}.
    return {{r, s, Kind::DoubleList},
        [a, validElement](const NamedStrings& p, ChartState& st, const QString& k) {
            QList<double> v;
            if (!p.Get(k, v))
                return;
            const QList<double>& current = a(st);
            // An unusable entry keeps the setting's entry at that place.
            for (qsizetype i = 0; i < v.size(); ++i) {
                if (!validElement(v[i]) && i < current.size())
                    v[i] = current[i];
            }
            padFrom(v, current);
            a(st) = v;
        },
        [a](NamedStrings& p, const ChartState& st, const QString& k) { p.Set(k, QList<double>(a(st))); }};
}

// A generic lambda returning a reference: mutable for readers, and const for writers given a const
// ChartState.
#define VK_FIELD(path)                                                                                                 \
    [](auto& st) -> auto&                                                                                              \
    {                                                                                                                  \
        return st.path;                                                                                                \
    }

// Built once, on first use. Order matters: "DruckModi" comes before "PrtMStart", whose range check
// uses the size of prtModi.
const QList<Binding>& bindings()
{
    static const QList<Binding> table = [] {
        // Glyph sizes in points; a size below 1 leaves nothing to draw.
        const IntRange glyphSize = between(1, 1000);
        QList<Binding> t {
            textList("ACuhr", "ACuhr", VK_FIELD(tables.Acuhr)),
            textList("ArtStr", "ArtStr", VK_FIELD(tables.ArtStr)),
            integer("BVersion", "BVersion", VK_FIELD(texts.BVersion)),
            booleanList("ChkB", "ChkB", VK_FIELD(display.cb)),
            boolean("flg_AL", "Flg_AL", VK_FIELD(display.flg_AktLine)),
            boolean("flg_Axes", "Flg_Axes", VK_FIELD(display.Flg_Axes)),
            boolean("flg_GSP", "Flg_GSP", VK_FIELD(display.flg_GSP)),
            boolean("flg_HausNrn", "Flg_HausNrn", VK_FIELD(display.flg_HausNrn)),
            boolean("flg_HorArt", "Flg_HorArt", VK_FIELD(display.flg_HorArt)),
            integer("Flg_PlsFakt", "Flg_PlsFakt", VK_FIELD(display.Flg_PlsFakt), between(0, 2)),
            boolean("flg_Pplus", "Flg_Pplus", VK_FIELD(display.flg_Pplus)),
            integer("Flg_Rahmen", "Flg_Rahmen", VK_FIELD(display.Flg_SetRahmen)),
            boolean("flg_RR", "Flg_RR", VK_FIELD(display.flg_RR)),
            boolean("Flg_ShowHSer", "Flg_ShowHSer", VK_FIELD(display.Flg_ShowHSer)),
            boolean("flg_sMondKn", "Flg_sMondKn", VK_FIELD(display.Flg_sMondKn)),
            boolean("Flg_dbChanged", "Flg_dbChanged", VK_FIELD(texts.Flg_DbChanged)),
            colour("ColorACMC", VK_FIELD(colors.ColorACMC)),
            colour("ColorAktGrad", VK_FIELD(colors.ColorAktGrad)),
            colour("ColorAktPunkt", VK_FIELD(colors.ColorAktPunkt)),
            colour("ColorCircles", VK_FIELD(colors.ColorCircles)),
            colour("ColorEphe", VK_FIELD(colors.colorEphe)),
            colour("ColorFenster", VK_FIELD(colors.ColorFenster)),
            colour("ColorFrames", VK_FIELD(colors.ColorFrames)),
            colour("ColorGSP_Grad", VK_FIELD(colors.ColorGSP_Grad)),
            colour("ColorHsNrn", VK_FIELD(colors.ColorHsNrn)),
            colour("ColorLP", VK_FIELD(colors.ColorLP)),
            colour("ColorRadixPls", VK_FIELD(colors.ColorRadixPls)),
            colour("ColorRR", VK_FIELD(colors.ColorRR)),
            colour("ColorSignatur", VK_FIELD(colors.ColorSignatur)),
            colour("ColorTextfeld", VK_FIELD(colors.ColorTextfeld)),
            colour("ColorTK_Kreis", VK_FIELD(colors.ColorTK_Kreis)),
            colour("ColorTransPls", VK_FIELD(colors.ColorTransPls)),
            colour("ColorVerbund", VK_FIELD(colors.ColorVerbund)),
            textList("DruckModi", "DruckModi", VK_FIELD(print.prtModi)),
            integer("EphemTyp", "EphemTyp", VK_FIELD(sizes.ephtyp)),
            textList("Fonts", "Fonts", VK_FIELD(tables.AstroFont)),
            integer("HsNrnFntSize", "HsNrnFntSize", VK_FIELD(sizes.HsNrnFntSize), glyphSize),
            textList("HausNrStr", "HausNrStr", VK_FIELD(tables.HausNrStr)),
            textList("Konst", "Konst", VK_FIELD(tables.konstz)),
            text("LPText", "LPText", VK_FIELD(display.LPTxt)),
            // Orbs in degrees, 0 or more.
            numberList("Orbis", "Orbis", VK_FIELD(tables.orbis), [](double v) { return v >= 0.0; }),
            text("pagescale", "pagescale", VK_FIELD(sizes.prevscale)),
            integer("P_Size", "P_Size", VK_FIELD(sizes.P_Size), glyphSize),
            textList("Plz", "Plz", VK_FIELD(tables.plz)),
            // A row of the print presets (read before this key).
            integer("PrtMStart", "PrtMStart", VK_FIELD(print.prtMStart),
                [](const ChartState& st, qint64 v) { return v >= 0 && v < st.print.prtModi.size(); }),
            boolean("PrtState", "PrtState", VK_FIELD(print.prt_State)),
            textList("Rhythmen", "Rhythmen", VK_FIELD(trigger.rhList)),
            // Years per house of the age point.
            number("Rhythmus", "Rhythmus", VK_FIELD(trigger.rhythmus), [](double v) { return v > 0.0; }),
            text("Signatur", "Signatur", VK_FIELD(texts.ownerSignature)),
            // 0 Moshier, 1 DE406, 2 DE422, 3 DE431.
            integer("SetEphem", "SetEphem", VK_FIELD(tables.ephIndex), between(0, 3)),
            integer("vbNr", "vbNr", VK_FIELD(texts.VbNr)),
            textList("Tkz", "Tkz", VK_FIELD(tables.tkz)),
            text("PfadDuvirOv", "PfadDuvirOV", VK_FIELD(paths.PfadDuvirov)),
            text("PfadBackup", "PfadBackup", VK_FIELD(paths.PfadAstroBackups)),
            text("PfadDuvirOvBkup", "PfadDuvirOVBkup", VK_FIELD(texts.PfadDuvirOvBkup)),
            text("PfadAAF", "PfadAAF", VK_FIELD(paths.Pfad_AAF)),
            textList("Pfade", "Pfade", VK_FIELD(paths.Pfade)),
            text("PfadInfoTexte", "PfadInfoTexte", VK_FIELD(paths.PfadAstroTexte)),
        };
        return t;
    }();
    return table;
}

#undef VK_FIELD

}

// Keys in table order, the same order read and store use.
QList<Key> keys()
{
    QList<Key> out;
    for (const Binding& b : bindings())
        out << b.key;
    return out;
}

// Each reader uses the read name. Read and save names differ at most in letter case, and
// NamedStrings folds case, so both reach one entry.
void read(const NamedStrings& prefs, ChartState& state)
{
    for (const Binding& b : bindings())
        b.read(prefs, state, QString::fromLatin1(b.key.readKey));
    // The help addresses have no keys of their own: entries 0 to 3 of "Pfade".
    PathSettings& p = state.paths;
    QString* const help[] = {&p.hilfeOrte, &p.hilfeZeitzonen, &p.hilfeSommerzeiten, &p.hilfeLaenderAbk};
    // A "Pfade" shorter than four entries fills only the help paths it covers; the others keep
    // their values.
    for (qsizetype i = 0; i < 4 && i < p.Pfade.size(); ++i)
        *help[i] = p.Pfade.at(i);
    // Folders chosen with the folder chooser were once stored with each blank
    // escaped for a shell ("-\ AAF/"); their readers need the plain path.
    for (QString* folder : {&p.PfadAstroBackups, &p.Pfad_AAF})
        folder->replace(QStringLiteral("\\ "), QStringLiteral(" "));
}

// Writing under the save name replaces the file's spelling of the key, as Set stores the spelling
// it was given.
void store(NamedStrings& prefs, const ChartState& state)
{
    for (const Binding& b : bindings())
        b.write(prefs, state, QString::fromLatin1(b.key.saveKey));
}

}

namespace Module1 {

bool PrefsGet()
{
    // Always returns true; readers that find no usable entry keep the state's values.
    PrefKeys::read(PreferenceX::Prefs(), m1());
    return true;
}

bool PrefsSave()
{
    NamedStrings& prefs = PreferenceX::Prefs();
    PrefKeys::store(prefs, m1());
    // Saves to the file last read or saved; false when nothing could be written.
    return prefs.Save();
}

}
