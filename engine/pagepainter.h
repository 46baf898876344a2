// Draws a window's client area from its definition and state: the same code
// paints the screen, the test renders and the printed sheets, so a sheet
// keeps text as text and artwork as vectors.
#pragma once

#include "engine/model.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <future>
#include <memory>
#include <vector>

class QPainter;
class QSvgRenderer;
class QTimer;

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

// The same with the given element texts (by index) in place of a live window's.
void paintPage(QPainter& p, const PageDef& def, const std::vector<QString>& texts, PaintTarget target,
               PictureCache& cache, qreal dpr = 1);

// The texts that the canvas of a window just made draws: its elements'
// captions, none for the text boxes and push buttons, widgets of their own.
std::vector<QString> newWindowTexts(const PageDef& def);

// The painted layer of a window (everything but its widgets) as its next
// instance first paints it, one image per registered definition and device
// pixel ratio, held only while no instance of the definition is live, so
// that reopening a window draws one image. A layer is painted when the event
// loop is next free after a window is unloaded, from the texts the window
// was first painted with; it is used only where the new instance has the
// same texts. The layers held stay within a budget: the windows unloaded
// last keep theirs. Main thread only (but for the layer painted soon).
class LayerCache {
public:
    static LayerCache& instance();

    // The layer of a definition at a ratio, taken out of the cache (a live
    // window's own pixels are its backing store): null where there is none
    // or it was painted with other texts. Any layer of the definition at
    // this ratio, painted or to be painted, is forgotten.
    QImage take(const PageDef& def, qreal dpr, const std::vector<QString>& texts);
    // A window first painted with these texts at this ratio was unloaded.
    void keepFor(const PageDef& def, qreal dpr, std::vector<QString> texts);
    // Paints the layer of a window about to be first shown on a worker,
    // while the pictures it draws are being rendered soon: for the main
    // window, while the program makes its widgets. take() waits for it
    // where it is late.
    // Once the embedded fonts are loaded: the worker's faces ask the font
    // configuration, which loading them changes.
    void paintSoon(const PageDef& def, qreal dpr, std::vector<QString> texts);
    // Paints every layer still to be painted now.
    void paintPending();
    // Bytes the layers may hold (64 MB by default).
    void setBudget(qint64 bytes);
    qint64 bytes() const;
    int count() const { return int(layers_.size()); }
    // Forgets every layer.
    void clear();

private:
    LayerCache() = default;
    struct Layer {
        const PageDef* def;
        int dpr64;
        std::vector<QString> texts;
        QImage image;
        quint64 seq;  // order of unloading
    };
    void paintOne();
    void schedule();
    std::vector<Layer> layers_, pending_;
    struct Soon {
        const PageDef* def = nullptr;
        int dpr64 = 0;
        std::vector<QString> texts;
        std::shared_future<QImage> image;
    } soon_;
    QPointer<QTimer> timer_;
    qint64 budget_ = 64ll << 20;
    quint64 seq_ = 0;
};

// The element that a click at a client point (design pixels) reaches, or -1
// for the window itself. Lines never take the pointer.
int hitTest(const PageDef& def, QPointF point);

}  // namespace ox
