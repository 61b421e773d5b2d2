#pragma once
// The shared state of the chart being worked on: the entry record and its saved
// copies, the chart flag word, the window registry, the chart results, the mode
// flags, the display settings and the glyph tables. One ChartState lives for the
// run, reached through m1(); every window reads and writes it on the GUI thread.
//
// Each member carries its built-in default; applyStartupValues() puts the tables
// and start values in place that start-up sets before the preferences are read.
// The German names are kept as field names so each value can be found by name.
//
// Pictures (page pictures, print pictures) and the database connection are not
// kept here: they belong to the print path and the database library.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <bitset>
#include <optional>

// The entry record and its copies: 23 texts, fields 0..22.
using EingRecord = std::array<QString, 23>;

// Field numbers of the entry record.
namespace EingField {
constexpr int Art = 0; // data-type digit + source digit
constexpr int VorName = 1;
constexpr int NachName = 2;
constexpr int GebDatum = 3; // "dd.MM.yyyy", " jul" appended for the Julian calendar
constexpr int GebZeit = 4; // "hh:mm:ss", local time
constexpr int OrtName = 5;
constexpr int OrtBreite = 6; // "48.03.25  N"
constexpr int UTDatum = 7; // universal-time date when its day differs, else empty
constexpr int OrtLaenge = 8; // "12.14.16  O"
constexpr int Flags = 9; // chart flag word as decimal text
constexpr int Land = 10; // country code
constexpr int ZZ = 11; // zone text "MEZ -1"
constexpr int SZ = 12; // summer-time hours
constexpr int UTZeit = 13; // universal time "hh:mm:ss"
constexpr int JulDatum = 14; // Julian day of the moment
constexpr int Quelle = 15;
constexpr int HTitel = 16; // chart-kind name, "10.Septar"
constexpr int Subtitle1 = 17;
constexpr int Subtitle2 = 18;
constexpr int Subtitle3 = 19;
constexpr int Kommentar = 20;
constexpr int ZoneName = 21; // "Europe/Berlin"
constexpr int Unused = 22; // never written, never copied
}

// Colours as 0xRRGGBB (the logic libraries do not link Qt Gui).
using Rgb = quint32;

// Window numbers of the registry Fenster.
namespace WindowSlot {
constexpr int Horoskop = 1;
constexpr int GebDaten = 2;
constexpr int SucheHoroskop = 3;
constexpr int Kommentar = 4; // TextFenster as comment window
constexpr int Septar = 5;
constexpr int TextFenster = 6;
constexpr int Vorschau = 7;
constexpr int Dateien = 8; // table editor
constexpr int Einstellungen = 9;
constexpr int Info = 10;
constexpr int ZZFenster = 11;
constexpr int Stepping1 = 13;
constexpr int GSPInfo2 = 14;
constexpr int GSPInfo = 15;
constexpr int Ausloesungen = 17;
constexpr int Aequinox = 18;
constexpr int Pl2MC = 19;
constexpr int HorDaten = 20;
constexpr int Ephemeride2 = 21;
constexpr int OrteFenster = 22;
constexpr int ProgressAnzeige1 = 23;
constexpr int About = 24;
constexpr int Koordinaten = 25;
constexpr int Wraster = 26; // print settings (no menu item, no position entry)
constexpr int SaveHorDialog = 27;
constexpr int SucheSpezial = 28;
constexpr int TextFindenFenster = 29;
constexpr int TransiteDlg = 30;
constexpr int Transitpunkte1 = 31;
constexpr int TZName = 32;
constexpr int UpdateWin = 33; // update window
constexpr int Count = 41; // slots 0..40
}

// What the time step holds of the chart it moves. A step changes the date,
// the time and what the computation derives from them, not the chart: the
// record the user chose is kept here, so that the step's "Abbruch" and the
// quit's comment save put back that record, and a comment's header names it.
struct StepHold {
    quint64 chart = 0; // EntryState::chartSerial of the chart moved
    // The record as the user chose it last: before the steps, or as stored
    // or loaded since (BirthEntry::ownNumber). Empty while no step moved it.
    std::optional<EingRecord> chosen;
    std::bitset<std::tuple_size_v<EingRecord>> moved; // the fields the steps changed since
    bool operator==(const StepHold&) const = default;
};

