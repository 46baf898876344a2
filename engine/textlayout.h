// Label text layout: how a caption is broken into lines inside a label.
// Blanks are kept and never merged; a run of blanks that reaches past the
// right edge carries over to the next line, so runs of blanks make the line
// breaks, paragraph gaps and the gaps under hyperlink labels.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace ox {

struct LaidLine {
    int begin = 0;           // index of the first character of the line
    int end = 0;             // one past the last character
    std::vector<double> x;   // left edge of each character, from the text area's left
    double width = 0;        // advance of the whole line, trailing blanks included
    double inkWidth = 0;     // advance up to the last non-blank character
};

struct LabelLayout {
    std::vector<LaidLine> lines;  // all lines, also those below the bottom edge
    double lineHeight = 0;

    // Lines whose top lies inside a text area of this height are drawn.
    int visibleLines(double areaHeight) const;
    // Line and left edge of a character, or line -1 where it was dropped at a break.
    struct Place { int line = -1; double x = 0; };
    Place placeOf(int index) const;
};

enum class Align { Left, Center };

// Lays out text in a text area of the given width (design pixels).
// `overhang` is the blank spacing at the end of each glyph's advance (the
// pixel that bold adds): a glyph whose ink ends inside the area still fits
// when only that spacing crosses the right edge.
LabelLayout layoutText(const QString& text, const std::function<double(QChar)>& advance, double areaWidth,
                       double lineHeight, Align align = Align::Left, double overhang = 0);

}  // namespace ox
