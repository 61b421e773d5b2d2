#include "settings/ui/SettingsDisplayPage.h"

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

using SettingsLayout::place;
using SettingsLayout::setPixelSize;

namespace {

QComboBox* makePopup(QWidget* parent, const char* name, const QString& tip = QString())
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setToolTip(tip);
    setPixelSize(c, 12);
    return c;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QString& tip, int size)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setToolTip(tip);
    if (size > 0)
        setPixelSize(l, size);
    return l;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption, const QString& tip = QString())
{
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}

}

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
    // Left column: the chart picture, ephemeris, sizes and check boxes.
    m_GroupBox3 = new QGroupBox(QStringLiteral("Horoskopbild"), this);
    place(m_GroupBox3, 78, 48, 180, 142);
    m_RahmenBtn1 = new QButtonGroup(this);
    const QStringList captions = DisplayChoices::frameCaptions();
    const int tops[] = {71, 93, 114, 136, 158};
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions.at(i), this);
        b->setObjectName(QStringLiteral("RahmenBtn1_%1").arg(i));
        place(b, 91, tops[i], i == 1 ? 150 : 140, 20);
        m_RahmenBtn1->addButton(b, i);
    }

    m_PopupEph = makePopup(this, "PopupEph", QStringLiteral("DE431"));
    place(m_PopupEph, 78, 202, 88, 21);
    m_Label59 = makeLabel(this, "Label59", QStringLiteral("Ephemeride"), QStringLiteral("Info zur DE422"), 12);
    place(m_Label59, 173, 203, 73, 20);
    m_PopupP_Size = makePopup(this, "PopupP_Size");
    place(m_PopupP_Size, 78, 231, 45, 21);
    m_Label71
        = makeLabel(this, "Label71", QStringLiteral("Planetengröße"), QStringLiteral("Planetengröße im Horoskop"), 12);
    place(m_Label71, 130, 231, 86, 20);

    m_ChkboxPlsFakt = makeCheckBox(this, "ChkboxPlsFakt", QStringLiteral("Planeten Auslös."),
        QStringLiteral("Pl-Liste wird mit Auslösungsfaktoren angezeigt"));
    place(m_ChkboxPlsFakt, 86, 284, 131, 23);
    m_ChkboxSMondKn = makeCheckBox(this, "ChkboxSMondKn", QStringLiteral("südl .MondKn"));
    place(m_ChkboxSMondKn, 86, 305, 162, 20);
    m_ChkBoxMinKreise = makeCheckBox(this, "ChkBoxMinKreise", QStringLiteral("TierKreis einfach"));
    place(m_ChkBoxMinKreise, 86, 326, 155, 20);

    m_GroupBox4 = new QGroupBox(this);
    place(m_GroupBox4, 78, 354, 180, 64);
    m_ChkboxHausNrn = makeCheckBox(this, "ChkboxHausNrn", QStringLiteral("Anzeige HausNrn"));
    place(m_ChkboxHausNrn, 86, 361, 130, 20);
    m_HausNrnFntSize = makePopup(this, "HausNrnFntSize");
    place(m_HausNrnFntSize, 84, 388, 45, 21);
    m_Label75 = makeLabel(
        this, "Label75", QStringLiteral("HausNrnFontgröße"), QStringLiteral("Planetengröße im Horoskop"), 12);
    place(m_Label75, 136, 389, 118, 20);

    // Right column: the colours.
    m_GroupBox2 = new QGroupBox(QStringLiteral("Farben"), this);
    place(m_GroupBox2, 273, 48, 187, 370);
    const auto& table = ColourSwatches::swatches();
    for (int i = 0; i < ColourSwatches::kCount; ++i) {
        const ColourSwatches::Swatch& s = table[size_t(i)];
        auto* w = new ColourSwatch(i, this);
        constexpr int r = ColourSwatch::kRing;
        place(w, 296 - r, s.top - r, 18 + 2 * r, s.height + 2 * r);
        m_swatches << w;
        auto* label = new QLabel(QString::fromUtf8(s.label), this);
        const bool wide = ColourSwatches::indexOf("FarbeACMC") == i || ColourSwatches::indexOf("FarbeTierkreis") == i
            || ColourSwatches::indexOf("FarbeTierkreise1") == i;
        place(label, 322, s.top - 1, wide ? 124 : 115, 20);
    }
}

void SettingsDisplayPage::openControls()
{
    const ChartState& s = m1();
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
    PopupEph_Change();

    m_ChkboxPlsFakt->setChecked(s.display.Flg_PlsFakt > 0);
    m_ChkboxSMondKn->setChecked(s.display.Flg_sMondKn);
    m_ChkBoxMinKreise->setChecked(s.display.Flg_NoMinuteLines);
    m_ChkboxHausNrn->setChecked(s.display.flg_HausNrn);
}

void SettingsDisplayPage::connectHandlers()
{
    for (ColourSwatch* w : std::as_const(m_swatches))
        connect(w, &ColourSwatch::pressed, this, &SettingsDisplayPage::swatchPressed);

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

    for (QLabel* l : {m_Label59, m_Label71, m_Label75})
        l->installEventFilter(this);
}

void SettingsDisplayPage::store(ChartState& state)
{
    state.display.Flg_PlsFakt = m_ChkboxPlsFakt->isChecked() ? 1 : 0;
}

QRadioButton* SettingsDisplayPage::RahmenBtn1(int index) const
{
    return qobject_cast<QRadioButton*>(m_RahmenBtn1->button(index));
}

ColourSwatch* SettingsDisplayPage::swatch(const char* name) const
{
    const int i = ColourSwatches::indexOf(name);
    return i < 0 ? nullptr : m_swatches.value(i);
}

void SettingsDisplayPage::swatchPressed(ColourSwatch* swatch)
{
    ChartState& s = m1();
    Rgb& colour = s.colors.*(swatch->swatch().colour);
    // The picker is modal; a cancelled one gives the colour back unchanged,
    // which is stored all the same.
    const QColor picked = m_pickColour(QColor::fromRgb(QRgb(colour)));
    colour = Rgb(picked.rgb()) & 0xFFFFFFu;
    swatch->repaint();
    const ColourSwatches::Repaints what = swatch->swatch().repaints;
    if (what == ColourSwatches::Repaints::Window)
        emit windowColourChanged();
    // The press repaints the chart window (the ephemeris window for
    // "EphemKreuz") and the release redraws the chart page. A modal picker
    // takes the release, so both are done here, as one redraw.
    const bool ephemeris = what == ColourSwatches::Repaints::Ephemeris && s.windows.isOpen(WindowSlot::Ephemeride2);
    if (ephemeris || s.windows.isOpen(WindowSlot::Horoskop))
        emit chartEvents().displayChanged();
}

void SettingsDisplayPage::selectEphemerisRow(int row)
{
    const QSignalBlocker b(m_PopupEph);
    m_PopupEph->setCurrentIndex(row);
}

void SettingsDisplayPage::PopupEph_Change()
{
    const int row = m_PopupEph->currentIndex();
    if (row < 0)
        return;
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
    s.tables.ephIndex = Java::Chk_SweEphe(s.tables.ephIndex);
    selectEphemerisRow(s.tables.ephIndex);
}

void SettingsDisplayPage::PopupP_Size_Change()
{
    const int row = m_PopupP_Size->currentIndex();
    if (row < 0)
        return;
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
    return QWidget::eventFilter(watched, event);
}
