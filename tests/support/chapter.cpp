#include "tests/support/chapter.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"
#include "tests/support/audit.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace oxtest {

using namespace ox;

// The lists are compared whole, so their order counts as well as their content. The last
// comparison makes a script fail when it raised a message box, even if the right windows are left.
void expectScript(const QStringList& script, const QStringList& live, const QStringList& shown)
{
    Program prog;
    prog.start();
    prog.run(script);
    QCOMPARE(prog.live(), live);
    QCOMPARE(prog.shown(), shown);
    QCOMPARE(prog.host.messages, QStringList());
}

// Plays the clicks in before, then chooses the one menu entry under test. The printed list covers
// the whole run, so sheets printed by the earlier clicks must be expected too.
void expectPrint(const QStringList& before, const QString& window, const QString& entry,
                 const QStringList& printed, const QStringList& live, const QStringList& shown)
{
    Program prog;
    prog.start();
    prog.run(before);
    prog.choose(window, entry);
    QCOMPARE(prog.printer.printed, printed);
    QCOMPARE(prog.live(), live);
    QCOMPARE(prog.shown(), shown);
    QCOMPARE(prog.host.messages, QStringList());
}

namespace {

// A view host without widgets that logs what the registry does to each view.
class LoggingHost : public ViewHost {
public:
    // Each view writes into the host's list by reference, so the host must outlive its views.
    // Entries read as an action and a window name, such as "show Form1". Changes to elements leave
    // no entry, and neither does the flag passed to showWindow.
    struct View : WindowView {
        View(QStringList& log, QString name) : log(log), name(std::move(name)) {}
        void elementChanged(int) override {}
        void showWindow(bool) override { log << "show " + name; }
        void raiseWindow() override { log << "raise " + name; }
        void destroyWindow() override { log << "unload " + name; }
        QStringList& log;
        QString name;
    };
    std::unique_ptr<WindowView> createView(LiveWindow& w) override { return std::make_unique<View>(log, w.name()); }
    void processPendingEvents() override {}
    void messageBox(const QString& text) override { log << "message " + text; }
    void quit() override {}
    QStringList log;
};

// Searches depth first through the submenus and ignores case, so an item nested at any level
// counts as present.
bool findMenuItem(const std::vector<MenuItem>& items, const QString& name)
{
    for (const MenuItem& m : items)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0 || findMenuItem(m.children, name))
            return true;
    return false;
}

}  // namespace

// The order of the members matters: reg is built with the address of host and is destroyed first,
// while the printer and the log that its views write to still exist.
struct StepRecorder::Impl {
    LoggingHost host;
    RecordingPrinter printer;
    Registry reg{&host};
};

// Form1 is opened as the starting point of scripts, and the log is emptied afterwards so that the
// entries of this opening do not show up in a test's expected steps.
StepRecorder::StepRecorder() : d_(std::make_unique<Impl>())
{
    d_->reg.setPrintBackend(&d_->printer);
    d_->reg.show(QStringLiteral("Form1"));
    d_->host.log.clear();
}

// Defined here because Impl must be a complete type where d_ deletes it.
StepRecorder::~StepRecorder() = default;

Registry& StepRecorder::registry() { return d_->reg; }

// An action takes one of three forms: "Form28>Item" is a menu item of that window, "Form28.Label1"
// an element of it, and a bare name a menu item of Form1. The ">" is tested first, so an item name
// after it may itself contain a dot.
void StepRecorder::run(const QStringList& script)
{
    Registry& reg = d_->reg;
    for (const QString& action : script) {
        QString window = QStringLiteral("Form1"), element = action;
        if (action.contains('>')) {
            window = action.section('>', 0, 0);
            element = action.section('>', 1);
            QVERIFY2(findMenuItem(reg.definition(window).menus, element), qPrintable("no menu item " + action));
        } else if (action.contains('.')) {
            window = action.section('.', 0, 0);
            element = action.section('.', 1);
            QVERIFY2(reg.definition(window).find(element), qPrintable("no element " + action));
        } else {
            QVERIFY2(findMenuItem(reg.definition(window).menus, element), qPrintable("no menu item " + action));
        }
        // Looked up anew for each action, since an earlier click may have unloaded or hidden the
        // window. A name found in the definition is not enough: the window must be on screen to be
        // clicked.
        LiveWindow* w = reg.live(window);
        QVERIFY2(w && w->isVisible(), qPrintable("not shown: " + window));
        reg.raise(*w, element, Event::Click);
    }
}

