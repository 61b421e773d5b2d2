/*
 * Builds and drives the special-search panel: six criteria controls whose every change goes
 * through SpecialSearch::reduce into m_criteria, plus three buttons. "suchen" checks the criteria,
 * clears the orb field when it has no meaning and builds a description. search() then runs one
 * read pass through ReadAside over Datenbank::DuvirOV and hands the hit IDs to the SucheHoroskop
 * list. While a search runs, m_stop points at a stack SqlStop, so stopSearch() or closing the
 * panel can cut it short; a panel closed meanwhile is deleted only after search() returns. The
 * panel docks below the list and repeats its last search when the list reports its hits outdated.
 */
#include "search/ui/SucheSpezial.h"

#include "app/AppContext.h"
#include "app/ui/DesignForm.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartFonts.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/ReadAside.h"
#include "db/SqlConnection.h"
#include "search/ui/SucheHoroskop.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// buildControls lays the form out in this same fixed size, which the constructor also sets on the
// window.
constexpr int kPanelWidth = 594;
constexpr int kPanelHeight = 95;
const QString kPanelWindowKey = QStringLiteral("SucheSpezial");

// Rows "Hs1" to "Hs12", used for the house popup and again after the bodies in the second-object
// popup.
QStringList houseNames()
{
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("Hs%1").arg(i);
    return names;
}

// The default paints the field's base white; setOrbColour passes the error colour instead to mark
// the orb field.
void setWhite(QLineEdit* field, QRgb colour = 0xFFFFFF)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(colour));
    field->setPalette(p);
}

}

SucheSpezial::SucheSpezial(AppContext& ctx)
    : AppWindow(WindowSlot::SucheSpezial, kPanelWindowKey)
    , m_windows(*ctx.windows)
{
    setObjectName(QStringLiteral("SucheSpezial"));
    setWindowTitle(QStringLiteral("{AppName}: SucheSpezial"));
    setCentredOnChartWhenNew(true);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);
    setFixedSize(kPanelWidth, kPanelHeight);
    // The controls must exist before fillPopups fills them. fillPopups blocks signals, so filling
    // never reaches change(). followList only connects to a list that is already open at this
    // point.
    buildControls();
    fillPopups();
    followList();
    // Hits read while the stored horoscopes change are read again.
    connect(&chartEvents(), &ChartEvents::storedChartsChanged, this, [this] {
        // Only a flag: search() checks it after each pass and repeats the read. Outside a search
        // m_stop is null and the change is ignored.
        if (m_stop)
            m_changedWhileSearching = true;
    });
}

