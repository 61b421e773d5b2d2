#include "chart/render/PageDrawing.h"

#include "chart/render/ChartRenderError.h"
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
