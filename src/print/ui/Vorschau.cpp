/*
 * The preview window. A white sheet holds the single PageCanvas. A paint filter on the sheet draws
 * the "being drawn" note and starts the queued afterPaint step. The canvas ignores its presses, so
 * the window's own press, move and release handlers drag it, using the grab lists that
 * Canvas1_MouseDown fills. Showing and moving the window dock the settings window beside it, and
 * closing hands over to PrintSession::end.
 */
#include "print/ui/Vorschau.h"

#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "print/ui/Koordinaten.h"
#include "print/ui/PageCanvas.h"
#include "print/ui/PrintSession.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <utility>

Vorschau::Vorschau(AppContext& ctx)
    : AppWindow(WindowSlot::Vorschau, QStringLiteral("Drucker-Vorschau"))
    , m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("{AppName}: Druckvorschau"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_sheet = new QWidget(this);
    m_sheet->setObjectName(QStringLiteral("sheet"));
    m_sheet->setAutoFillBackground(true);
    QPalette pal = m_sheet->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_sheet->setPalette(pal);
    setCentralWidget(m_sheet);
    // The sheet's paint events pass through eventFilter, which is how a finished paint starts the
    // deferred step.
    m_sheet->installEventFilter(this);
    m_canvas = new PageCanvas(m_sheet);
    // A placeholder size until fitCanvasToPicture or the settings window sizes the canvas to the
    // picture.
    m_canvas->setGeometry(0, 0, 100, 100);
    m_canvas->picture = [] { return PrintSession::instance().lastSmallPicture(); };
    connect(m_canvas, &PageCanvas::pressed, this, &Vorschau::Canvas1_MouseDown);
    connect(m_canvas, &PageCanvas::doubleClicked, this, &Vorschau::Canvas1_Doppelklick);
    // showEvent replaces this size with the printable area once that area is known.
    setFixedSize(400, 516);
}

PageCanvas* Vorschau::Canvas1(int index) const
{
    return index == 0 ? m_canvas : nullptr;
}

void Vorschau::fitCanvasToPicture()
{
    const QImage small = PrintSession::instance().lastSmallPicture();
    // A null picture leaves the size as it was but still repaints.
    if (!small.isNull())
        m_canvas->resize(small.size());
    m_canvas->update();
}

void Vorschau::afterPaint(std::function<void()> then)
{
    m_afterPaint = std::move(then);
    // No empty canvas (nor its focus frame) until then.
    m_canvas->hide();
    // A hidden or minimised window gets no paint event, so the filter would never fire; the step
    // is queued directly instead.
    if (isVisible() && !isMinimized())
        m_sheet->update();
    else
        runAfterPaint();
}

void Vorschau::runAfterPaint()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // std::exchange clears the step before it runs. It therefore runs at most once, and
            // the repaint it causes does not queue it again.
            if (auto then = std::exchange(m_afterPaint, nullptr)) {
                then();
                // Without the note, with what `then` drew.
                m_canvas->show();
                m_sheet->update();
            }
        },
        Qt::QueuedConnection);
}

bool Vorschau::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_sheet || event->type() != QEvent::Paint)
        return AppWindow::eventFilter(watched, event);
    // composeDuePage clears pageDue, so the repaint after the step no longer draws the note.
    if (PrintSession::instance().pageDue()) {
        QPainter p(m_sheet);
        p.setPen(Qt::darkGray);
        p.drawText(m_sheet->rect(), Qt::AlignCenter, QStringLiteral("Die Seite wird gezeichnet …"));
    }
    // Queued: after this paint has reached the screen.
    if (m_afterPaint)
        runAfterPaint();
    // False lets the sheet go on with its own painting.
    return false;
}

void Vorschau::showEvent(QShowEvent* event)
{
    // Size and title are set only on the first show; later shows only dock the settings window.
    if (!m_placed) {
        m_placed = true;
        // The printable area in points.
        const ChartState& st = m1();
        // DruckseiteH/W are divided by scale to give points. For example, 3300 / (300 / 72 ≈
        // 4.1667) = 792. A scale that is not positive falls back to 300/72.
        const double scale = st.sizes.scale > 0 ? st.sizes.scale : 300 / 72.0;
        const int height = int(std::lround(st.print.DruckseiteH / scale));
        const int width = int(std::lround(st.print.DruckseiteW / scale));
        // A zero page size keeps the 400 × 516 set in the constructor.
        if (width > 0 && height > 0)
            setFixedSize(width, height);
        // The title of the window that prints: the ephemeris graph's, else the chart window's.
        const int printing = PrintSession::instance().isEphemeris() ? WindowSlot::Ephemeride2 : WindowSlot::Horoskop;
        if (const AppWindow* source = m_ctx.windows->find(printing))
            setWindowTitle(source->windowTitle());
        fitCanvasToPicture();
    }
    AppWindow::showEvent(event);
    // Without the screen test, the settings window is placed at the preview's right edge.
    dockSettings(false);
}

