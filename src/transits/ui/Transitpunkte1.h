#pragma once
// The transit search window: the options of one search (a body over a body
// or a degree, stations, new and full moons, lunar and solar eclipses), "Ok"
// runs it and appends the list to the text window. Slot 31, position key
// "Transitpunkte" (left and top only), the main menu bar. The proposed end
// date is a year after the context's today.

#include "app/ui/AppWindow.h"
#include "transits/TransitSearchCommand.h"

struct AppContext;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class Transitpunkte1 : public AppWindow {
    Q_OBJECT
public:
    explicit Transitpunkte1(AppContext& ctx, QWidget* parent = nullptr);

    QString trcmd; // the command of the last run
    QString antwortStr; // the reply of the last run
    QString rdxObj; // the reference row last chosen in mode 1

    int mode() const;
    TransitSearchCommand::Options options() const;

    void BtnTrAuswahl_Action(int index);
    void BtnOk_Action();

protected:
    void escapePressed() override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void fillBodyB(bool houses);
    void TrPlaneten1_Change();
    void TrWinkel_TextChange();
    void TrAnzahl_LostFocus();
    void markField(QLineEdit* field, bool error);
    QWidget* fieldOf(TransitSearchCommand::Field field) const;

    AppContext& m_ctx;
    QButtonGroup* m_modes = nullptr; // BtnTrAuswahl0 .. BtnTrAuswahl6, the search mode
    QComboBox* m_MoFiPopup = nullptr;
    QComboBox* m_SoFiPopup = nullptr;
    QComboBox* m_TrPlaneten = nullptr;
    QComboBox* m_TrPlaneten1 = nullptr;
    QLineEdit* m_TrWinkel = nullptr;
    QLineEdit* m_TrvonDatum = nullptr;
    QLineEdit* m_TrbisDatum = nullptr;
    QLineEdit* m_TrAnzahl = nullptr;
    QLineEdit* m_TrGrad = nullptr;
    QCheckBox* m_ChkBoxReverse = nullptr;
    QLabel* m_err = nullptr;
    bool m_shown = false;
};
