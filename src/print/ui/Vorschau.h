#pragma once
// The print preview: the printable area of the page at one unit per point,
// white, with one page canvas showing the newest small page picture. Where the
// canvas stands is where the page is printed; its size is the printed size.
// The user drags the canvas, or double-clicks it to type its position into
// the page position dialog. The print settings window stays beside it.
// Closing it ends the print (PrintSession). While the page of the print is
// still due, the sheet says that it is being drawn.

#include "app/ui/AppWindow.h"

#include <QList>
#include <QPointer>

#include <functional>

struct AppContext;
class PageCanvas;

class Vorschau : public AppWindow {
    Q_OBJECT
public:
    explicit Vorschau(AppContext& ctx);

    // The page canvas of that index (only 0), or nullptr.
    PageCanvas* Canvas1(int index = 0) const;
    // Sizes the canvas to the newest small page picture at 100 %.
    void fitCanvasToPicture();
    // Runs `then` from the event loop once the sheet has painted (at once
    // from the event loop when the preview cannot paint: hidden, minimised).
    void afterPaint(std::function<void()> then);

    // The grab state (tests).
    bool dragging() const { return m_dragflag; }
    int grabbedCount() const { return int(m_objekt.size()); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Canvas1_MouseDown(QPoint pos);
    void Canvas1_Doppelklick(QPoint pos);
    void dockSettings(bool testScreen);
    void runAfterPaint();
    QPoint sheetPos(QMouseEvent* event) const;

    AppContext& m_ctx;
    QWidget* m_sheet = nullptr;
    PageCanvas* m_canvas = nullptr;
    QList<qint64> m_mx;
    QList<qint64> m_my;
    bool m_dragflag = false;
    QList<QPointer<PageCanvas>> m_objekt;
    bool m_placed = false;
    std::function<void()> m_afterPaint;
};
