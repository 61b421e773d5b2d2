/*
 * Packs chart flags into one word and copies the entry record to and from its derived-chart copies
 * on the shared state m1(). Each save stores the current flag word in the entry's HFlags, then
 * copies fields 0..21. Each restore copies the fields back and then decodes HFlags.
 * ClearOldFlagsAndTmpX drops the derived-chart state, and GetHorArt turns a name or field 16 into
 * a chart-kind number.
 */
#include "core/EntryRecord.h"

#include "core/ChartEvents.h"
#include "core/TextHelpers.h"

namespace Module1 {

namespace {
// Fields 0..21; field 22 is never copied.
void copyFields(const EingRecord& from, EingRecord& to)
{
    for (int i = 0; i < EingField::Unused; ++i)
        to[size_t(i)] = from[size_t(i)];
}

void save(EingRecord& copy)
{
    EntryState& e = m1().entry;
    e.HFlags = HFlags_Encode();
    copyFields(e.Eing, copy);
}

void restore(const EingRecord& copy)
{
    EntryState& e = m1().entry;
    copyFields(copy, e.Eing);
    // This decodes whatever HFlags holds now, which the latest save of any copy has overwritten.
    HFlags_Decode(e.HFlags);
}
}

qint64 encodeHFlags(const HFlagsFields& f)
{
    qint64 w = 0;
    if (f.Flg_Jul)
        w += 1;
    if (f.Flg_BC)
        w += 2;
    // Each value sets one bit: {true, false, 2, 1} gives 1 + (4 << 2) + (64 << 1) = 1 + 16 + 128 =
    // 145.
    if (f.ephIndex >= 0 && f.ephIndex <= 3)
        w += qint64(4) << f.ephIndex;
    if (f.HTypNr >= 0 && f.HTypNr <= 4)
        w += qint64(64) << f.HTypNr;
    return w;
}

bool Flg_Pos(qint64 value, int position)
{
    // Position 63, the sign bit, is refused like negative positions.
    if (position < 0 || position > 62)
        return false;
    return (value >> position) & 1;
}

HFlagsFields decodeHFlags(qint64 word, const HFlagsFields& current)
{
    HFlagsFields f = current;
    f.Flg_Jul = Flg_Pos(word, 0);
    f.Flg_BC = Flg_Pos(word, 1);
    // Without an ephemeris bit, ephIndex stays 3; the word 145 decodes back to Julian, ephIndex 2
    // and HTypNr 1.
    f.ephIndex = 3;
    for (int i = 0; i < 4; ++i) {
        if (Flg_Pos(word, 2 + i)) {
            f.ephIndex = i;
            break;
        }
    }
    for (int i = 0; i < 5; ++i) {
        if (Flg_Pos(word, 6 + i)) {
            f.HTypNr = i;
            break;
        }
    }
    return f;
}

qint64 HFlags_Encode()
{
    const ChartState& s = m1();
    return encodeHFlags({s.entry.Flg_Jul, s.entry.Flg_BC, s.tables.ephIndex, s.entry.HTypNr});
}

void HFlags_Decode(qint64 word)
{
    ChartState& s = m1();
    const HFlagsFields f = decodeHFlags(word, {s.entry.Flg_Jul, s.entry.Flg_BC, s.tables.ephIndex, s.entry.HTypNr});
    s.entry.Flg_Jul = f.Flg_Jul;
    s.entry.Flg_BC = f.Flg_BC;
    s.tables.ephIndex = f.ephIndex;
    s.entry.HTypNr = f.HTypNr;
}

void EingToTmp()
{
    save(m1().entry.tmp_Eing);
}

void EingToTmpA()
{
    m1().mode.flg_Aeq = true;
    save(m1().entry.tmpA_Eing);
}

void EingToTmpS()
{
    save(m1().entry.TmpS_Eing);
}

void EingToTmpP()
{
    save(m1().entry.tmpP_Eing);
}

void EingToTmpT()
{
    // An existing transit copy is not overwritten while Flg_Trans is set.
    if (m1().mode.Flg_Trans)
        return;
    save(m1().entry.TmpT_Eing);
}

void Tmp2Eing()
{
    restore(m1().entry.tmp_Eing);
}

void TmpA2Eing()
{
    restore(m1().entry.tmpA_Eing);
}

void TmpS2Eing()
{
    restore(m1().entry.TmpS_Eing);
}

void TmpP2Eing()
{
    restore(m1().entry.tmpP_Eing);
}

void TmpT2Eing()
{
    restore(m1().entry.TmpT_Eing);
}

void ClearOldFlagsAndTmpX()
{
    ChartState& s = m1();
    s.entry.Flg_Jul = false;
    s.mode.flg_sept = false;
    s.mode.flg_Aeq = false;
    s.mode.flg_PAx = false;
    for (int i = 0; i <= 20; ++i) {
        const size_t k = size_t(i);
        s.entry.TmpS_Eing[k].clear();
        s.entry.tmpA_Eing[k].clear();
        s.entry.tmpP_Eing[k].clear();
        s.entry.tmp_Eing[k].clear();
        // With i from 17 to 20, k - 1 clears Eing fields 16..19.
        if (i >= 17)
            s.entry.Eing[k - 1].clear();
    }
    emit chartEvents().derivedChartsCleared();
}

int GetHorArt(const QString& name)
{
    return GetHorArt(m1().entry, name);
}

int GetHorArt(EntryState& entry, const QString& name)
{
    QString& field16 = entry.Eing[EingField::HTitel];
    QString n = name;
    // A field 16 with a leading number ("10.Septar") gives the name after its first point.
    if (TextHelpers::leadingNumber(field16) != 0.0)
        n = field16.section(QLatin1Char('.'), 1, 1);

    static const char16_t* const names[] = {u"Radix", u"MC", u"Aequinox", u"Ingress", u"Septar"};
    int result = 0;
    for (int i = 0; i < 5; ++i) {
        if (TextHelpers::sameText(n, QStringView(names[i]))) {
            result = i;
            // Septar leaves field 16 as it was; an unknown name gives 0 and rewrites nothing.
            if (i < 4)
                field16 = QString::fromUtf16(names[i]);
            break;
        }
    }
    // HTyp is filled at start-up; the built-in codes stand in before that.
    static const char* const codes[] = {"Ra", "MC", "Ae", "In", "Se"};
    // An HTyp list shorter than the kind number falls back to the built-in code.
    entry.HorArt = result < entry.HTyp.size() ? entry.HTyp[result] : QLatin1String(codes[result]);
    return result;
}

}
