#include "tests/support/audit.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"
#include "tests/support/testenv.h"

#include <QPainterPath>

#include <cmath>

namespace oxtest {

namespace {

// The checks, by what they find.
enum class Check {
    Fits,         // a word below the bottom edge or cut at the right edge
    LinkOver,     // a glyph of the sentence under a hyperlink word
    LinkBefore,   // the link stands too far after the text before it
    LinkAfter,    // the text resumes too far after the link
    RunEndsLine,  // a long run of blanks that does not end its line
    InkCut,       // the ink of a drawn line crosses the label's text area
};

// Captions meant to read as they stand against one check: window, element
// (every member of an array of that name), check, for a run of blanks the word
// after it, and why. Keep each entry to one caption whose look is intended; do
// not widen a check here.
struct Allowance {
    const char* window;
    const char* element;
    Check check;
    const char* word;  // RunEndsLine: the word after the run; else nullptr
    const char* reason;
};
const Allowance kAllowances[] = {
    {"Form23", "Label1", Check::RunEndsLine, "assemblage.",
     "step sentence: its link \"Bon et mauvais \" covers the 31 blanks from 16 px after \"=>\", so the run's first "
     "blanks lie bare before it"},
    {"Form23", "Label3", Check::LinkBefore, nullptr, "step link set 16 px after the \"=>\" of its sentence"},
    {"Form23", "Label4", Check::RunEndsLine, "parpaing.",
     "step sentence: the 20 blanks push \"parpaing.\" onto the second line, indented under the sentence"},
    {"Form28", "Label1", Check::RunEndsLine, "tapez",
     "the 27 blanks leave \"tapez ici\" indented on the second line, over its arrow"},
    {"Form28", "Label2", Check::RunEndsLine, "tapez",
     "the 27 blanks leave \"tapez ici\" indented on the second line, over its arrow"},
    {"Form32", "Label3", Check::RunEndsLine, "rangées",
     "step sentence: the 20 blanks after \"des\" push \"rangées de parpaings.\" onto the second line, indented "
     "under the sentence"},
    {"Form34", "Label1", Check::RunEndsLine, "tapez",
     "the 27 blanks leave \"tapez ici\" indented on the second line, by its arrow"},
    {"Form34", "Label3", Check::RunEndsLine, "tapez",
     "the 27 blanks leave \"tapez ici\" indented on the second line, by its arrow"},
    {"Form34", "Label4", Check::RunEndsLine, "tapez",
     "the 27 blanks leave \"tapez ici\" indented on the second line, by its arrow"},
    {"Form34", "Label5", Check::RunEndsLine, "tapez",
     "the 27 blanks leave \"tapez ici\" indented on the second line, by its arrow"},
};

bool allowed(const ox::PageDef& d, const ox::Element& e, Check check, const QString& word)
{
    for (const Allowance& a : kAllowances)
        if (d.name == QLatin1String(a.window) && e.name == QLatin1String(a.element) && check == a.check &&
            (!a.word || word == QString::fromUtf8(a.word)))
            return true;
    return false;
}

void report(std::vector<AuditProblem>& out, const ox::PageDef& d, const ox::Element& e, Check check,
            const QString& message, const QString& word = {})
{
    if (!allowed(d, e, check, word))
        out.push_back({d.name, e.name, message});
}

bool isLink(const ox::Element& e) { return e.kind == ox::Kind::Label && e.cursor != ox::CursorKind::Arrow; }

QRectF textArea(const ox::Element& e)
{
    QRectF a = ox::pixelRect(e.rect);
    return e.border ? a.adjusted(2, 2, -2, -2) : a;
}

ox::LabelLayout layoutOf(const ox::Element& e)
{
    return ox::layoutCaption(e.caption, e.font, textArea(e).width(), e.align);
}

QString wordAt(const QString& s, int i)
{
    int b = i, en = i;
    while (b > 0 && s[b - 1] != ' ')
        --b;
    while (en < s.size() && s[en] != ' ')
        ++en;
    return s.mid(b, en - b);
}

// The caption fits: no glyph on a line below the bottom edge, no word cut at
// the right edge.
void checkFits(const ox::PageDef& d, const ox::Element& e, std::vector<AuditProblem>& out)
{
    if (e.caption.trimmed().isEmpty() || e.clipped)
        return;
    const QRectF area = textArea(e);
    const ox::LabelLayout lay = layoutOf(e);
    for (size_t l = 0; l < lay.lines.size(); ++l) {
        const ox::LaidLine& ln = lay.lines[l];
        bool ink = false;
        for (int i = ln.begin; i < ln.end; ++i)
            ink = ink || e.caption[i] != ' ';
        if (ink && (l + 1) * lay.lineHeight > area.height() + 0.5) {
            int i = ln.begin;
            while (e.caption[i] == ' ')
                ++i;
            report(out, d, e, Check::Fits,
                   QString("\"%1\" falls below the bottom edge (line %2)").arg(wordAt(e.caption, i)).arg(l + 1));
            return;
        }
        if (ln.end < e.caption.size() && ln.end > ln.begin && e.caption[ln.end - 1] != ' ' &&
            e.caption[ln.end] != ' ') {
            report(out, d, e, Check::Fits,
                   QString("the word \"%1\" is cut at the right edge").arg(wordAt(e.caption, ln.end)));
            return;
        }
    }
}

// Every glyph of a line that the label draws whole (its top and bottom
// inside the text area) keeps its ink inside the text area, where the label
// clips its text: the outline glyphs, placed as they are drawn, are measured
// by their exact outlines.
void checkInk(const ox::PageDef& d, const ox::Element& e, std::vector<AuditProblem>& out)
{
    if (e.caption.trimmed().isEmpty())
        return;
    const QRectF area = textArea(e);
    const ox::LabelLayout lay = layoutOf(e);
    const QRawFont& raw = ox::FontMetrics(e.font).rawFont();
    for (const ox::PlacedLine& placed : ox::placeGlyphs(e.caption, lay, e.font, area, raw)) {
        if ((placed.line + 1) * lay.lineHeight > area.height())
            continue;  // cut at the bottom edge by the layout itself
        QRectF ink;
        for (qsizetype k = 0; k < placed.glyphs.size(); ++k)
            ink |= raw.pathForGlyph(placed.glyphs[k]).boundingRect().translated(placed.positions[k]);
        const double tol = 1e-6;
        if (ink.left() < area.left() - tol || ink.right() > area.right() + tol || ink.top() < area.top() - tol ||
            ink.bottom() > area.bottom() + tol) {
            const ox::LaidLine& ln = lay.lines[size_t(placed.line)];
            report(out, d, e, Check::InkCut,
                   QString("the ink of line %1 (\"%2\") spans %3 to %4 across, %5 to %6 down, outside the text "
                           "area %7 to %8, %9 to %10")
                       .arg(placed.line + 1)
                       .arg(e.caption.mid(ln.begin, ln.end - ln.begin).trimmed())
                       .arg(ink.left()).arg(ink.right()).arg(ink.top()).arg(ink.bottom())
                       .arg(area.left()).arg(area.right()).arg(area.top()).arg(area.bottom()));
        }
    }
}

struct Ink {
    QRectF box;
    int index;
};

std::vector<Ink> inkOf(const ox::Element& e)
{
    std::vector<Ink> out;
    const QRectF area = textArea(e);
    const ox::LabelLayout lay = layoutOf(e);
    ox::FontMetrics m(e.font);
    const int visible = lay.visibleLines(area.height());
    for (int l = 0; l < visible; ++l) {
        const ox::LaidLine& ln = lay.lines[size_t(l)];
        for (int i = ln.begin; i < ln.end; ++i)
            if (e.caption[i] != ' ')
                out.push_back({QRectF(area.left() + ln.x[size_t(i - ln.begin)], area.top() + l * lay.lineHeight,
                                      m.advance(e.caption[i]), lay.lineHeight),
                               i});
    }
    return out;
}

const int kLineBreakRun = 8;

double overlap(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0); }

// A hyperlink word lies over a gap of the sentence beneath it: no glyph of the
// sentence under the word, and the sentence's words close on either side.
// Notes in `seen` the sentence on the word's line and on which sides of the
// word it has text.
void checkLink(const ox::PageDef& d, size_t k, std::vector<AuditProblem>& out, LinkCheck* seen = nullptr)
{
    const ox::Element& link = d.elements[k];
    std::vector<Ink> word = inkOf(link);
    if (word.empty())
        return;
    QRectF wordBox;
    for (const Ink& g : word)
        wordBox = wordBox.isNull() ? g.box : wordBox.united(g.box);
    ox::FontMetrics lm(link.font);
    const double blank = lm.advance(' ');
    for (size_t s = k + 1; s < d.elements.size(); ++s) {
        const ox::Element& sent = d.elements[s];
        if (sent.kind != ox::Kind::Label || isLink(sent) || sent.caption.trimmed().isEmpty())
            continue;
        if (!ox::pixelRect(sent.rect).intersects(ox::pixelRect(link.rect)))
            continue;
        std::vector<Ink> ink = inkOf(sent);
        double leftGap = 1e9, rightGap = 1e9;
        bool sameLine = false;
        for (const Ink& g : ink) {
            const double v = overlap(g.box.top(), g.box.bottom(), wordBox.top(), wordBox.bottom());
            if (v <= 3)
                continue;
            sameLine = true;
            const double h = overlap(g.box.left(), g.box.right(), wordBox.left(), wordBox.right());
            if (h > 0.5) {
                if (seen && seen->sentence.isEmpty())
                    seen->sentence = sent.name;
                report(out, d, link, Check::LinkOver,
                       QString("glyph '%1' of %2 (\"%3\") lies under the link")
                           .arg(sent.caption[g.index])
                           .arg(sent.name, wordAt(sent.caption, g.index)));
                return;
            }
            if (g.box.right() <= wordBox.left() + 0.5)
                leftGap = std::min(leftGap, wordBox.left() - g.box.right());
            else
                rightGap = std::min(rightGap, g.box.left() - wordBox.right());
        }
        if (!sameLine)
            continue;
        if (seen && seen->sentence.isEmpty())
            *seen = {{}, sent.name, leftGap < 1e9, rightGap < 1e9};
        // The word reads as part of the sentence: at most two blanks and a
        // half apart.
        const double tolerance = 2.5 * blank;
        if (leftGap < 1e9 && leftGap > tolerance)
            report(out, d, link, Check::LinkBefore,
                   QString("the link stands %1 px after the text of %2 before it").arg(leftGap).arg(sent.name));
        if (rightGap < 1e9 && rightGap > tolerance)
            report(out, d, link, Check::LinkAfter,
                   QString("the text of %1 resumes %2 px after the link").arg(sent.name).arg(rightGap));
    }
}

// In guide windows a long run of blanks that no link covers ends its line:
// the next word starts at the left edge of a new line. Short runs (the blanks
// after the "=>" of a step sentence) are part of the sentence.
void checkRuns(const ox::PageDef& d, size_t s, std::vector<AuditProblem>& out)
{
    const ox::Element& e = d.elements[s];
    if (e.kind != ox::Kind::Label || isLink(e) || e.align != ox::Align::Left || e.clipped)
        return;
    const QString& c = e.caption;
    const QRectF area = textArea(e);
    const ox::LabelLayout lay = layoutOf(e);
    int i = 0;
    while (i < c.size()) {
        if (c[i] != ' ') {
            ++i;
            continue;
        }
        int j = i;
        while (j < c.size() && c[j] == ' ')
            ++j;
        const int run = j - i;
        if (run >= kLineBreakRun && i > 0 && j < c.size()) {
            // Covered when a link lies over the place where the run starts.
            bool covered = false;
            ox::LabelLayout::Place p = lay.placeOf(i);
            if (p.line >= 0) {
                const QRectF start(area.left() + p.x, area.top() + p.line * lay.lineHeight, 4 * 4, lay.lineHeight);
                for (size_t k = 0; k < s; ++k)
                    if (isLink(d.elements[k]) && ox::pixelRect(d.elements[k].rect).intersects(start))
                        covered = true;
            }
            ox::LabelLayout::Place next = lay.placeOf(j);
            if (!covered && next.line >= 0 && next.line < lay.visibleLines(area.height()) && next.x > 0.5)
                report(out, d, e, Check::RunEndsLine,
                       QString("the run of %1 blanks before \"%2\" does not end its line (the word stands at "
                               "x = %3 px on line %4)")
                           .arg(run)
                           .arg(wordAt(c, j))
                           .arg(next.x)
                           .arg(next.line + 1),
                       wordAt(c, j));
        }
        i = j;
    }
}

}  // namespace

std::vector<AuditProblem> auditWindow(const ox::PageDef& d)
{
    std::vector<AuditProblem> out;
    const bool guide = d.kind == ox::WindowKind::GuidePage || d.kind == ox::WindowKind::PopUp;
    for (size_t i = 0; i < d.elements.size(); ++i) {
        const ox::Element& e = d.elements[i];
        if (e.kind != ox::Kind::Label)
            continue;
        checkFits(d, e, out);
        checkInk(d, e, out);
        if (isLink(e))
            checkLink(d, i, out);
        else if (guide)
            checkRuns(d, i, out);
    }
    return out;
}

LinkCheck auditLink(const ox::PageDef& d, const QString& link)
{
    LinkCheck check;
    const int k = d.indexOf(link);
    if (k >= 0 && isLink(d.elements[size_t(k)])) {
        std::vector<AuditProblem> problems;
        checkLink(d, size_t(k), problems, &check);
        check.problems = std::move(problems);
    } else {
        check.problems.push_back({d.name, link, QStringLiteral("is not a hyperlink word")});
    }
    return check;
}

}  // namespace oxtest
