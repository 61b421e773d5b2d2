/*
 * Builds the "Darstellung" page from design rectangles, fills it from the ChartState that m1()
 * returns, and wires each control so that a change writes its setting straight into that state;
 * most changes also redraw the chart page. The constructor's order matters: controls are built,
 * then filled, then connected, so filling runs no handler except the ephemeris change step, which
 * openControls calls itself. The ephemeris popup is always moved through selectEphemerisRow, which
 * blocks its signal, so PopupEph_Change never re-enters itself. Colour swatches go through the
 * injected picker and then signal the settings window and the chart event hub.
 */
#include "settings/ui/SettingsDisplayPage.h"

#include "app/ui/DesignForm.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "engine/ChartEngine.h"
#include "settings/ColourSwatches.h"
#include "settings/DisplayChoices.h"
#include "settings/SettingsEphemeris.h"
#include "settings/SettingsSave.h"
#include "settings/ui/ColourSwatch.h"
#include "settings/ui/SettingsLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include <utility>

using namespace FormAnchor;

SettingsDisplayPage::SettingsDisplayPage(PickColour pickColour, QWidget* parent)
    : QWidget(parent)
    , m_pickColour(std::move(pickColour))
{
    setObjectName(QStringLiteral("Darstellung"));
    buildControls();
    openControls();
    connectHandlers();
}

