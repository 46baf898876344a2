/*
 * Paints a window's client area, for the screen or for a printed sheet, and finds the element
 * under a point. Every paint goes through paintWith, which fills the background and draws the
 * elements from last to first, so that the first ends on top. It asks a callable for each text, so
 * the same code serves a live window, a bare definition or a list of texts handed to a worker. On
 * the screen, pictures come from the raster cache, and buttons and text boxes are left to their
 * widgets; on a sheet, pictures are drawn from their SVG and both controls are painted here.
 */
#include "engine/pagepainter.h"

#include "engine/fonts.h"
#include "engine/rastercache.h"
#include "engine/registry.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ox {

// Fractions are kept: 100 twips become 6.67 pixels.
QRectF pixelRect(const TwipRect& r)
{
    return QRectF(toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height));
}

// Moves the image to a whole device pixel, so that its pixels are not blended across two. At a
// scale of 1.5, x = 3 maps to 4.5, is rounded to 5 and goes back as 3.33. Under a rotation or
// shear the position is used as given.
void drawRaster(QPainter& p, QPointF at, const QImage& img)
{
    const QTransform t = p.deviceTransform();
    if (t.type() <= QTransform::TxScale) {
        const QPointF d = t.map(at);
        at = t.inverted().map(QPointF(std::round(d.x()), std::round(d.y())));
    }
    p.drawImage(at, img);
}

static void drawMissingPicture(QPainter& p, const QRectF& r, const QString& name)
{
    p.save();
    p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
    p.setBrush(QColor(235, 235, 235));
    // The half-pixel inset centres the one-pixel pen on the outermost pixels inside the rectangle.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(Qt::darkGray);
    p.drawText(r, Qt::AlignCenter, name);
    p.restore();
}

static void drawSunkenFrame(QPainter& p, const QRectF& r)
{
    // Two-pixel sunken frame in the platform's standard style.
    const QRectF o = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(o.topLeft(), o.topRight());
    p.drawLine(o.topLeft(), o.bottomLeft());
    // Drawn after the dark lines, so the bottom left and top right corners they share come out
    // light.
    p.setPen(Qt::white);
    p.drawLine(o.bottomLeft(), o.bottomRight());
    p.drawLine(o.topRight(), o.bottomRight());
    const QRectF i = o.adjusted(1, 1, -1, -1);
    p.setPen(Qt::black);
    p.drawLine(i.topLeft(), i.topRight());
    p.drawLine(i.topLeft(), i.bottomLeft());
    p.setPen(QColor(192, 192, 192));
    p.drawLine(i.bottomLeft(), i.bottomRight());
    p.drawLine(i.topRight(), i.bottomRight());
    p.restore();
}

// A one-line caption wider than its label, in the label's span of the row:
// centred on the label and moved inside the span where it would cross an end;
// scaled down about its baseline where it is wider than the span.
static bool drawSpread(QPainter& p, const Element& e, const QString& caption, const QRectF& area,
                       const QColor& halo)
{
    // The huge width keeps the caption from wrapping. If it still does not make exactly one line,
    // the width counts as 0 and the caller draws its wrapped layout instead.
    const LabelLayout one = layoutCaption(caption, e.font, 1e6, Align::Left);
    const double width = one.lines.size() == 1 ? one.lines[0].inkWidth : 0;
    const double left = toPixels(e.roomLeft), right = toPixels(e.roomRight);
    if (width <= 0)
        return false;
    p.save();
    double x = left;
    if (width <= right - left) {
        // The test above ensures that the lower bound does not exceed the upper one, which
        // std::clamp requires. In a span from 0 to 200, a caption 100 wide on a label centred at
        // 30 would start at -20 and is moved to 0.
        x = std::clamp(area.center().x() - width / 2, left, right - width);
    } else {
        // A caption 250 wide in a span of 200 is drawn at 0.8. The two translations keep the point
        // at the span's left end on the baseline where it is, so the text shrinks towards it.
        const double scale = (right - left) / width;
        const double baseline = area.top() + FontMetrics(e.font).ascent();
        p.translate(left, baseline);
        p.scale(scale, scale);
        p.translate(-left, -baseline);
    }
    // The area has the unscaled width, because the painter's scale applies to it too and
    // drawLayout clips to it.
    drawLayout(p, caption, one, e.font, QRectF(x, area.top(), width, area.height()), toQColor(e.color), halo);
    p.restore();
    return true;
}

