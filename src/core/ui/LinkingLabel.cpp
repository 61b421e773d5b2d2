/*
 * Turns a plain-text QLabel into a link driven by mouse events: hovering or pressing switches on
 * the link look, and the underline itself records whether the link is armed, so isClickable()
 * needs no flag of its own. The normal text colour is read at construction and again at the first
 * show the program triggers, which also emits Open(). A release while armed opens the text if
 * openableUrl accepts it.
 */
#include "core/ui/LinkingLabel.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QShowEvent>

LinkingLabel::LinkingLabel(QWidget* parent)
    : LinkingLabel(QString(), parent)
{
}

LinkingLabel::LinkingLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , m_colorOrig(palette().color(foregroundRole()))
{
    // The text shown is the text opened: no markup.
    setTextFormat(Qt::PlainText);
}

void LinkingLabel::ShowClickable(bool show)
{
    QFont f = font();
    f.setUnderline(show);
    setFont(f);
    QPalette p = palette();
    p.setColor(foregroundRole(), show ? QColor(0, 0, 255) : m_colorOrig);
    setPalette(p);
}

bool LinkingLabel::isClickable() const
{
    return font().underline();
}

std::optional<QUrl> LinkingLabel::openableUrl(const QString& text)
{
    // StrictMode rejects malformed text; a text without a scheme, such as "*" or "0", parses as
    // relative and is refused.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    if (scheme == QLatin1String("mailto") && url.path().contains(QLatin1Char('@')))
        return url;
    return std::nullopt;
}

void LinkingLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    // Shows sent by the window system, such as restoring a minimised window, are spontaneous and
    // skipped; m_opened makes this branch run only once.
    if (!m_opened && !event->spontaneous()) {
        m_opened = true;
        // The colour the window gave the label up to now is its normal colour.
        m_colorOrig = palette().color(foregroundRole());
        emit Open();
    }
}

void LinkingLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    ShowClickable(true);
}

void LinkingLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    ShowClickable(false);
}

void LinkingLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    ShowClickable(true);
    event->accept();
}

void LinkingLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    // The right and bottom edges count as inside.
    const QPointF p = event->position();
    // For a label 80 wide, x = 80 counts as inside and x = 80.5 as outside.
    const bool inside = p.x() >= 0 && p.x() <= width() && p.y() >= 0 && p.y() <= height();
    // The look changes only when the inside state flips, not on every move.
    if (inside != isClickable())
        ShowClickable(inside);
    event->accept();
}

void LinkingLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (isClickable()) {
        if (const auto url = openableUrl(text()))
            QDesktopServices::openUrl(*url);
        // The look is switched off after the click even though the pointer may still be over the
        // label.
        ShowClickable(false);
    }
    event->accept();
}
