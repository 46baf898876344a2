// Fonts. Text is laid out with the advance widths of "MS Sans Serif" (the
// bitmap strikes the texts were written for, bold adding one pixel to each
// advance) and drawn with the outline glyphs of Liberation Sans, the glyphs of
// each word evenly spaced across the span the layout gives the word; "Arial"
// is Liberation Sans with its own metrics.
// Every size is in design pixels (96 dpi), whatever the screen.
#pragma once

#include "engine/model.h"
#include "engine/textlayout.h"

#include <QColor>
#include <QFont>
#include <QRawFont>

class QPainter;

namespace ox {

class FontMetrics {
public:
    explicit FontMetrics(const FontSpec& fs);
    double advance(QChar c) const;
    double lineHeight() const { return lineHeight_; }
    double ascent() const { return ascent_; }
    double textWidth(const QString& s) const;
    double drawPixelSize() const { return drawPx_; }
    // The blank spacing at the end of each advance: the pixel that bold
    // MS Sans Serif adds, which may fall outside the text area at a line's end.
    double overhang() const;

    // The outline face that draws this font, at its pixel size.
    const QRawFont& rawFont() const;

private:
    FontSpec font_;
    double lineHeight_ = 0, ascent_ = 0;
    double scale_ = 1;
    double drawPx_ = 11;
    const void* strike_ = nullptr;
};

// Design pixel size of a font given in points (96 dpi).
int pixelSizeOf(const FontSpec& fs);

// Starts reading the system's font configuration on a thread of its own,
// before the application object is made; loadEmbeddedFonts() waits for it.
void beginReadingFontConfig();
// Loads the embedded faces; call once after the QGuiApplication exists.
void loadEmbeddedFonts();

// A QFont for Qt's own widgets (push buttons, text boxes, menus).
QFont widgetFont(const FontSpec& fs);

// Lays out a caption in a text area of the given width for a font.
LabelLayout layoutCaption(const QString& caption, const FontSpec& font, double areaWidth, Align align);

// The glyphs of one drawn line of a layout and where they stand.
struct PlacedLine {
    int line = 0;              // index in the layout
    QList<quint32> glyphs;
    QList<QPointF> positions;  // baseline origins, in the coordinates of `area`
};

// Places the glyphs of the lines that drawLayout draws in `area`, with the
// outline face `raw`. A word (the non-blank characters of a line between two
// blanks) keeps the span the layout gives it, from its first character's left
// edge to its last character's right edge; its glyphs fill that span in cells
// of their own outline advance plus one extra shared by every letter of the
// word, each glyph centred in its cell, so that the letters stand evenly
// spaced whatever the outline widths. Only where the ink of a line's first or
// last word would cross a side of `area` is that word drawn closer, its far
// end kept, so that a line the layout admits is drawn whole.
std::vector<PlacedLine> placeGlyphs(const QString& text, const LabelLayout& layout, const FontSpec& font,
                                    const QRectF& area, const QRawFont& raw);

// Draws laid-out text with its glyphs where placeGlyphs places them; lines
// whose top is not inside `area` are left out, everything is clipped to `area`.
// With a valid `halo`, each glyph is first drawn in that colour one pixel
// around, so that text laid over other text keeps its shape.
void drawLayout(QPainter& p, const QString& text, const LabelLayout& layout, const FontSpec& font,
                const QRectF& area, const QColor& color, const QColor& halo = QColor());

}  // namespace ox
