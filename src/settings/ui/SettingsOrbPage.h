#pragma once
// The page "Orbis" of the settings window: the seven orbs of Module1.orbis in
// a table (trigger points; radix and transit columns with Sun, other bodies
// and mirror points). Filled by the window's open step (load()), taken over
// only by "Speichern" (store()).

#include "settings/SettingsPage.h"

#include <QList>
#include <QVector>
#include <QWidget>

class QLineEdit;

class SettingsOrbPage : public QWidget, public SettingsPage {
    Q_OBJECT
public:
    explicit SettingsOrbPage(QWidget* parent = nullptr);

    // The fields show the orbs 0..6 (missing ones as 0).
    void load(const QVector<double>& orbis);
    // Module1.orbis becomes the seven orbs of the fields.
    void store(ChartState& state) override;

    // The field of orb i (0 OrbAuslP .. 6 OrbTrSp).
    QLineEdit* field(int i) const { return m_fields.value(i); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QLineEdit*> m_fields;
};
