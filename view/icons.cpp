/*
 * Renders the program icon and the hyperlink cursors from SVG resources, keeping each in a static
 * after its first request.
 */
#include "view/icons.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace ox {

QIcon appIcon()
{
    static QIcon icon(QStringLiteral(":/icons/app.svg"));
    return icon;
}

QCursor cursorFor(CursorKind k)
{
    static QHash<int, QCursor> cache;
    if (k == CursorKind::Arrow)
        return QCursor(Qt::ArrowCursor);
    auto it = cache.find(int(k));
    if (it != cache.end())
        return *it;
    // Indexed by the kind's number, so a new CursorKind needs its entry at the same position.
    static const char* files[] = {"", ":/cursors/mouse.svg", ":/cursors/aeroplane.svg", ":/cursors/magnifier.svg",
                                  ":/cursors/scissors.svg"};
    QSvgRenderer r(QString::fromLatin1(files[int(k)]));
    // Stays the result, and is cached, when the SVG does not load.
    QCursor c(Qt::PointingHandCursor);
    if (r.isValid()) {
        qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
        // At a ratio of 1.5 this is 48 device pixels a side, still 32 to the painter.
        QPixmap pm(QSize(int(32 * dpr), int(32 * dpr)));
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        r.render(&p, QRectF(0, 0, 32, 32));
        p.end();
        c = QCursor(pm, 16, 16);
    }
    return *cache.insert(int(k), c);
}

}  // namespace ox
