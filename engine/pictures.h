// The pictures of the page definitions as the screen draws them: where each
// stands, which artwork it draws, and its raster at a device pixel ratio.
// Pure functions, any thread.
#pragma once

#include "engine/model.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QtMath>

#include <vector>

class QSvgRenderer;

namespace ox {

// One picture as the screen draws it: its artwork and the size, in design
// pixels, that the artwork fills.
struct PictureJob {
    QString image;
    QSizeF size;
};

// Where a picture's artwork is drawn in the client area, in design pixels:
// its own size at natural size, the rectangle when stretched.
QRectF pictureImageRect(const Element& e);

// A parsed artwork drawn into a transparent raster of `size` design pixels
// at a device pixel ratio, as the screen's rasters are made.
QImage rasterise(QSvgRenderer& svg, QSizeF size, qreal dpr);

// The bytes of that raster.
inline qint64 rasterBytes(QSizeF size, qreal dpr)
{
    return qint64(qCeil(size.width() * dpr)) * qCeil(size.height() * dpr) * 4;
}

// The artwork to draw for a picture that fills `size`: the build compiles in
// each stretched picture's artwork drawn at the size of its rectangle
// (under :/stretched/WxH/), drawn unscaled; any other artwork as it is.
QString artworkAt(const QString& image, QSizeF size);

// Every picture of the given definitions, each (artwork, size) once.
std::vector<PictureJob> picturesOf(const std::vector<const PageDef*>& defs);
// Every picture of every registered definition.
std::vector<PictureJob> everyPicture();

// A device pixel ratio as a key: in 1/64, so that equal ratios compare equal.
inline int ratioKey(qreal dpr) { return qRound(dpr * 64); }

}  // namespace ox
