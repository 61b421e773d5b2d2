/*
 * Tests how Module1 packs an entry's calendar, ephemeris and chart-kind settings into the HFlags
 * word and back, how the entry record Eing is saved to and restored from its copies, and how a
 * chart name is mapped to a kind. The encoder exists twice: as a pure function on a struct, and as
 * HFlags_Encode, which reads the shared state. The decoder writes into the shared state. init
 * resets that state and applies start-up values before every slot, so tables such as HTyp are
 * filled. The encode rows fix the bit values: Julian 1, BC 2, ephemeris 0 to 3 as 4 to 32, kind 0
 * to 4 as 64 to 1024.
 */
#include "core/EntryRecord.h"
#include "core/ChartEvents.h"

#include <QTest>
#include <QSignalSpy>

class TstEntryRecord : public QObject {
    Q_OBJECT
private slots:
    void init();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void roundTripEveryWord();
    void flgPos_data();
    void flgPos();
    void saveAndRestore();
    void restoreTakesFlagsFromTheWord();
    void transitSaveSkippedWhileOverlayShown();
    void equinoxSaveSetsFlag();
    void clearOldFlags();
    void getHorArt_data();
    void getHorArt();
};

void TstEntryRecord::init()
{
    resetChartState();
    applyStartupValues(m1(), QDate(2026, 1, 1));
}

void TstEntryRecord::encode_data()
{
    QTest::addColumn<bool>("jul");
    QTest::addColumn<bool>("bc");
    QTest::addColumn<int>("eph");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("word");
    // 72 = 8 for ephemeris 1 plus 64 for kind 0. With ephemeris 0 the ephemeris bit is 4, giving
    // 68.
    QTest::newRow("radix DE406") << false << false << 1 << 0 << qint64(72);
    QTest::newRow("radix Moshier") << false << false << 0 << 0 << qint64(68);
    // 1057 = 1 for Julian + 32 for ephemeris 3 + 1024 for kind 4.
    QTest::newRow("Julian DE431 Septar") << true << false << 3 << 4 << qint64(1057);
    QTest::newRow("BC DE422 ingress") << false << true << 2 << 3 << qint64(2 + 16 + 512);
    // Ephemeris 7 and kind -1 have no bit, so only Julian 1 and BC 2 remain, giving 3.
    QTest::newRow("out of range adds nothing") << true << true << 7 << -1 << qint64(3);
}

void TstEntryRecord::encode()
{
    QFETCH(bool, jul);
    QFETCH(bool, bc);
    QFETCH(int, eph);
    QFETCH(int, kind);
    QFETCH(qint64, word);
    QCOMPARE(Module1::encodeHFlags({jul, bc, eph, kind}), word);
    m1().entry.Flg_Jul = jul;
    m1().entry.Flg_BC = bc;
    m1().tables.ephIndex = eph;
    m1().entry.HTypNr = kind;
    QCOMPARE(Module1::HFlags_Encode(), word);
    QCOMPARE(m1().entry.HFlags, qint64(0)); // the encoder writes nothing
}

void TstEntryRecord::decode_data()
{
    QTest::addColumn<qint64>("word");
    QTest::addColumn<bool>("jul");
    QTest::addColumn<bool>("bc");
    QTest::addColumn<int>("eph");
    QTest::addColumn<int>("kind");
    // HTypNr is 2 before each decode.
    QTest::newRow("1057") << qint64(1057) << true << false << 3 << 4;
    // With no ephemeris bit the index becomes 3, and with no kind bit HTypNr keeps its 2. Flg_Jul,
    // set to true before, is cleared.
    QTest::newRow("0 keeps the kind, DE431") << qint64(0) << false << false << 3 << 2;
    // 8 + 16 holds the bits of ephemeris 1 and 2, and the decoder takes 1.
    QTest::newRow("bits 3 and 4: lowest wins") << qint64(8 + 16) << false << false << 1 << 2;
    // 128 and 512 are the bits of kinds 1 and 3, so kind 1 wins; the 4 gives ephemeris 0.
    QTest::newRow("bits 7 and 9: lowest wins") << qint64(128 + 512 + 4) << false << false << 0 << 1;
    // Bit 40 and 2048 belong to no field and are dropped; 64 + 8 decode to kind 0 and ephemeris 1.
    QTest::newRow("high bits ignored") << qint64((1LL << 40) + 2048 + 64 + 8) << false << false << 1 << 0;
}

