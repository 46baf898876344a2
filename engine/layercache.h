// The main window's painted layer (everything but its widgets), painted on
// a worker while the program sets itself up, so that its first paint copies
// one image. Like any window on the screen, it does not wait for its
// pictures: those not ready are left out and listed.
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
    // Paints the layer of a window about to be first shown, on a worker
    // beside the one rendering the start-up pictures.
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
};

}  // namespace ox
