#pragma once
// How the chart window shows the current chart: the page is rendered whole
// into a picture outside the paint event (the paint event only shows the last
// picture), together with the window caption and the states of the toolbar
// toggles and rotation controls that follow the chart state. Before the page
// is drawn, what it shows beyond the chart results (aspect matrices, subtitle
// lines, group-fate texts of the trigger points; PageContent) is worked out
// and stored in the chart state, where the rest of the program reads it. An
// error while the picture is made or drawn is shown once, not on every
// repaint; the next successful picture makes a new error worth showing again.

#include "chart/render/ChartPage.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

struct ChartState;
struct EntryState;

// States of the chart window's controls that the pipeline sets. An empty
// optional leaves the control as it is.
struct ChartControls {
    std::optional<bool> BBHsVergleichEnabled;
    std::optional<bool> BBRREnabled;
    std::optional<bool> BBLPEnabled;
    std::optional<bool> BBSucheDown;
    std::optional<bool> BBaLEnabled;
    std::optional<bool> BBGSPEnabled;
    // Rotation degree field, its label "AC-Grad" and its arrows: shown and
    // enabled while the houses are hidden.
    std::optional<bool> rotationControls;
    // The arrow-key timer is set to fire repeatedly (houses hidden); never
    // stopped here.
    bool startArrowTimer = false;
};

class RenderPipeline {
public:
    RenderPipeline(ChartState& state, ChartPage& page);

    // The trigger points are recomputed on the shared state while the time is
    // stepped; the chart window passes its own routine (empty: skipped).
    void setTriggerRefresh(std::function<void()> refresh) { m_triggerRefresh = std::move(refresh); }
    // Brings the group-fate text windows up to date and focuses the window.
    void setAgePointHooks(std::function<void()> auslTexte, std::function<void()> takeFocus);

    // "{AppName}: " + first name + " " + last name.
    static QString caption(const EntryState& entry);
    // The control states one call sets, from the chart state.
    static ChartControls controls(const ChartState& st);

    // One showing of the chart: age-point refresh, the page content stored in
    // the chart state, the group-fate text windows and the focus (age point
    // shown), then a new picture of `canvas` pixels drawn at the page scale
    // skalFaktor. Returns false when no picture could be made or an error
    // ended the drawing (the picture then holds the page up to there).
    bool ZeigeHoroskop(QSize canvas);

    // The last picture (null before the first call or when none could be made).
    const QImage& picture() const { return m_buffer; }
    // Width / height of the canvas of the last call.
    double C1w2h() const { return m_c1w2h; }

private:
    void report(const QString& text);

    ChartState& m_st;
    ChartPage& m_page;
    std::function<void()> m_triggerRefresh;
    std::function<void()> m_auslTexte;
    std::function<void()> m_takeFocus;
    QImage m_buffer;
    double m_c1w2h = 916.0 / 636.0;
    QString m_lastReported;
};
