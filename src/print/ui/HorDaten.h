#pragma once
// The data sheet window: the data sheet of the current chart as one picture,
// made when the window opens (after the chart was computed anew) and kept
// until it closes. A press on the sheet drags it out as "HorDaten.jpg"; the
// print command ("Drucken ..." while the window is in front) prints the sheet
// drawn afresh from the chart state of that moment at 90 %.

#include "app/ui/AppWindow.h"
#include "app/ui/MenuCommandTarget.h"

#include <QImage>

struct AppContext;
class QLabel;

class HorDaten : public AppWindow, public MenuCommandTarget {
    Q_OBJECT
public:
    explicit HorDaten(AppContext& ctx);

    // The sheet shown (made at opening, 620 × 500).
    const QImage& picture() const { return m_picture; }
    // The print command.
    void PreviewDrucken();
    // The drag file "HorDaten.jpg" written anew; its path, or empty.
    QString writeDragFile() const;

    bool menuAction(const QString& itemName) override;
    bool handlesMenuAction(const QString& itemName) const override;
    void enableMenuItems() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chart of the entry record computed anew, without the computation's
    // own redraw of the chart window.
    void calcAllNew();
    void startDrag();

    AppContext& m_ctx;
    QLabel* m_canvas = nullptr;
    QImage m_picture;
    bool m_made = false;
};
