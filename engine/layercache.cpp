#include "engine/layercache.h"

#include "engine/pagepainter.h"
#include "engine/rastercache.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <atomic>

namespace ox {

LayerCache& LayerCache::instance()
{
    static LayerCache cache;
    return cache;
}

// The image of a window's layer, filled with its background. Any thread.
static QImage blankLayer(const PageDef& def, qreal dpr)
{
    const QSize size(qCeil(toPixels(def.client.width) * dpr), qCeil(toPixels(def.client.height) * dpr));
    // Opaque: the client area fills its background first.
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(toQColor(def.backgroundColor()));
    return image;
}

// A window's painted layer: its client area as a first paint draws it,
// without the pictures not ready, on its blank image. Any thread.
static PaintedLayer paintLayer(const PageDef& def, const std::vector<QString>& texts, qreal dpr, QImage blank)
{
    PaintedLayer out{std::move(blank), {}};
    QPainter p(&out.image);
    p.setRenderHint(QPainter::Antialiasing);
    const PictureNotReady missing = [&](const Element& e, const QRectF&) {
        out.missing.push_back(int(&e - def.elements.data()));
    };
    paintScreen(p, def, texts, dpr, &missing);
    p.end();
    return out;
}

// A layer painted ahead. Its bytes are reserved in the raster cache for as
// long as the slot lives: the last of the cache and the worker to let it go
// releases them.
struct LayerCache::Slot {
    enum State { Queued, Painting, Done, Dropped };
    std::atomic<int> state{Queued};
    PaintedLayer layer;  // the worker's until Done
    qint64 reserved = 0;
    ~Slot()
    {
        if (reserved)
            RasterCache::instance().release(reserved);
    }
};

void LayerCache::drop(Ahead& a)
{
    // A layer not started is not painted; one being painted is let go.
    int queued = Slot::Queued;
    a.slot->state.compare_exchange_strong(queued, Slot::Dropped);
    a.slot.reset();
}

void LayerCache::paintAhead(const std::vector<const PageDef*>& defs, qreal dpr)
{
    // Kept: the layers painted or being painted for a window still one
    // click away. Those still queued may have been taken off the queue with
    // the pictures of the window frontmost before: queued again.
    std::vector<Ahead> kept;
    for (Ahead& a : ahead_) {
        const bool wanted = std::find(defs.begin(), defs.end(), a.def) != defs.end();
        if (wanted && a.ratio == ratioKey(dpr) && a.slot->state.load() != Slot::Queued)
            kept.push_back(std::move(a));
        else
            drop(a);
    }
    ahead_ = std::move(kept);
    for (const PageDef* def : defs) {
        if (std::any_of(ahead_.begin(), ahead_.end(), [def](const Ahead& a) { return a.def == def; }))
            continue;
        Ahead a{def, ratioKey(dpr), newWindowTexts(*def), std::make_shared<Slot>()};
        const bool queued = RasterCache::instance().runAhead([slot = a.slot, def, texts = a.texts, dpr] {
            int queued = Slot::Queued;
            if (!slot->state.compare_exchange_strong(queued, Slot::Painting))
                return;
            RasterCache& rasters = RasterCache::instance();
            for (const PictureJob& j : picturesOf({def}))
                rasters.renderAheadHere(j, dpr);
            const qint64 bytes = rasterBytes(QSizeF(toPixels(def->client.width), toPixels(def->client.height)), dpr);
            if (rasters.reserve(bytes)) {
                slot->reserved = bytes;
                slot->layer = paintLayer(*def, texts, dpr, blankLayer(*def, dpr));
            }
            slot->state.store(Slot::Done);
        });
        if (queued)
            ahead_.push_back(std::move(a));
    }
}

bool LayerCache::paintedAhead(const PageDef& def, qreal dpr) const
{
    return std::any_of(ahead_.begin(), ahead_.end(), [&](const Ahead& a) {
        return a.def == &def && a.ratio == ratioKey(dpr) && a.slot->state.load() == Slot::Done &&
               !a.slot->layer.image.isNull();
    });
}

PaintedLayer LayerCache::take(const PageDef& def, qreal dpr, const std::vector<QString>& texts)
{
    auto ahead = std::find_if(ahead_.begin(), ahead_.end(), [&def](const Ahead& a) { return a.def == &def; });
    if (ahead != ahead_.end()) {
        Ahead a = std::move(*ahead);
        ahead_.erase(ahead);
        PaintedLayer out;
        if (a.ratio == ratioKey(dpr) && a.texts == texts && a.slot->state.load() == Slot::Done)
            out = std::move(a.slot->layer);
        drop(a);
        return out;
    }
    if (soon_.def != &def)
        return {};
    Soon s = std::move(soon_);
    soon_ = Soon{};
    if (s.ratio != ratioKey(dpr) || s.texts != texts)
        return {};
    try {
        return s.layer.get();

    } catch (const std::future_error&) {  // dropped with the workers
        return {};
    }
}

void LayerCache::prepareSoon(const PageDef& def, qreal dpr)
{
    auto done = std::make_shared<std::promise<QImage>>();
    prepared_ = Prepared{&def, ratioKey(dpr), done->get_future()};
    if (!RasterCache::instance().runBesideStartUp([done, &def, dpr] { done->set_value(blankLayer(def, dpr)); }))
        prepared_ = Prepared{};
}

void LayerCache::paintSoon(const PageDef& def, qreal dpr, std::vector<QString> texts)
{
    // The prepared image, moved out of its future by the worker that paints
    // on it: a copy still shared would be copied again at the first stroke.
    std::shared_ptr<std::future<QImage>> blank;
    if (prepared_.def == &def && prepared_.ratio == ratioKey(dpr))
        blank = std::make_shared<std::future<QImage>>(std::move(prepared_.image));
    prepared_ = Prepared{};
    auto done = std::make_shared<std::promise<PaintedLayer>>();
    soon_ = Soon{&def, ratioKey(dpr), texts, done->get_future().share()};
    const bool started = RasterCache::instance().runBesideStartUp([done, blank, &def, texts, dpr] {
        QImage image;
        try {
            if (blank)
                image = blank->get();
        } catch (const std::future_error&) {  // dropped with the workers
        }
        done->set_value(paintLayer(def, texts, dpr, image.isNull() ? blankLayer(def, dpr) : std::move(image)));
    });
    if (!started)
        soon_ = Soon{};
}

void LayerCache::clear()
{
    for (Ahead& a : ahead_)
        drop(a);
    ahead_.clear();
    RasterCache::instance().waitForWorkers();  // theirs read the definitions
    if (prepared_.image.valid())
        prepared_.image.wait();  // its worker reads the definition
    prepared_ = Prepared{};
    if (soon_.layer.valid())
        soon_.layer.wait();
    soon_ = Soon{};
}

}  // namespace ox