// The background covers the whole rectangle and the frame goes over it; an empty caption ends the
// work only after both. A transparent label leaves what was drawn before it visible.
static void drawLabel(QPainter& p, const Element& e, const QString& caption)
{
    QRectF r = pixelRect(e.rect);
    if (!e.transparent)
        p.fillRect(r, toQColor(e.background));
    QRectF area = r;
    if (e.border) {
        drawSunkenFrame(p, r);
        // The caption wraps within what the two-pixel frame leaves.
        area = r.adjusted(2, 2, -2, -2);
    }
    if (caption.isEmpty())
        return;
    // This layout also decides whether the label's span is needed: drawSpread is tried only where
    // the caption breaks into several lines and the label has a span.
    LabelLayout layout = layoutCaption(caption, e.font, area.width(), e.align);
    const QColor halo = e.haloed ? toQColor(e.halo) : QColor();
    if (!(e.roomRight > e.roomLeft && layout.lines.size() > 1 && drawSpread(p, e, caption, area, halo)))
        drawLayout(p, caption, layout, e.font, area, toQColor(e.color), halo);
}

static void drawButtonSheet(QPainter& p, const Element& e, const QString& caption)
{
    QRectF r = pixelRect(e.rect);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, QColor(192, 192, 192));
    const QRectF o = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::white);
    p.drawLine(o.topLeft(), o.topRight());
    p.drawLine(o.topLeft(), o.bottomLeft());
    // The dark edges come last here, so the shared corners are black and the button looks raised,
    // the reverse of the sunken frame.
    p.setPen(Qt::black);
    p.drawLine(o.bottomLeft(), o.bottomRight());
    p.drawLine(o.topRight(), o.bottomRight());
    p.setPen(QColor(128, 128, 128));
    const QRectF i = o.adjusted(1, 1, -1, -1);
    p.drawLine(i.bottomLeft(), i.bottomRight());
    p.drawLine(i.topRight(), i.bottomRight());
    p.restore();
    FontMetrics m(e.font);
    LabelLayout layout = layoutCaption(caption, e.font, 1e6, Align::Left);
    double w = layout.lines.empty() ? 0 : layout.lines[0].inkWidth;
    // Centred by the ink width of the first line: 40 wide on a button of 100 starts 30 in. The
    // extra pixel gives the last glyph some slack, since drawLayout clips to this area.
    QRectF area(r.left() + (r.width() - w) / 2, r.top() + (r.height() - m.lineHeight()) / 2, w + 1,
                m.lineHeight());
    drawLayout(p, caption, layout, e.font, area.united(QRectF(area.left(), area.top(), 1, 1)), Qt::black);
}

static void drawTextBoxSheet(QPainter& p, const Element& e, const QString& text)
{
    QRectF r = pixelRect(e.rect);
    p.fillRect(r, Qt::white);
    if (e.border)
        drawSunkenFrame(p, r);
    // Empty text stops here with the box already drawn, so lines[0] below is read only for text
    // that is not empty.
    if (text.isEmpty())
        return;
    FontMetrics m(e.font);
    LabelLayout layout = layoutCaption(text, e.font, 1e6, Align::Left);
    double w = layout.lines[0].inkWidth;
    QRectF inner = e.border ? r.adjusted(2, 2, -2, -2) : r;
    QRectF area(inner.left() + (inner.width() - w) / 2, inner.top() + (inner.height() - m.lineHeight()) / 2,
                w + 1, m.lineHeight());
    p.save();
    // Text wider than the box gets a negative offset and would run over the frame: 70 in an inner
    // width of 50 starts at -10 and loses 10 pixels at each end.
    p.setClipRect(inner, Qt::IntersectClip);
    drawLayout(p, text, layout, e.font, area, Qt::black);
    p.restore();
}