void Vorschau::closeEvent(QCloseEvent* event)
{
    PrintSession::instance().end(*m_ctx.windows, WindowSlot::Vorschau);
    AppWindow::closeEvent(event);
}

void Vorschau::moveEvent(QMoveEvent* event)
{
    AppWindow::moveEvent(event);
    // Only moves of a visible window dock; with the test, the settings window may go 20 px below
    // the preview instead of to its right.
    if (isVisible())
        dockSettings(true);
}

void Vorschau::dockSettings(bool testScreen)
{
    // While the print is ending, finding nothing would reopen the settings window that is being
    // closed.
    if (PrintSession::instance().isEnding())
        return;
    AppWindow* settings = m_ctx.windows->find(WindowSlot::Wraster);
    if (!settings)
        settings = m_ctx.windows->open(WindowSlot::Wraster);
    if (!settings)
        return;
    const QRect frame = frameGeometry();
    int available = 0;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry().height();
    if (testScreen && frame.height() < available - settings->frameGeometry().width())
        settings->move(frame.left(), frame.bottom() + 1 + 20);
    else
        settings->move(frame.right() + 1, frame.top());
}

QPoint Vorschau::sheetPos(QMouseEvent* event) const
{
    // Maps window coordinates into the sheet, which is the canvas's parent, so positions can be
    // fed straight to canvas->move.
    return m_sheet->mapFrom(this, event->position().toPoint());
}

void Vorschau::Canvas1_MouseDown(QPoint pos)
{
    // `pos` is in canvas coordinates, so it is the offset of the grab point. mouseMoveEvent
    // subtracts it: a grab at (10, 5) with the pointer at sheet (110, 85) moves the canvas to
    // (100, 80).
    m_mx.append(pos.x());
    m_my.append(pos.y());
    m_dragflag = true;
    // QPointer entries turn null if the canvas is destroyed; every user checks first() before
    // using it.
    m_objekt.append(m_canvas);
}

void Vorschau::mousePressEvent(QMouseEvent* event)
{
    // The press reaches the window because the canvas ignored it; focusing the canvas makes its
    // dotted focus frame appear.
    if (!m_objekt.isEmpty() && m_objekt.first())
        m_objekt.first()->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void Vorschau::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without a grab, or after the grabbed canvas has gone, are swallowed.
    if (!m_dragflag || m_objekt.isEmpty() || !m_objekt.first() || m_mx.isEmpty()) {
        event->accept();
        return;
    }
    const QPoint p = sheetPos(event);
    PageCanvas* canvas = m_objekt.first();
    // Only the first grab is used. A double click also appends entries, but the first offset
    // applies until release clears all the lists.
    canvas->move(int(p.x() - m_mx.first()), int(p.y() - m_my.first()));
    event->accept();
}

void Vorschau::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragflag) {
        m_dragflag = false;
        m_objekt.clear();
        m_mx.clear();
        m_my.clear();
    }
    event->accept();
}

void Vorschau::Canvas1_Doppelklick(QPoint pos)
{
    // The first entry chooses the canvas below; if it has become null, m_canvas is used.
    m_objekt.append(m_canvas);
    auto* dialog = qobject_cast<Koordinaten*>(m_ctx.windows->open(WindowSlot::Koordinaten));
    if (!dialog)
        return;
    // `pos` is in canvas coordinates; it is mapped through the sheet into the window and offset by
    // the window's top-left, so the dialog opens at the pointer.
    const QPoint pointer = m_sheet->mapTo(this, m_canvas->mapTo(m_sheet, pos));
    dialog->move(geometry().topLeft() + pointer);
    PageCanvas* canvas = m_objekt.first() ? m_objekt.first().data() : m_canvas;
    dialog->setPosition(canvas->x(), canvas->y());
    // The dialog moves this canvas when "Übernehmen" is pressed.
    dialog->objekt = canvas;
}
