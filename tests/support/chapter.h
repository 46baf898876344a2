// Shared checks of the chapter tests, so that a section's test is a set of
// tables: navigation scripts, print entries, the order of a handler's steps,
// leader-line ends on the artwork, long texts, the layout audit and renders.
// Each check reports through Qt Test; a failing check fails the test row.
#pragma once

#include "tests/support/testenv.h"

#include <QImage>
#include <QStringList>

#include <memory>

namespace oxtest {

// From a started program, runs the script with real clicks (see
// Program::run); then compares the live windows, in the order they became
// live, and those of them shown; no message box may have appeared.
void expectScript(const QStringList& script, const QStringList& live, const QStringList& shown);

// After the script, chooses a print entry of a window's menu: the sheets
// printed, in order, then the live and shown windows; no message box.
void expectPrint(const QStringList& before, const QString& window, const QString& entry,
                 const QStringList& printed, const QStringList& live, const QStringList& shown);

// Records what a handler does to the windows, in order: "show FormN" (made
// visible), "raise FormN" (brought to the front), "unload FormN", and
// "message TEXT". It drives a registry without widgets, raising events as a
// click would: the order of the steps is what it sees, not the screen.
class StepRecorder {
public:
    StepRecorder();
    ~StepRecorder();
    ox::Registry& registry();
    // The same script language as Program::run, but for clicks at a point.
    void run(const QStringList& script);
    // What happened since the last clear().
    QStringList log() const;
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// After the script (run without widgets), one click: what it did to the
// windows, in order, as StepRecorder logs it.
void expectStepOrder(const QStringList& before, const QString& click, const QStringList& log);

// A picture's artwork rendered at its bitmap size, on white.
QImage artwork(const ox::Element& picture);
// Where a client point (twips) falls in a picture's own pixels.
QPointF inPicture(const ox::Element& picture, double xTwips, double yTwips);

// The details that leader lines name, by the colours of assets/STYLE.md:
// "steel" or "bar", "nail", "concrete" (also ground in perspective),
// "block", "coping", "timber" or "stake" (either face), "board" (timber, lit face),
// "string", "level", "earth", "bottom" (trench bottom), "grass", "marker",
// "traced" (the blue traced line), "orange" (either orange of the formwork),
// "straightedge", "mark" (a yellow height mark or measuring rule), "tiebeam"
// (the dark-grey top of a freshly poured tie beam), and for the tie beam
// "cage" (violet), "bracket" (blue) and "clamp" (magenta). False for a name
// it does not know.
bool isDetail(const QString& detail, QColor c);
bool knownDetail(const QString& detail);

// The end of a leader line (its first end when `firstEnd`, else its second)
// lies on the named detail in the picture under it: within 2 pixels of its
// place in the picture's own pixels.
void expectLeaderEnd(const QString& window, const QString& line, bool firstEnd, const QString& picture,
                     const QString& detail);

// The texts laid over a picture stand on a light ground: of the pixels of
// the artwork under the glyphs of each label (the labels named, or every
// label of the window), at most one in fifty is dark.
void expectTextsOnLightGround(const QString& window, const QString& picture = QStringLiteral("Image1"),
                              const QStringList& labels = {});

// A long text: its length, its runs of three or more blanks as (start,
// length), and the words that open a line at the left edge as laid out at
// its label's width; every line is inside the label.
void expectLongText(const QString& window, const QString& label, int length, const Runs& runs,
                    const QStringList& lineStarts);

// The layout audit finds nothing on the window.
void expectAuditClean(const QString& window);

// A hyperlink word lies over its gap in the sentence, by the audit's link
// check: on the sentence's line, no glyph of it under the word, its text
// before the word (and after it, where `textAfter`, else none) close by.
void expectLinkOverGap(const QString& window, const QString& link, const QString& sentence, bool textAfter = true);

// After the script, each of the windows is shown with its caption as title
// and its client size, has its artwork, passes the audit and renders with its whole client area painted at 1x and 2x
// (written to OUVRIX_RENDER_DIR as FormN@1x.png and FormN@2x.png when set).
void expectRenders(const QStringList& script, const QStringList& windows);

}  // namespace oxtest
