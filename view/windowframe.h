// The frame that a page window draws itself, the window manager drawing
// none: the title bar of a titled window and the raised border around
// every window.
#pragma once

#include "view/titledrag.h"

#include <QImage>
#include <QStaticText>
#include <QWidget>

#include <array>

namespace ox {

// The title bar: the caption on a strip, in the colours of the active or
// inactive window, and nothing else. Dragging it moves the window.
class PageTitleBar : public QWidget {
public:
    PageTitleBar(QWidget* window, const QString& caption);
    static int stripHeight();
    void resetPointer() { mover_.reset(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QString caption_;
    QStaticText shown_;  // the elided caption, laid out at the first paint
    TitleMover mover_;
};

// One side of the raised border. The four sides are widgets of their own,
// so that each paints through a plain rectangle and the window itself,
// wholly covered, paints nothing.
class PageBorder : public QWidget {
public:
    explicit PageBorder(QWidget* window);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage look_;  // this side as last drawn, at its size and ratio
};

// The raised border around a window: its four sides.
class WindowBorder {
public:
    static constexpr int kWidth = 2;
    explicit WindowBorder(QWidget* window);
    // Lays the sides along the edges of a window of this size.
    void place(QSize window);

private:
    std::array<PageBorder*, 4> sides_;
};

}  // namespace ox