QStringList StepRecorder::log() const { return d_->host.log; }
void StepRecorder::clear() { d_->host.log.clear(); }

// The log is cleared between the two runs, so the comparison sees only what the one click causes,
// in the order the registry did it.
void expectStepOrder(const QStringList& before, const QString& click, const QStringList& log)
{
    StepRecorder rec;
    rec.run(before);
    rec.clear();
    rec.run({click});
    QCOMPARE(rec.log(), log);
}

// Draws the picture at its own size, not the size it has on the page. The ground is white, which
// passes none of the tests in kDetails, so bare or unreadable artwork never counts as a detail.
QImage artwork(const Element& pic)
{
    QImage img(pic.imageWidth, pic.imageHeight, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QSvgRenderer svg(pic.image);
    if (svg.isValid()) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, pic.imageWidth, pic.imageHeight));
    }
    return img;
}

// Turns a page position in twips into artwork pixels. A stretched picture shown 100 px wide from
// artwork 200 px wide has sx = 2, so a point 30 px from its left edge falls on column 60. The
// result may lie outside the artwork; callers check the bounds before reading a pixel.
QPointF inPicture(const Element& pic, double xTwips, double yTwips)
{
    const double sx = pic.stretched ? pic.imageWidth / toPixels(pic.rect.width) : 1.0;
    const double sy = pic.stretched ? pic.imageHeight / toPixels(pic.rect.height) : 1.0;
    return {(xTwips - pic.rect.left) / kTwipsPerPixel * sx, (yTwips - pic.rect.top) / kTwipsPerPixel * sy};
}

namespace {

bool near(int v, int target, int tolerance) { return std::abs(v - target) <= tolerance; }

using Test = bool (*)(int r, int g, int b);

struct DetailColour {
    const char* name;
    Test test;
};

bool greyish(int r, int g, int b) { return std::abs(r - g) < 14 && std::abs(g - b) < 14; }

// The ranges overlap on purpose of lookup by name: a test says whether a pixel can belong to the
// named detail, not which detail it is. A grey of 210 passes "block", "coping" and "straightedge"
// alike, and the centre colour of "board" (217, 168, 91) also passes "timber".
const DetailColour kDetails[] = {
    {"steel", [](int r, int g, int b) { return greyish(r, g, b) && r < 110; }},
    {"bar", [](int r, int g, int b) { return greyish(r, g, b) && r < 110; }},
    {"nail", [](int r, int g, int b) { return r < 70 && g < 70 && b < 70; }},
    {"concrete", [](int r, int g, int b) { return greyish(r, g, b) && r >= 135 && r < 200; }},
    {"block", [](int r, int g, int b) { return greyish(r, g, b) && r >= 195 && r < 250; }},
    {"coping", [](int r, int g, int b) { return greyish(r, g, b) && r >= 205 && r < 235; }},
    {"straightedge", [](int r, int g, int b) { return greyish(r, g, b) && r >= 90 && r < 215; }},
    {"timber", [](int r, int g, int b) { return r > 150 && r > g + 20 && g > b + 20 && b < 120; }},
    {"stake", [](int r, int g, int b) { return r > 150 && r > g + 20 && g > b + 20 && b < 120; }},
    {"board", [](int r, int g, int b) { return near(r, 0xd9, 20) && near(g, 0xa8, 20) && near(b, 0x5b, 20); }},
    {"string", [](int r, int g, int b) { return r > 180 && g < 90 && b < 90; }},
    {"level", [](int r, int g, int) { return r > 180 && g < 130; }},
    {"earth", [](int r, int g, int b) { return r >= 90 && r < 180 && r > g + 25 && g > b + 10 && b < 70; }},
    {"bottom", [](int r, int g, int b) { return near(r, 0xa0, 20) && near(g, 0x6a, 20) && near(b, 0x35, 20); }},
    {"grass", [](int r, int g, int b) { return g > r + 30 && g > b + 30; }},
    {"marker", [](int r, int g, int b) { return r > 200 && g < 80 && b > 200; }},
    {"traced", [](int r, int g, int b) { return b > 180 && r < 100 && g < 140; }},
    {"orange", [](int r, int g, int b) { return r > 200 && g >= 110 && g < 215 && b < 150 && r > g + 25; }},
    {"mark", [](int r, int g, int b) { return r > 200 && g > 200 && b < 120; }},
    {"tiebeam", [](int r, int g, int b) { return greyish(r, g, b) && r >= 95 && r < 130; }},
    // The tie-beam pictures tell their bars apart by colour: the violet cage,
    // the blue corner brackets, the magenta post bars and clamps.
    {"cage", [](int r, int g, int b) { return near(r, 0x8e, 25) && near(g, 0x44, 25) && near(b, 0xad, 25); }},
    {"bracket", [](int r, int g, int b) { return b > 180 && r < 80 && g >= 60 && g < 140; }},
    {"clamp", [](int r, int g, int b) { return r > 170 && g < 80 && b > 170; }},
};

const DetailColour* detailNamed(const QString& name)
{
    for (const DetailColour& d : kDetails)
        if (name == QLatin1String(d.name))
            return &d;
    return nullptr;
}

}  // namespace