template <class Texts>
static void paintWith(QPainter& p, const PageDef& def, const Texts& textOf, PaintTarget target,
                      SvgRendererCache* svgs, qreal dpr, const PictureNotReady* notReady = nullptr)
{
    const QRectF client(0, 0, toPixels(def.client.width), toPixels(def.client.height));
    p.save();
    // Intersecting keeps a clip the caller has set, so a partial repaint stays partial.
    p.setClipRect(client, Qt::IntersectClip);
    p.fillRect(client, toQColor(def.backgroundColor()));
    // The index is signed so that the loop can end below 0; with no elements it starts at -1 and
    // does not run.
    for (int i = int(def.elements.size()) - 1; i >= 0; --i) {
        const Element& e = def.elements[size_t(i)];
        const QString& text = textOf(i);
        switch (e.kind) {
        case Kind::Label:
            drawLabel(p, e, text);
            break;
        case Kind::Picture: {
            // With a callback, a picture that is not ready is reported and left undrawn. Without
            // one, the cache is asked for every picture.
            QRectF r = pictureImageRect(e);
            if (target == PaintTarget::Screen && notReady && !RasterCache::instance().isReady(e.image, r.size(), dpr)) {
                (*notReady)(e, r);
            } else if (target == PaintTarget::Screen) {
                const QImage img = RasterCache::instance().raster(e.image, r.size(), dpr);
                if (img.isNull())
                    drawMissingPicture(p, r, e.image.section(QLatin1Char('/'), -1));
                else
                    drawRaster(p, r.topLeft(), img);
            } else if (QSvgRenderer* svg = svgs ? svgs->renderer(artworkAt(e.image, r.size())) : nullptr; !svg) {
                // Reached where the caller gave no renderer cache or the cache has no renderer for
                // the artwork. The placeholder shows the last part of the path.
                drawMissingPicture(p, r, e.image.section(QLatin1Char('/'), -1));
            } else {
                // A picture never draws outside its own image, whatever its artwork holds.
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                p.setClipRect(r, Qt::IntersectClip);
                svg->render(&p, r);
                p.restore();
            }
            break;
        }
        case Kind::Line: {
            p.save();
            QPen pen(toQColor(e.color), e.lineWidth);
            // Qt's default square cap would lengthen the line by half its width at each end.
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            // Pixel-centred so that one-pixel lines stay sharp.
            const double o = (e.lineWidth % 2) ? 0.5 : 0.0;
            // A line one pixel wide at 150 twips runs at 10.5 and fills pixel row 10 exactly; one
            // two pixels wide runs at 10 and fills rows 9 and 10.
            p.drawLine(QPointF(toPixels(e.x1) + o, toPixels(e.y1) + o), QPointF(toPixels(e.x2) + o, toPixels(e.y2) + o));
            p.restore();
            break;
        }
        case Kind::Button:
            if (target == PaintTarget::Sheet)
                drawButtonSheet(p, e, text);
            break;
        case Kind::TextBox:
            if (target == PaintTarget::Sheet)
                drawTextBoxSheet(p, e, text);
            break;
        }
    }
    p.restore();
}

// The texts of a live window's elements, or the definition's own.
static auto liveTexts(const PageDef& def, const LiveWindow* state)
{
    // The return type is spelled out because a deduced one would copy the string for each element.
    // The definition is captured by reference and must outlive the callable.
    return [&def, state](int i) -> const QString& {
        return state ? state->stateText(i) : def.elements[size_t(i)].caption;
    };
}

void paintPage(QPainter& p, const PageDef& def, const LiveWindow* state, PaintTarget target,
               SvgRendererCache& svgs, qreal dpr)
{
    paintWith(p, def, liveTexts(def, state), target, &svgs, dpr);
}

void paintScreen(QPainter& p, const PageDef& def, const LiveWindow* state, qreal dpr,
                 const PictureNotReady* notReady)
{
    // The null renderer cache is never reached, as a screen paint takes its pictures from the
    // raster cache.
    paintWith(p, def, liveTexts(def, state), PaintTarget::Screen, nullptr, dpr, notReady);
}

void paintScreen(QPainter& p, const PageDef& def, const std::vector<QString>& texts, qreal dpr,
                 const PictureNotReady* notReady)
{
    paintWith(
        p, def,
        [&](int i) -> const QString& {
            // Elements past the end of the list fall back to the definition's caption.
            return size_t(i) < texts.size() ? texts[size_t(i)] : def.elements[size_t(i)].caption;
        },
        PaintTarget::Screen, nullptr, dpr, notReady);
}

std::vector<QString> newWindowTexts(const PageDef& def)
{
    std::vector<QString> texts;
    texts.reserve(def.elements.size());
    // Buttons and text boxes keep an empty entry so that the list still matches the element
    // indices. LayerCache::take() compares whole lists, so one differing entry is enough to
    // discard a layer painted ahead.
    for (const Element& e : def.elements)
        texts.push_back(e.kind == Kind::TextBox || e.kind == Kind::Button ? QString() : e.caption);
    return texts;
}

// Searches in the opposite order to painting, so the topmost element wins. A transparent label is
// hit anywhere in its rectangle, and lines are passed over.
int hitTest(const PageDef& def, QPointF point)
{
    for (size_t i = 0; i < def.elements.size(); ++i) {
        const Element& e = def.elements[i];
        if (!e.takesPointer())
            continue;
        // Half-open rectangles in twips, probed at the pixel's centre.
        if (e.rect.contains(int(std::floor(point.x() * kTwipsPerPixel)), int(std::floor(point.y() * kTwipsPerPixel))))
            return int(i);
    }
    return -1;
}

}  // namespace ox
