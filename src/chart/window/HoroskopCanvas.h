#pragma once
// Canvas1 of the chart window: shows the last rendered chart page as its
// backdrop and reports presses. It never draws the page itself.

#include <QImage>
#include <QWidget>

class HoroskopCanvas : public QWidget {
    Q_OBJECT
public:
    explicit HoroskopCanvas(QWidget* parent = nullptr);

    void setBackdrop(const QImage& picture);
    const QImage& backdrop() const { return m_backdrop; }

signals:
    void mouseDown(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_backdrop;
};
