/*
 * A fixed-size tool window that implements UpdateView. A running attempt drives its status label,
 * progress bar, log list and two buttons through the overridden setters. The Start button only
 * runs the callback given at construction. The second button acts by its current caption, either
 * cancelling (setting cancel and running onCancel) or closing. The disclosure triangle switches
 * the fixed height between the two design heights, which shows or hides the log laid out below the
 * short height.
 */
#include "update/ui/UpdateWin.h"

#include "app/ui/DesignForm.h"
#include "core/ChartState.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace FormAnchor;

namespace {

// A local box instead of the static QMessageBox helpers, so the text format can be forced to plain
// and characters in the text are shown as they are.
QMessageBox::StandardButton askBox(QWidget* parent, const QString& text, const QString& title,
    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

}

updateWin::updateWin(std::function<void()> startAttempt, QWidget* parent)
    : AppWindow(WindowSlot::UpdateWin, QString(), parent)
    , m_startAttempt(std::move(startAttempt))
{
    setObjectName(QStringLiteral("updateWin"));
    // With CustomizeWindowHint, only the title and close hints are kept, so the frame shows no
    // minimise or maximise buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Check for Updates"));
    setCentredWhenNew(true);
    setDialogKeys(true);
    // Starts at the short height, so the log placed below it stays clipped until the triangle
    // opens it.
    setFixedSize(kWidth, kHeight);

    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    // The log (below the design height) shows when the triangle opens it.
    auto* form = new DesignForm(area, QSize(kWidth, kHeight));
    form->add({
        {"StaticText1", FormKind::Label, QStringLiteral("Status:"), {13, 0, 80, 20}},
        {"Status", FormKind::Label, QString(), {17, 20, 309, 32}},
    });
    // Room for two lines down to the progress bar: the longer statuses wrap.
    m_status = form->get<QLabel>(u"Status");
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bar = form->place(new QProgressBar(area), {13, 52, 313, 12}, Left | Top, "ProgressBar2");
    // Runs 0 to 100 until the attempt calls setProgress with its own maximum.
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    form->add({
        {"startTry", FormKind::Button, QStringLiteral("Start"), {87, 88, 80, 22}},
        {"stopDone", FormKind::Button, QStringLiteral("Abbruch"), {169, 88, 80, 22}},
    });
    m_startTry = form->get<QPushButton>(u"startTry");
    m_stopDone = form->get<QPushButton>(u"stopDone");
    // An arrow, not a caption: made here, placed by the form.
    m_triangle = form->place(new QToolButton(area), {13, 98, 18, 18}, Left | Top, "DisclosureTriangle1");
    m_triangle->setCheckable(true);
    m_triangle->setArrowType(Qt::RightArrow);
    m_triangle->setAutoRaise(true);
    m_triangle->setFocusPolicy(Qt::NoFocus);
    m_triangle->setToolTip(QStringLiteral("Protokoll"));
    m_log = form->add<QListWidget>({"Log", FormKind::ListWidget, QString(), {13, 128, 313, 100}});
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(m_startTry, &QPushButton::clicked, this, &updateWin::startTry_Action);
    connect(m_stopDone, &QPushButton::clicked, this, &updateWin::stopDone_Action);
    connect(m_triangle, &QToolButton::toggled, this, &updateWin::DisclosureTriangle1_Action);
}

void updateWin::setStatus(const QString& text) { m_status->setText(text); }
QString updateWin::status() const { return m_status->text(); }

// A maximum of 0 turns the bar into Qt's busy indicator, and the value is then forced to 0. For
// example, setProgress(5, 0) shows busy, while setProgress(5, 20) shows a quarter.
void updateWin::setProgress(int value, int maximum)
{
    m_bar->setRange(0, maximum);
    m_bar->setValue(maximum > 0 ? value : 0);
}

// A busy bar (maximum 0) is first given the range 0 to 100 so it can show full. Otherwise only the
// value moves, e.g. a 0 to 250 range is set to 250.
void updateWin::fillProgress()
{
    if (m_bar->maximum() == 0)
        m_bar->setRange(0, 100);
    m_bar->setValue(m_bar->maximum());
}

void updateWin::appendLog(const QString& row)
{
    m_log->addItem(row);
    // Keeps the newest row in view, even while the log is folded away.
    m_log->scrollToBottom();
}

QString updateWin::lastLogRow() const
{
    // Returns an empty string when the log has no rows.
    return m_log->count() > 0 ? m_log->item(m_log->count() - 1)->text() : QString();
}

void updateWin::setStartTry(const QString& caption, bool enabled)
{
    m_startTry->setText(caption);
    m_startTry->setEnabled(enabled);
}

void updateWin::setStartTryEnabled(bool enabled) { m_startTry->setEnabled(enabled); }
void updateWin::setStopDone(const QString& caption) { m_stopDone->setText(caption); }
void updateWin::setViewVisible(bool visible) { setVisible(visible); }
bool updateWin::isViewVisible() const { return isVisible(); }
void updateWin::closeView() { close(); }

void updateWin::message(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vendrakollo"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool updateWin::askOkCancel(const QString& text, const QString& title)
{
    return askBox(this, text, title, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// Does nothing when the window was made without a callback.
void updateWin::startTry_Action()
{
    if (m_startAttempt)
        m_startAttempt();
}

// Dispatches on the exact caption text: "Abbruch" cancels and "Schließen" closes, while any other
// caption, including one set through setStopDone, makes the button do nothing. Cancelling relabels
// the buttons to "Nochmal" and "Schließen", so a second press closes the window.
void updateWin::stopDone_Action()
{
    const QString caption = m_stopDone->text();
    if (caption == QLatin1String("Abbruch")) {
        cancel = true;
        setStatus(QStringLiteral("Vorgang abgebrochen"));
        m_startTry->setText(QStringLiteral("Nochmal"));
        m_stopDone->setText(QStringLiteral("Schließen"));
        if (onCancel) {
            const auto stop = onCancel; // the attempt may replace it while it stops
            stop();
        }
    } else if (caption == QStringLiteral("Schließen")) {
        close();
    }
}

void updateWin::DisclosureTriangle1_Action()
{
    const bool open = m_triangle->isChecked();
    m_triangle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    // Only the height changes, between 116 and 240; the width stays 337.
    setFixedSize(kWidth, open ? kHeightWithLog : kHeight);
    if (open)
        m_log->scrollToBottom();
}

// Escape goes through the button, so it cancels a running attempt or closes a finished one exactly
// as a click would.
void updateWin::escapePressed()
{
    m_stopDone->click();
}
