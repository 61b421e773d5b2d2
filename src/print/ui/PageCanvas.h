#pragma once
// The page canvas of the print preview: shows the newest small page picture
// scaled into itself. A press (Qt's double click counts as one) is reported
// and then ignored, so the preview window receives it and the moves and the
// release that follow. Its double click comes from a 500 ms detector fed with
// the press times: a second press within 500 ms of the press that started the
// period reports doubleClicked() before pressed().

#include "print/PrintPlacement.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <functional>

class PageCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PageCanvas(QWidget* parent = nullptr);

    // The picture it shows (the newest small page picture); null: nothing.
    std::function<QImage()> picture;
    // The clock of the detector in milliseconds (tests may set their own).
    std::function<qint64()> clock;

signals:
    void pressed(QPoint pos);
    void doubleClicked(QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void press(QMouseEvent* event);

    ClickDetector m_click;
    QElapsedTimer m_elapsed;
};
