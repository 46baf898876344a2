#include "engine/closeall.h"

#include "engine/registry.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ox {

namespace {

// Runs one step of the routine; false when it failed (and so was skipped).
template <class F>
bool attempt(F&& step)
{
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void closeAll(Registry& reg)
{
    // Windows whose unload did not take are passed over from then on, so
    // that the loop always ends.
    std::vector<std::shared_ptr<LiveWindow>> stuck;
    auto isStuck = [&](const LiveWindow& w) {
        return std::any_of(stuck.begin(), stuck.end(), [&](const auto& s) { return s.get() == &w; });
    };

    for (;;) {
        // The count is read again before every pass, hidden windows included.
        int count = 0;
        if (!attempt([&] { count = reg.count(); }) || count <= 1)
            break;

        // Scan from the start, past every window that bears the main window's
        // caption, read afresh from Form1 at each comparison. A comparison
        // that fails moves the scan on, as a match does.
        int pos = 0;
        for (; pos < count; ++pos) {
            bool keep = true;
            attempt([&] {
                const LiveWindow& w = reg.at(pos);
                keep = isStuck(w) || w.caption() == reg.window(kMainWindow).caption();
            });
            if (!keep)
                break;
        }
        if (pos >= count)
            break;  // only the main window is left (and any that would not go)

        std::shared_ptr<LiveWindow> target;
        attempt([&] { target = reg.liveShared(reg.at(pos).name()); });
        if (!target)
            break;
        attempt([&] { reg.unload(target->name()); });
        if (reg.live(target->name()) == target.get())
            stuck.push_back(target);
    }

    // Repaints of the uncovered windows, and input that came in meanwhile.
    attempt([&] { reg.processPendingEvents(); });
}

}  // namespace ox
