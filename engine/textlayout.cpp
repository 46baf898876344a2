#include "engine/textlayout.h"

namespace ox {

int LabelLayout::visibleLines(double areaHeight) const
{
    int n = 0;
    while (n < int(lines.size()) && n * lineHeight < areaHeight)
        ++n;
    return n;
}

LabelLayout::Place LabelLayout::placeOf(int index) const
{
    for (size_t l = 0; l < lines.size(); ++l) {
        const LaidLine& ln = lines[l];
        if (index >= ln.begin && index < ln.end)
            return {int(l), ln.x[size_t(index - ln.begin)]};
    }
    return {};
}

LabelLayout layoutText(const QString& text, const std::function<double(QChar)>& advance, double areaWidth,
                       double lineHeight, Align align, double overhang)
{
    LabelLayout out;
    out.lineHeight = lineHeight;
    const int n = int(text.size());
    std::vector<double> adv(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        adv[size_t(i)] = advance(text[i]);

    LaidLine cur;
    double x = 0;
    auto endLine = [&](int end) {
        cur.end = end;
        cur.width = x;
        out.lines.push_back(std::move(cur));
        cur = LaidLine{};
        cur.begin = end;
        x = 0;
    };
    // Small tolerance so that a character that ends exactly on the edge fits.
    const double edge = areaWidth + 1e-9;
    int i = 0;
    while (i < n) {
        const QChar ch = text[i];
        const double a = adv[size_t(i)];
        const bool lineEmpty = (i == cur.begin);
        const bool blank = ch == QLatin1Char(' ');
        if (x + a - (blank ? 0 : overhang) > edge && !lineEmpty) {
            if (blank) {
                // The line ends before the blank, which is dropped; the rest of
                // the run begins the next line.
                endLine(i);
                ++i;
                cur.begin = i;
                continue;
            }
            int ws = i;
            while (ws > cur.begin && text[ws - 1] != QLatin1Char(' '))
                --ws;
            if (ws > cur.begin) {
                // A blank precedes the word on this line: the whole word moves down.
                cur.x.resize(size_t(ws - cur.begin));
                double w = 0;
                for (int k = cur.begin; k < ws; ++k)
                    w += adv[size_t(k)];
                x = w;
                endLine(ws);
                i = ws;
                continue;
            }
            // The word alone is wider than the line: cut it at the edge.
            endLine(i);
            continue;
        }
        cur.x.push_back(x);
        x += a;
        ++i;
    }
    if (cur.begin < n || out.lines.empty())
        endLine(n);

    for (LaidLine& ln : out.lines) {
        int last = ln.end - 1;
        while (last >= ln.begin && text[last] == QLatin1Char(' '))
            --last;
        ln.inkWidth = last >= ln.begin ? ln.x[size_t(last - ln.begin)] + adv[size_t(last)] : 0;
        if (align == Align::Center) {
            double off = (areaWidth - ln.inkWidth) / 2;
            for (double& v : ln.x)
                v += off;
        }
    }
    return out;
}

}  // namespace ox
