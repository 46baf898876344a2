#include "engine/layercache.h"

#include "engine/pagepainter.h"
#include "engine/rastercache.h"

#include <QPainter>
#include <QtMath>

namespace ox {

LayerCache& LayerCache::instance()
{
    static LayerCache cache;
    return cache;
}

// A window's painted layer: its client area as a first paint draws it,
// without the pictures not ready. Any thread.
static PaintedLayer paintLayer(const PageDef& def, const std::vector<QString>& texts, qreal dpr)
{
    const QSize size(qCeil(toPixels(def.client.width) * dpr), qCeil(toPixels(def.client.height) * dpr));
    // Opaque: the client area fills its background first.
    PaintedLayer out{QImage(size, QImage::Format_RGB32), {}};
    out.image.setDevicePixelRatio(dpr);
    QPainter p(&out.image);
    p.setRenderHint(QPainter::Antialiasing);
    const PictureNotReady missing = [&](const Element& e, const QRectF&) {
        out.missing.push_back(int(&e - def.elements.data()));
    };
    paintScreen(p, def, texts, dpr, &missing);
    p.end();
    return out;
}

PaintedLayer LayerCache::take(const PageDef& def, qreal dpr, const std::vector<QString>& texts)
{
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

void LayerCache::paintSoon(const PageDef& def, qreal dpr, std::vector<QString> texts)
{
    auto done = std::make_shared<std::promise<PaintedLayer>>();
    soon_ = Soon{&def, ratioKey(dpr), texts, done->get_future().share()};
    const bool started = RasterCache::instance().runBesideStartUp([done, &def, texts, dpr] {
        done->set_value(paintLayer(def, texts, dpr));
    });
    if (!started)
        soon_ = Soon{};
}

void LayerCache::clear()
{
    if (soon_.layer.valid())
        soon_.layer.wait();  // its worker reads the definition
    soon_ = Soon{};
}

}  // namespace ox
