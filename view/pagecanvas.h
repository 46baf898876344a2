// The client area of a page window: paints the elements of its definition
// (all but the push buttons and text boxes, widgets of their own over it)
// and takes the pointer for them.
#pragma once

#include "engine/model.h"

#include <QWidget>

#include <vector>

class QPainter;

namespace ox {

class PageWindow;
struct PaintedLayer;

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
    // The three ways a paint goes:
    // the first paint of a window whose page was painted ahead into a layer:
    // false where the layer cannot be copied as it is (then painted anew);
    bool paintFromLayer(QPainter& p, const PaintedLayer& layer, qreal dpr);
    // on the screen, the pictures not rendered yet left for later;
    void paintOnScreen(QPainter& p, qreal dpr);
    // into an image (a grab, a picture of the window): whole.
    void paintWhole(QPainter& p, qreal dpr);
    // A picture not rendered yet is drawn once a worker has rendered it.
    void drawWhenReady(const Element& picture, const QRectF& where, qreal dpr);
    std::vector<QString> canvasTexts() const;
    PageWindow* owner_;
    int pressed_ = -2;  // target under the last press; -2 none
};

}  // namespace ox
