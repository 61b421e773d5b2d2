// Which group-fate window shows which text after a drawing of the age point,
// and when the windows close for other windows, on a recording stand-in for
// the windows.

#include "core/ChartState.h"
#include "triggers/GroupFateTexts.h"

#include <QMap>
#include <QSet>
#include <QTest>

namespace {

// Records open slots and their texts; setText also opens the slot and close drops both, so
// openness and text agree for the group-fate slots, while tests mark other slots (chart, preview)
// open by inserting into open directly, without a text.
class FakeWindows : public GroupFateWindows {
public:
    bool isOpen(int slot) const override { return open.contains(slot); }
    void setText(int slot, const QString& text) override
    {
        open.insert(slot);
        texts[slot] = text;
    }
    void close(int slot) override
    {
        open.remove(slot);
        texts.remove(slot);
    }

    QSet<int> open;
    // QMap::value yields an empty string for a slot never filled or already closed, which the
    // comparisons with an empty expected text rely on.
    QMap<int, QString> texts;
};

// Named after the windows' titles; per the rows below, GSPInfo receives the second point's text
// and GSPInfo2 the first's.
constexpr int kAphrodite = WindowSlot::GSPInfo;
constexpr int kPhaenomen = WindowSlot::GSPInfo2;
const QString kFirst = QStringLiteral("5º Bergsturz");
const QString kSecond = QStringLiteral("17º Messe");

}

class TestGroupFateTexts : public QObject {
    Q_OBJECT
private slots:
    void auslTexte_data();
    void auslTexte();
    void chkGSPInfoOpen_data();
    void chkGSPInfoOpen();
};

void TestGroupFateTexts::auslTexte_data()
{
    QTest::addColumn<bool>("bothOpenBefore"); // showing kFirst and kSecond
    // Marks the print-preview slot open before the call; in both rows that set it, both windows
    // end closed whatever the texts.
    QTest::addColumn<bool>("previewOpen");
    QTest::addColumn<QString>("first"); // aktuell 8
    QTest::addColumn<QString>("second"); // aktuell 9
    QTest::addColumn<QString>("aphrodite"); // expected text; empty: closed
    QTest::addColumn<QString>("phaenomen");

    // The second point's text goes to "Aphrodite", the first's to "Phänomen".
    QTest::newRow("both texts open both") << false << false << kFirst << kSecond << kSecond << kFirst;
    // A single space counts as no text: the window that held the second point closes and its old
    // text is gone, while the other is refilled.
    QTest::newRow("second point without text") << true << false << kFirst << " "
                                               << "" << kFirst;
    QTest::newRow("first point without text") << true << false << "" << kSecond << kSecond << "";
    QTest::newRow("no texts, nothing opens") << false << false << " "
                                             << " "
                                             << ""
                                             << "";
    // "ab" opens its window but "a" does not, so a one-character text is treated like an empty
    // one.
    QTest::newRow("two characters count") << false << false << "ab"
                                          << "a"
                                          << ""
                                          << "ab";
    // Both windows already show older texts; the new ones overwrite them in place.
    QTest::newRow("new texts replace") << true << false << "9º Turm"
                                       << "1º Tor"
                                       << "1º Tor"
                                       << "9º Turm";
    QTest::newRow("preview open closes both") << true << true << kFirst << kSecond << ""
                                              << "";
    QTest::newRow("preview open fills none") << false << true << kFirst << kSecond << ""
                                             << "";
}

void TestGroupFateTexts::auslTexte()
{
    QFETCH(bool, bothOpenBefore);
    QFETCH(bool, previewOpen);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, aphrodite);
    QFETCH(QString, phaenomen);

    FakeWindows w;
    // The chart window is marked open for every row, so each row exercises the drawing with a
    // chart shown; the preview slot is added only where asked.
    w.open.insert(WindowSlot::Horoskop);
    if (previewOpen)
        w.open.insert(WindowSlot::Vorschau);
    // Pre-filling goes through setText so the slots are both open and texted, as after an earlier
    // drawing.
    if (bothOpenBefore) {
        w.setText(kAphrodite, kSecond);
        w.setText(kPhaenomen, kFirst);
    }
    GroupFateTexts::AuslTexte(first, second, w);
    // Openness and text are checked separately: a closed window must also have lost its text.
    QCOMPARE(w.isOpen(kAphrodite), !aphrodite.isEmpty());
    QCOMPARE(w.isOpen(kPhaenomen), !phaenomen.isEmpty());
    QCOMPARE(w.texts.value(kAphrodite), aphrodite);
    QCOMPARE(w.texts.value(kPhaenomen), phaenomen);
}

void TestGroupFateTexts::chkGSPInfoOpen_data()
{
    QTest::addColumn<bool>("chartOpen");
    QTest::addColumn<bool>("stayOpen");
    // Only the chart slot varies: open, chkGSPInfoOpen closes both group-fate windows; absent,
    // both stay.
    QTest::newRow("chart window open: both close") << true << false;
    QTest::newRow("no chart window: both stay") << false << true;
}

void TestGroupFateTexts::chkGSPInfoOpen()
{
    QFETCH(bool, chartOpen);
    QFETCH(bool, stayOpen);
    FakeWindows w;
    if (chartOpen)
        w.open.insert(WindowSlot::Horoskop);
    w.setText(kAphrodite, kSecond);
    w.setText(kPhaenomen, kFirst);
    GroupFateTexts::chkGSPInfoOpen(w);
    QCOMPARE(w.isOpen(kAphrodite), stayOpen);
    QCOMPARE(w.isOpen(kPhaenomen), stayOpen);
}

QTEST_GUILESS_MAIN(TestGroupFateTexts)
#include "tst_groupfatetexts.moc"
