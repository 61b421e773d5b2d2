#pragma once
// The print preview: the printable area of the page at one unit per point,
// white, with one page canvas showing the newest small page picture. Where the
// canvas stands is where the page is printed; its size is the printed size.
// The user drags the canvas, or double-clicks it to type its position into
// the page position dialog. The print settings window stays beside it.
// Closing it ends the print (PrintSession).

#include "app/ui/AppWindow.h"

#include <QList>
#include <QPointer>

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

private:
    void Canvas1_MouseDown(QPoint pos);
    void Canvas1_Doppelklick(QPoint pos);
    void dockSettings(bool testScreen);
    QPoint sheetPos(QMouseEvent* event) const;

    AppContext& m_ctx;
    QWidget* m_sheet = nullptr;
    PageCanvas* m_canvas = nullptr;
    QList<qint64> m_mx;
    QList<qint64> m_my;
    bool m_dragflag = false;
    QList<QPointer<PageCanvas>> m_objekt;
    bool m_placed = false;
};
