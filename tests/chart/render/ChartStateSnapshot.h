/*
 * A snapshot is built by take, which binds each part of ChartState in turn and hands each field to
 * detail::add. detail::add streams each field through the put overload for its type into a
 * separate byte array keyed "group.field". differences then compares two such maps key by key.
 * Arrays and lists are written item by item, and StepHold is written field by field, so every leaf
 * value reaches an arithmetic, text or date writer.
 */
#pragma once
// Every field of a ChartState written into bytes, one entry per field named
// "struct.field", so two snapshots can be compared and a difference named.
// Numbers are kept bit for bit (NaN, −0), texts with their null state, lists
// with their length. The fields are listed by structured bindings: a field
// added to a struct of the chart state without being added here stops this
// file from compiling, so no field can be left out unnoticed.

#include "core/ChartState.h"

#include <QByteArray>
#include <QDataStream>
#include <QDate>
#include <QIODevice>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstring>
#include <type_traits>

namespace ChartStateSnapshot {

using Fields = QMap<QString, QByteArray>;

namespace detail {

template <typename T>
requires std::is_arithmetic_v<T>
void put(QDataStream& out, T v)
{
    // The value's own bytes are copied in the machine's byte order, so 0.0 and -0.0, or two NaNs
    // with different payloads, give different entries even though they compare equal.
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    out.writeRawData(bytes, int(sizeof(T)));
}

inline void put(QDataStream& out, const QString& v)
{
    // The null flag goes first, so a null and an empty text always differ in their bytes.
    out << v.isNull() << v;
}

inline void put(QDataStream& out, const QDate& v)
{
    out << v;
}

inline void put(QDataStream& out, const QPointer<QObject>& v)
{
    // Only the address is kept, so the entry changes when the guarded object is destroyed or
    // replaced, not when the object's contents change.
    put(out, quintptr(v.data()));
}

template <typename T> void put(QDataStream& out, const QList<T>& v)
{
    // The length comes first, so an emptied list still writes bytes and two lists that differ only
    // in size are told apart.
    put(out, qint64(v.size()));
    for (const T& x : v)
        put(out, x);
}

// No length is written, because N is fixed by the type and is the same in both snapshots.
template <typename T, size_t N> void put(QDataStream& out, const std::array<T, N>& v)
{
    for (const T& x : v)
        put(out, x);
}

inline void put(QDataStream& out, const StepHold& v)
{
    put(out, v.chart);
    // The presence flag is written whether or not chosen is set, so an unset value and a set one
    // never give the same bytes.
    put(out, v.chosen.has_value());
    if (v.chosen)
        put(out, *v.chosen);
    out << QString::fromStdString(v.moved.to_string());
}

template <typename... T> void add(Fields& fields, const char* group, const char* names, const T&... values)
{
    // The names come from the stringized argument list, for example "Eing, TrEing". After
    // splitting at commas they must be trimmed, and the i-th name belongs to the i-th value.
    const QStringList n = QString::fromLatin1(names).split(QLatin1Char(','));
    int i = 0;
    auto one = [&](const auto& value) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        put(out, value);
        // QMap::insert replaces an existing key, so a repeated group and name pair keeps only the
        // last value.
        fields.insert(QLatin1String(group) + QLatin1Char('.') + n.at(i++).trimmed(), bytes);
    };
    (one(values), ...);
}

}

