#pragma once
// The transit overlay dialog: "Jetzt" lays the chart of the present moment at
// the AC-clock place around the radix, "Datum" that of a typed date and time,
// "Horoskop" lets the horoscope list load a stored chart as the overlay.
// "Abbruch" and the close box leave the chart without an overlay. Slot 30,
// position key "Transite suchen ...", modal to the chart window.

#include "app/ui/AppWindow.h"

#include <QDateTime>

#include <functional>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

class TransiteDlg : public AppWindow {
    Q_OBJECT
public:
    explicit TransiteDlg(AppContext& ctx, QWidget* parent = nullptr);

    // The present moment in UTC; the system clock unless a test sets another.
    static void setClock(std::function<QDateTime()> nowUtc);

    QPushButton* BtnAktuell = nullptr;
    QPushButton* BtnHoroskop = nullptr;
    QPushButton* BtnDatum = nullptr;
    QPushButton* BtnCancel = nullptr;
    QLineEdit* TrDatum = nullptr;
    QLineEdit* GebZeit = nullptr;
    QLabel* err = nullptr;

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
    void TrDatum_TextChange();
    void setDateColour(bool error);
    // The overlay was made (or not): the chart window's "Trans" follows.
    void finish(bool overlay);

    AppContext& m_ctx;
    bool m_done = false; // a button decided; the close box did not
};
