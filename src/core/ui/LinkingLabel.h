#pragma once
// A label that behaves like a link: underlined and blue while the pointer is
// over it, and a click opens its text in the system's default handler.
// Only web addresses (http, https with a host) and mail addresses (mailto:)
// are opened; the marks and counters the chart window shows with this label
// ("*", "0") are not addresses and open nothing.
//
// A press arms the link; dragging out of the label disarms it, dragging back
// in arms it again, and the release opens the text only while it is armed.

#include <QColor>
#include <QLabel>
#include <QUrl>

#include <optional>

class LinkingLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkingLabel(QWidget* parent = nullptr);
    explicit LinkingLabel(const QString& text, QWidget* parent = nullptr);

    // true: link look (underline, pure blue); false: normal look (no
    // underline, the text colour the label had when it opened).
    void ShowClickable(bool show);
    // The link look is on (the link is armed).
    bool isClickable() const;
    QColor mColorOrig() const { return m_colorOrig; }

    // The address a text stands for when it may be opened: http or https with
    // a host, mailto with an address; empty otherwise.
    static std::optional<QUrl> openableUrl(const QString& text);

signals:
    // The label opened (first shown) and stored its text colour.
    void Open();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_colorOrig;
    bool m_opened = false;
    bool m_pressed = false;
};
