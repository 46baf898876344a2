// The main window's painted layer (everything but its widgets), painted on
// a worker while the program sets itself up, so that its first paint copies
// one image. Like any window on the screen, it does not wait for its
// pictures: those not ready are left out and listed. Its image is made and
// filled with the page's background first, while the fonts load: the first
// touch of its fresh memory (5 MB at ratio 2) costs as much as the drawing.
//
// Threads: the main thread only; the layer itself is painted on an
// on-screen worker of RasterCache, which only the future it fills is
// shared with. No lock.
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
    // Forgets the layer painted soon (waiting for its worker).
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
};

}  // namespace ox
