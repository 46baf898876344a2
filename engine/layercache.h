// Painted layers (a window's client area without its widgets), painted on a
// worker so that a window's first paint copies one image:
// - the main window's, while the program sets itself up. Like any window on
//   the screen, it does not wait for its pictures: those not ready are left
//   out and listed. Its image is made and filled with the page's background
//   first, while the fonts load: the first touch of its fresh memory (5 MB
//   at ratio 2) costs as much as the drawing;
// - those of the windows one click on the frontmost window shows, painted
//   ahead with their pictures, below the event loop and within the bound of
//   the rasters no window pins, which their bytes count in. Most of a page's
//   first paint is its text, each glyph drawn for the first time.
//
// Threads: the main thread only; the layers are painted on workers of
// RasterCache, which only the futures and the slots they fill are shared
// with. No lock.
#pragma once

#include "engine/model.h"

#include <QImage>

#include <future>
#include <vector>

namespace ox {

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
    // Makes the image of the layer of a window about to be first shown,
    // filled with its background, on a worker: this needs no font.
    void prepareSoon(const PageDef& def, qreal dpr);
    // Paints the layer of a window about to be first shown, on a worker
    // beside the one rendering the start-up pictures, on the image prepared
    // for it if there is one.
    // Once the embedded fonts are loaded: the worker's faces ask the font
    // configuration, which loading them changes.
    void paintSoon(const PageDef& def, qreal dpr, std::vector<QString> texts);
    // Paints ahead the layers of windows about to be one click away, in
    // place of those painted for the window frontmost before, each with the
    // texts a window just made draws; the pictures each needs are rendered
    // ahead first. A layer not painted yet when its window is shown is not
    // waited for.
    void paintAhead(const std::vector<const PageDef*>& defs, qreal dpr);
    // Whether a window's layer painted ahead at a ratio is ready.
    bool paintedAhead(const PageDef& def, qreal dpr) const;
    // Forgets the layers painted (waiting for their workers).
    void clear();

private:
    LayerCache() = default;
    struct Soon {
        const PageDef* def = nullptr;
        int ratio = 0;  // ratioKey()
        std::vector<QString> texts;
        std::shared_future<PaintedLayer> layer;
    } soon_;
    struct Prepared {
        const PageDef* def = nullptr;
        int ratio = 0;
        std::future<QImage> image;
    } prepared_;
    struct Slot;  // a layer painted ahead, shared with its worker
    struct Ahead {
        const PageDef* def = nullptr;
        int ratio = 0;
        std::vector<QString> texts;
        std::shared_ptr<Slot> slot;
    };
    static void drop(Ahead& a);
    std::vector<Ahead> ahead_;
};

}  // namespace ox