bool knownDetail(const QString& detail) { return detailNamed(detail) != nullptr; }

// An unknown name gives false, the same as a wrong colour, so expectLeaderEnd asks knownDetail
// first to tell a misspelt name from a missed target.
bool isDetail(const QString& detail, QColor c)
{
    const DetailColour* d = detailNamed(detail);
    return d && d->test(c.red(), c.green(), c.blue());
}

void expectLeaderEnd(const QString& window, const QString& line, bool firstEnd, const QString& picture,
                     const QString& detail)
{
    QVERIFY2(knownDetail(detail), qPrintable("no such detail: " + detail));
    Registry reg;
    const PageDef& d = reg.definition(window);
    const Element* ln = d.find(line);
    const Element* pic = d.find(picture);
    QVERIFY2(ln && ln->kind == Kind::Line, qPrintable("no line " + window + "." + line));
    QVERIFY2(pic && pic->kind == Kind::Picture, qPrintable("no picture " + window + "." + picture));
    QVERIFY2(QFile::exists(pic->image), qPrintable("no artwork " + pic->image));
    const QImage img = artwork(*pic);
    const QPointF at = inPicture(*pic, firstEnd ? ln->x1 : ln->x2, firstEnd ? ln->y1 : ln->y2);
    bool found = false;
    // Accepts the detail anywhere in a square of 5 by 5 artwork pixels, which allows for rounding
    // and soft edges. An end at (40.6, 12.2) rounds to (41, 12), so columns 39 to 43 and rows 10
    // to 14 are tried until one matches.
    for (int dy = -2; dy <= 2 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx) {
            const QPoint q(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
            found = img.rect().contains(q) && isDetail(detail, img.pixelColor(q));
        }
    QVERIFY2(found, qPrintable(QString("%1.%2 ends at (%3, %4) in %5, not on the %6")
                                   .arg(window, line)
                                   .arg(at.x(), 0, 'f', 1)
                                   .arg(at.y(), 0, 'f', 1)
                                   .arg(pic->image, detail)));
}

// An empty list of labels means all labels of the window. Text that lies off the picture adds no
// samples and so passes.
void expectTextsOnLightGround(const QString& window, const QString& picture, const QStringList& labels)
{
    Registry reg;
    const PageDef& d = reg.definition(window);
    const Element* pic = d.find(picture);
    QVERIFY2(pic && pic->kind == Kind::Picture, qPrintable("no picture " + window + "." + picture));
    const QImage img = artwork(*pic);
    const QRectF picRect = pixelRect(pic->rect);
    for (const Element& e : d.elements) {
        if (e.kind != Kind::Label || (!labels.isEmpty() && !labels.contains(e.name)))
            continue;
        int dark = 0, all = 0;
        for (const GlyphBox& g : glyphBoxes(e, e.caption)) {
            // Lines below the label are not drawn.
            if (g.box.bottom() > pixelRect(e.rect).bottom() + 0.5)
                continue;
            // Samples the centre of each page pixel in the glyph's box, so the whole ground behind
            // the letter is judged, not just its strokes. Positions off the picture or its artwork
            // are left out of both counts.
            for (double y = g.box.top() + 0.5; y < g.box.bottom(); y += 1)
                for (double x = g.box.left() + 0.5; x < g.box.right(); x += 1) {
                    const QPoint p = inPicture(*pic, x * kTwipsPerPixel, y * kTwipsPerPixel).toPoint();
                    if (!picRect.contains(QPointF(x, y)) || !img.rect().contains(p))
                        continue;
                    ++all;
                    dark += qGray(img.pixel(p)) < 200;
                }
        }
        // Up to one sample in fifty may be dark, for example 20 of 1000. The division is between
        // integers, so with fewer than 50 samples a single dark one fails.
        QVERIFY2(dark <= all / 50, qPrintable(QString("%1.%2: %3 of %4 pixels under its text are dark")
                                                  .arg(window, e.name)
                                                  .arg(dark)
                                                  .arg(all)));
    }
}

// Checks the caption's length and long runs of blanks first, then that all its laid lines fit the
// label's height. The words in lineStarts must each open some line; their order is not compared,
// and other lines may exist.
void expectLongText(const QString& window, const QString& label, int length, const Runs& runs,
                    const QStringList& lineStarts)
{
    Registry reg;
    const Element* e = reg.definition(window).find(label);
    QVERIFY2(e, qPrintable("no label " + window + "." + label));
    QCOMPARE(e->caption.size(), length);
    QCOMPARE(longRuns(e->caption), runs);
    const QRectF area = pixelRect(e->rect);
    const LabelLayout lay = layoutCaption(e->caption, e->font, area.width(), e->align);
    QVERIFY2(lay.visibleLines(area.height()) >= int(lay.lines.size()),
             qPrintable(QString("%1 lines, %2 inside the label").arg(lay.lines.size()).arg(lay.visibleLines(area.height()))));
    QStringList starts;
    for (const LaidLine& l : lay.lines) {
        const QString t = e->caption.mid(l.begin, l.end - l.begin);
        // A line that begins with a blank is indented, so its first word does not stand at the
        // line's start and is not collected.
        if (!t.startsWith(' '))
            starts << t.section(' ', 0, 0);
    }
    for (const QString& w : lineStarts)
        QVERIFY2(starts.contains(w), qPrintable(w + " does not open a line: " + starts.join(", ")));
}

void expectAuditClean(const QString& window)
{
    Registry reg;
    QStringList problems;
    for (const AuditProblem& p : auditWindow(reg.definition(window)))
        problems << p.text();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

void expectLinkOverGap(const QString& window, const QString& link, const QString& sentence, bool textAfter)
{
    Registry reg;
    const LinkCheck check = auditLink(reg.definition(window), link);
    QStringList problems;
    for (const AuditProblem& p : check.problems)
        problems << p.text();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    QCOMPARE(check.sentence, sentence);
    QVERIFY2(check.textBefore, qPrintable(link + " has no text of " + sentence + " before it on its line"));
    QCOMPARE(check.textAfter, textAfter);
}

void expectRenders(const QStringList& script, const QStringList& windows)
{
    Program prog;
    prog.start();
    prog.run(script);
    // Without this variable the windows are still rendered and checked, but no image is written.
    const QString outDir = qEnvironmentVariable("OUVRIX_RENDER_DIR");
    if (!outDir.isEmpty())
        QDir().mkpath(outDir);
    for (const QString& name : windows) {
        QVERIFY2(prog.visible(name), qPrintable(name + " is not shown"));
        const PageDef& d = prog.reg.definition(name);
        QStringList problems;
        for (const AuditProblem& p : auditWindow(d))
            problems << p.text();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        for (const Element& e : d.elements)
            if (e.kind == Kind::Picture)
                QVERIFY2(QFile::exists(e.image), qPrintable(e.image));
        PageWindow* page = prog.page(name);
        QVERIFY(page);
        QCOMPARE(page->windowTitle(), d.caption);
        // The canvas must match the client size of the definition, converted from twips to whole
        // pixels.
        QCOMPARE(page->canvas()->size(), QSize(d.client.width / kTwipsPerPixel, d.client.height / kTwipsPerPixel));
        for (int dpr : {1, 2}) {
            QImage img(page->size() * dpr, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(dpr);
            // Magenta serves as a sentinel: if the centre pixel still has this colour after
            // rendering, nothing was painted there and the check below fails. It is tested at both
            // pixel ratios, with the image enlarged to match.
            img.fill(Qt::magenta);
            page->render(&img);
            QVERIFY2(img.pixelColor(img.width() / 2, img.height() / 2) != QColor(Qt::magenta), qPrintable(name));
            if (!outDir.isEmpty())
                img.save(QStringLiteral("%1/%2@%3x.png").arg(outDir, name).arg(dpr));
        }
    }
}

}  // namespace oxtest
