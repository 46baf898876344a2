/*
 * Passes a released window through a pending list to the kept list on a later event-loop turn,
 * from which it is taken again by definition.
 */
#include "view/windowpool.h"

#include "view/pagewindow.h"

#include <QTimer>

#include <algorithm>

namespace ox {

PageWindow* WindowPool::take(const PageDef& def)
{
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (*it && &(*it)->def() == &def) {
            PageWindow* w = *it;
            kept_.erase(it);
            return w;
        }
    return nullptr;
}

void WindowPool::release(PageWindow* w)
{
    pending_.emplace_back(w);
    QTimer::singleShot(0, &context_, [this, p = QPointer<PageWindow>(w)] {
        // If the window has died meanwhile, p is null and this drops all null entries.
        pending_.erase(std::remove(pending_.begin(), pending_.end(), p), pending_.end());
        if (p)
            keep(p);
    });
}

void WindowPool::keep(PageWindow* w)
{
    // A window shown again in the meantime, or already kept, stays as it is.
    if (w->live() || std::find(kept_.begin(), kept_.end(), w) != kept_.end())
        return;
    // Dead entries would otherwise count towards kMax.
    kept_.erase(std::remove(kept_.begin(), kept_.end(), nullptr), kept_.end());
    kept_.emplace_back(w);
    // A seventh window pushes out the oldest.
    while (int(kept_.size()) > kMax) {
        if (kept_.front())
            kept_.front()->deleteLater();
        kept_.erase(kept_.begin());
    }
}

void WindowPool::clear()
{
    // A window in both lists is deleted once: its second QPointer is null by then.
    for (const auto* list : {&kept_, &pending_})
        for (const QPointer<PageWindow>& w : *list)
            delete w.data();
    kept_.clear();
    pending_.clear();
}

}  // namespace ox
