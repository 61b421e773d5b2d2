#pragma once
// The transit overlay dialog: "Jetzt" lays the chart of the present moment at
// the AC-clock place around the radix, "Datum" that of a typed date and time,
// "Horoskop" lets the horoscope list load a stored chart as the overlay.
// "Abbruch" and the close box leave the chart without an overlay. "Jetzt"
// takes the moment from the context's clock. Slot 30, position key
// "Transite suchen ...", modal to the chart window.

#include "app/ui/AppWindow.h"

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

class TransiteDlg : public AppWindow {
    Q_OBJECT
public:
    explicit TransiteDlg(AppContext& ctx, QWidget* parent = nullptr);

    void BtnAktuell_Action();
    void BtnDatum_Action();
    void BtnHoroskop_Action();
    void BtnCancel_Action();

signals:
    // "Horoskop": the horoscope list is to load the overlay.
    void awaitingStoredChart();

protected:
    void escapePressed() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls(QWidget* area);
    void TrDatum_TextChange();
    void setDateColour(bool error);
    // The overlay was made (or not): the chart window's "Trans" follows.
    void finish(bool overlay);

    AppContext& m_ctx;
    QPushButton* m_BtnAktuell = nullptr;
    QPushButton* m_BtnHoroskop = nullptr;
    QPushButton* m_BtnDatum = nullptr;
    QPushButton* m_BtnCancel = nullptr;
    QLineEdit* m_TrDatum = nullptr;
    QLineEdit* m_GebZeit = nullptr;
    QLabel* m_err = nullptr;
    bool m_done = false; // a button decided; the close box did not
};
