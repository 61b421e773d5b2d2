// The group-fate windows offscreen: they follow the drawings of the age point
// through the registry, size their text areas as designed, keep "speichern"
// disabled and say where the texts are edited.

#include "ChartWindowFixture.h"

#include "core/ChartEvents.h"
#include "core/MessageSink.h"
#include "triggers/ui/GSPInfo.h"
#include "triggers/ui/GSPInfo2.h"
#include "triggers/ui/TriggersUiInstall.h"

#include <QPushButton>
#include <QTextEdit>

class TestGSPInfo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUpOnce()); }
    void init();
    void cleanup() { m_fixture.tearDown(); }
    void cleanupTestCase() { m_fixture.tearDownOnce(); }

    void followAgePointDrawings();
    void takersCloseThem();
    void textAreasFollowTheWindow_data();
    void textAreasFollowTheWindow();
    void helpText();

private:
    static void drawn(const QString& first, const QString& second);
    static GroupFateWindow* window(int slot)
    {
        return ChartWindowFixture::context().windows().find<GroupFateWindow>(slot);
    }

    ChartWindowFixture m_fixture;
};

void TestGSPInfo::init()
{
    QVERIFY(m_fixture.setUp());
    TriggersUi::install(ChartWindowFixture::context().context());
}

void TestGSPInfo::drawn(const QString& first, const QString& second)
{
    m1().trigger.aktuell[8] = first;
    m1().trigger.aktuell[9] = second;
    emit chartEvents().agePointDrawn();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestGSPInfo::followAgePointDrawings()
{
    ChartWindowFixture::openWindow();
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    QVERIFY(window(WindowSlot::GSPInfo));
    QVERIFY(window(WindowSlot::GSPInfo2));
    QCOMPARE(window(WindowSlot::GSPInfo)->windowTitle(), QStringLiteral("Aphrodite"));
    QCOMPARE(window(WindowSlot::GSPInfo)->textArea()->toPlainText(), QStringLiteral("17º Messe"));
    QCOMPARE(window(WindowSlot::GSPInfo2)->windowTitle(), QStringLiteral("Phänomen"));
    QCOMPARE(window(WindowSlot::GSPInfo2)->textArea()->toPlainText(), QStringLiteral("5º Bergsturz"));

    // What the user typed gives way to the next drawing's text.
    window(WindowSlot::GSPInfo2)->textArea()->setPlainText(QStringLiteral("eigene Notiz"));
    drawn(QStringLiteral("6º Bergsturz"), QStringLiteral(" "));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo));
    QCOMPARE(window(WindowSlot::GSPInfo2)->textArea()->toPlainText(), QStringLiteral("6º Bergsturz"));

    // While the print preview is open a drawing closes both.
    ChartWindowFixture::addCompanion(WindowSlot::Vorschau);
    ChartWindowFixture::context().windows().open(WindowSlot::Vorschau);
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo2));
}

void TestGSPInfo::takersCloseThem()
{
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    // Without the chart window the windows stay.
    TriggersUi::chkGSPInfoOpen(ChartWindowFixture::context().windows());
    QVERIFY(m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(m1().windows.isOpen(WindowSlot::GSPInfo2));
    ChartWindowFixture::openWindow();
    TriggersUi::chkGSPInfoOpen(ChartWindowFixture::context().windows());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo2));
}

void TestGSPInfo::textAreasFollowTheWindow_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("heightGrows");
    QTest::newRow("Aphrodite keeps its height") << WindowSlot::GSPInfo << false;
    QTest::newRow("Phänomen grows") << WindowSlot::GSPInfo2 << true;
}

void TestGSPInfo::textAreasFollowTheWindow()
{
    QFETCH(int, slot);
    QFETCH(bool, heightGrows);
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    GroupFateWindow* w = window(slot);
    QVERIFY(w);
    QTextEdit* text = w->textArea();
    auto* save = w->findChild<QPushButton*>(QStringLiteral("BtnSave"));
    auto* print = w->findChild<QPushButton*>(QStringLiteral("BtnDruck"));
    QVERIFY(!save->isEnabled());
    const QSize textBefore = text->size();
    const QPoint printBefore = print->pos();
    w->resize(w->width() + 100, w->height() + 60);
    QCoreApplication::processEvents();
    QCOMPARE(text->width(), textBefore.width() + 100);
    QCOMPARE(text->height(), heightGrows ? textBefore.height() + 60 : textBefore.height());
    QCOMPARE(print->pos(), printBefore + QPoint(100, 60));
    QVERIFY(!save->isEnabled());
}

void TestGSPInfo::helpText()
{
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    MessageSink::Recorder messages;
    auto* help = window(WindowSlot::GSPInfo)->findChild<QPushButton*>(QStringLiteral("BtnDruck1"));
    QVERIFY(help);
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(messages.shown,
        QStringList {QStringLiteral(" Ein GSP- oder GSText kann zur Zeit nur unter 'Bearbeiten / Datenbank', dann den "
                                    "gewünschten GSP-/GStext bearbeitet werden. Es dürfen keine CR vorkommen!")});
    QVERIFY(!window(WindowSlot::GSPInfo2)->findChild<QPushButton*>(QStringLiteral("BtnDruck1")));
}

QTEST_MAIN(TestGSPInfo)
#include "moc_ChartWindowFixture.cpp"
#include "tst_gspinfo.moc"