void SucheSpezial::buildControls()
{
    using namespace FormAnchor;
    using K = FormKind;
    auto* form = new DesignForm(centralWidget(), QSize(kPanelWidth, kPanelHeight));
    auto* group = form->add<QGroupBox>(
        {"GroupBox1", K::GroupBox, QStringLiteral("Suchkriterien..."), {15, 7, 461, 70}, Left | Top, 0, true});
    // The group's controls, in window coordinates; only the group's title is bold.
    auto* inGroup = new DesignForm(group, group->size(), QPoint(15, 7));
    // The column heads are one label, spaced with runs of blanks so each head sits above its
    // control.
    const QString heads = QStringLiteral("Objekt1") + QString(2, u' ') + QStringLiteral("oder") + QString(6, u' ')
        + QStringLiteral("Grad") + QString(22, u' ') + QStringLiteral("in Haus") + QString(13, u' ')
        + QStringLiteral("Konstell.") + QString(7, u' ') + QStringLiteral("Orbis") + QString(7, u' ')
        + QStringLiteral("mit Objekt2");
    inGroup->add({"Label1", K::Label, heads, {26, 30, 438, 14}, Left | Top, 10});
    m_SObj1 = inGroup->add<QComboBox>({"SObj1", K::ComboBox, {}, {26, 45, 70, 20}});
    m_SObj2 = inGroup->add<QLineEdit>({"SObj2", K::LineEdit, {}, {106, 45, 80, 22}});
    m_SObj4 = inGroup->add<QComboBox>({"SObj4", K::ComboBox, {}, {198, 45, 72, 20}});
    m_SObj5 = inGroup->add<QComboBox>({"SObj5", K::ComboBox, {}, {279, 45, 54, 20}});
    m_SObj3 = inGroup->add<QLineEdit>({"SObj3", K::LineEdit, {}, {344, 45, 36, 20}});
    m_SObj6 = inGroup->add<QComboBox>({"SObj6", K::ComboBox, {}, {392, 45, 72, 20}});
    m_BtnClear
        = form->add<QPushButton>({"BtnClear", K::Button, QStringLiteral("clear"), {494, 5, 80, 16}, Left | Top, 10});
    m_BtnCancel = form->add<QPushButton>({"BtnCancel", K::Button, QStringLiteral("schließen"), {494, 29, 80, 20}});
    m_BtnOk = form->add<QPushButton>({"BtnOk", K::Button, QStringLiteral("suchen"), {494, 55, 80, 20}});
    QFont plain = font();
    plain.setBold(false);
    // Every field except the constellation popup gets the non-bold font; that popup gets the glyph
    // font at 24 pixels below.
    for (QWidget* w : {static_cast<QWidget*>(m_SObj1), static_cast<QWidget*>(m_SObj2), static_cast<QWidget*>(m_SObj4),
             static_cast<QWidget*>(m_SObj3), static_cast<QWidget*>(m_SObj6)})
        w->setFont(plain);
    QFont glyphs(ChartFonts::kGlyphFamily);
    glyphs.setPixelSize(24);
    m_SObj5->setFont(glyphs);
    setWhite(m_SObj2);
    setWhite(m_SObj3);
    m_SObj3->setToolTip(QStringLiteral("nur gültig bei Konstell. mit Objekt2"));
    m_SObj6->setToolTip(
        QStringLiteral("Bei einer Suche von PlanetA zu PlanetB muß PlanetB 'hinter' PlanetA stehen, z.B. \n"
                       "So mit ... zu Me -> ok\nMe mit ... zu So -> falsch"));
    // Neither "clear" nor "schließen" becomes the default button when focused; only "suchen" is
    // default.
    for (QPushButton* b : {m_BtnClear, m_BtnCancel})
        b->setAutoDefault(false);
    m_BtnOk->setDefault(true);

    // Tab order follows the on-screen left-to-right order, which is not the numeric order of the
    // names (SObj5 before SObj3).
    DesignForm::tabOrder({m_SObj1, m_SObj2, m_SObj4, m_SObj5, m_SObj3, m_SObj6, m_BtnClear, m_BtnCancel, m_BtnOk});

    using SpecialSearch::Control;
    // Every control reports through change(): popups pass their row, the two text fields pass -1
    // and their text.
    connect(m_SObj1, &QComboBox::currentIndexChanged, this, [this](int row) { change(Control::Objekt1, row); });
    connect(m_SObj4, &QComboBox::currentIndexChanged, this, [this](int row) { change(Control::Haus, row); });
    connect(m_SObj5, &QComboBox::currentIndexChanged, this, [this](int row) { change(Control::Konstell, row); });
    connect(m_SObj6, &QComboBox::currentIndexChanged, this, [this](int row) { change(Control::Objekt2, row); });
    connect(m_SObj2, &QLineEdit::textChanged, this, [this](const QString& t) { change(Control::Grad, -1, t); });
    connect(m_SObj3, &QLineEdit::textChanged, this, [this](const QString& t) { change(Control::Orbis, -1, t); });
    connect(m_BtnOk, &QPushButton::clicked, this, &SucheSpezial::BtnOk_Action);
    connect(m_BtnClear, &QPushButton::clicked, this, &SucheSpezial::BtnClear_Action);
    connect(m_BtnCancel, &QPushButton::clicked, this, &SucheSpezial::BtnCancel_Action);
}

void SucheSpezial::fillPopups()
{
    const GlyphTables& t = m1().tables;
    // Filled without a choice: no popup has a selected row afterwards.
    const auto fill = [](QComboBox* popup, const QStringList& rows) {
        // Blocked, so clearing and refilling never call change() and m_criteria is left as it was.
        const QSignalBlocker blocker(popup);
        popup->clear();
        // An empty first row comes before the entries, so entry k of a list sits at row k+1; index
        // -1 then selects nothing.
        popup->addItem(QString());
        popup->addItems(rows);
        popup->setCurrentIndex(-1);
    };
    fill(m_SObj1, t.plzt);
    fill(m_SObj4, houseNames());
    // Entries 1 to 4 of the constellation glyphs, skipping entry 0; fewer rows if konstz is
    // shorter.
    fill(m_SObj5, t.konstz.mid(1, 4));
    // Bodies first, then the twelve houses, so the house rows follow all body rows.
    fill(m_SObj6, t.plzt + houseNames());
}

