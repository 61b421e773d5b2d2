/*
 * Runs a page drawing callback and turns an error that ends it into text. ChartRenderError is
 * caught first so its QString message is kept intact; other standard exceptions give their what()
 * text. run also shows that text with a German prefix.
 */
#include "chart/render/PageDrawing.h"

#include "chart/render/ChartRenderError.h"
#include "core/MessageSink.h"

#include <exception>

namespace PageDrawing {

QString errorText(const QString& detail)
{
    return QStringLiteral("Fehler beim Zeichnen des Horoskops: %1").arg(detail);
}

std::optional<QString> attempt(const std::function<void()>& draw)
{
    try {
        draw();
        return std::nullopt;
    } catch (const ChartRenderError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

bool run(const std::function<void()>& draw)
{
    const std::optional<QString> error = attempt(draw);
    if (error)
        MessageSink::show(errorText(*error), MessageSink::Kind::Error);
    return !error;
}

}
