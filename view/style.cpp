#include "view/style.h"

#include "engine/fonts.h"

#include <QCommonStyle>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QStyleFactory>
#include <QStyleOption>

namespace ox {

namespace {

// The top and left sides take `dark`, the bottom and right sides `light`; the raised frame gets
// its look by passing the brighter colour as `dark`. The top and left strips stop one pixel short,
// so the top-right and bottom-left corners belong to `light`: in a 10-pixel-wide rectangle the top
// covers columns 0 to 8, the bottom 0 to 9.
void edge(QPainter& p, const QRect& r, const QColor& light, const QColor& dark)
{
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), dark);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), dark);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), light);
}

}  // namespace

void drawRaisedFrame(QPainter& p, const QRect& r)
{
    edge(p, r, Qt::black, QColor(223, 223, 223));
    edge(p, r.adjusted(1, 1, -1, -1), QColor(128, 128, 128), Qt::white);
}

void drawSunkenFrame(QPainter& p, const QRect& r)
{
    edge(p, r, Qt::white, QColor(128, 128, 128));
    edge(p, r.adjusted(1, 1, -1, -1), QColor(223, 223, 223), QColor(64, 64, 64));
}

PageStyle::PageStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QIcon PageStyle::standardIcon(StandardPixmap sp, const QStyleOption* opt, const QWidget* w) const
{
    // Every menu bar makes the button that shows the items it has no room
    // for, with this icon. Qt's own is a file that its image reader finds by
    // asking every image plug-in, which loads them all on the way to the
    // first paint; the chevrons are drawn here instead, once for all the bars.
    if (sp != SP_ToolBarHorizontalExtensionButton && sp != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(sp, opt, w);
    QIcon& icon = chevrons_[sp == SP_ToolBarVerticalExtensionButton ? 1 : 0];
    if (!icon.isNull())
        return icon;
    for (int scale : {1, 2}) {
        QPixmap pm(QSize(16, 16) * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(64, 64, 64), 1.5));
        if (sp == SP_ToolBarVerticalExtensionButton)
            p.translate(16, 0), p.rotate(90);
        for (int x : {4, 8})
            p.drawPolyline(QPolygonF({QPointF(x, 4), QPointF(x + 4, 8), QPointF(x, 12)}));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void PageStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    switch (pe) {
    case PE_PanelLineEdit:
        if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(opt)) {
            // The inset matches the two rings of the sunken frame; a zero line width fills the
            // whole rectangle and draws no frame.
            const int lw = f->lineWidth > 0 ? 2 : 0;
            p->fillRect(f->rect.adjusted(lw, lw, -lw, -lw), f->palette.brush(QPalette::Base));
            if (lw)
                drawSunkenFrame(*p, f->rect);
            return;
        }
        break;
    case PE_FrameLineEdit:
        drawSunkenFrame(*p, opt->rect);
        return;
    case PE_PanelMenuBar:
        p->fillRect(opt->rect, opt->palette.window());
        return;
    case PE_PanelButtonCommand:
        // A push button: a flat face in a raised bevel, sunken while pressed.
        p->fillRect(opt->rect.adjusted(2, 2, -2, -2), opt->palette.button());
        if (opt->state & (State_Sunken | State_On))
            drawSunkenFrame(*p, opt->rect);
        else
            drawRaisedFrame(*p, opt->rect);
        // The focus, once the keyboard has moved it: the classic dotted
        // rectangle inside the bevel, around the caption.
        if ((opt->state & State_HasFocus) && (opt->state & State_KeyboardFocusChange)) {
            p->save();
            p->setPen(QPen(opt->palette.buttonText().color(), 1, Qt::DotLine));
            p->setBrush(Qt::NoBrush);
            // The half-pixel inset centres the one-pixel pen on pixels: an 80 by 24 button at the
            // origin gives a path from 4.5 to 75.5 across.
            p->drawRect(QRectF(opt->rect.adjusted(4, 4, -4, -4)).adjusted(0.5, 0.5, -0.5, -0.5));
            p->restore();
        }
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

void PageStyle::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    if (ce == CE_MenuBarEmptyArea) {
        p->fillRect(opt->rect, opt->palette.window());
        return;
    }
    if (ce == CE_MenuBarItem && !(opt->state & State_Selected)) {
        // An item at rest is its caption on the bar's flat face; the item
        // under the pointer or opened keeps Fusion's highlight.
        p->fillRect(opt->rect, opt->palette.window());
        // The qualified call skips Fusion's override, which would paint its own item background
        // over the fill.
        if (auto* common = qobject_cast<QCommonStyle*>(baseStyle()))
            common->QCommonStyle::drawControl(ce, opt, p, w);
        return;
    }
    QProxyStyle::drawControl(ce, opt, p, w);
}

QFont menuBarFont() { return widgetFont(FontSpec{Face::MsSansSerif, 825, false, false}); }

}  // namespace ox