void SettingsDisplayPage::buildControls()
{
    DesignForm* form = SettingsLayout::pageForm(this);
    // Left column: the chart picture, ephemeris, sizes and check boxes. The
    // popups and their labels in 12 points, the rest in the system size.
    m_GroupBox3
        = form->add<QGroupBox>({"GroupBox3", FormKind::GroupBox, QStringLiteral("Horoskopbild"), {78, 48, 180, 142}});
    // The group holds the frame radio buttons; each button's id is its index in frameCaptions(),
    // and that id is the value idClicked later writes into Flg_SetRahmen.
    m_RahmenBtn1 = new QButtonGroup(this);
    const QStringList captions = DisplayChoices::frameCaptions();
    // One design top per caption row; the loop reads tops[i] for every caption, and the second
    // button (i == 1) is 150 wide instead of 140.
    const int tops[] = {71, 93, 114, 136, 158};
    for (int i = 0; i < captions.size(); ++i) {
        const QByteArray name = "RahmenBtn1_" + QByteArray::number(i);
        auto* b = form->add<QRadioButton>(
            {name.constData(), FormKind::RadioButton, captions.at(i), {91, tops[i], i == 1 ? 150 : 140, 20}});
        m_RahmenBtn1->addButton(b, i);
    }
    form->add({
        {"PopupEph", FormKind::ComboBox, QString(), {78, 202, 88, 21}, Left | Top, 12},
        {"Label59", FormKind::Label, QStringLiteral("Ephemeride"), {173, 203, 73, 20}, Left | Top, 12},
        {"PopupP_Size", FormKind::ComboBox, QString(), {78, 231, 45, 21}, Left | Top, 12},
        {"Label71", FormKind::Label, QStringLiteral("Planetengröße"), {130, 231, 86, 20}, Left | Top, 12},
        {"ChkboxPlsFakt", FormKind::CheckBox, QStringLiteral("Planeten Auslös."), {86, 284, 131, 23}},
        {"ChkboxSMondKn", FormKind::CheckBox, QStringLiteral("südl .MondKn"), {86, 305, 162, 20}},
        {"ChkBoxMinKreise", FormKind::CheckBox, QStringLiteral("TierKreis einfach"), {86, 326, 155, 20}},
        {"GroupBox4", FormKind::GroupBox, QString(), {78, 354, 180, 64}},
        {"ChkboxHausNrn", FormKind::CheckBox, QStringLiteral("Anzeige HausNrn"), {86, 361, 130, 20}},
        {"HausNrnFntSize", FormKind::ComboBox, QString(), {84, 388, 45, 21}, Left | Top, 12},
        {"Label75", FormKind::Label, QStringLiteral("HausNrnFontgröße"), {136, 389, 118, 20}, Left | Top, 12},
        // Right column: the colours.
        {"GroupBox2", FormKind::GroupBox, QStringLiteral("Farben"), {273, 48, 187, 370}},
    });
    m_PopupEph = form->get<QComboBox>(u"PopupEph");
    m_PopupEph->setToolTip(QStringLiteral("DE431"));
    m_Label59 = form->get<QLabel>(u"Label59");
    m_Label59->setToolTip(QStringLiteral("Info zur DE422"));
    m_PopupP_Size = form->get<QComboBox>(u"PopupP_Size");
    m_Label71 = form->get<QLabel>(u"Label71");
    m_Label71->setToolTip(QStringLiteral("Planetengröße im Horoskop"));
    m_ChkboxPlsFakt = form->get<QCheckBox>(u"ChkboxPlsFakt");
    m_ChkboxPlsFakt->setToolTip(QStringLiteral("Pl-Liste wird mit Auslösungsfaktoren angezeigt"));
    m_ChkboxSMondKn = form->get<QCheckBox>(u"ChkboxSMondKn");
    m_ChkBoxMinKreise = form->get<QCheckBox>(u"ChkBoxMinKreise");
    m_GroupBox4 = form->get<QGroupBox>(u"GroupBox4");
    m_ChkboxHausNrn = form->get<QCheckBox>(u"ChkboxHausNrn");
    m_HausNrnFntSize = form->get<QComboBox>(u"HausNrnFntSize");
    m_Label75 = form->get<QLabel>(u"Label75");
    m_Label75->setToolTip(QStringLiteral("Planetengröße im Horoskop"));
    m_GroupBox2 = form->get<QGroupBox>(u"GroupBox2");

    // The swatches (with a ring for the hover mark) and their labels.
    const auto& table = ColourSwatches::swatches();
    for (int i = 0; i < ColourSwatches::kCount; ++i) {
        const ColourSwatches::Swatch& s = table[size_t(i)];
        constexpr int r = ColourSwatch::kRing;
        // Each swatch widget is grown by the ring width r on every side so that the hover ring has
        // room: with a ring of 3, a swatch at top 60 and height 12 becomes the rectangle 293, 57,
        // 24 x 18, which leaves the colour square itself at 296, 60, 18 x 12.
        m_swatches << form->place(new ColourSwatch(i, this), {296 - r, s.top - r, 18 + 2 * r, s.height + 2 * r});
        // indexOf runs for each swatch; a name missing from the table gives a negative index that
        // matches no i, so its label keeps the 115 width.
        const bool wide = ColourSwatches::indexOf("FarbeACMC") == i || ColourSwatches::indexOf("FarbeTierkreis") == i
            || ColourSwatches::indexOf("FarbeTierkreise1") == i;
        // The label is neither named nor kept, and it starts one point above its swatch at x 322.
        form->add({nullptr, FormKind::Label, QString::fromUtf8(s.label), {322, s.top - 1, wide ? 124 : 115, 20}});
    }
}

