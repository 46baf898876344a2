// The one generic window class: shows any page definition. A canvas paints
// the elements; push buttons and text boxes are real Qt widgets over it.
#pragma once

#include "engine/pagepainter.h"
#include "engine/registry.h"

#include <QPointer>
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

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    PageWindow* owner_;
    bool dragging_ = false;  // moving the window by hand
    QPoint grab_;            // pointer minus window position at the press
};

class PageCanvas : public QWidget {
public:
    explicit PageCanvas(PageWindow* owner);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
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
    PictureCache& pictures() { return pictures_; }

    void updateElement(int index);
    void detach();  // the window was unloaded: no more events to the registry
    void clickTarget(int index);  // -1: the window itself

    // Where the design area's top-left corner stands on the screen.
    static QPoint designOrigin();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void closeEvent(QCloseEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    bool titled() const { return !def_.caption.isEmpty(); }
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
    friend class PageCanvas;
};

class QtViewHost : public ViewHost {
public:
    std::unique_ptr<WindowView> createView(LiveWindow& w) override;
    void processPendingEvents() override;
    void messageBox(const QString& text) override;
    void quit() override;
};

// The cursor picture of a cursor kind (32 x 32, hot spot at the centre).
QCursor cursorFor(CursorKind k);
QIcon appIcon();

// The widget that shows a live window (nullptr without a Qt view).
PageWindow* pageWindowOf(const LiveWindow& w);

}  // namespace ox
