#include "view/style.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace ox {

namespace {

void edge(QPainter& p, const QRect& r, const QColor& light, const QColor& dark)
{
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), dark);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), dark);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), light);
}

}  // namespace

void drawSunkenFrame(QPainter& p, const QRect& r)
{
    edge(p, r, Qt::white, QColor(128, 128, 128));
    edge(p, r.adjusted(1, 1, -1, -1), QColor(223, 223, 223), QColor(64, 64, 64));
}

PageStyle::PageStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void PageStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    switch (pe) {
    case PE_PanelLineEdit:
        if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(opt)) {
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
    QProxyStyle::drawControl(ce, opt, p, w);
}

}  // namespace ox
