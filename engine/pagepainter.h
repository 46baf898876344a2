// Draws a window's client area from its definition and state: the same code
// paints the screen, the test renders and the printed sheets, so a sheet
// keeps text as text and artwork as vectors.
#pragma once

#include "engine/model.h"
#include "engine/svgrenderers.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>
#include <vector>

class QPainter;

namespace ox {

class LiveWindow;

inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Element rectangle in design pixels.
QRectF pixelRect(const TwipRect& r);

enum class PaintTarget {
    Screen,  // push buttons and text boxes are widgets of their own
    Sheet    // everything is drawn
};

// Paints the client area (origin at its top-left, design pixels). A sheet
// draws its pictures as vectors from `svgs`; the screen draws the rasters
// of RasterCache at `dpr` (the ratio of the device painted on), waiting for
// those not ready.
void paintPage(QPainter& p, const PageDef& def, const LiveWindow* state, PaintTarget target,
               SvgRendererCache& svgs, qreal dpr = 1);

// A paint on the screen; with `notReady`, a picture whose raster is not
// ready is left out (its place shows the background) and `notReady` is told
// where it stands, so that the window draws it once a worker has rendered
// it: a window is never kept waiting for one. Without it, every picture is
// drawn, rendered on the spot where needed.
using PictureNotReady = std::function<void(const Element& picture, const QRectF& where)>;
void paintScreen(QPainter& p, const PageDef& def, const LiveWindow* state, qreal dpr,
                 const PictureNotReady* notReady = nullptr);
// The same with the given element texts (by index) in place of a live window's.
void paintScreen(QPainter& p, const PageDef& def, const std::vector<QString>& texts, qreal dpr,
                 const PictureNotReady* notReady = nullptr);

// Draws a raster at whole device pixels, its top left at `at` moved to the
// nearest one, so that it is copied, not resampled. Screen painters leave
// the smooth-transform hint off: with it, the raster engine hands the spans
// of every copied image out to worker threads.
void drawRaster(QPainter& p, QPointF at, const QImage& img);

// The texts that the canvas of a window just made draws: its elements'
// captions, none for the text boxes and push buttons, widgets of their own.
std::vector<QString> newWindowTexts(const PageDef& def);

// The element that a click at a client point (design pixels) reaches, or -1
// for the window itself. Lines never take the pointer.
int hitTest(const PageDef& def, QPointF point);

}  // namespace ox
