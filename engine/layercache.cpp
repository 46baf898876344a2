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
    if (prepared_.image.valid())
        prepared_.image.wait();  // its worker reads the definition
    prepared_ = Prepared{};
    if (soon_.layer.valid())
        soon_.layer.wait();
    soon_ = Soon{};
}

}  // namespace ox
