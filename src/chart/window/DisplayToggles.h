#pragma once
// The display toggles of the chart page: one checkable action per display flag
// of the chart state, bound to the flag and to its preferences key.
//
//   name                 flag (DisplayOptions)  stored under
//   "Flg_Pplus"          flg_Pplus              "Flg_Pplus"     degree numbers over the bodies ("PZ")
//   "Flg_AL"             flg_AktLine            "Flg_AL"        aspect lines of the age point ("AL")
//   "Flg_HorArt"         flg_HorArt             "Flg_HorArt"    chart-kind caption ("HA")
//   "Flg_RR"             flg_RR                 "Flg_RR"        rhythm grid ("RR")
//   "Flg_GSP"            flg_GSP                "Flg_GSP"       group-fate points ("GP")
//   "Flg_NoMinuteLines"  Flg_NoMinuteLines      (not stored)    minute circles left out ("MKr")
//   "Flg_ShowHSer"       Flg_ShowHSer           "Flg_ShowHSer"  houses (menu "Häuser aus/ein")
//
// Triggering an action (button, menu, code) sets the flag, writes the key at
// once, so the next start shows the toggle again however the program ends,
// and emits chartEvents().displayChanged(). The marks follow the flags: they
// are read again on every displayChanged() and by sync().
//
// ChartWindow::install makes the one set of the run and puts each action into
// AppContext::actions under its name.

#include <QObject>
#include <QStringList>

class QAction;
struct ChartState;

class DisplayToggles : public QObject {
    Q_OBJECT
public:
    explicit DisplayToggles(ChartState& state, QObject* parent = nullptr);

    // The toggle's action, or nullptr for an unknown name.
    QAction* action(const QString& name) const;
    static QStringList names();

    // Marks from the flags (without triggering anything).
    void sync();

private:
    ChartState& m_state;
    QList<QAction*> m_actions;
};
