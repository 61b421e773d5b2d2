#include "db/ui/ProgressAnzeige1.h"

#include "core/ChartState.h"
#include "core/LongWork.h"
#include "db/ProgressReporter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

const QString kPositionKey = QStringLiteral("ProgressAnzeige");

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    QFont f = label->font();
    f.setPixelSize(10);
    label->setFont(f);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    return label;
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
            m_window->InfoTxt->setText(t);
    }
    void setMaximum(int m) override
    {
        if (m_window)
            m_window->ProgressBar2->setMaximum(std::max(0, m));
    }
    void setValue(int v) override
    {
        if (m_window)
            m_window->ProgressBar2->setValue(std::min(v, m_window->ProgressBar2->maximum()));
    }
    void setFrom(const QString& t) override
    {
        if (m_window)
            m_window->ProgVon->setText(t);
    }
    void setTo(const QString& t) override
    {
        if (m_window)
            m_window->ProgBis->setText(t);
    }
    void refresh() override
    {
        if (!m_window || (m_painted && m_timer.elapsed() < 40))
            return;
        m_painted = true;
        m_timer.restart();
        m_window->show();
        m_window->raise();
        m_window->ProgVon->repaint();
        m_window->ProgressBar2->repaint();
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
// wait has lasted a second, closed when it ends; "Abbruch" stops the work at
// once. No record counter: a bar that runs, or the step the work reports.
class WaitWindow final : public LongWork::Display {
public:
    WaitWindow(const QString& title, const QString& info, LongWork::AbortCallback abortNow)
        : m_window(new ProgressAnzeige1)
    {
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setWindowTitle(title);
        m_window->InfoTxt->setText(info);
        for (QLabel* counter : {m_window->AnzahlRecs, m_window->ProgVon, m_window->ProgBis, m_window->Tabelle})
            counter->hide();
        m_window->ProgressBar2->setRange(0, 0);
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
        m_window->ProgressBar2->setRange(0, std::max(0, maximum));
        if (maximum > 0)
            m_window->ProgressBar2->setValue(std::clamp(value, 0, maximum));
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

    AnzahlRecs = makeLabel(area, QStringLiteral("Records: "), QRect(154, 27, 46, 16), Qt::AlignLeft);
    AnzahlRecs->setEnabled(false);
    ProgVon = makeLabel(area, QStringLiteral("0"), QRect(202, 30, 50, 11), Qt::AlignRight);
    ProgBis = makeLabel(area, QStringLiteral("von  ?"), QRect(259, 29, 61, 12), Qt::AlignLeft);
    InfoTxt = makeLabel(area, QStringLiteral("Die Datenbank wird angepasst."), QRect(18, 7, 269, 16), Qt::AlignLeft);
    Tabelle = makeLabel(area, QString(), QRect(18, 28, 125, 16), Qt::AlignLeft);

    ProgressBar2 = new QProgressBar(area);
    ProgressBar2->setGeometry(16, 47, 308, 13);
    ProgressBar2->setRange(0, 100000);
    ProgressBar2->setValue(0);
    ProgressBar2->setTextVisible(false);

    PushButton1 = new QPushButton(QStringLiteral("Abbruch"), area);
    PushButton1->setGeometry(244, 69, 80, 20);
    QFont bf = PushButton1->font();
    bf.setPixelSize(11);
    PushButton1->setFont(bf);
    PushButton1->setAutoDefault(false);
    PushButton1->setDefault(false);
    // A press alone is enough: the task polls between records.
    PushButton1->installEventFilter(this);
    connect(PushButton1, &QPushButton::clicked, this, &ProgressAnzeige1::requestAbort);
}

void ProgressAnzeige1::installAsProgressDisplay()
{
    Progress::setFactory([] { return std::make_unique<WindowProgress>(); });
    LongWork::setDisplayFactory([](const QString& title, const QString& info, LongWork::AbortCallback abortNow) {
        return std::make_unique<WaitWindow>(title, info, std::move(abortNow));
    });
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
    AppWindow::closeEvent(event);
}

void ProgressAnzeige1::requestAbort()
{
    if (m_aborted)
        return;
    m_aborted = true;
    emit abgebrochen();
    close();
}

bool ProgressAnzeige1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PushButton1 && event->type() == QEvent::MouseButtonPress) {
        requestAbort();
        return false;
    }
    return AppWindow::eventFilter(watched, event);
}
