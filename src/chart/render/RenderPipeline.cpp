/*
 * ZeigeHoroskop does one showing of the chart. It runs the trigger refresh when stepping, works
 * out the page content and hands it to the state and the page, calls the age-point hooks, then
 * draws the page into a new picture. The hooks are set beforehand by the window, and an empty hook
 * is skipped. caption and controls are static and read only the state passed in. report keeps the
 * last error text so a repeat is not shown again until a successful drawing clears it.
 */
#include "chart/render/RenderPipeline.h"

#include "chart/render/PageDrawing.h"
#include "chart/render/PainterGraphics.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"

RenderPipeline::RenderPipeline(ChartState& state, ChartPage& page)
    : m_st(state)
    , m_page(page)
{
}

void RenderPipeline::setAgePointHooks(std::function<void()> auslTexte, std::function<void()> takeFocus)
{
    m_auslTexte = std::move(auslTexte);
    m_takeFocus = std::move(takeFocus);
}

QString RenderPipeline::caption(const EntryState& entry)
{
    return QStringLiteral("{AppName}: ") + entry.Eing[EingField::VorName] + QLatin1Char(' ')
        + entry.Eing[EingField::NachName];
}

ChartControls RenderPipeline::controls(const ChartState& st)
{
    // All optionals start empty, so a control is set only by a branch below.
    ChartControls c;
    if (!st.mode.Flg_ACUhr) {
        c.BBHsVergleichEnabled = true;
        c.BBRREnabled = !st.trigger.Flg_GradproJahr;
        c.BBLPEnabled = true;
    } else {
        c.BBLPEnabled = false;
    }
    if (st.windows.Flg_SucheHor)
        c.BBSucheDown = true;
    const double rh = st.trigger.rhythmus;
    // Trace: without AC clock, with Flg_GradproJahr set, BBRREnabled starts false; age point shown
    // with rhythmus 12 turns it true. With no age point and rhythmus 20 it becomes false; exactly
    // 13 keeps the earlier value.
    if (st.trigger.Flg_Aktp) {
        c.BBaLEnabled = true;
        c.BBGSPEnabled = true;
        if (rh < 13)
            c.BBRREnabled = true;
    } else if (rh > 13) {
        c.BBRREnabled = false;
    }
    c.rotationControls = !st.display.Flg_ShowHSer;
    c.startArrowTimer = !st.display.Flg_ShowHSer;
    return c;
}

void RenderPipeline::report(const QString& text)
{
    // An identical text is dropped, so repaints with the same error show it once.
    if (text == m_lastReported)
        return;
    m_lastReported = text;
    MessageSink::show(text, MessageSink::Kind::Error);
}

bool RenderPipeline::ZeigeHoroskop(QSize canvas)
{
    const double s = m_st.sizes.skalFaktor;
    if (m_st.trigger.Flg_Aktp && m_st.mode.Flg_Stepp && m_triggerRefresh)
        m_triggerRefresh();
    // The content is worked out at the page scale before drawing and goes to both the state and
    // the page, so the drawing uses the content stored.
    const PageContent content = m_page.content(s);
    content.store(m_st);
    m_page.remember(content);
    if (m_st.trigger.Flg_Aktp) {
        if (m_auslTexte)
            m_auslTexte();
        if (m_takeFocus)
            m_takeFocus();
    }

    bool ok = false;
    // Each call replaces the previous picture; on failure it is reset to null so picture() reports
    // no picture.
    m_buffer = PainterGraphics::newPicture(canvas.width(), canvas.height());
    if (m_buffer.isNull() || canvas.isEmpty()) {
        m_buffer = QImage();
        report(QStringLiteral("Nicht genug Puffer-Speicher vorhanden"));
    } else {
        const std::optional<QString> error = PageDrawing::attempt([&] {
            PainterGraphics g(&m_buffer);
            m_page.DrawAll(g, s, content);
        });
        ok = !error;
        // Forgetting the last error lets the same error be shown again after this success.
        if (ok)
            m_lastReported.clear();
        else
            report(PageDrawing::errorText(*error));
    }
    // Only a positive height updates the ratio, which avoids dividing by zero; otherwise the
    // earlier ratio (first 916/636) stays.
    if (canvas.height() > 0)
        m_c1w2h = static_cast<double>(canvas.width()) / canvas.height();
    return ok;
}
