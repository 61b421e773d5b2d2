#pragma once
// The transit search window: the options of one search (a body over a body
// or a degree, stations, new and full moons, lunar and solar eclipses), "Ok"
// runs it and appends the list to the text window. Slot 31, position key
// "Transitpunkte" (left and top only), the main menu bar.

#include "app/ui/AppWindow.h"
#include "transits/TransitSearchCommand.h"

#include <QDate>

struct AppContext;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Transitpunkte1 : public AppWindow {
    Q_OBJECT
public:
    explicit Transitpunkte1(AppContext& ctx, QWidget* parent = nullptr);

    // Today for the proposed end date; the system date unless a test sets one.
    static void setToday(QDate today);

    QRadioButton* BtnTrAuswahl[7] = {};
    QComboBox* MoFiPopup = nullptr;
    QComboBox* SoFiPopup = nullptr;
    QComboBox* TrPlaneten = nullptr;
    QComboBox* TrPlaneten1 = nullptr;
    QLineEdit* TrWinkel = nullptr;
    QLineEdit* TrvonDatum = nullptr;
    QLineEdit* TrbisDatum = nullptr;
    QLineEdit* TrAnzahl = nullptr;
    QLineEdit* TrGrad = nullptr;
    QCheckBox* ChkBoxSpeed0 = nullptr;
    QCheckBox* ChkBoxReverse = nullptr;
    QLabel* err = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnOk = nullptr;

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
    QButtonGroup* m_modes = nullptr;
    bool m_shown = false;
};
