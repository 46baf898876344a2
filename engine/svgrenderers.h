// The parsed artwork that a sheet draws its pictures from, as vectors: one
// SVG renderer per artwork, made on first use and kept with the cache (one
// per print list). The screen draws the rasters of RasterCache instead.
// Not shared between threads: one owner, on its thread.
#pragma once

#include <QHash>
#include <QString>

#include <memory>

class QSvgRenderer;

namespace ox {

class SvgRendererCache {
public:
    SvgRendererCache();
    ~SvgRendererCache();
    // nullptr where the artwork is missing or unreadable.
    QSvgRenderer* renderer(const QString& resource);

private:
    QHash<QString, std::shared_ptr<QSvgRenderer>> svgs_;
};


}  // namespace ox