// Binds the fields of `object` to the names given (all of them, in order) and
// adds each under "group.name".
#define VK_SNAPSHOT(fields, group, object, ...)                                                                        \
    do {                                                                                                               \
        const auto& [__VA_ARGS__] = (object);                                                                          \
        ChartStateSnapshot::detail::add(fields, group, #__VA_ARGS__, __VA_ARGS__);                                     \
    } while (false)

inline Fields take(const ChartState& st)
{
    Fields f;
    {
        // A new part of the chart state must be listed below as well.
        const auto& [entry, chart, trigger, mode, windows, display, colors, sizes, tables, paths, print, cal, derived,
            texts, draft]
            = st;
        // This binding only makes the compiler check that ChartState has exactly these fifteen
        // parts. Q_UNUSED silences the warnings for names that are never read.
        Q_UNUSED(entry);
        Q_UNUSED(chart);
        Q_UNUSED(trigger);
        Q_UNUSED(mode);
        Q_UNUSED(windows);
        Q_UNUSED(display);
        Q_UNUSED(colors);
        Q_UNUSED(sizes);
        Q_UNUSED(tables);
        Q_UNUSED(paths);
        Q_UNUSED(print);
        Q_UNUSED(cal);
        Q_UNUSED(derived);
        Q_UNUSED(texts);
        Q_UNUSED(draft);
    }
    // The structured binding inside VK_SNAPSHOT needs exactly as many names as the struct has
    // fields, so a missing or extra name fails to compile.
    VK_SNAPSHOT(f, "entry", st.entry, Eing, TrEing, tmp_Eing, tmpA_Eing, TmpS_Eing, tmpP_Eing, TmpT_Eing, HFlags,
        HorArt, HTyp, HsSystem, Flg_Jul, Flg_BC, HTypNr, HorRecNr, Src_Art, Src_Qu, chartSerial, steps);
    VK_SNAPSHOT(f, "chart", st.chart, pl, Hs, hswidth, pl_dist, plr, trpl, plasp, trasp, ramc, sternzeit, nutation,
        eklyptic, deltaT, lilith, trueNode, HTTPantwort, jdDate, ACGSP, GS, MCGSP, SoGSP, position, calcmannor,
        retrograd, stationaer);
    VK_SNAPSHOT(f, "trigger", st.trigger, rhythmus, auslfaktor, AuslFaktorChr, RhPos, offsGrad, AuslP, aktuell, auslAsp,
        AuslStrs, rhList, AuslDatum, aktDate, AuslOffs, aktP, aktP1, aktStartpGr, aktStartpRh, Flg_GradproJahr,
        Flg_Aktp, Flg_Ausl, flg_ready);
    VK_SNAPSHOT(f, "mode", st.mode, Flg_Trans, flg_TrNeu, flg_ShowActTr, flg_ShowHorTr, flg_TrWait, Flg_ACUhr,
        Timerflag, Flg_Komment, flg_Aeq, flg_sept, flg_PAx, Flg_HsV, flg_AAF_Read, Flg_Stepp, Flg_HorText, Flg_Ephem,
        flg_horprt, Flg_Nackt);
    VK_SNAPSHOT(f, "windows", st.windows, Fenster, Flg_Info, Flg_SucheHor, sSortColumn, Flg_GebEingabe,
        Flg_Einstellungen, Flg_OrteWind, Flg_Textfile, flg_rtf, ErrFlg, Flg_DoBkup, Flg_FontChanged, flg_MKn,
        flg_DrawSPPls);
    VK_SNAPSHOT(f, "display", st.display, flg_HorArt, Flg_ShowHSer, Flg_NoMinuteLines, Flg_Axes, flg_AktLine, flg_GSP,
        flg_HausNrn, Flg_sMondKn, flg_Pplus, flg_RR, bkp_flg_RR, flg_LP, flg_OldStyle, LPTxt, Flg_PlsFakt,
        Flg_SetRahmen, cb);
    VK_SNAPSHOT(f, "colors", st.colors, ColorFenster, ColorTextfeld, ErrColor, ColorFrames, ColorCircles, ColorTK_Kreis,
        ColorACMC, ColorRadixPls, ColorTransPls, ColorVerbund, ColorAktGrad, ColorAktPunkt, ColorGSP_Grad, ColorRR,
        ColorHsNrn, ColorSignatur, ColorLP, colorEphe);
    VK_SNAPSHOT(f, "sizes", st.sizes, skalFaktor, vmax, P_Size, HsNrnFntSize, HsNrnSize, ephtyp, prevscale,
        skalfaktor_e, scale, prtscale, sMKn, sMKnPos);
    VK_SNAPSHOT(f, "tables", st.tables, plz, plzt, tkz, tkzt, konstz, HausNrStr, AstroFont, aspwert, orbis, ArtStr,
        QuellStr, Acuhr, MonoSpFont, ephIndex, ephName);
    VK_SNAPSHOT(f, "paths", st.paths, PfadRsc, PfadJar, PfadEphe, PfadAstroDoks, PfadAstroBackups, PfadDuvirov,
        PfadAstroTexte, Pfad_AAF, pfad, Pfade, hilfeOrte, hilfeZeitzonen, hilfeSommerzeiten, hilfeLaenderAbk);
    VK_SNAPSHOT(f, "print", st.print, DruckseiteW, DruckseiteH, DruckblattW, DruckblattH, DruckformatStr, prtLandscape,
        prtModi, prtMStart, prt_State, tmp_ans);
    VK_SNAPSHOT(f, "cal", st.cal, TZD, TZZ, SepDate, UTzeitkorr, jdUT, day, month, year, hour);
    VK_SNAPSHOT(f, "derived", st.derived, septNrStr, AequPl, AequJr, AequKl, sel_M, sel_P, SoFiMode, MoFiMode);
    VK_SNAPSHOT(
        f, "texts", st.texts, ownerSignature, vb, textfeldtxt, tst, BVersion, VbNr, PfadDuvirOvBkup, Flg_DbChanged);
    {
        // entry is itself a struct with no single byte form. It is bound here only to keep the
        // field count checked, and its fields are added separately under "draft.entry".
        const auto& [open, fromFile, serial, committed, entry, flg_AAF_Read, commentTyped, aafNote] = st.draft;
        Q_UNUSED(entry);
        detail::add(f, "draft", "open,fromFile,serial,committed,flg_AAF_Read,commentTyped,aafNote", open, fromFile,
            serial, committed, flg_AAF_Read, commentTyped, aafNote);
    }
    VK_SNAPSHOT(f, "draft.entry", st.draft.entry, Eing, TrEing, tmp_Eing, tmpA_Eing, TmpS_Eing, tmpP_Eing, TmpT_Eing,
        HFlags, HorArt, HTyp, HsSystem, Flg_Jul, Flg_BC, HTypNr, HorRecNr, Src_Art, Src_Qu, chartSerial, steps);
    return f;
}

// The names of the fields whose bytes differ between two snapshots.
inline QStringList differences(const Fields& a, const Fields& b)
{
    QStringList out;
    // A key that is absent from b compares against the empty array that value returns. For
    // example, with a = {x, y} and b = {y, z}, where y differs, the result is x, y, then z.
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.value(it.key()) != it.value())
            out.append(it.key());
    // This second pass adds only keys that exist in b alone, so a key present in both maps appears
    // at most once.
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            out.append(it.key());
    return out;
}

}