void TstEntryRecord::decode()
{
    QFETCH(qint64, word);
    m1().entry.HTypNr = 2;
    m1().entry.Flg_Jul = true;
    Module1::HFlags_Decode(word);
    QTEST(m1().entry.Flg_Jul, "jul");
    QTEST(m1().entry.Flg_BC, "bc");
    QTEST(m1().tables.ephIndex, "eph");
    QTEST(m1().entry.HTypNr, "kind");
}

void TstEntryRecord::roundTripEveryWord()
{
    // 2 × 2 × 4 × 5 = 80 combinations, all within the encodable ranges, and each must survive a
    // decode and re-encode unchanged.
    for (int jul = 0; jul < 2; ++jul)
        for (int bc = 0; bc < 2; ++bc)
            for (int eph = 0; eph < 4; ++eph)
                for (int kind = 0; kind < 5; ++kind) {
                    const qint64 w = Module1::encodeHFlags({bool(jul), bool(bc), eph, kind});
                    QCOMPARE(Module1::encodeHFlags(Module1::decodeHFlags(w)), w);
                }
}

void TstEntryRecord::flgPos_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("set");
    // 5 is binary 101, so bits 0 and 2 are set and bits 1 and 3 are not.
    QTest::newRow("5 at 0") << qint64(5) << 0 << true;
    QTest::newRow("5 at 2") << qint64(5) << 2 << true;
    QTest::newRow("5 at 1") << qint64(5) << 1 << false;
    QTest::newRow("5 at 3") << qint64(5) << 3 << false;
    QTest::newRow("0 at 0") << qint64(0) << 0 << false;
    // Positions outside the 64-bit word give false.
    QTest::newRow("negative position") << qint64(5) << -1 << false;
    QTest::newRow("position past the word") << qint64(5) << 80 << false;
}

void TstEntryRecord::flgPos()
{
    QFETCH(qint64, value);
    QFETCH(int, position);
    QFETCH(bool, set);
    QCOMPARE(Module1::Flg_Pos(value, position), set);
}

void TstEntryRecord::saveAndRestore()
{
    EingRecord& e = m1().entry.Eing;
    for (int i = 0; i < 23; ++i)
        e[size_t(i)] = QStringLiteral("f%1").arg(i);
    // EingToTmp copies fields 0 to 21 into tmp_Eing. Tmp2Eing copies the same fields back, so
    // field 22 keeps "changed".
    Module1::EingToTmp();
    QCOMPARE(m1().entry.tmp_Eing[21], QStringLiteral("f21"));
    QVERIFY(m1().entry.tmp_Eing[22].isEmpty()); // field 22 is never copied
    for (int i = 0; i < 23; ++i)
        e[size_t(i)] = QStringLiteral("changed");
    Module1::Tmp2Eing();
    for (int i = 0; i < 22; ++i)
        QCOMPARE(e[size_t(i)], QStringLiteral("f%1").arg(i));
    QCOMPARE(e[22], QStringLiteral("changed"));
}

void TstEntryRecord::restoreTakesFlagsFromTheWord()
{
    m1().entry.Flg_Jul = true;
    m1().tables.ephIndex = 2;
    // Saving to TmpS also stores the flags: 1 for Julian + 16 for ephemeris 2 + 64 for kind 0 =
    // 81.
    Module1::EingToTmpS();
    QCOMPARE(m1().entry.HFlags, qint64(1 + 16 + 64));
    m1().entry.Flg_Jul = false;
    m1().tables.ephIndex = 0;
    // Restoring decodes that word, so Flg_Jul and ephIndex come back from the saved flags rather
    // than from the fields changed since.
    Module1::TmpS2Eing();
    QVERIFY(m1().entry.Flg_Jul);
    QCOMPARE(m1().tables.ephIndex, 2);
    // A copy that was never saved empties the record.
    m1().entry.Eing[1] = QStringLiteral("Anna");
    Module1::TmpP2Eing();
    QVERIFY(m1().entry.Eing[1].isEmpty());
}

void TstEntryRecord::transitSaveSkippedWhileOverlayShown()
{
    m1().entry.Eing[1] = QStringLiteral("Radix");
    Module1::EingToTmpT();
    m1().mode.Flg_Trans = true;
    m1().entry.HFlags = 999;
    m1().entry.Eing[1] = QStringLiteral("Transit");
    // While the transit overlay is shown, this second save leaves both TmpT_Eing and HFlags
    // untouched, so the radix copy survives.
    Module1::EingToTmpT();
    QCOMPARE(m1().entry.TmpT_Eing[1], QStringLiteral("Radix"));
    QCOMPARE(m1().entry.HFlags, qint64(999));
}

