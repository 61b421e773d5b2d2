/*
 * DesignForm lays out controls given as design rectangles on a host widget and keeps them anchored
 * as the host changes size. add builds a control from a FormRow through makeControl, applies its
 * font, and hands it to placeWidget. placeWidget records the control (and its name) with its
 * rectangle shifted by the origin. rectFor turns a recorded rectangle plus the host's size
 * difference into a geometry, widened where TextFit says the text needs it. The event filter
 * installed on the host reruns relayout on resize, font and style changes. of finds a form among a
 * window's children, since each form is a QObject child of its host.
 */
#include "app/ui/DesignForm.h"

#include "app/ui/TextFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace FormAnchor;

namespace {

QWidget* makeControl(const FormRow& row, QWidget* parent)
{
    switch (row.kind) {
    case FormKind::Label:
        return new QLabel(row.caption, parent);
    case FormKind::Button:
        return new QPushButton(row.caption, parent);
    case FormKind::ToolButton: {
        auto* b = new QToolButton(parent);
        b->setText(row.caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    }
    case FormKind::CheckBox:
        return new QCheckBox(row.caption, parent);
    case FormKind::RadioButton:
        return new QRadioButton(row.caption, parent);
    case FormKind::LineEdit: {
        auto* e = new QLineEdit(parent);
        // For a line edit the caption becomes placeholder text rather than content.
        e->setPlaceholderText(row.caption);
        return e;
    }
    case FormKind::ComboBox:
        return new QComboBox(parent);
    case FormKind::SpinBox:
        return new QSpinBox(parent);
    case FormKind::GroupBox:
        return new QGroupBox(row.caption, parent);
    case FormKind::Separator: {
        auto* f = new QFrame(parent);
        // Orientation follows the design shape: a 2×100 rectangle gives a vertical line, while a
        // square or wide one gives a horizontal line.
        f->setFrameShape(row.design.height() > row.design.width() ? QFrame::VLine : QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    }
    case FormKind::ListWidget:
        return new QListWidget(parent);
    case FormKind::TableView:
        return new QTableView(parent);
    case FormKind::TreeWidget:
        return new QTreeWidget(parent);
    case FormKind::TextEdit:
        return new QTextEdit(parent);
    case FormKind::PlainTextEdit:
        return new QPlainTextEdit(parent);
    case FormKind::Widget:
        return new QWidget(parent);
    }
    // Reached only for a kind value outside the listed cases; it yields an empty widget.
    return new QWidget(parent);
}

// True when a wider caption should grow the control to the left: it keeps to
// the right edge only, or it is a label whose text stands at its right.
bool growsLeft(const QWidget* w, int anchors)
{
    // Anchored to Right without Left, the control's right edge is the fixed one.
    if ((anchors & Right) && !(anchors & Left))
        return true;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->alignment() & Qt::AlignRight;
    return false;
}

}

DesignForm::DesignForm(QWidget* host, QSize designSize, QPoint origin)
    : QObject(host)
    , m_host(host)
    , m_designSize(designSize)
    , m_origin(origin)
{
    setObjectName(QStringLiteral("DesignForm"));
    // As a child of the host, the form lives as long as the host; the filter lets it follow the
    // host's resizes.
    host->installEventFilter(this);
}

void DesignForm::add(std::initializer_list<FormRow> rows)
{
    for (const FormRow& row : rows)
        add(row);
}

QWidget* DesignForm::add(const FormRow& row)
{
    QWidget* w = makeControl(row, m_host);
    // The font is touched only when a size or bold is asked for; the size is in pixels, matching
    // the design's pixel units.
    if (row.fontSize > 0 || row.bold) {
        QFont f = w->font();
        if (row.fontSize > 0)
            f.setPixelSize(row.fontSize);
        f.setBold(row.bold);
        w->setFont(f);
    }
    placeWidget(w, row.design, row.anchors, row.name);
    return w;
}

void DesignForm::placeWidget(QWidget* w, const QRect& design, int anchors, const char* name)
{
    // A name given in the row is applied only to a widget that has none yet. Widgets left without
    // a name are laid out but cannot be found through widget().
    if (name && w->objectName().isEmpty())
        w->setObjectName(QLatin1String(name));
    if (!w->objectName().isEmpty())
        m_byName.insert(w->objectName(), w);
    // Design coordinates are stored relative to the origin: with origin (10,20), a design at
    // (30,50) is placed at (20,30).
    m_placed.append(Placed {w, design.translated(-m_origin), anchors});
    const Placed& p = m_placed.constLast();
    // The offsets are how much the host is larger (or smaller) than the design size.
    w->setGeometry(rectFor(p, m_host->width() - m_designSize.width(), m_host->height() - m_designSize.height()));
}

void DesignForm::setDesign(QWidget* w, const QRect& design)
{
    // A widget that was never placed is ignored.
    for (Placed& p : m_placed) {
        if (p.widget == w) {
            p.design = design.translated(-m_origin);
            w->setGeometry(
                rectFor(p, m_host->width() - m_designSize.width(), m_host->height() - m_designSize.height()));
            return;
        }
    }
}

QWidget* DesignForm::widget(QStringView name) const
{
    const auto it = m_byName.constFind(name.toString());
    return it == m_byName.constEnd() ? nullptr : it->data();
}

QList<QWidget*> DesignForm::controls() const
{
    QList<QWidget*> out;
    out.reserve(m_placed.size());
    for (const Placed& p : m_placed)
        if (p.widget)
            out.append(p.widget.data());
    return out;
}

QRect DesignForm::rectFor(const Placed& p, int dw, int dh) const
{
    // Before the host has its size (while the window is being built), the
    // controls stand at their design rectangles.
    if (!m_host->testAttribute(Qt::WA_Resized) && !m_host->isVisible())
        dw = dh = 0;
    QRect r = p.design;
    // Example: design width 400, host 500, dw = 100. A Left|Right control 200 wide becomes 300,
    // and a Right-only control at x 250 moves to 350. Shrinking never goes below 1 pixel.
    if ((p.anchors & Left) && (p.anchors & Right))
        r.setWidth(std::max(1, r.width() + dw));
    else if (p.anchors & Right)
        r.moveLeft(r.left() + dw);
    if ((p.anchors & Top) && (p.anchors & Bottom))
        r.setHeight(std::max(1, r.height() + dh));
    else if (p.anchors & Bottom)
        r.moveTop(r.top() + dh);
    const int needed = TextFit::neededWidth(p.widget);
    if (needed > r.width()) {
        // Example: a control at left 100, width 50 (right 149) that needs 80 becomes left 70 when
        // growing left; otherwise it keeps left 100 and becomes 80 wide.
        if (growsLeft(p.widget, p.anchors))
            r.setLeft(r.right() + 1 - needed);
        else
            r.setWidth(needed);
    }
    return r;
}

void DesignForm::relayout()
{
    const int dw = m_host->width() - m_designSize.width();
    const int dh = m_host->height() - m_designSize.height();
    // Entries whose widget has been destroyed stay recorded but are skipped.
    for (const Placed& p : std::as_const(m_placed))
        if (p.widget)
            p.widget->setGeometry(rectFor(p, dw, dh));
}

bool DesignForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange
                                 || event->type() == QEvent::StyleChange))
        relayout();
    // The event always goes on to the host as well.
    return QObject::eventFilter(watched, event);
}

void DesignForm::tabOrder(std::initializer_list<QWidget*> chain)
{
    tabOrder(std::span<QWidget* const>(chain.begin(), chain.size()));
}

void DesignForm::tabOrder(std::span<QWidget* const> chain)
{
    // Links consecutive pairs; a chain of fewer than two widgets changes nothing.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

DesignForm* DesignForm::of(const QWidget* window, QStringView hostName)
{
    if (!window)
        return nullptr;
    // findChildren searches recursively, so forms of nested hosts are found too. With an empty
    // host name, the first form found is returned.
    const auto forms = window->findChildren<DesignForm*>();
    for (DesignForm* form : forms)
        if (hostName.isEmpty() || form->host()->objectName() == hostName)
            return form;
    return nullptr;
}
