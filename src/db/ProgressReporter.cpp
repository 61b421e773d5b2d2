/*
 * Keeps one process-wide factory for progress reporters and hands out one reporter per task,
 * falling back to a reporter that ignores every call and never reports an abort.
 */
#include "db/ProgressReporter.h"

namespace {

class SilentProgress final : public ProgressReporter {
public:
    void setTitle(const QString&) override { }
    void setInfo(const QString&) override { }
    void setMaximum(int) override { }
    void setValue(int) override { }
    void setFrom(const QString&) override { }
    void setTo(const QString&) override { }
    void refresh() override { }
    bool abortRequested() override { return false; }
    void close() override { }
};

Progress::Factory& factory()
{
    static Progress::Factory f;
    return f;
}

}

namespace Progress {

void setFactory(Factory f)
{
    factory() = std::move(f);
}

std::unique_ptr<ProgressReporter> create()
{
    if (factory()) {
        // A factory that returns null counts as absent, so create() still never returns null.
        if (auto p = factory()())
            return p;
    }
    return std::make_unique<SilentProgress>();
}

}
