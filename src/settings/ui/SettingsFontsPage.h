#pragma once
// The page "Fonts" of the settings window: the glyph font (font popup and the
// reset button "Pelvarin") and the glyph letters of the 12 signs, 12 bodies
// and 4 aspects, with the character table of the font and its size button
// (which only sizes the table's selection, for reading).
//
// A font choice changes the glyph font at once (Module1.AstroFont element 1)
// and sets Flg_FontChanged; the letters typed are taken over only by
// "Speichern" (store(), SetAstroChrsToPrefs). When the window opens the 28
// fields show the glyph tables whatever the glyph font, so an untouched
// "Speichern" writes back what is shown.

#include "settings/SettingsPage.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

class SettingsFontsPage : public QWidget, public SettingsPage {
    Q_OBJECT
public:
    explicit SettingsFontsPage(QWidget* parent = nullptr);

    // The window's open step: the table in the glyph font, the 28 fields from
    // the glyph tables (in the glyph font when it is the built-in one).
    void load(ChartState& state);
    // SetAstroChrsToPrefs: the 28 fields into tkz, plz and konstz.
    void store(ChartState& state) override;

    // Makes `font` the glyph font, shows the table in it and refills the
    // fields when it is the built-in font; true.
    bool ChgeFontTo(const QString& font);
    // Selects the font's row of the popup (the first, without regard to
    // letter case) and applies it; Flg_FontChanged ends true.
    void SetFontTo(const QString& font);
    // The fields from the glyph tables, in `font`, when `font` is the built-in font.
    void FillinAstroSigns(const QString& font);
    // "Pelvarin": back to the built-in glyph font.
    void BtnPelvarin_Action();

    // Controls, named as in the window design.
    QLineEdit* EinTkz(int i) const { return m_EinTkz.value(i); }
    QLineEdit* EinPlz(int i) const { return m_EinPlz.value(i); }
    QLineEdit* EinKon(int i) const { return m_EinKon.value(i); }
    QComboBox* SchriftMenu() const { return m_SchriftMenu; }
    QToolButton* GroesseMenue() const { return m_GroesseMenue; }
    QPushButton* BtnPelvarin() const { return m_BtnPelvarin; }
    QTextEdit* Zeichensatz() const { return m_Zeichensatz; }
    int fontindex() const { return m_fontindex; }

private:
    QList<QLineEdit*> glyphFields() const;
    void SchriftMenu_Change();
    void GroesseMenue_Action(const QString& row);

    QList<QLineEdit*> m_EinTkz;
    QList<QLineEdit*> m_EinPlz;
    QList<QLineEdit*> m_EinKon;
    QComboBox* m_SchriftMenu = nullptr;
    QToolButton* m_GroesseMenue = nullptr;
    QPushButton* m_BtnPelvarin = nullptr;
    QTextEdit* m_Zeichensatz = nullptr;
    int m_fontindex = 0;
    int m_fnr = 0;
};
