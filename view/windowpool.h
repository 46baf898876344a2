// Windows of unloaded instances, hidden and detached, kept for the next
// instance of their definition: making a page's widgets costs several times
// more than showing them. A window is kept only once the event loop is back
// (none of its handlers still runs), and at most kMax of them, the windows
// unloaded last. No window is made before a handler needs it.
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

namespace ox {

class PageWindow;
struct PageDef;

class WindowPool {
public:
    static constexpr int kMax = 6;
    ~WindowPool() { clear(); }
    PageWindow* take(const PageDef& def);  // nullptr: none kept
    void release(PageWindow* w);           // unloaded: kept once the event loop is back
    void clear();                          // deletes every window kept or to be kept
    int count() const { return int(kept_.size()); }

private:
    void keep(PageWindow* w);
    std::vector<QPointer<PageWindow>> kept_, pending_;  // oldest first
    QObject context_;  // the pending keeps go with the pool
};

}  // namespace ox
