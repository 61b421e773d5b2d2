// Every window of the program, opened through the window registry as the menu
// opens it, with a chart on the chart window and a program database: each
// caption, group title, tab title, list heading and one-line field text must
// show whole in its box at the font the window gives it, on every page of its
// tab panels and, for the table editor, with every table it lists. The texts
// a window sets later, in its states (statuses, counts, messages), must show
// whole in their labels too. A failing row names each widget whose text is
// cut, with the width it needs and the width it has.
// Also where windows open without a stored position: centred on the chart
// window, Qt's print dialogs too, the special search docked under its list.

#include "app/ui/AppWindow.h"
#include "app/ui/PrintBackend.h"
#include "app/ui/TextFit.h"
#include "app/ui/WindowRegistry.h"
#include "chart/window/ChartWindowFixture.h"
#include "core/FieldChecks.h"
#include "db/Datenbank.h"
#include "entry/BirthAcceptance.h"
#include "entry/ui/GebDaten.h"
#include "main/ProgramParts.h"
#include "tables/AafExchange.h"
#include "tables/CountryNames.h"
#include "transits/TransitSearchCommand.h"
#include "update/UpdateView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

QString shown(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out.append(caption.at(i));
    }
    return out;
}

QString describe(const QWidget* w, const QString& text, int needed, int has)
{
    return QStringLiteral("%1 (%2) „%3“: braucht %4, hat %5")
        .arg(w->objectName().isEmpty() ? QStringLiteral("<ohne Namen>") : w->objectName(),
            QString::fromLatin1(w->metaObject()->className()), text)
        .arg(needed)
        .arg(has);
}

// The headings of a list's visible columns against their widths, the sort
// indicator's room included.
void checkHeadings(const QHeaderView* header, QStringList& cut)
{
    if (!header->isVisible() || !header->model())
        return;
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0)
            continue;
        const int needed = TextFit::headingWidth(header, logical);
        if (needed > header->sectionSize(logical))
            cut << describe(header, header->model()->headerData(logical, header->orientation()).toString(), needed,
                header->sectionSize(logical));
    }
}

// The visible texts of `window` that do not fit their boxes.
void checkVisible(QWidget* window, QStringList& cut)
{
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || w->width() <= 0)
            continue;
        if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (header->orientation() == Qt::Horizontal)
                checkHeadings(header, cut);
            continue;
        }
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            const int room = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i) {
                const QString text = shown(bar->tabText(i));
                const int needed = QFontMetrics(bar->font()).horizontalAdvance(text) + room;
                if (needed > bar->tabRect(i).width())
                    cut << describe(bar, text, needed, bar->tabRect(i).width());
            }
            continue;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
                continue;
            const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
            const QMargins m = edit->textMargins();
            // The field's own margin of two pixels on each side.
            const int has = edit->contentsRect().width() - 2 * frame - m.left() - m.right() - 4;
            const int needed = QFontMetrics(edit->font()).horizontalAdvance(edit->text());
            if (needed > has)
                cut << describe(edit, edit->text(), needed, has);
            continue;
        }
        const int needed = TextFit::neededWidth(w);
        if (needed > w->width()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                text = shown(button->text());
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                text = group->title();
            cut << describe(w, text, needed, w->width());
        }
    }
}

}

class TestTextsWhole : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void everyWindowShowsItsTextsWhole_data();
    void everyWindowShowsItsTextsWhole();
    void laterTextsShowWhole_data();
    void laterTextsShowWhole();
    void newWindowOpensCentredOnChartWindow_data();
    void newWindowOpensCentredOnChartWindow();
    void storedPositionWins();
    void specialSearchFromMenuDocksUnderList();
    void printDialogsCentredOnChartWindow_data();
    void printDialogsCentredOnChartWindow();

private:
    AppWindow* openWindow(int slot, int opener);

    ChartWindowFixture m_fixture;
    QTemporaryDir m_dir;
    int m_file = 0;
};

