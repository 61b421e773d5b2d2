#pragma once
// One colour swatch of the page "Darstellung": a small square in the colour of
// its setting (ColourSwatches table). It takes the keyboard focus when the
// mouse enters it and shows a focus ring around the square; a press asks for
// a new colour (pressed()).

#include "settings/ColourSwatches.h"

#include <QWidget>

class ColourSwatch : public QWidget {
    Q_OBJECT
public:
    // Room for the focus ring on every side of the square.
    static constexpr int kRing = 2;

    ColourSwatch(int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    const ColourSwatches::Swatch& swatch() const;
    // The colour it shows: its setting's current value.
    QColor colour() const;

signals:
    void pressed(ColourSwatch* swatch);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_index;
};
