#include "view/pagecanvas.h"

#include "engine/layercache.h"
#include "engine/pagepainter.h"
#include "engine/rastercache.h"
#include "view/icons.h"
#include "view/pagewindow.h"
#include "view/paintdevice.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace ox {

PageCanvas::PageCanvas(PageWindow* owner) : QWidget(owner), owner_(owner)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageCanvas::resetPointer()
{
    pressed_ = -2;
    unsetCursor();
}

std::vector<QString> PageCanvas::canvasTexts() const
{
    // What the canvas draws of each element: text boxes and buttons are
    // widgets of their own.
    const PageDef& def = owner_->def();
    std::vector<QString> texts;
    texts.reserve(def.elements.size());
    for (size_t i = 0; i < def.elements.size(); ++i) {
        const Kind k = def.elements[i].kind;
        const bool widget = k == Kind::TextBox || k == Kind::Button;
        texts.push_back(widget || !owner_->live() ? QString() : owner_->live()->stateText(int(i)));
    }
    return texts;
}

void PageCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPaintDevice* device = paintedDevice(p, this);
    const qreal dpr = device->devicePixelRatioF();
    if (!paintsOnScreen(device, this)) {
        paintWhole(p, dpr);
        return;
    }
    // The page painted on a worker: the main window's as the program starts,
    // a window's one click away from the window frontmost before.
    if (owner_->firstScreenPaint(dpr) &&
        paintFromLayer(p, LayerCache::instance().take(owner_->def(), dpr, canvasTexts()), dpr))
        return;
    paintOnScreen(p, dpr);
}

bool PageCanvas::paintFromLayer(QPainter& p, const PaintedLayer& layer, qreal dpr)
{
    // Drawn as one image at whole device pixels, where the pictures fall
    // as they would be drawn here.
    const QTransform t = p.deviceTransform();
    if (layer.image.isNull() || t.type() > QTransform::TxScale || !qFuzzyCompare(t.m11(), dpr) ||
        !qFuzzyCompare(t.m22(), dpr) || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return false;
    drawRaster(p, QPointF(0, 0), layer.image);
    for (int i : layer.missing) {
        const Element& e = owner_->def().elements[size_t(i)];
        drawWhenReady(e, pictureImageRect(e), dpr);
    }
    return true;
}

void PageCanvas::paintOnScreen(QPainter& p, qreal dpr)
{
    // The window opens without waiting for a picture not rendered yet.
    const PictureNotReady later = [this, dpr](const Element& e, const QRectF& r) { drawWhenReady(e, r, dpr); };
    paintScreen(p, owner_->def(), owner_->live(), dpr, &later);
}

void PageCanvas::paintWhole(QPainter& p, qreal dpr) { paintScreen(p, owner_->def(), owner_->live(), dpr); }

void PageCanvas::drawWhenReady(const Element& picture, const QRectF& where, qreal dpr)
{
    RasterCache::instance().whenReady(picture.image, where.size(), dpr, this,
                                      [this, where] { update(where.toAlignedRect()); });
}

void PageCanvas::mousePressEvent(QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton ? hitTest(owner_->def(), e->position()) : -2;
}

void PageCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || pressed_ == -2)
        return;
    int target = hitTest(owner_->def(), e->position());
    int was = pressed_;
    pressed_ = -2;
    if (target == was && rect().contains(e->position().toPoint()))
        owner_->clickTarget(target);
}

void PageCanvas::mouseMoveEvent(QMouseEvent* e)
{
    int target = hitTest(owner_->def(), e->position());
    CursorKind k = target >= 0 ? owner_->def().elements[size_t(target)].cursor : CursorKind::Arrow;
    setCursor(cursorFor(k));
}

}  // namespace ox
