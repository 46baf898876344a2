// Draws a window's client area from its definition and state: the same code
// paints the screen, the test renders and the printed sheets, so a sheet
// keeps text as text and artwork as vectors.
#pragma once

#include "engine/model.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>

#include <functional>
#include <future>
#include <memory>
#include <vector>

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

// A window's own paint on the screen: a picture whose raster is not ready is
// left out (its place shows the background) and `notReady` is told where it
// stands, so that the window draws it once a worker has rendered it; the
// window is never kept waiting for one.
using PictureNotReady = std::function<void(const Element& picture, const QRectF& where)>;
void paintPageNoWait(QPainter& p, const PageDef& def, const LiveWindow* state, PictureCache& cache, qreal dpr,
                     const PictureNotReady& notReady);

// The same with the given element texts (by index) in place of a live
// window's; on the screen, with `notReady`, without the pictures not ready.
void paintPage(QPainter& p, const PageDef& def, const std::vector<QString>& texts, PaintTarget target,
               PictureCache& cache, qreal dpr = 1, const PictureNotReady* notReady = nullptr);

// Draws a raster at whole device pixels, its top left at `at` moved to the
// nearest one, so that it is copied, not resampled. Screen painters leave
// the smooth-transform hint off: with it, the raster engine hands the spans
// of every copied image out to worker threads.
void drawRaster(QPainter& p, QPointF at, const QImage& img);

// The texts that the canvas of a window just made draws: its elements'
// captions, none for the text boxes and push buttons, widgets of their own.
std::vector<QString> newWindowTexts(const PageDef& def);

// The main window's painted layer (everything but its widgets), painted on
// a worker while the program sets itself up, so that its first paint copies
// one image. Like any window on the screen, it does not wait for its
// pictures: those not ready are left out and listed. Main thread only (but
// for the painting itself).
struct PaintedLayer {
    QImage image;              // null: none
    std::vector<int> missing;  // the pictures left out, by element index
};
class LayerCache {
public:
    static LayerCache& instance();

    // The layer painted for a definition at a ratio, taken out: none where
    // there is none or it was painted with other texts. Waits for the worker
    // where it is late.
    PaintedLayer take(const PageDef& def, qreal dpr, const std::vector<QString>& texts);
    // Paints the layer of a window about to be first shown on a worker,
    // while the pictures it draws are being rendered soon.
    // Once the embedded fonts are loaded: the worker's faces ask the font
    // configuration, which loading them changes.
    void paintSoon(const PageDef& def, qreal dpr, std::vector<QString> texts);
    // Forgets the layer painted soon.
    void clear();

private:
    LayerCache() = default;
    struct Soon {
        const PageDef* def = nullptr;
        int dpr64 = 0;
        std::vector<QString> texts;
        std::shared_future<PaintedLayer> layer;
    } soon_;
};

// The element that a click at a client point (design pixels) reaches, or -1
// for the window itself. Lines never take the pointer.
int hitTest(const PageDef& def, QPointF point);

}  // namespace ox
