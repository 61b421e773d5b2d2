#pragma once
// The print settings window: the list of print presets, the page scale in
// percent, "Vorschau" (apply the scale to the preview and store the placement
// into the selected preset), "Reset All", "Abbruch" and "Drucken". It is
// non-modal (Return "Drucken", Escape "Abbruch") and placed by the preview
// beside itself. Closing it ends the print (PrintSession).

#include "app/ui/AppWindow.h"

struct AppContext;
class PageCanvas;
class QComboBox;
class QLineEdit;
class QPushButton;

class Wraster : public AppWindow {
    Q_OBJECT
public:
    explicit Wraster(AppContext& ctx);

    // A job has arrived in the print session: the preset list is filled and the
    // start preset chosen, which opens the preview and places the canvas. A
    // job whose page is due opens the preview first; its page is composed
    // after the preview has painted, and then the start preset is chosen.
    void startJob();

    void DruckPrefs_Change();
    void BtnTakePrefs_Action();
    void BtnPBReset_Action();
    void BtnPrint_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void escapePressed() override;

private:
    // The preview's canvas; the preview is opened when it is not.
    PageCanvas* canvas();
    void fillPresetList();
    // The canvas sized from the newest small page picture and the page scale.
    void sizeCanvas(PageCanvas* c);
    // The entry at `row` rewritten from the combo text, the frame layout and the canvas.
    void writeEntry(int row, PageCanvas* c);
    // The job's page composed again, shown on the preview.
    void recompose();
    // The start preset chosen and the job's own page scale applied.
    void placeStart();
    // Composes a page still due before it is needed; false (and the print
    // ended) when it could not be composed.
    bool pageReady();

    AppContext& m_ctx;
    bool m_openedOnce = false;
    // While the start preset is chosen: the page was composed for this opening.
    bool m_placingStart = false;
    QComboBox* m_DruckPrefs = nullptr;
    QLineEdit* m_pagescale = nullptr;
    QPushButton* m_BtnPBReset = nullptr;
    QPushButton* m_BtnPrint = nullptr;
};
