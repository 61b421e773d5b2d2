#pragma once
// The page "Darstellung" of the settings window: the frame layout, the
// ephemeris, the glyph size, the display check boxes, the house numbers and
// the seventeen colour swatches. Every control changes its setting at once
// (most redraw the chart page); the save step only takes the trigger-factor
// box once more (store()).

#include "settings/SettingsPage.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class ColourSwatch;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class SettingsDisplayPage : public QWidget, public SettingsPage {
    Q_OBJECT
public:
    using PickColour = std::function<QColor(const QColor& start)>;

    // The controls filled from the settings (their open handlers).
    SettingsDisplayPage(PickColour pickColour, QWidget* parent = nullptr);

    // "Speichern": Flg_PlsFakt 1 when "Planeten Auslös." is ticked, else 0.
    void store(ChartState& state) override;

    // Controls, named as in the window design.
    QRadioButton* RahmenBtn1(int index) const;
    QComboBox* PopupEph() const { return m_PopupEph; }
    QComboBox* PopupP_Size() const { return m_PopupP_Size; }
    QComboBox* HausNrnFntSize() const { return m_HausNrnFntSize; }
    QCheckBox* ChkboxPlsFakt() const { return m_ChkboxPlsFakt; }
    QCheckBox* ChkboxSMondKn() const { return m_ChkboxSMondKn; }
    QCheckBox* ChkBoxMinKreise() const { return m_ChkBoxMinKreise; }
    QCheckBox* ChkboxHausNrn() const { return m_ChkboxHausNrn; }
    QLabel* Label59() const { return m_Label59; }
    QLabel* Label71() const { return m_Label71; }
    QLabel* Label75() const { return m_Label75; }
    // The swatch of that control name ("FarbeRadPls"), or nullptr.
    ColourSwatch* swatch(const char* name) const;

    // A click on "Ephemeride", "Planetengröße" or "HausNrnFontgröße": the
    // installed data sets looked up again, the choice brought in line and shown.
    void Label75_MouseDown();

signals:
    // "Fenster" got a new colour: the settings window takes it.
    void windowColourChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void openControls();
    void connectHandlers();

    void swatchPressed(ColourSwatch* swatch);
    void PopupEph_Change();
    void PopupP_Size_Change();
    void HausNrnFntSize_Change();
    void selectEphemerisRow(int row);

    PickColour m_pickColour;
    QGroupBox* m_GroupBox3 = nullptr;
    QButtonGroup* m_RahmenBtn1 = nullptr;
    QComboBox* m_PopupEph = nullptr;
    QLabel* m_Label59 = nullptr;
    QComboBox* m_PopupP_Size = nullptr;
    QLabel* m_Label71 = nullptr;
    QCheckBox* m_ChkboxPlsFakt = nullptr;
    QCheckBox* m_ChkboxSMondKn = nullptr;
    QCheckBox* m_ChkBoxMinKreise = nullptr;
    QGroupBox* m_GroupBox4 = nullptr;
    QCheckBox* m_ChkboxHausNrn = nullptr;
    QComboBox* m_HausNrnFntSize = nullptr;
    QLabel* m_Label75 = nullptr;
    QGroupBox* m_GroupBox2 = nullptr;
    QList<ColourSwatch*> m_swatches;
};
