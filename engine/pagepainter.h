// Draws a window's client area from its definition and state: the same code
// paints the screen, the test renders and the printed sheets, so a sheet
// keeps text as text and artwork as vectors.
#pragma once

#include "engine/model.h"

#include <QColor>
#include <QHash>
#include <QRectF>

#include <memory>

class QPainter;
class QSvgRenderer;

namespace ox {

class LiveWindow;

inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Element rectangle in design pixels.
QRectF pixelRect(const TwipRect& r);

// Parsed artwork, for drawing pictures as vectors on a sheet. The screen
// draws the rasters of the process-wide RasterCache instead.
class PictureCache {
public:
    PictureCache();
    ~PictureCache();
    QSvgRenderer* renderer(const QString& resource);

private:
    QHash<QString, std::shared_ptr<QSvgRenderer>> svgs_;
};

enum class PaintTarget {
    Screen,  // push buttons and text boxes are widgets of their own
    Sheet    // everything is drawn
};

// Paints the client area (origin at its top-left, design pixels). On the
// screen, pictures are the rasters of RasterCache at `dpr` (the ratio of the
// device painted on) and `cache` is not used.
void paintPage(QPainter& p, const PageDef& def, const LiveWindow* state, PaintTarget target,
               PictureCache& cache, qreal dpr = 1);

// The element that a click at a client point (design pixels) reaches, or -1
// for the window itself. Lines never take the pointer.
int hitTest(const PageDef& def, QPointF point);

}  // namespace ox