void SettingsDisplayPage::openControls()
{
    const ChartState& s = m1();
    // frameButton maps the stored Flg_SetRahmen to a button id; when no button has that id,
    // button() returns nullptr and no button is checked.
    if (QAbstractButton* b = m_RahmenBtn1->button(DisplayChoices::frameButton(s.display.Flg_SetRahmen)))
        b->setChecked(true);

    // Filling a popup would run its change step with the first row: the rows
    // go in with signals blocked, the change steps run where they belong.
    {
        const QSignalBlocker b1(m_PopupEph), b2(m_PopupP_Size), b3(m_HausNrnFntSize);
        m_PopupEph->addItems(s.tables.ephName);
        m_PopupP_Size->addItems(DisplayChoices::glyphSizeRows());
        m_PopupP_Size->setCurrentIndex(DisplayChoices::rowOfNumber(DisplayChoices::glyphSizeRows(), s.sizes.P_Size));
        m_HausNrnFntSize->addItems(DisplayChoices::houseNumberSizeRows());
        m_HausNrnFntSize->setCurrentIndex(
            DisplayChoices::rowOfNumber(DisplayChoices::houseNumberSizeRows(), s.sizes.HsNrnFntSize));
    }
    // Selecting the stored choice runs the change step, message included.
    selectEphemerisRow(s.tables.ephIndex);
    // Called directly because selectEphemerisRow blocked the signal; this brings ephIndex in line
    // through SettingsEphemeris::choose and may show its warning as the window opens.
    PopupEph_Change();

    // Flg_PlsFakt is numeric: any positive value ticks the box, while store() and the click
    // handler write back only 1 or 0.
    m_ChkboxPlsFakt->setChecked(s.display.Flg_PlsFakt > 0);
    m_ChkboxSMondKn->setChecked(s.display.Flg_sMondKn);
    m_ChkBoxMinKreise->setChecked(s.display.Flg_NoMinuteLines);
    m_ChkboxHausNrn->setChecked(s.display.flg_HausNrn);
}

void SettingsDisplayPage::connectHandlers()
{
    for (ColourSwatch* w : std::as_const(m_swatches))
        connect(w, &ColourSwatch::pressed, this, &SettingsDisplayPage::swatchPressed);

    // idClicked and the check boxes' clicked come only from clicks, not from setChecked, so
    // openControls writes nothing back into the state.
    connect(m_RahmenBtn1, &QButtonGroup::idClicked, this, [](int id) {
        // Shown with the next drawing of the chart page.
        m1().display.Flg_SetRahmen = id;
    });
    connect(m_PopupEph, &QComboBox::currentIndexChanged, this, &SettingsDisplayPage::PopupEph_Change);
    connect(m_PopupP_Size, &QComboBox::currentIndexChanged, this, &SettingsDisplayPage::PopupP_Size_Change);
    connect(m_HausNrnFntSize, &QComboBox::currentIndexChanged, this, &SettingsDisplayPage::HausNrnFntSize_Change);

    connect(m_ChkboxPlsFakt, &QCheckBox::clicked, this, [](bool on) {
        m1().display.Flg_PlsFakt = on ? 1 : 0;
        SettingsSave::redrawChart(m1());
    });
    connect(m_ChkboxSMondKn, &QCheckBox::clicked, this, [](bool on) {
        m1().sizes.sMKn = 0;
        m1().display.Flg_sMondKn = on;
        SettingsSave::redrawChart(m1());
    });
    connect(m_ChkBoxMinKreise, &QCheckBox::clicked, this, [](bool on) {
        m1().display.Flg_NoMinuteLines = on;
        SettingsSave::redrawChart(m1());
    });
    connect(m_ChkboxHausNrn, &QCheckBox::clicked, this, [](bool on) {
        m1().display.flg_HausNrn = on;
        SettingsSave::redrawChart(m1());
    });

    // The three labels share one filter, so a press on any of them runs Label75_MouseDown.
    for (QLabel* l : {m_Label59, m_Label71, m_Label75})
        l->installEventFilter(this);
}

void SettingsDisplayPage::store(ChartState& state)
{
    // Only the trigger-factor flag is written here, because every other control already wrote its
    // setting when it changed; a stored 2 with the box ticked is saved as 1.
    state.display.Flg_PlsFakt = m_ChkboxPlsFakt->isChecked() ? 1 : 0;
}

QRadioButton* SettingsDisplayPage::RahmenBtn1(int index) const
{
    // nullptr when no button has that id, for an index outside the caption rows.
    return qobject_cast<QRadioButton*>(m_RahmenBtn1->button(index));
}

ColourSwatch* SettingsDisplayPage::swatch(const char* name) const
{
    const int i = ColourSwatches::indexOf(name);
    // QList::value gives nullptr for an index past the list, so an unknown name and an index
    // beyond the placed swatches both end in nullptr.
    return i < 0 ? nullptr : m_swatches.value(i);
}

