// The one generic window class: shows any page definition. A canvas paints
// the elements; push buttons and text boxes are real Qt widgets over it;
// the window draws its own frame.
#pragma once

#include "engine/registry.h"

#include <QWidget>

#include <memory>
#include <vector>

class QMenuBar;

namespace ox {

class PageCanvas;
class PageTitleBar;
class WindowBorder;

class PageWindow : public QWidget {
public:
    PageWindow(LiveWindow& w);
    ~PageWindow() override;

    LiveWindow* live() const { return live_; }
    const PageDef& def() const { return def_; }
    PageCanvas* canvas() const { return canvas_; }
    QMenuBar* menuBar() const { return menuBar_; }
    PageTitleBar* titleBar() const { return titleBar_; }
    QWidget* widgetFor(const QString& element) const;

    void updateElement(int index);
    void detach();  // the window was unloaded: no more events to the registry
    // Shows a new instance of the same definition in this detached, hidden
    // window: every widget takes the instance's state and the window its
    // defined place, as a window made for it would.
    void attach(LiveWindow& w);
    // Told by the canvas at each paint on the screen, at the ratio painted
    // at. True at the first of this instance, once the window's first-paint
    // work is done: its icon set, its pictures pinned, those of the windows
    // one click away rendered ahead.
    bool firstScreenPaint(qreal dpr);
    void clickTarget(int index);  // -1: the window itself

    // Where the design area's top-left corner stands on the screen.
    static QPoint designOrigin();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    bool titled() const { return !def_.caption.isEmpty(); }
    void placeAtDefinedPosition();
    void buildMenus();
    void buildWidgets();

    LiveWindow* live_;
    const PageDef& def_;
    PageCanvas* canvas_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    PageTitleBar* titleBar_ = nullptr;
    std::unique_ptr<WindowBorder> border_;
    std::vector<QWidget*> widgets_;  // by element index; nullptr for painted elements
    bool painted_ = false;  // this instance's first paint is done
    qreal pinned_ = 0;      // the ratio its pictures are pinned at; 0 none
    bool iconPending_ = false;
};

}  // namespace ox
