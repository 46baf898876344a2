#include "view/viewhost.h"

#include "engine/layercache.h"
#include "view/messagebox.h"
#include "view/pagewindow.h"

#include <QApplication>
#include <QPointer>

namespace ox {

namespace {

// A live window's view: its page window.
class View : public WindowView {
public:
    View(LiveWindow& w, WindowPool& pool) : pool_(&pool)
    {
        PageWindow* kept = pool.take(w.def());
        if (kept)
            kept->attach(w);
        window_ = kept ? kept : new PageWindow(w);
    }
    ~View() override
    {
        if (window_)
            window_->deleteLater();
    }
    void elementChanged(int index) override
    {
        if (window_)
            window_->updateElement(index);
    }
    void showWindow(bool firstTime) override
    {
        if (!window_)
            return;
        window_->show();
        if (firstTime) {
            // Focus to the focusable element with the lowest tab position.
            const PageDef& d = window_->def();
            int best = -1;
            for (size_t i = 0; i < d.elements.size(); ++i)
                if (d.elements[i].focusable() && (best < 0 || d.elements[i].tab < d.elements[size_t(best)].tab))
                    best = int(i);
            if (best >= 0)
                if (QWidget* w = window_->widgetFor(d.elements[size_t(best)].name)) {
                    // Show the focus mark at once, as after a key press.
                    window_->setAttribute(Qt::WA_KeyboardFocusChange);
                    w->setFocus(Qt::TabFocusReason);
                }
        }
    }
    void raiseWindow() override
    {
        if (!window_)
            return;
        window_->raise();
        window_->activateWindow();
    }
    PageWindow* window() const { return window_; }
    void destroyWindow() override
    {
        if (!window_)
            return;
        // Off the screen at once; kept for the next instance once the event
        // loop is back, since one of the window's own handlers may still be
        // running.
        window_->detach();
        window_->hide();
        pool_->release(window_);
        window_ = nullptr;
    }

private:
    QPointer<PageWindow> window_;
    WindowPool* pool_;
};

}  // namespace

PageWindow* pageWindowOf(const LiveWindow& w)
{
    auto* v = dynamic_cast<View*>(w.view());
    return v ? v->window() : nullptr;
}

std::unique_ptr<WindowView> QtViewHost::createView(LiveWindow& w) { return std::make_unique<View>(w, pool_); }

void QtViewHost::processPendingEvents() { QCoreApplication::processEvents(); }

void QtViewHost::messageBox(const QString& text)
{
    // Over the window whose menu asked for it.
    PageMessageBox box(QString::fromUtf8(kAppTitle), text);
    box.run(QApplication::activeWindow());
}

void QtViewHost::quit() { QCoreApplication::exit(0); }

void QtViewHost::registryGone()
{
    pool_.clear();
    // The layers painted, or being painted, from its definitions.
    LayerCache::instance().clear();
}

}  // namespace ox
