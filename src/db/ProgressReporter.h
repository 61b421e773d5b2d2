#pragma once
// The progress display of long database tasks (import, bulk rewrites, the
// coordinate rewrite of the upgrade). The logic drives it through this
// interface; the window (db/ui/ProgressAnzeige1) installs a factory at start-up.
// Without a factory the tasks get a reporter that shows nothing.

#include <QString>

#include <functional>
#include <memory>

class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    virtual void setTitle(const QString& title) = 0;
    // "InfoTxt": what is being done.
    virtual void setInfo(const QString& text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setValue(int value) = 0;
    // "ProgVon": number of the record being worked on.
    virtual void setFrom(const QString& text) = 0;
    // "ProgBis": "von  " and the total.
    virtual void setTo(const QString& text) = 0;
    // Brings the display up to date at once (the task does not return to the
    // event loop between records).
    virtual void refresh() = 0;
    // True once the user asked to stop ("Abbruch"). Polled between records.
    virtual bool abortRequested() = 0;
    virtual void close() = 0;
};

namespace Progress {
using Factory = std::function<std::unique_ptr<ProgressReporter>()>;
void setFactory(Factory factory);
// A new reporter for one task; never null.
std::unique_ptr<ProgressReporter> create();
}