void TstEntryRecord::equinoxSaveSetsFlag()
{
    Module1::EingToTmpA();
    QVERIFY(m1().mode.flg_Aeq);
}

void TstEntryRecord::clearOldFlags()
{
    EntryState& s = m1().entry;
    for (int i = 0; i < 23; ++i) {
        const QString v = QStringLiteral("v%1").arg(i);
        // Every record gets the same values, so the checks can tell which fields each record
        // loses.
        s.Eing[size_t(i)] = s.tmp_Eing[size_t(i)] = s.tmpA_Eing[size_t(i)] = s.TmpS_Eing[size_t(i)]
            = s.tmpP_Eing[size_t(i)] = s.TmpT_Eing[size_t(i)] = v;
    }
    s.Flg_Jul = true;
    m1().mode.flg_sept = m1().mode.flg_Aeq = m1().mode.flg_PAx = true;
    m1().mode.Flg_Trans = true;
    // The spy has to be connected before the call, or the signal would not be counted.
    QSignalSpy cleared(&chartEvents(), &ChartEvents::derivedChartsCleared);

    Module1::ClearOldFlagsAndTmpX();

    QVERIFY(!s.Flg_Jul);
    QVERIFY(!m1().mode.flg_sept && !m1().mode.flg_Aeq && !m1().mode.flg_PAx);
    QVERIFY(m1().mode.Flg_Trans);
    // The four copies lose fields 0 to 20 and keep 21 and 22. TmpT_Eing keeps every field, and
    // Eing loses only fields 16 to 19.
    for (const EingRecord* copy : {&s.tmp_Eing, &s.tmpA_Eing, &s.TmpS_Eing, &s.tmpP_Eing}) {
        for (int i = 0; i <= 20; ++i)
            QVERIFY((*copy)[size_t(i)].isEmpty());
        QCOMPARE((*copy)[21], QStringLiteral("v21"));
        QCOMPARE((*copy)[22], QStringLiteral("v22"));
    }
    for (int i = 0; i < 23; ++i)
        QCOMPARE(s.TmpT_Eing[size_t(i)], QStringLiteral("v%1").arg(i));
    QCOMPARE(s.Eing[15], QStringLiteral("v15"));
    for (int i = 16; i <= 19; ++i)
        QVERIFY(s.Eing[size_t(i)].isEmpty());
    QCOMPARE(s.Eing[20], QStringLiteral("v20"));
    QCOMPARE(cleared.count(), 1); // the windows release their marks
}

void TstEntryRecord::getHorArt_data()
{
    QTest::addColumn<QString>("field16");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("horArt");
    QTest::addColumn<QString>("field16After");
    // The name picks the kind without regard to case, and HorArt becomes the HTyp entry of that
    // kind. In these rows field 16 is written only where it started empty, and then with the name
    // in its stored spelling, so "aequinox" becomes "Aequinox".
    QTest::newRow("numbered Septar") << "10.Septar"
                                     << "Radix" << 4 << "Se"
                                     << "10.Septar";
    QTest::newRow("ingress") << "Ingress"
                             << "Ingress" << 3 << "In"
                             << "Ingress";
    QTest::newRow("unknown name") << "Radix"
                                  << "Horoskop" << 0 << "Ra"
                                  << "Radix";
    QTest::newRow("case blind") << ""
                                << "aequinox" << 2 << "Ae"
                                << "Aequinox";
    QTest::newRow("MC writes field 16") << ""
                                        << "mc" << 1 << "MC"
                                        << "MC";
    QTest::newRow("plain Septar keeps field 16") << "x"
                                                 << "Septar" << 4 << "Se"
                                                 << "x";
}

void TstEntryRecord::getHorArt()
{
    QFETCH(QString, field16);
    QFETCH(QString, name);
    m1().entry.Eing[EingField::HTitel] = field16;
    QTEST(Module1::GetHorArt(name), "kind");
    QTEST(m1().entry.HorArt, "horArt");
    QTEST(m1().entry.Eing[EingField::HTitel], "field16After");
}

QTEST_GUILESS_MAIN(TstEntryRecord)
#include "tst_entryrecord.moc"
