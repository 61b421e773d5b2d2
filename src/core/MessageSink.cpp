#include "core/MessageSink.h"

#include <QDebug>

namespace MessageSink {
namespace {
ShowHandler& showHandler()
{
    static ShowHandler h;
    return h;
}
AskHandler& askHandler()
{
    static AskHandler h;
    return h;
}
}

void show(const QString& text, Kind kind)
{
    if (showHandler())
        showHandler()(text, kind);
    else
        qInfo().noquote() << text;
}

int ask(const QString& text, const QStringList& buttons, const QString& explanation)
{
    if (askHandler())
        return askHandler()(text, buttons, explanation);
    qInfo().noquote() << text << buttons;
    return 0;
}

void setShowHandler(ShowHandler handler)
{
    showHandler() = std::move(handler);
}

void setAskHandler(AskHandler handler)
{
    askHandler() = std::move(handler);
}

Recorder::Recorder(int answer_)
    : answer(answer_)
    , m_prevShow(showHandler())
    , m_prevAsk(askHandler())
{
    setShowHandler([this](const QString& text, Kind) { shown << text; });
    setAskHandler([this](const QString& text, const QStringList&, const QString&) {
        asked << text;
        return answer;
    });
}

Recorder::~Recorder()
{
    showHandler() = m_prevShow;
    askHandler() = m_prevAsk;
}

}