// Entry record, saved copies, chart flag word and chart kind.
struct EntryState {
    EingRecord Eing; // the chart being worked on
    EingRecord TrEing; // the transit overlay (second chart)
    EingRecord tmp_Eing; // radix while any derived chart is computed
    EingRecord tmpA_Eing; // radix while an equinox or ingress chart is shown
    EingRecord TmpS_Eing; // radix while a Septar chart is shown
    EingRecord tmpP_Eing; // radix while a body-on-an-angle chart is shown
    EingRecord TmpT_Eing; // radix while a transit moment is computed in its place

    qint64 HFlags = 0; // chart flag word (bits in EntryRecord.h)
    QString HorArt = QStringLiteral("Ra");
    QStringList HTyp; // start-up: "Ra", "MC", "Ae", "In", "Se"
    QString HsSystem = QStringLiteral("Placidus");
    bool Flg_Jul = false; // date in the Julian calendar
    bool Flg_BC = false; // date before Christ
    int HTypNr = 0; // chart kind 0..4
    qint64 HorRecNr = 0; // HRecNr of the stored chart, 0 while not stored
    QString Src_Art = QStringLiteral("0"); // data-type digit of the chart being entered
    QString Src_Qu = QStringLiteral("9"); // source digit
    // Which chart the entry holds, new whenever another chart takes its place
    // (markAnotherChart). A step of the time step, a comment, a subtitle or a
    // transit overlay changes the record but not the chart: the value stays.
    // A window that changes the chart notes the value it left, so it knows
    // later whether the chart is still its own. A road whose computation
    // fails puts back the whole entry, this with it.
    quint64 chartSerial = 0;
    // Set while the time step is open (BirthEntry::chosenRecord).
    StepHold steps;

    bool operator==(const EntryState&) const = default;
};

// Another chart takes the entry's place (a stored chart loaded, "Berechnen"
// of the birth-data window, the AC clock started, a derived chart shown or
// the radix back): the entry gets a serial never given before in the run.
void markAnotherChart(EntryState& entry);

// The birth-data window's own copy of the entry: what its fields, toggles,
// popups and the places and zone windows change while it is open, never the
// chart's entry. Taken from the chart when the window opens, or filled with a
// file's record by an AAF read that then opens the window over it. Only
// "Berechnen" puts it into the chart (BirthAcceptance::commit); leaving the
// window otherwise drops it. Everything that shows, stores or writes the
// chart reads `ChartState::entry`, never this.
struct EntryDraft {
    bool open = false; // the birth-data window works on it
    bool fromFile = false; // an AAF file's record: its comment came with it
    // Which opening of the copy this is (1, 2, ... in the run; 0 while none
    // is open): a comment window names the copy it edits by it.
    quint64 serial = 0;
    // The opening whose copy "Berechnen" put into the chart last; kept when
    // the copy is dropped or opened anew.
    quint64 committed = 0;
    EntryState entry;
    bool flg_AAF_Read = false; // the record came from an AAF file with a comment
    // Words typed in a comment window went into this copy's comment: leaving
    // without "Berechnen" drops them.
    bool commentTyped = false;
    // A one-line note on the AAF file just read ("only the first of 3
    // records"), shown once by the birth-data window when it opens.
    QString aafNote;
};

