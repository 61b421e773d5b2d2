#include "db/ui/ProgressAnzeige1.h"

#include "app/MenuTables.h"
#include "app/QuitSequence.h"
#include "app/ui/App.h"
#include "app/ui/DesignForm.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "db/ProgressReporter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

using namespace FormAnchor;

namespace {

const QString kPositionKey = QStringLiteral("ProgressAnzeige");

// The key of "Beenden" in the menu bars.
bool isQuitKey(const QKeyEvent* event)
{
    const QList<MenuItemSpec>& items = MenuTables::menuleiste1();
    const auto quit = std::find_if(
        items.begin(), items.end(), [](const MenuItemSpec& i) { return i.role == MenuItemSpec::Role::Quit; });
    return quit != items.end() && QKeySequence(event->keyCombination()) == MenuTables::keySequence(quit->shortcut);
}

// Drives one window for one task. Screen updates are limited to about 25 per
// second, so a task of many thousand rows is not slowed by painting.
class WindowProgress final : public ProgressReporter {
public:
    WindowProgress()
        : m_window(new ProgressAnzeige1)
    {
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->show();
        m_timer.start();
    }
    ~WindowProgress() override { close(); }

    void setTitle(const QString& t) override
    {
        if (m_window)
            m_window->setWindowTitle(t);
    }
    void setInfo(const QString& t) override
    {
        if (m_window)
            m_window->setInfo(t);
    }
    void setMaximum(int m) override
    {
        if (m_window)
            m_window->setMaximum(std::max(0, m));
    }
    void setValue(int v) override
    {
        if (m_window)
            m_window->setValue(std::min(v, m_window->maximum()));
    }
    void setFrom(const QString& t) override
    {
        if (m_window)
            m_window->setFrom(t);
    }
    void setTo(const QString& t) override
    {
        if (m_window)
            m_window->setTo(t);
    }
    void refresh() override
    {
        if (!m_window || (m_painted && m_timer.elapsed() < 40))
            return;
        m_painted = true;
        m_timer.restart();
        m_window->show();
        m_window->raise();
        m_window->repaintProgress();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    bool abortRequested() override
    {
        if (m_window && m_pollTimer.isValid() && m_pollTimer.elapsed() < 40)
            return m_window->abortRequested();
        m_pollTimer.start();
        // The window is application-modal: only its own button takes input here.
        QCoreApplication::processEvents();
        return !m_window || m_window->abortRequested();
    }
    void close() override
    {
        if (m_window)
            m_window->finish();
    }

private:
    QPointer<ProgressAnzeige1> m_window;
    QElapsedTimer m_timer;
    QElapsedTimer m_pollTimer;
    bool m_painted = false;
};

// The window of a wait on the window's thread (LongWork::Wait): shown once the
// wait has lasted a second, closed when it ends (or when the chain of waits it
// went on to ends); "Abbruch" stops the work, and the window stays while the
// work finishes. No record counter: a bar that runs, or the step the work
// reports.
class WaitWindow final : public LongWork::Display {
public:
    WaitWindow(const QString& title, const QString& info, LongWork::AbortCallback abortNow)
        : m_window(new ProgressAnzeige1)
    {
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setWindowTitle(title);
        m_window->setInfo(info);
        m_window->hideCounter();
        m_window->setMaximum(0);
        m_window->setStaysOnAbort(true);
        QObject::connect(m_window, &ProgressAnzeige1::abgebrochen, m_window, std::move(abortNow));
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    ~WaitWindow() override
    {
        if (m_window)
            m_window->finish();
    }
    void setProgress(int value, int maximum) override
    {
        if (!m_window)
            return;
        m_window->setMaximum(std::max(0, maximum));
        if (maximum > 0)
            m_window->setValue(std::clamp(value, 0, maximum));
    }
    void setText(const QString& title, const QString& info) override
    {
        if (m_window)
            m_window->restart(title, info);
    }
    void setFinishing(const QString& text) override
    {
        if (m_window)
            m_window->showFinishing(text);
    }

private:
    QPointer<ProgressAnzeige1> m_window;
};

}

ProgressAnzeige1::ProgressAnzeige1(QWidget* parent)
    : AppWindow(WindowSlot::ProgressAnzeige1, kPositionKey, parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(348, 98);
    setWindowModality(Qt::ApplicationModal);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    auto* form = new DesignForm(area, QSize(348, 98));
    form->add({
        {"AnzahlRecs", FormKind::Label, QStringLiteral("Records: "), {154, 27, 46, 16}, Left | Top, 10},
        {"ProgVon", FormKind::Label, QStringLiteral("0"), {202, 30, 50, 11}, Left | Top, 10},
        {"ProgBis", FormKind::Label, QStringLiteral("von  ?"), {259, 29, 85, 12}, Left | Top, 10},
        {"InfoTxt", FormKind::Label, QStringLiteral("Die Datenbank wird angepasst."), {18, 7, 269, 16}, Left | Top, 10},
        {"Tabelle", FormKind::Label, QString(), {18, 28, 125, 16}, Left | Top, 10},
    });
    for (QLabel* label : area->findChildren<QLabel*>()) {
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(p);
    }
    form->get<QLabel>(u"AnzahlRecs")->setEnabled(false);
    m_InfoTxt = form->get<QLabel>(u"InfoTxt");
    m_ProgVon = form->get<QLabel>(u"ProgVon");
    m_ProgVon->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ProgBis = form->get<QLabel>(u"ProgBis");

    m_ProgressBar2 = form->place(new QProgressBar(area), {16, 47, 308, 13}, Left | Top, "ProgressBar2");
    m_ProgressBar2->setRange(0, 100000);
    m_ProgressBar2->setValue(0);
    m_ProgressBar2->setTextVisible(false);

    m_PushButton1 = form->add<QPushButton>(
        {"PushButton1", FormKind::Button, QStringLiteral("Abbruch"), {244, 69, 80, 20}, Left | Top, 11});
    m_PushButton1->setAutoDefault(false);
    m_PushButton1->setDefault(false);
    form->relayout();
    // A press alone is enough: the task polls between records.
    m_PushButton1->installEventFilter(this);
    connect(m_PushButton1, &QPushButton::clicked, this, &ProgressAnzeige1::requestAbort);
}

void ProgressAnzeige1::setInfo(const QString& text)
{
    m_InfoTxt->setText(text);
}

void ProgressAnzeige1::setFrom(const QString& text)
{
    m_ProgVon->setText(text);
}

void ProgressAnzeige1::setTo(const QString& text)
{
    m_ProgBis->setText(text);
}

void ProgressAnzeige1::setMaximum(int maximum)
{
    m_ProgressBar2->setMaximum(maximum);
}

int ProgressAnzeige1::maximum() const
{
    return m_ProgressBar2->maximum();
}

void ProgressAnzeige1::setValue(int value)
{
    m_ProgressBar2->setValue(value);
}

void ProgressAnzeige1::hideCounter()
{
    const DesignForm* form = DesignForm::of(this);
    for (const char* name : {"AnzahlRecs", "ProgVon", "ProgBis", "Tabelle"})
        form->widget(QString::fromLatin1(name))->hide();
}

void ProgressAnzeige1::repaintProgress()
{
    m_ProgVon->repaint();
    m_ProgressBar2->repaint();
}

void ProgressAnzeige1::installAsProgressDisplay()
{
    Progress::setFactory([] { return std::make_unique<WindowProgress>(); });
    LongWork::setDisplayFactory([](const QString& title, const QString& info, LongWork::AbortCallback abortNow) {
        return std::make_unique<WaitWindow>(title, info, std::move(abortNow));
    });
}

void ProgressAnzeige1::showFinishing(const QString& text)
{
    m_aborted = true;
    setInfo(text);
    setMaximum(0);
    m_PushButton1->setEnabled(false);
}

void ProgressAnzeige1::restart(const QString& title, const QString& text)
{
    m_aborted = false;
    setWindowTitle(title);
    setInfo(text);
    setMaximum(0);
    m_PushButton1->setEnabled(true);
}

void ProgressAnzeige1::finish()
{
    m_finishing = true;
    close();
}

void ProgressAnzeige1::closeEvent(QCloseEvent* event)
{
    // The close box and Escape ask the task to stop, unless the task itself closes.
    if (!m_finishing && !m_aborted) {
        m_aborted = true;
        emit abgebrochen();
    }
    // The quit closing the windows stops the work and goes on: the window
    // does not stay to say that the work is finishing.
    if (!m_finishing && m_staysOnAbort && !QuitSequence::closingWindows()) {
        event->ignore();
        return;
    }
    AppWindow::closeEvent(event);
}

void ProgressAnzeige1::requestAbort()
{
    if (m_aborted)
        return;
    m_aborted = true;
    emit abgebrochen();
    if (!m_staysOnAbort)
        close();
}

void ProgressAnzeige1::keyPressEvent(QKeyEvent* event)
{
    // The window holds the program's input while it shows, so "Beenden" is
    // pressed here: it is the chart window's, carried out when that one would
    // be, once the work and the command around it have ended. Meanwhile the
    // work stops as "Abbruch" stops it, and the window says what it does
    // until then. In a window of the quit itself it asks nothing more.
    if (isQuitKey(event)) {
        if (App* app = App::instance(); app && app->quitOnceAtRest())
            requestAbort();
        return;
    }
    AppWindow::keyPressEvent(event);
}

bool ProgressAnzeige1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_PushButton1 && event->type() == QEvent::MouseButtonPress) {
        requestAbort();
        return false;
    }
    return AppWindow::eventFilter(watched, event);
}