void TestTextsWhole::initTestCase()
{
    QVERIFY(m_fixture.setUpOnce());
    QVERIFY(m_dir.isValid());
}

void TestTextsWhole::init()
{
    QVERIFY(m_fixture.setUp());
    // The program's libraries (the application's and the chart window's are
    // installed by the fixture).
    AppContext& ctx = ChartWindowFixture::context().context();
    DbUi::install(ctx);
    installWindowLibraries(ctx);
    // The program's database, with its tables and their first rows.
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("db%1.sdb").arg(++m_file)));
    QVERIFY(Datenbank::DuvirOV().isOpen());
}

void TestTextsWhole::cleanup()
{
    m_fixture.tearDown();
    Datenbank::DuvirOV().close();
}

void TestTextsWhole::cleanupTestCase()
{
    m_fixture.tearDownOnce();
}

void TestTextsWhole::everyWindowShowsItsTextsWhole_data()
{
    QTest::addColumn<int>("slot");
    // The window that must be open first (0: the chart window).
    QTest::addColumn<int>("opener");
    // A choice box whose every entry shows other texts (tables of the editor).
    QTest::addColumn<QString>("views");
    const struct {
        const char* name;
        int slot;
        int opener = 0;
        const char* views = "";
    } windowSlots[] = {
        {"Horoskop", WindowSlot::Horoskop},
        {"GebDaten", WindowSlot::GebDaten},
        {"SucheHoroskop", WindowSlot::SucheHoroskop},
        {"Kommentar", WindowSlot::Kommentar},
        {"Septar", WindowSlot::Septar},
        {"TextFenster", WindowSlot::TextFenster},
        {"Vorschau", WindowSlot::Vorschau},
        {"Dateien", WindowSlot::Dateien, 0, "PopupMenu1"},
        {"Einstellungen", WindowSlot::Einstellungen},
        {"Info", WindowSlot::Info},
        {"ZZFenster", WindowSlot::ZZFenster},
        {"Stepping1", WindowSlot::Stepping1},
        {"GSPInfo2", WindowSlot::GSPInfo2},
        {"GSPInfo", WindowSlot::GSPInfo},
        {"Ausloesungen", WindowSlot::Ausloesungen},
        {"Aequinox", WindowSlot::Aequinox},
        {"Pl2MC", WindowSlot::Pl2MC},
        {"HorDaten", WindowSlot::HorDaten},
        {"Ephemeride2", WindowSlot::Ephemeride2},
        {"OrteFenster", WindowSlot::OrteFenster},
        {"About", WindowSlot::About},
        {"Koordinaten", WindowSlot::Koordinaten},
        {"Wraster", WindowSlot::Wraster},
        {"SaveHorDialog", WindowSlot::SaveHorDialog},
        {"SucheSpezial", WindowSlot::SucheSpezial},
        {"TextFindenFenster", WindowSlot::TextFindenFenster},
        {"TransiteDlg", WindowSlot::TransiteDlg},
        {"Transitpunkte1", WindowSlot::Transitpunkte1},
        {"TZName", WindowSlot::TZName, WindowSlot::OrteFenster},
        {"UpdateWin", WindowSlot::UpdateWin},
    };
    for (const auto& s : windowSlots)
        QTest::newRow(s.name) << s.slot << s.opener << QString::fromLatin1(s.views);
}

// The window of `slot` open over the chart window (and `opener`), shown;
// nullptr when it could not be opened.
AppWindow* TestTextsWhole::openWindow(int slot, int opener)
{
    WindowRegistry& windows = ChartWindowFixture::context().windows();
    // The windows of a chart open over the chart window.
    if (slot != WindowSlot::Horoskop && !ChartWindowFixture::openWindow())
        return nullptr;
    if (opener != 0 && !windows.open(opener))
        return nullptr;
    AppWindow* window = windows.open(slot);
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    QCoreApplication::processEvents();
    return window;
}

