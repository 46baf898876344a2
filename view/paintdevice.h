// The device a widget's paint really lands on: the window's backing store
// on the screen, or the image that a render of the widget is redirected to.
#pragma once

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace ox {

inline QPaintDevice* paintedDevice(QPainter& p, QWidget* w)
{
    return p.paintEngine() && p.paintEngine()->paintDevice() ? p.paintEngine()->paintDevice() : w;
}

// Whether that device is the window's backing store: a paint on the screen.
inline bool paintsOnScreen(QPaintDevice* device, QWidget* w)
{
    QBackingStore* store = w->window()->backingStore();
    return store && device == store->paintDevice();
}

}  // namespace ox