void SucheSpezial::change(SpecialSearch::Control control, int row, const QString& text)
{
    // reduce returns the new criteria and says whether the house popup must be reset or enabled;
    // the widgets are adjusted here so the popup matches the criteria.
    const SpecialSearch::Reduced r = SpecialSearch::reduce(m_criteria, {control, row, text});
    m_criteria = r.criteria;
    if (r.houseReset) {
        // Blocked, so the reset to the blank row does not feed back into change().
        const QSignalBlocker blocker(m_SObj4);
        m_SObj4->setCurrentIndex(0);
    }
    // houseEnabled is optional: when unset, the popup keeps its enabled state.
    if (r.houseEnabled)
        m_SObj4->setEnabled(*r.houseEnabled);
}

void SucheSpezial::setOrbColour(bool error)
{
    setWhite(m_SObj3, error ? QRgb(m1().colors.ErrColor) : QRgb(0xFFFFFF));
}

SucheHoroskop* SucheSpezial::list() const
{
    // Uses the list followed at construction while it still exists; otherwise it asks the registry
    // on each call. A list opened later is still found this way, but its signals are not
    // connected.
    return m_list ? m_list.data() : m_windows.find<SucheHoroskop>(WindowSlot::SucheHoroskop);
}

void SucheSpezial::followList()
{
    // m_list is a QPointer and becomes null when the list is destroyed, which dock() and list()
    // rely on.
    m_list = m_windows.find<SucheHoroskop>(WindowSlot::SucheHoroskop);
    if (!m_list)
        return;
    connect(m_list, &SucheHoroskop::dockRequested, this, &SucheSpezial::dock);
    // The hits listed are out of date: the same search again.
    connect(m_list, &SucheHoroskop::hitsOutdated, this, [this] {
        // Skipped while a search runs (m_stop set) and before any search, when there is nothing to
        // repeat.
        if (!m_stop && m_searched)
            search(m_searched->criteria, m_searched->description);
    });
    connect(m_list, &SucheHoroskop::moved, this, [this] { m_dockSoon.request(); });
}

void SucheSpezial::dock()
{
    if (!m_list)
        return;
    const QRect g = m_list->geometry();
    // Left edges aligned, one point below the list's bottom. For example, a list at y 100 that is
    // 300 high puts the panel at y 401.
    move(g.left(), g.top() + g.height() + 1);
}

bool SucheSpezial::placeWhenNew()
{
    // False when the list is gone or hidden; the panel is then not docked.
    if (!m_list || !m_list->isVisible())
        return false;
    dock();
    return true;
}

bool SucheSpezial::BtnOk_Action()
{
    using namespace SpecialSearch;
    // An aspect needs its orb.
    if (m_criteria.sNr[5] > 0 && m_criteria.sCmd[3] == 0.0) {
        // The orb field turns to the error colour and takes focus; the message text still comes
        // from refusal().
        setOrbColour(true);
        m_SObj3->setFocus();
        MessageSink::show(refusal(m_criteria));
        return false;
    }
    // Clears an error colour left from an earlier refused attempt before the remaining checks.
    setOrbColour(false);
    const QString refused = refusal(m_criteria);
    if (!refused.isEmpty()) {
        MessageSink::show(refused);
        return false;
    }
    const Criteria settled = settleOrb(m_criteria);
    // When the settled criteria have no entry in sNr[3], a typed orb is cleared under a blocker,
    // so change() does not overwrite the settled criteria.
    if (settled.sNr[3] == 0 && !m_SObj3->text().isEmpty()) {
        // Without a degree or second object the orb has no meaning.
        const QSignalBlocker blocker(m_SObj3);
        m_SObj3->clear();
    }
    m_criteria = settled;
    // The description uses the texts as shown, after the orb field may have been cleared, and the
    // constellation popup's row number rather than its glyph text.
    return search(m_criteria,
        describe(m_criteria.code(),
            {m_SObj1->currentText(), m_SObj2->text(), m_SObj3->text(), m_SObj4->currentText(), m_SObj6->currentText(),
                m_SObj5->currentIndex()}));
}