void TestTextsWhole::everyWindowShowsItsTextsWhole()
{
    QFETCH(int, slot);
    QFETCH(int, opener);
    QFETCH(QString, views);
    if (!ChartWindowFixture::context().windows().isRegistered(slot))
        QSKIP("no window of this slot is built");
    AppWindow* window = openWindow(slot, opener);
    QVERIFY(window);

    QStringList cut;
    checkVisible(window, cut);
    // The pages of tab panels that are not in front.
    const auto panels = window->findChildren<QTabWidget*>();
    for (QTabWidget* panel : panels) {
        if (!panel->isVisibleTo(window))
            continue;
        const int front = panel->currentIndex();
        for (int i = 0; i < panel->count(); ++i) {
            if (i == front)
                continue;
            panel->setCurrentIndex(i);
            QCoreApplication::processEvents();
            checkVisible(window, cut);
        }
        panel->setCurrentIndex(front);
    }
    if (!views.isEmpty()) {
        auto* box = window->findChild<QComboBox*>(views);
        QVERIFY(box);
        QVERIFY(box->count() > 0);
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            QCoreApplication::processEvents();
            checkVisible(window, cut);
        }
    }
    cut.removeDuplicates();
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("\n  ") + cut.join(QStringLiteral("\n  "))));
}

void TestTextsWhole::laterTextsShowWhole_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("opener");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("texts");
    // Every status of an update attempt, the window's own included.
    QTest::newRow("UpdateWin Status")
        << int(WindowSlot::UpdateWin) << 0 << "Status"
        << QStringList {"Erwarte Verbindung...", "Verbindung aufgebaut", "Empfange Daten.", "Empfange", "Empfange.",
               "Empfange..", "Empfange...", "Komplett", "Server Error. Bitte später nochmal versuchen.",
               "Server Error.  Bitte später nochmal versuchen.", "Fehler!", "Ein Fehler beim Updaten.",
               "Fertig. Sie haben bereits die neueste Version.",
               "Neue Version verfügbar. Bitte den Download bestätigen.", "Downloading letzte Version...",
               "Upgrade abgebrochen.", "Vollständig", "Neue Version ist auf dem Schreibtisch gesichert",
               "Download fehlgeschlagen: nicht verifiziert und gelöscht.",
               "Download fehlgeschlagen: nicht gesichert und gelöscht.",
               "Download zu groß: abgebrochen und gelöscht.", "Vorgang abgebrochen"};
    // A count of six digits; a filled list adds four blanks; a reading cut short.
    QTest::newRow("SucheHoroskop Records")
        << int(WindowSlot::SucheHoroskop) << 0 << "AnzahlRecs"
        << QStringList {"Records: 999999", "Records: 999999    ", "Records: abgebrochen"};
    QTest::newRow("Dateien Records") << int(WindowSlot::Dateien) << 0 << "AnzahlRecs"
                                     << QStringList {"Records: 999999"};
    // The field checks' messages and the search's refusals.
    const QStringList fieldMessages {FieldMessages::range(), FieldMessages::badDate(), FieldMessages::noYearZero()};
    QTest::newRow("TransiteDlg err") << int(WindowSlot::TransiteDlg) << 0 << "err" << fieldMessages;
    QTest::newRow("Transitpunkte1 err")
        << int(WindowSlot::Transitpunkte1) << 0 << "err"
        << fieldMessages
            + QStringList {TransitSearchCommand::wrongDateText(), TransitSearchCommand::wrongNumberText(),
                TransitSearchCommand::sameBodiesText(), TransitSearchCommand::houseAsBodyBText(),
                TransitSearchCommand::noStationsText()};
    // The notes on an AAF file read (a country name not known, up to 40 of
    // its characters; several records), the acceptance's and the checks' messages.
    const CountryNames noNames;
    const QString unknownCountry = Aaf::countryOf(QStringLiteral("South Africa"), noNames).note;
    const QString longCountry
        = Aaf::countryOf(QStringLiteral("Vereinigte Republik von Nordwestlichem Atlantis"), noNames).note;
    const QString records = QStringLiteral("Die Datei enthält 12 Datensätze; eingelesen wurde der erste.");
    QTest::newRow("GebDaten err") << int(WindowSlot::GebDaten) << 0 << "err"
                                  << fieldMessages
            + QStringList {unknownCountry, longCountry, records + u' ' + longCountry,
                BirthAcceptance::zoneHoursMessage()};
}

