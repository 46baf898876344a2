/*
 * Works out from the page definitions which artwork each picture draws and at what size, and turns
 * parsed artwork into rasters. The size from pictureImageRect() is what picturesOf() puts in its
 * jobs, and the same size picks the baked artwork and sets the raster's dimensions, so all of them
 * must agree on it.
 */
#include "engine/pictures.h"

#include <QFile>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

namespace ox {

QRectF pictureImageRect(const Element& e)
{
    QRectF r(toPixels(e.rect.left), toPixels(e.rect.top), toPixels(e.rect.width), toPixels(e.rect.height));
    if (!e.stretched && e.imageWidth > 0)
        r.setSize(QSizeF(e.imageWidth, e.imageHeight));
    return r;
}

QImage rasterise(QSvgRenderer& svg, QSizeF size, qreal dpr)
{
    // Must round as rasterBytes() does, which foretells the size of this image: 33.3 design pixels
    // at ratio 2 are 66.6, so 67 device pixels in both.
    QImage img(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), size));
    p.end();
    return img;
}

QString artworkAt(const QString& image, QSizeF size)
{
    if (!image.startsWith(QLatin1String(":/")))
        return image;
    const QString baked = QStringLiteral(":/stretched/%1x%2/%3")
                              .arg(QString::number(size.width()), QString::number(size.height()), image.mid(2));
    return QFile::exists(baked) ? baked : image;
}

std::vector<PictureJob> picturesOf(const std::vector<const PageDef*>& defs)
{
    std::vector<PictureJob> out;
    QSet<QString> seen;
    for (const PageDef* d : defs)
        for (const Element& e : d->elements) {
            if (e.kind != Kind::Picture || e.image.isEmpty())
                continue;
            const QSizeF size = pictureImageRect(e).size();
            // Sizes are written with up to six significant digits, so sizes equal to that
            // precision count as one picture.
            const QString key = e.image + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                                QString::number(size.height());
            if (seen.contains(key))
                continue;
            seen.insert(key);
            out.push_back({e.image, size});
        }
    return out;
}

std::vector<PictureJob> everyPicture()
{
    std::vector<const PageDef*> defs;
    for (const PageDef& d : registeredPages())
        defs.push_back(&d);
    return picturesOf(defs);
}

}  // namespace ox
