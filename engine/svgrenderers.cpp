/*
 * Parses an artwork on its first request and keeps the outcome, even a failure, under its resource
 * path.
 */
#include "engine/svgrenderers.h"

#include <QFile>
#include <QSvgRenderer>

namespace ox {

SvgRendererCache::SvgRendererCache() = default;
SvgRendererCache::~SvgRendererCache() = default;

QSvgRenderer* SvgRendererCache::renderer(const QString& resource)
{
    auto it = svgs_.find(resource);
    if (it == svgs_.end()) {
        std::shared_ptr<QSvgRenderer> r;
        if (QFile::exists(resource))
            r = std::make_shared<QSvgRenderer>(resource);
        it = svgs_.insert(resource, r);
    }
    // Null for a missing file, invalid for an unreadable one: both stay cached and give nullptr.
    return it->get() && it->get()->isValid() ? it->get() : nullptr;
}

}  // namespace ox
