#include "chart/render/PageDrawing.h"

#include "chart/render/ChartRenderError.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"

#include <exception>

namespace PageDrawing {

QString errorText(const QString& detail)
{
    return QStringLiteral("Fehler beim Zeichnen des Horoskops: %1").arg(detail);
}

bool run(const std::function<void()>& draw)
{
    try {
        draw();
        return true;
    } catch (const ChartRenderError& e) {
        MessageSink::show(errorText(e.message()), MessageSink::Kind::Error);
    } catch (const std::exception& e) {
        MessageSink::show(errorText(QString::fromLocal8Bit(e.what())), MessageSink::Kind::Error);
    }
    return false;
}

}

ScaleGuard::ScaleGuard(ChartState& state, double scale)
    : m_state(state)
    , m_previous(state.sizes.skalFaktor)
{
    m_state.sizes.skalFaktor = scale;
}

ScaleGuard::~ScaleGuard()
{
    m_state.sizes.skalFaktor = m_previous;
}
