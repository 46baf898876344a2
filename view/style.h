// The program's widget style: Qt's Fusion with the flat, bevelled look of
// the pages' own border and title strip for text boxes, push buttons and
// menu bars. These
// are drawn with filled rows and columns only, which stays sharp at any
// pixel ratio and costs a fraction of Fusion's antialiased rounded frames
// (a calculator has up to 31 text boxes).
#pragma once

#include <QFont>
#include <QIcon>
#include <QProxyStyle>

namespace ox {

class PageStyle : public QProxyStyle {
public:
    PageStyle();
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                     const QWidget* w = nullptr) const override;
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* opt = nullptr,
                       const QWidget* w = nullptr) const override;

private:
    mutable QIcon chevrons_[2];  // horizontal, vertical: drawn once
};

// The face and size of the menu bars, their drop-down menus and messages.
QFont menuBarFont();

// A sunken field of two pixels on each side: dark above and to the left,
// light below and to the right.
void drawSunkenFrame(QPainter& p, const QRect& r);
// The raised bevel of a push button, light above and to the left.
void drawRaisedFrame(QPainter& p, const QRect& r);

}  // namespace ox