void TestTextsWhole::laterTextsShowWhole()
{
    QFETCH(int, slot);
    QFETCH(int, opener);
    QFETCH(QString, control);
    QFETCH(QStringList, texts);
    if (!ChartWindowFixture::context().windows().isRegistered(slot))
        QSKIP("no window of this slot is built");
    AppWindow* window = openWindow(slot, opener);
    QVERIFY(window);
    auto* label = window->findChild<QLabel*>(control);
    QVERIFY(label);
    auto* view = dynamic_cast<UpdateView*>(window);

    QStringList cut;
    for (const QString& text : std::as_const(texts)) {
        // Through the window's own setter where it has one.
        if (view && control == QLatin1String("Status"))
            view->setStatus(text);
        else if (auto* gebDaten = qobject_cast<GebDaten*>(window); gebDaten && control == QLatin1String("err"))
            gebDaten->showMessage(text);
        else
            label->setText(text);
        QCOMPARE(label->text(), text);
        QCoreApplication::processEvents();
        // A wrapped label shows its text whole when its lines fit its height.
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                cut << describe(label, text, needed, label->height()) + QStringLiteral(" (Höhe)");
        } else if (const int needed = TextFit::neededWidth(label); needed > label->width()) {
            cut << describe(label, text, needed, label->width());
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("\n  ") + cut.join(QStringLiteral("\n  "))));
}

static QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where a window without a stored position must open: centred on `area`, moved
// back inside the screen's available area where it would stick out.
static QRect centredInside(QRect frame, const QRect& area)
{
    const QRect screen = screenArea();
    frame.moveCenter(area.center());
    frame.moveLeft(std::max(std::min(frame.left(), screen.right() - frame.width() + 1), screen.left()));
    frame.moveTop(std::max(std::min(frame.top(), screen.bottom() - frame.height() + 1), screen.top()));
    return frame;
}

void TestTextsWhole::newWindowOpensCentredOnChartWindow_data()
{
    QTest::addColumn<int>("slot");
    const std::pair<const char*, int> windowSlots[] = {
        {"Korrektur", WindowSlot::Stepping1},
        {"TransitPunkte", WindowSlot::Transitpunkte1},
        {"Ephemeride", WindowSlot::Ephemeride2},
        {"HorDaten", WindowSlot::HorDaten},
        {"Datenbank", WindowSlot::Dateien},
        {"Textfenster", WindowSlot::TextFenster},
        {"Finden und Ersetzen", WindowSlot::TextFindenFenster},
        {"SucheSpezial without the list", WindowSlot::SucheSpezial},
    };
    for (const auto& [name, slot] : windowSlots)
        QTest::newRow(name) << slot;
}

void TestTextsWhole::newWindowOpensCentredOnChartWindow()
{
    QFETCH(int, slot);
    WindowRegistry& windows = ChartWindowFixture::context().windows();
    if (!windows.isRegistered(slot))
        QSKIP("no window of this slot is built");
    Horoskop* chart = ChartWindowFixture::openWindow();
    QVERIFY(chart);
    // Left of and above the screen's centre, so that the two centres differ.
    chart->setGeometry(screenArea().left() + 10, screenArea().top() + 20, 720, 660);
    QCoreApplication::processEvents();
    // Where the chart window is as the window opens (a window that computes
    // the chart as it opens may have the chart window resized afterwards).
    const QRect chartFrame = chart->frameGeometry();
    AppWindow* window = windows.open(slot);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect frame = window->frameGeometry();
    const QRect expected = centredInside(frame, chartFrame);
    QVERIFY2((frame.topLeft() - expected.topLeft()).manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1,%2 statt %3,%4")
                       .arg(frame.left())
                       .arg(frame.top())
                       .arg(expected.left())
                       .arg(expected.top())));
}