// Chart results and working values of the chart computation.
struct ChartResults {
    std::array<double, 12> pl {}; // degrees: 0..9 Sun..Pluto, 10 node, 11 opposite node
    std::array<double, 18> Hs {}; // cusps 1..12 at 0..11, 12 = cusp 1 again
    std::array<double, 15> hswidth {}; // house widths, 12 and 13 repeat houses 1 and 2
    std::array<double, 12> pl_dist {}; // place within the house on the rhythm scale
    std::array<QString, 12> plr; // motion mark "R", "D" or " "
    std::array<double, 12> trpl {}; // longitudes of the transit overlay
    std::array<std::array<int, 12>, 12> plasp {}; // aspect grid radix/radix
    std::array<std::array<int, 12>, 12> trasp {}; // aspect grid transit/radix
    double ramc = 0.0; // degrees
    double sternzeit = 0.0; // hours, ramc / 15
    double nutation = 0.0;
    double eklyptic = 0.0; // obliquity, degrees
    double deltaT = 0.0;
    double lilith = 0.0; // degrees
    double trueNode = 0.0; // true lunar node, degrees (mean node for a stored chart)
    QString HTTPantwort; // whole text of the last engine reply
    QString jdDate; // working date text of the chart computation
    QString ACGSP, GS, MCGSP, SoGSP; // group-fate texts
    QStringList position;
    QString calcmannor;
    double retrograd = -0.0004; // daily speed below: "R"
    double stationaer = 0.0004; // daily speed up to: "D"
};

// Age point and trigger state.
struct TriggerState {
    double rhythmus = 7.0; // length of one house in the unit of the rhythm row
    double auslfaktor = 1.0;
    QString AuslFaktorChr = QStringLiteral("J");
    int RhPos = 7;
    double offsGrad = -1.0;
    std::array<double, 4> AuslP {};
    std::array<QString, 10> aktuell;
    QVector<QVector<int>> auslAsp;
    QStringList AuslStrs; // start-up: "Hs1".."Hs12"
    QStringList rhList; // start-up: 56 rhythm rows
    QString AuslDatum; // start-up: today
    QDate aktDate; // start-up: today
    double AuslOffs = 0.0;
    QString aktP, aktP1;
    int aktStartpGr = 0;
    int aktStartpRh = 0;
    bool Flg_GradproJahr = false;
    bool Flg_Aktp = false;
    bool Flg_Ausl = false;
    bool flg_ready = false;
};

// Mode of the current chart.
struct ModeFlags {
    bool Flg_Trans = false;
    bool flg_TrNeu = false;
    bool flg_ShowActTr = false;
    bool flg_ShowHorTr = false;
    // The overlay waits for the row the horoscope list is to load: until then
    // the page shows no overlay (its bodies are those of an earlier one).
    bool flg_TrWait = false;
    bool Flg_ACUhr = false;
    int Timerflag = 0; // 2 while the AC clock runs, 0 when stopped
    bool Flg_Komment = false;
    bool flg_Aeq = false;
    bool flg_sept = false;
    bool flg_PAx = false;
    bool Flg_HsV = false;
    bool flg_AAF_Read = false;
    bool Flg_Stepp = false;
    bool Flg_HorText = false;
    bool Flg_Ephem = false;
    bool flg_horprt = false;
    bool Flg_Nackt = false;

    // Whether the page shows the transit overlay.
    bool transitsShown() const { return Flg_Trans && !flg_TrWait; }
};

// Window registry and window coordination flags.
struct WindowState {
    // Slot n holds the open window of number n; a closed (destroyed) window
    // reads as empty through QPointer.
    std::array<QPointer<QObject>, WindowSlot::Count> Fenster;
    bool isOpen(int slot) const { return slot >= 0 && slot < WindowSlot::Count && !Fenster[size_t(slot)].isNull(); }

    bool Flg_Info = false;
    bool Flg_SucheHor = false;
    int sSortColumn = 0;
    bool Flg_GebEingabe = false;
    bool Flg_Einstellungen = false;
    bool Flg_OrteWind = false;
    bool Flg_Textfile = false;
    bool flg_rtf = false;
    bool ErrFlg = false; // pending error of the date, time and coordinate checks
    bool Flg_DoBkup = false;
    bool Flg_FontChanged = false;
    bool flg_MKn = false;
    bool flg_DrawSPPls = false;
};

