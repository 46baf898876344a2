// The Qt view of the registry: makes the window that shows each live
// window (taking a kept one where the pool has it), and the message box,
// the pending events and the end of the program.
#pragma once

#include "engine/registry.h"
#include "view/windowpool.h"

#include <memory>

namespace ox {

class PageWindow;

class QtViewHost : public ViewHost {
public:
    std::unique_ptr<WindowView> createView(LiveWindow& w) override;
    WindowPool& pool() { return pool_; }
    void processPendingEvents() override;
    void messageBox(const QString& text) override;
    void quit() override;
    void registryGone() override;

private:
    WindowPool pool_;
};

// The widget that shows a live window (nullptr without a Qt view).
PageWindow* pageWindowOf(const LiveWindow& w);

}  // namespace ox