void SettingsDisplayPage::swatchPressed(ColourSwatch* swatch)
{
    ChartState& s = m1();
    // colour is a reference into the colors member reached through the swatch's member pointer, so
    // the assignment below changes the setting itself.
    Rgb& colour = s.colors.*(swatch->swatch().colour);
    // The picker is modal; a cancelled one gives the colour back unchanged,
    // which is stored all the same.
    const QColor picked = m_pickColour(QColor::fromRgb(QRgb(colour)));
    // QColor::rgb() puts an alpha of 0xFF in the top byte, and the mask keeps only red, green and
    // blue: 0xFF336699 becomes 0x336699.
    colour = Rgb(picked.rgb()) & 0xFFFFFFu;
    swatch->repaint();
    const ColourSwatches::Repaints what = swatch->swatch().repaints;
    if (what == ColourSwatches::Repaints::Window)
        emit windowColourChanged();
    // The press repaints the chart window (the ephemeris window for
    // "EphemKreuz") and the release redraws the chart page. A modal picker
    // takes the release, so both are done here, as one redraw.
    const bool ephemeris = what == ColourSwatches::Repaints::Ephemeris && s.windows.isOpen(WindowSlot::Ephemeride2);
    // displayChanged is emitted at most once: for an ephemeris swatch when the ephemeris window is
    // open, or for any swatch when the chart window is open.
    if (ephemeris || s.windows.isOpen(WindowSlot::Horoskop))
        emit chartEvents().displayChanged();
}

void SettingsDisplayPage::selectEphemerisRow(int row)
{
    // Blocking keeps setCurrentIndex from emitting currentIndexChanged, so PopupEph_Change is not
    // run from here and cannot recurse.
    const QSignalBlocker b(m_PopupEph);
    m_PopupEph->setCurrentIndex(row);
}

void SettingsDisplayPage::PopupEph_Change()
{
    const int row = m_PopupEph->currentIndex();
    // -1 when the popup has no rows, that is, when ephName was empty.
    if (row < 0)
        return;
    // choose decides from the row and the installed files which index takes effect and whether to
    // warn; c.index may differ from row, and the popup is moved to it below.
    const SettingsEphemeris::Choice c = SettingsEphemeris::choose(row, Java::ephemerisFiles());
    m1().tables.ephIndex = c.index;
    if (!c.message.isEmpty()) {
        MessageSink::show(c.message, MessageSink::Kind::Warning);
        m_PopupEph->setFocus();
    }
    // The popup always shows the choice in effect.
    selectEphemerisRow(c.index);
}

void SettingsDisplayPage::Label75_MouseDown()
{
    ChartState& s = m1();
    // Chk_SweEphe gives the index to use from the current one; the popup follows without running
    // PopupEph_Change, so no message is shown on this path.
    s.tables.ephIndex = Java::Chk_SweEphe(s.tables.ephIndex);
    selectEphemerisRow(s.tables.ephIndex);
}

void SettingsDisplayPage::PopupP_Size_Change()
{
    const int row = m_PopupP_Size->currentIndex();
    if (row < 0)
        return;
    // The stored size is the number read from the row's text, not the row index.
    m1().sizes.P_Size = DisplayChoices::numberOfRow(m_PopupP_Size->itemText(row));
    SettingsSave::redrawChart(m1());
}

void SettingsDisplayPage::HausNrnFntSize_Change()
{
    const int row = m_HausNrnFntSize->currentIndex();
    if (row < 0)
        return;
    m1().sizes.HsNrnFntSize = DisplayChoices::numberOfRow(m_HausNrnFntSize->itemText(row));
    m_HausNrnFntSize->update();
    SettingsSave::redrawChart(m1());
}

bool SettingsDisplayPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_Label59 || watched == m_Label71 || watched == m_Label75))
        Label75_MouseDown(); // the press is not claimed
    // The base filter returns false, so the label still receives the press.
    return QWidget::eventFilter(watched, event);
}