// Display options of the chart page (preference keys in comments).
struct DisplayOptions {
    bool flg_HorArt = true; // "Flg_HorArt"
    bool Flg_ShowHSer = true; // "Flg_ShowHSer"
    bool Flg_NoMinuteLines = true; // no key
    bool Flg_Axes = false; // "Flg_Axes"
    bool flg_AktLine = false; // "Flg_AL"
    bool flg_GSP = false; // "Flg_GSP"
    bool flg_HausNrn = false; // "Flg_HausNrn"
    bool Flg_sMondKn = false; // "Flg_sMondKn"
    bool flg_Pplus = false; // "Flg_Pplus"
    bool flg_RR = false; // "Flg_RR"
    bool bkp_flg_RR = false;
    bool flg_LP = false;
    bool flg_OldStyle = false;
    QString LPTxt; // "LPText"
    int Flg_PlsFakt = 0; // "Flg_PlsFakt"
    int Flg_SetRahmen = 0; // "Flg_Rahmen", frame layout 0..6
    QVector<bool> cb = QVector<bool>(13, false); // "ChkB"; start-up: 12 x true
};

// Display colours, 0xRRGGBB (preference key = name, colorEphe under "ColorEphe").
struct ColorSettings {
    Rgb ColorFenster = 0xFFFFF8;
    Rgb ColorTextfeld = 0xFFFFE5;
    Rgb ErrColor = 0xFFCCCC; // not stored
    Rgb ColorFrames = 0x555555;
    Rgb ColorCircles = 0x555555;
    Rgb ColorTK_Kreis = 0xFFFFFF;
    Rgb ColorACMC = 0x333333;
    Rgb ColorRadixPls = 0x000000;
    Rgb ColorTransPls = 0x505AFF;
    Rgb ColorVerbund = 0x04AD05;
    Rgb ColorAktGrad = 0x505AFF;
    Rgb ColorAktPunkt = 0xFF6400;
    Rgb ColorGSP_Grad = 0x505AFF;
    Rgb ColorRR = 0xCCCCCC;
    Rgb ColorHsNrn = 0x808080;
    Rgb ColorSignatur = 0xB4B4B4;
    Rgb ColorLP = 0x000000;
    Rgb colorEphe = 0x0080FF;
};

// Sizes and scales.
struct SizeSettings {
    double skalFaktor = 1.0; // chart page scale
    double vmax = 3.0;
    int P_Size = 30; // "P_Size"
    int HsNrnFntSize = 8; // "HsNrnFntSize"
    int HsNrnSize = 8;
    int ephtyp = 360; // "EphemTyp": 360, 90 or 45
    QString prevscale = QStringLiteral("50"); // "pagescale", percent
    double skalfaktor_e = 0.0;
    double scale = 0.0;
    double prtscale = 0.0; // printer dpi / 72
    int sMKn = 0;
    double sMKnPos = 0.0;
};

// Glyph and name tables, orbs, data types, ephemeris choice.
struct GlyphTables {
    QStringList plz = QStringList(12); // "Plz"; start-up 13 letters
    QStringList plzt = QStringList(12); // start-up "So".."Li"
    QStringList tkz = QStringList(14); // "Tkz"; start-up "N".."Y"
    QStringList tkzt = QStringList(14); // start-up "", "Wid".."Fis"
    QStringList konstz = QStringList(6); // "Konst"; start-up "", "1", "4", "3", "5"
    QStringList HausNrStr = QStringList(12); // "HausNrStr"; start-up "I".."XII"
    QStringList AstroFont = QStringList(4); // "Fonts"; entry 1 the glyph font
    QVector<int> aspwert = QVector<int>(6, 0); // start-up 0, 0, 45, 90, 180
    QVector<double> orbis = QVector<double>(8, 0.0); // "Orbis"; start-up 0.3, 7, 6, 3.5, 4, 4, 3
    QStringList ArtStr; // "ArtStr"
    QStringList QuellStr;
    QStringList Acuhr = QStringList(11); // "ACuhr": home record of the AC clock
    QString MonoSpFont = QStringLiteral("Lucida Console");
    int ephIndex = 1; // "SetEphem": 0 Moshier, 1 DE406, 2 DE422, 3 DE431
    QStringList ephName; // start-up "Moshier", "DE406", "DE422", "DE431"
};

