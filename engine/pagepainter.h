// Draws a window's client area from its definition and state: the same code
// paints the screen, the test renders and the printed sheets, so a sheet
// keeps text as text and artwork as vectors.
#pragma once

#include "engine/model.h"

#include <QColor>
#include <QHash>
#include <QPixmap>

#include <memory>

class QPainter;
class QSvgRenderer;

namespace ox {

class LiveWindow;

inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Element rectangle in design pixels.
QRectF pixelRect(const TwipRect& r);

// Artwork of one window, loaded while the window is live.
class PictureCache {
public:
    PictureCache();
    ~PictureCache();
    QSvgRenderer* renderer(const QString& resource);
    // Rendered once per device pixel ratio, for the screen.
    const QPixmap& pixmap(const Element& e, qreal dpr);

private:
    QHash<QString, std::shared_ptr<QSvgRenderer>> svgs_;
    QHash<QString, QPixmap> pixmaps_;
};

enum class PaintTarget {
    Screen,  // push buttons and text boxes are widgets of their own
    Sheet    // everything is drawn
};

// Paints the client area (origin at its top-left, design pixels).
void paintPage(QPainter& p, const PageDef& def, const LiveWindow* state, PaintTarget target,
               PictureCache& cache, qreal dpr = 1);

// The element that a click at a client point (design pixels) reaches, or -1
// for the window itself. Lines never take the pointer.
int hitTest(const PageDef& def, QPointF point);

}  // namespace ox
