#include "view/windowframe.h"

#include "engine/fonts.h"
#include "view/paintdevice.h"

#include <QMouseEvent>
#include <QPainter>

namespace ox {

PageTitleBar::PageTitleBar(QWidget* window, const QString& caption)
    : QWidget(window), caption_(caption), mover_(this)
{
    setFont(widgetFont(FontSpec{}));
    setFixedHeight(stripHeight());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int PageTitleBar::stripHeight()
{
    // The classic strip: 18 pixels, or the caption's line and a small margin.
    return qMax(18, QFontMetrics(widgetFont(FontSpec{})).height() + 4);
}

void PageTitleBar::paintEvent(QPaintEvent*)
{
    const bool active = window()->isActiveWindow();
    QPainter p(this);
    p.fillRect(rect(), active ? QColor(0, 0, 128) : QColor(128, 128, 128));
    p.setPen(active ? QColor(255, 255, 255) : QColor(192, 192, 192));
    // The caption is laid out once per window; each paint only draws it.
    const QRect text = rect().adjusted(3, 0, -3, 0);
    if (shown_.text().isEmpty()) {
        shown_.setText(fontMetrics().elidedText(caption_, Qt::ElideRight, text.width()));
        shown_.setTextFormat(Qt::PlainText);
        shown_.setPerformanceHint(QStaticText::AggressiveCaching);
        shown_.prepare(QTransform(), font());
    }
    p.setFont(font());
    p.drawStaticText(QPointF(text.left(), text.top() + (text.height() - shown_.size().height()) / 2.0), shown_);
}

void PageTitleBar::mousePressEvent(QMouseEvent* e) { mover_.press(e); }
void PageTitleBar::mouseMoveEvent(QMouseEvent* e) { mover_.move(e); }
void PageTitleBar::mouseReleaseEvent(QMouseEvent* e) { mover_.release(e); }

// A double click on the title bar neither maximises nor restores anything.
void PageTitleBar::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

PageBorder::PageBorder(QWidget* window) : QWidget(window) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PageBorder::paintEvent(QPaintEvent*)
{
    // The whole window's border, two pixels, drawn as filled rows and
    // columns so that it stays sharp at any pixel ratio, in the order that
    // settles the corners; this side shows what falls on it. Drawn once per
    // size and ratio into an image of the side's own, then copied: a
    // column filled row by row costs more than copying the rows.
    QPainter p(this);
    const qreal dpr = paintedDevice(p, this)->devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (look_.size() != pixels || look_.devicePixelRatio() != dpr) {
        look_ = QImage(pixels, QImage::Format_RGB32);
        look_.setDevicePixelRatio(dpr);
        QPainter q(&look_);
        const QRect mine = geometry();
        const int w = parentWidget()->width(), h = parentWidget()->height();
        auto fill = [&](const QRect& r, const QColor& c) {
            const QRect part = r & mine;
            if (!part.isEmpty())
                q.fillRect(part.translated(-mine.topLeft()), c);
        };
        auto edge = [&](const QRect& outer, const QColor& light, const QColor& dark) {
            fill(QRect(outer.left(), outer.top(), outer.width(), 1), light);
            fill(QRect(outer.left(), outer.top(), 1, outer.height()), light);
            fill(QRect(outer.left(), outer.bottom(), outer.width(), 1), dark);
            fill(QRect(outer.right(), outer.top(), 1, outer.height()), dark);
        };
        edge(QRect(0, 0, w, h), QColor(223, 223, 223), Qt::black);
        edge(QRect(1, 1, w - 2, h - 2), Qt::white, QColor(128, 128, 128));
    }
    p.drawImage(QPointF(0, 0), look_);
}

WindowBorder::WindowBorder(QWidget* window)
{
    for (PageBorder*& side : sides_)
        side = new PageBorder(window);
}

void WindowBorder::place(QSize window)
{
    // Top and bottom across, left and right between.
    const int w = window.width(), h = window.height();
    sides_[0]->setGeometry(0, 0, w, kWidth);
    sides_[1]->setGeometry(0, h - kWidth, w, kWidth);
    sides_[2]->setGeometry(0, kWidth, kWidth, h - 2 * kWidth);
    sides_[3]->setGeometry(w - kWidth, kWidth, kWidth, h - 2 * kWidth);
}

}  // namespace ox