bool SucheSpezial::search(SpecialSearch::Criteria criteria, QString description)
{
    using namespace SpecialSearch;
    // Held as a QPointer so a list closed while the read turns the event loop is noticed at the
    // check after it.
    const QPointer<SucheHoroskop> target = list();
    if (!target)
        return false;
    // Recorded before the read, so hitsOutdated can repeat it; a search that ends cancelled or
    // failed is recorded too.
    m_searched = Searched {criteria, description};
    target->setDescription(description);
    target->clearList();

    // One read pass in ID order over the IDs and the positions the criteria
    // test, aside; nothing is written. The list reads the cells of the hits
    // it shows. The panel outlives the search: closed meanwhile (the event
    // loop turns), it stops the reading and is deleted once it has returned.
    SqlStop stop;
    // Points at the stack object only during the read and is reset before any return that follows
    // it.
    m_stop = &stop;
    m_closedWhileSearching = false;
    // Deletion on close is switched off for the read, because closeEvent can run inside
    // ReadAside::run while this method's locals are in use; the saved setting is restored
    // afterwards.
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    Found found;
    bool done = false;
    // The stored horoscopes changed while they were read (their IDs may name
    // other rows now): they are read once more.
    do {
        // Reset before each pass. A storedChartsChanged during the pass sets it again and forces
        // another pass, but only if the pass finished and the panel was not closed. A stopped pass
        // is never repeated.
        m_changedWhileSearching = false;
        // Each pass overwrites found, so only the last pass's result counts.
        done = ReadAside::run(
            Datenbank::DuvirOV(), QStringLiteral("Die Horoskope werden durchsucht."),
            [&](SqlConnection& db, const std::atomic<bool>& stopped) { found = findStored(db, criteria, stopped); },
            stop);
    } while (done && m_changedWhileSearching && !m_closedWhileSearching);
    m_stop = nullptr;
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    // Closed meanwhile: the list stays cleared and no message is shown. The deferred deletion
    // happens only if deletion on close was set before the search.
    if (m_closedWhileSearching) {
        if (deleteOnClose)
            deleteLater();
        return false;
    }
    // The list itself may have closed during the read.
    if (!target)
        return false;
    // done is false when the read was stopped, for example by stopSearch().
    if (!done) {
        target->showCancelled();
        return false;
    }
    if (!found.ok) {
        MessageSink::show(found.error, MessageSink::Kind::Error);
        return false;
    }
    // All hits are handed over in one batch, then the list is shown.
    target->showRowIds(found.ids);
    target->show();
    return true;
}

void SucheSpezial::stopSearch()
{
    if (m_stop)
        m_stop->stop();
}

void SucheSpezial::closeEvent(QCloseEvent* event)
{
    // The base handler runs first; only an accepted close marks the search abandoned and stops it,
    // while a refused close lets the read go on.
    AppWindow::closeEvent(event);
    if (event->isAccepted() && m_stop) {
        m_closedWhileSearching = true;
        stopSearch();
    }
}

void SucheSpezial::BtnClear_Action()
{
    {
        // The blockers end with this block, so both fields are emptied without change() calls.
        const QSignalBlocker one(m_SObj2);
        const QSignalBlocker two(m_SObj3);
        m_SObj2->clear();
        m_SObj3->clear();
    }
    fillPopups();
    // Re-enabled here because reduce may have disabled it and no change() runs during the
    // clearing.
    m_SObj4->setEnabled(true);
    // Set directly, since every widget change above was blocked.
    m_criteria = SpecialSearch::cleared();
}

void SucheSpezial::BtnCancel_Action()
{
    // Without a list the panel only closes.
    if (SucheHoroskop* target = list()) {
        target->setDescription(QString());
        target->listAll();
    }
    close();
}

void SucheSpezial::escapePressed()
{
    // Escape acts like "schließen".
    BtnCancel_Action();
}
