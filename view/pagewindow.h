// The one generic window class: shows any page definition. A canvas paints
// the elements; push buttons and text boxes are real Qt widgets over it.
#pragma once

#include "engine/pagepainter.h"
#include "engine/registry.h"
#include "view/titledrag.h"

#include <QImage>
#include <QPointer>
#include <QStaticText>
#include <QWidget>

#include <optional>
#include <vector>

class QMenuBar;
class QLineEdit;

namespace ox {

class PageWindow;

// The backing store a widget paints on, and the pixels it paints in.
struct StoreId {
    const void* store = nullptr;
    const void* handle = nullptr;
    const void* window = nullptr;
    const void* pixels = nullptr;
    bool operator==(const StoreId&) const = default;
};

// What a widget's last paint on the screen left in its window's backing
// store: the widget whole, in a look (the state it was painted in), in that
// store at that size and ratio. A paint that would draw the same look there
// draws nothing: a kept window shown again repaints only what changed.
// The canvas forgets the record of a widget over what it paints.
class HeldPaint {
public:
    virtual ~HeldPaint() = default;
    // Whether this paint may leave the widget's pixels as they are; records
    // the paint otherwise. No look: the state is not one to be held (a
    // focused box, whose caret blinks).
    bool reuse(QWidget* w, QPaintEvent* e, const std::optional<QString>& look);
    void forget() { valid_ = false; }
    // A change of palette, font or style draws every look anew.
    void changed(const QEvent* e);

private:
    StoreId where_;
    QSize pixels_;
    qreal dpr_ = 0;
    QString look_;
    bool valid_ = false;
};

// The title bar that a titled window draws itself: its caption on a strip,
// in the colours of the active or inactive window, and nothing else.
// Dragging it moves the window.
class PageTitleBar : public QWidget, public HeldPaint {
public:
    PageTitleBar(QWidget* window, const QString& caption);
    static int stripHeight();
    void resetPointer() { mover_.reset(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QString text_;
    QStaticText caption_;  // the elided caption, laid out at the first paint
    TitleMover mover_;
};

// One side of the raised border around a window. The four sides are
// widgets of their own, so that each paints through a plain rectangle and
// the window itself, wholly covered, paints nothing.
class PageBorder : public QWidget, public HeldPaint {
public:
    explicit PageBorder(QWidget* window);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    QImage look_;  // this side as last drawn, at its size and ratio
};

// Places the four sides of a window's border, `frame` pixels wide, making
// them on the first call.
void placeBorders(QWidget* window, std::vector<PageBorder*>& sides, int frame);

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
    // What the window's backing store holds under the canvas, from its
    // screen paints: the page with these texts (where valid), in this
    // backing store at this size and ratio, but for the pictures missing
    // (their rasters were not ready). A kept window shown again for an
    // instance with the same texts finds its page there and draws nothing.
    struct Shown {
        StoreId where;
        QSize pixels;
        qreal dpr = 0;
        std::vector<QString> texts;
        std::vector<int> missing;  // element indices
        bool valid = false;
    } shown_;
};

class PageWindow : public QWidget {
public:
    PageWindow(LiveWindow& w);
    // A window made ahead for the first instance of a definition: hidden,
    // detached until attach().
    explicit PageWindow(const PageDef& def);
    ~PageWindow() override;

    LiveWindow* live() const { return live_; }
    const PageDef& def() const { return def_; }
    PageCanvas* canvas() const { return canvas_; }
    QMenuBar* menuBar() const { return menuBar_; }
    PageTitleBar* titleBar() const { return titleBar_; }
    QWidget* widgetFor(const QString& element) const;
    PictureCache& pictures() { return pictures_; }

    void updateElement(int index);
    void detach();  // the window was unloaded: no more events to the registry
    // Shows a new instance of the same definition in this detached, hidden
    // window: every widget takes the instance's state and the window its
    // defined place, as a window made for it would.
    void attach(LiveWindow& w);
    void painted();  // the canvas's first paint for this instance
    void warmUp();   // paints the page once off the screen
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
    PictureCache pictures_;
    // The texts and ratio of the canvas's first paint, for the layer that
    // the next instance of the definition draws.
    bool painted_ = false;
    std::vector<QString> firstTexts_;
    qreal firstDpr_ = 1;
    int frame_ = 2;  // raised border drawn around the whole window
    bool iconPending_ = false;
    std::vector<PageBorder*> borders_;
    friend class PageCanvas;
};

// Windows of unloaded instances, hidden and detached, kept for the next
// instance of their definition: making a page's widgets costs several times
// more than showing them. A window is kept only once the event loop is back
// (none of its handlers still runs), and at most kMax of them, the windows
// unloaded last.
//
// After the first paint, a window is also made ahead, hidden and never
// shown (so without a backing store), for every definition that has none,
// one per pass of the event loop, so that a first opening only shows it.
class WindowPool {
public:
    static constexpr int kMax = 6;
    ~WindowPool() { clear(); }
    PageWindow* take(const PageDef& def);  // nullptr: none kept
    void release(PageWindow* w);           // unloaded: kept once the event loop is back
    void clear();                          // deletes every window kept or to be kept
    int count() const { return int(kept_.size()); }
    // Makes windows ahead for these definitions, from the event loop.
    void prepare(std::vector<const PageDef*> defs);
    bool preparing() const { return !toPrepare_.empty(); }

private:
    void keep(PageWindow* w);
    void prepareNext();
    bool has(const PageDef& def) const;
    std::vector<QPointer<PageWindow>> kept_, pending_;  // oldest first
    std::vector<QPointer<PageWindow>> prepared_;         // made ahead, never shown
    std::vector<const PageDef*> toPrepare_;
    QObject context_;  // the pending keeps and makes go with the pool
};

class QtViewHost : public ViewHost {
public:
    std::unique_ptr<WindowView> createView(LiveWindow& w) override;
    WindowPool& pool() { return pool_; }
    void processPendingEvents() override;
    void messageBox(const QString& text) override;
    void quit() override;
    void registryGone() override { pool_.clear(); }
    // A window of this registry was painted on the screen for the first time.
    void firstPaint(Registry& reg);

private:
    WindowPool pool_;
    bool painted_ = false;
};

// The cursor picture of a cursor kind (32 x 32, hot spot at the centre).
QCursor cursorFor(CursorKind k);
QIcon appIcon();

// The widget that shows a live window (nullptr without a Qt view).
PageWindow* pageWindowOf(const LiveWindow& w);

}  // namespace ox
