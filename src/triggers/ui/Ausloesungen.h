#pragma once
// The trigger dialog: reference date, rhythm and start point of the trigger
// points of the age point, on two pages, "Auslös. im Tierkreis" (the points
// move through the houses, one house per rhythm period) and "1 Grad/Jahr" (one
// degree per year of age). DoAusl applies them: it sets the chart window's
// rhythm popup (which recomputes and redraws there), computes the trigger
// points and has the chart page and the group-fate windows redrawn.
//
// Registry slot Ausloesungen (TriggersUi::install registers it; the chart
// window's "Ausl", the menu item "Auslösungen ..." and a contextual press on
// the wheel open it). Each opening makes a fresh window; what outlives it is
// kept in m1().trigger (aktP, aktP1, aktStartpRh, aktStartpGr, AuslDatum,
// AuslOffs, RhPos). A row or page set by the program runs that control's
// change steps as the user's choice does. The chart window is reached through
// the registry, the group-fate windows through GroupFateTexts.
//
// Sources: Ausloesungen.cpp (layout, opening, closing, pages, popups, DoAusl),
// AusloesungenDates.cpp (date fields, date arrows, "aktuell").

#include "app/ui/AppWindow.h"
#include "app/ui/ChartCompanions.h"
#include "app/ui/MenuCommandTarget.h"

#include <QString>

#include <functional>
#include <span>

class DesignForm;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class UpDownArrows;
class WindowRegistry;
struct AppContext;

class Ausloesungen : public AppWindow, public MenuCommandTarget, public TriggerDialogControl {
    Q_OBJECT
public:
    // The trigger computation DoAusl runs (AgePoint::Calc_Ausl on the shared state).
    using CalcAusl = std::function<void(const QString& datum, std::span<const double> bodies,
        std::span<const double> cusps, double rhythm, int start, double degree)>;
    // Replaces it for every dialog made later; empty: AgePoint::Calc_Ausl.
    static void setCalcAusl(CalcAusl calc);

    explicit Ausloesungen(AppContext& ctx);
    ~Ausloesungen() override;

    // Applies the dialog; nothing before its opening has finished.
    void DoAusl();
    // The chart window's rhythm popup keeps the page in step with its row.
    void setTriggerPage(int page) override;

    void BtnOk_Action(); // "anzeigen"
    void BtnClose_Action(); // "Abbruch"
    // "aktuell": today into `field`, then the date test and DoAusl.
    void aktuell_Action(QLineEdit* field);
    // A date arrow: the date of `field` moved by `days` (TriggerDates), then DoAusl.
    void stepDate(QLineEdit* field, double days);

    bool menuAction(const QString& itemName) override;
    bool handlesMenuAction(const QString& itemName) const override;
    void enableMenuItems() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape: "Abbruch".
    void escapePressed() override;

private:
    void buildControls();
    void buildDateControls(DesignForm& form);
    void connectControls();
    void connectDateControls();
    void openControls();
    void openDateFields();
    void Event_Open();
    void showPage(int page);
    void TabPanel1_Change(int page);
    void Startpunkt_Change(QComboBox* popup);
    // Chooses start row `start` in the rhythm page's popup (-1: none).
    void showRhythmStart(int start);
    void RhythmusBox_Change();
    void rhythmChange();
    // DoAusl when the rhythm page's date, or else the other page's, passes CheckDatum.
    void applyIfDateValid();
    void setChartRhythmRow(int row, bool enable);
    void takePickedDate(const QString& date, int page);

    AppContext& m_ctx;
    WindowRegistry& m_windows;
    bool m_opened = false; // the open steps have run
    int m_LastRhtmPos = 7;

    QWidget* m_central = nullptr;
    QPushButton* m_BtnOk = nullptr;
    QPushButton* m_BtnClose = nullptr;
    QTabWidget* m_TabPanel1 = nullptr;
    QComboBox* m_StartpunktRthm = nullptr;
    QComboBox* m_StartpunktGrad = nullptr;
    QComboBox* m_RhythmusBox = nullptr;
    QLineEdit* m_aktPDatum = nullptr;
    QLineEdit* m_aktPDatum1 = nullptr;
    QLineEdit* m_aktPGrad = nullptr;
    QLineEdit* m_aktPGrad1 = nullptr;
    QPushButton* m_aktuell = nullptr;
    QPushButton* m_aktuell1 = nullptr;
    UpDownArrows* m_UpDownTag = nullptr;
    UpDownArrows* m_UpDownMonat = nullptr;
    UpDownArrows* m_UpDownJahr = nullptr;
    UpDownArrows* m_UpDownTag1 = nullptr;
    UpDownArrows* m_UpDownMonat1 = nullptr;
    UpDownArrows* m_UpDownJahr1 = nullptr;
    QLabel* m_err = nullptr;
    QList<QWidget*> m_page0; // controls shown on the rhythm page
    QList<QWidget*> m_page1; // controls shown on the degree-per-year page
};