// Folders, paths and help addresses.
struct PathSettings {
    QString PfadRsc;
    QString PfadJar;
    QString PfadEphe;
    QString PfadAstroDoks;
    QString PfadAstroBackups; // "PfadBackup"
    QString PfadDuvirov; // "PfadDuvirOV"
    QString PfadAstroTexte; // "PfadInfoTexte"
    QString Pfad_AAF = QStringLiteral("Documents/- AAF/"); // "PfadAAF"
    QString pfad; // engine prefix
    QStringList Pfade = QStringList(7); // "Pfade": help addresses in 0..3
    QString hilfeOrte = QStringLiteral("http://");
    QString hilfeZeitzonen = QStringLiteral("http://");
    QString hilfeSommerzeiten = QStringLiteral("http://");
    QString hilfeLaenderAbk = QStringLiteral("https://www.iso.org/obp/ui/#search/code/");
};

// Print state (the page pictures live with the print path).
struct PrintState {
    int DruckseiteW = 0, DruckseiteH = 0;
    int DruckblattW = 0, DruckblattH = 0;
    QString DruckformatStr;
    bool prtLandscape = false;
    QStringList prtModi = QStringList(7); // "DruckModi": name#frame#x#y#scale
    int prtMStart = 0; // "PrtMStart"
    bool prt_State = false; // "PrtState"
    int tmp_ans = 0;
};

// Time and calendar working values.
struct CalendarState {
    QString TZD = QStringLiteral("."); // date separator of the checks
    QString TZZ; // time separator; start-up ":"
    QString SepDate = QStringLiteral(".");
    double UTzeitkorr = 0.0; // hours of the last zone correction
    double jdUT = 0.0; // Julian day (UT) of the last universal-time computation
    int day = 0, month = 0, year = 0; // parts of the last Julian day converted
    double hour = 0.0;
};

// Parameters of the derived charts and the transit search.
struct DerivedParams {
    QString septNrStr = QStringLiteral("10");
    int AequPl = 0;
    QString AequJr;
    QString AequKl = QStringLiteral("0");
    int sel_M = 1; // 0 AC, 1 MC, 2 DC, 3 IC
    int sel_P = 0;
    QString SoFiMode = QStringLiteral("\"- total\"");
    QString MoFiMode = QStringLiteral("\"\"\"- total\"\"\"");
};

// Texts and values that only travel with the preferences.
struct TextState {
    QString ownerSignature; // "Signatur"
    std::array<QString, 21> vb;
    QString textfeldtxt;
    QString tst = QStringLiteral("\"\"");
    int BVersion = 11; // "BVersion"
    int VbNr = 7; // "vbNr"
    QString PfadDuvirOvBkup; // "PfadDuvirOVBkup"
    bool Flg_DbChanged = false; // "Flg_dbChanged"
};

struct ChartState {
    EntryState entry;
    ChartResults chart;
    TriggerState trigger;
    ModeFlags mode;
    WindowState windows;
    DisplayOptions display;
    ColorSettings colors;
    SizeSettings sizes;
    GlyphTables tables;
    PathSettings paths;
    PrintState print;
    CalendarState cal;
    DerivedParams derived;
    TextState texts;
    EntryDraft draft;
};

// The one state of the run.
ChartState& m1();
// Puts every value back to its built-in default (tests, a fresh start).
void resetChartState();

// The start-up values of the tables and trigger state (the part of start-up
// that needs no folders): glyph and name tables, aspwert, orbis, ArtStr,
// QuellStr, Acuhr, HTyp, ephName, rhList, AuslStrs, prtModi, cb, MonoSpFont,
// ephtyp, P_Size, prtMStart, TZZ, AuslDatum ("dd.MM.yyyy") and aktDate = today.
void applyStartupValues(ChartState& s, const QDate& today);
// The 56 rows of the rhythm list ("  1 G", "  1 J" ... " 343 J", "  1 M" ... " 121 M").
QStringList defaultRhythmList();
