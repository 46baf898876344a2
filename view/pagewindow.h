// The one generic window class: shows any page definition. A canvas paints
// the elements; push buttons and text boxes are real Qt widgets over it.
#pragma once

#include "engine/pagepainter.h"
#include "engine/registry.h"

#include <QImage>
#include <QPointer>
#include <QStaticText>
#include <QWidget>

#include <vector>

class QMenuBar;
class QLineEdit;

namespace ox {

class PageWindow;

// The title bar that a titled window draws itself: its caption on a strip,
// in the colours of the active or inactive window, and nothing else.
// Dragging it moves the window.
class PageTitleBar : public QWidget {
public:
    explicit PageTitleBar(PageWindow* owner);
    static int stripHeight();
    void resetPointer() { dragging_ = false; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    PageWindow* owner_;
    QStaticText caption_;    // the elided caption, laid out at the first paint
    bool dragging_ = false;  // moving the window by hand
    QPoint grab_;            // pointer minus window position at the press
};

// One side of the raised border around a window. The four sides are
// widgets of their own, so that each paints through a plain rectangle and
// the window itself, wholly covered, paints nothing.
class PageBorder : public QWidget {
public:
    explicit PageBorder(QWidget* window);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage look_;  // this side as last drawn, at its size and ratio
};

class PageCanvas : public QWidget {
public:
    explicit PageCanvas(PageWindow* owner);
    void resetPointer();  // no press in progress, the arrow cursor

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    std::vector<QString> canvasTexts() const;
    PageWindow* owner_;
    int pressed_ = -2;  // target under the last press; -2 none
};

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
    // The canvas's first paint on the screen for this instance, at a ratio.
    void painted(qreal dpr);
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
    std::vector<QWidget*> widgets_;  // by element index; nullptr for painted elements
    bool painted_ = false;  // this instance's first paint is done
    qreal pinned_ = 0;      // the ratio its pictures are pinned at; 0 none
    int frame_ = 2;  // raised border drawn around the whole window
    bool iconPending_ = false;
    std::vector<PageBorder*> borders_;
    friend class PageCanvas;
};

// Windows of unloaded instances, hidden and detached, kept for the next
// instance of their definition: making a page's widgets costs several times
// more than showing them. A window is kept only once the event loop is back
// (none of its handlers still runs), and at most kMax of them, the windows
// unloaded last. No window is made before a handler needs it.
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

class QtViewHost : public ViewHost {
public:
    std::unique_ptr<WindowView> createView(LiveWindow& w) override;
    WindowPool& pool() { return pool_; }
    void processPendingEvents() override;
    void messageBox(const QString& text) override;
    void quit() override;
    void registryGone() override { pool_.clear(); }

private:
    WindowPool pool_;
};

// The cursor picture of a cursor kind (32 x 32, hot spot at the centre).
QCursor cursorFor(CursorKind k);
QIcon appIcon();

// The widget that shows a live window (nullptr without a Qt view).
PageWindow* pageWindowOf(const LiveWindow& w);

}  // namespace ox