void TestTextsWhole::storedPositionWins()
{
    WindowRegistry& windows = ChartWindowFixture::context().windows();
    if (!windows.isRegistered(WindowSlot::TextFindenFenster))
        QSKIP("no window of this slot is built");
    QVERIFY(ChartWindowFixture::openWindow());
    PreferenceX::Prefs().SetWindowRect(QStringLiteral("TextfindenDialog"), QRect(57, 61, 300, 200));
    AppWindow* window = windows.open(WindowSlot::TextFindenFenster);
    QVERIFY(window);
    QCOMPARE(window->pos(), QPoint(57, 61));
}

void TestTextsWhole::specialSearchFromMenuDocksUnderList()
{
    WindowRegistry& windows = ChartWindowFixture::context().windows();
    if (!windows.isRegistered(WindowSlot::SucheSpezial) || !windows.isRegistered(WindowSlot::SucheHoroskop))
        QSKIP("no window of this slot is built");
    QVERIFY(ChartWindowFixture::openWindow());
    AppWindow* list = windows.open(WindowSlot::SucheHoroskop);
    QVERIFY(list);
    list->move(screenArea().topLeft() + QPoint(33, 17));
    // The slot's command, as the menu gives it (not the list's button).
    windows.toggle(WindowSlot::SucheSpezial);
    AppWindow* panel = windows.find(WindowSlot::SucheSpezial);
    QVERIFY(panel && panel->isVisible());
    const QRect g = list->geometry();
    QCOMPARE(panel->pos(), QPoint(g.left(), g.bottom() + 2));
}

void TestTextsWhole::printDialogsCentredOnChartWindow_data()
{
    QTest::addColumn<bool>("pageSetup");
    QTest::newRow("print dialog") << false;
    QTest::newRow("page setup dialog") << true;
}

void TestTextsWhole::printDialogsCentredOnChartWindow()
{
    QFETCH(bool, pageSetup);
    Horoskop* chart = ChartWindowFixture::openWindow();
    QVERIFY(chart);
    chart->setGeometry(screenArea().left() + 10, screenArea().top() + 20, 720, 660);
    QCoreApplication::processEvents();
    // The dialog as it shows, then the user's "Abbrechen".
    QRect frame;
    QRect expected;
    QTimer::singleShot(0, this, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        frame = dialog->frameGeometry();
        expected = centredInside(frame, chart->frameGeometry());
        dialog->close();
    });
    PrintBackend platform; // Qt's dialogs
    QPrinter printer;
    // Opened from another window: it still comes over the chart window.
    QWidget* from = ChartWindowFixture::context().windows().open(WindowSlot::TextFindenFenster);
    QVERIFY(from);
    from->move(screenArea().bottomRight() - QPoint(from->width() + 5, from->height() + 5));
    QVERIFY(!(pageSetup ? platform.pageSetupDialog(printer, from) : platform.printDialog(printer, from)));
    QVERIFY(frame.isValid());
    // Qt's dialog gets its window frame only as it shows: two points each way.
    QVERIFY2((frame.topLeft() - expected.topLeft()).manhattanLength() <= 4,
        qPrintable(QStringLiteral("%1,%2 statt %3,%4")
                       .arg(frame.left())
                       .arg(frame.top())
                       .arg(expected.left())
                       .arg(expected.top())));
}

QTEST_MAIN(TestTextsWhole)
#include "tst_textswhole.moc"
