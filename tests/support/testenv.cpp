/*
 * Pins the Qt environment and drives a registry's windows with real mouse clicks and menu actions,
 * so that a test acts as a user would. run() splits each script line and passes it to choose(),
 * clickAt() or click(); each of these looks the window up again, and a window that is not live
 * fails the running test. The environment has to be pinned before the QApplication is built, and
 * the application set up after it. The remaining helpers measure captions: runs of blanks, and a
 * box for each glyph.
 */
#include "tests/support/testenv.h"

#include "engine/fonts.h"
#include "view/app.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>

namespace oxtest {

// Qt reads these variables while the application object is built, so setting them later would
// change nothing. Fixed scale and dpi keep the host's display settings out of text widths and
// pixel positions.
void pinEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_FONT_DPI", "96");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
}

void setUpApplication(QApplication& app)
{
    ox::setupApplication(app);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

bool RecordingPrinter::printSheet(const ox::LiveWindow& w)
{
    // Noted before the failure checks, so a sheet that fails is in attempted but not in printed.
    // inspect also sees a sheet that is about to fail.
    attempted << w.name();
    if (inspect)
        inspect(w);
    if (failAll || failFor.count(w.name()))
        return false;
    printed << w.name();
    return true;
}

Program::~Program() = default;

ox::PageWindow* Program::page(const QString& name) const
{
    ox::LiveWindow* w = reg.live(name);
    return w ? ox::pageWindowOf(*w) : nullptr;
}

bool Program::visible(const QString& name) const
{
    ox::LiveWindow* w = reg.live(name);
    return w && w->isVisible();
}

void Program::click(const QString& window, const QString& element)
{
    ox::PageWindow* p = page(window);
    QVERIFY2(p, qPrintable("not live: " + window));
    const ox::Element* e = p->def().find(element);
    QVERIFY2(e, qPrintable("no element " + element));
    if (QWidget* w = p->widgetFor(element)) {
        QTest::mouseClick(w, Qt::LeftButton);
        return;
    }
    // Cropped to the canvas first, so that an element reaching past its edge is clicked at the
    // middle of its visible part.
    QRectF r = ox::pixelRect(e->rect).intersected(QRectF(p->canvas()->rect()));
    QTest::mouseClick(p->canvas(), Qt::LeftButton, {}, r.center().toPoint());
}

void Program::clickAt(const QString& window, int xTwips, int yTwips)
{
    ox::PageWindow* p = page(window);
    QVERIFY2(p, qPrintable("not live: " + window));
    QTest::mouseClick(p->canvas(), Qt::LeftButton, {}, QPoint(xTwips / ox::kTwipsPerPixel, yTwips / ox::kTwipsPerPixel));
}

static QAction* findAction(const QList<QAction*>& actions, const QString& caption, const ox::MenuItem& item)
{
    Q_UNUSED(caption);
    for (QAction* a : actions) {
        QString t = a->text();
        // Qt writes a literal ampersand in a menu text as two, since a single one marks the
        // shortcut letter; the item's caption has the plain form.
        t.replace(QLatin1String("&&"), QLatin1String("&"));
        if (t == item.caption)
            return a;
    }
    return nullptr;
}

// The path of menu items from the bar down to the named one.
static bool pathTo(const std::vector<ox::MenuItem>& items, const QString& name,
                   std::vector<const ox::MenuItem*>& path)
{
    for (const ox::MenuItem& m : items) {
        // Pushed before its children are searched and popped when neither it nor a descendant
        // matches. On success the path holds the whole chain; on failure it is as it was before
        // the call.
        path.push_back(&m);
        if (m.name.compare(name, Qt::CaseInsensitive) == 0 || pathTo(m.children, name, path))
            return true;
        path.pop_back();
    }
    return false;
}

QMenu* opened(QMenu* menu)
{
    // As when the user opens it: a submenu may be filled only then.
    emit menu->aboutToShow();
    return menu;
}

void Program::choose(const QString& window, const QString& menuItem)
{
    ox::PageWindow* p = page(window);
    QVERIFY2(p && p->menuBar(), qPrintable("no menu bar on " + window));
    std::vector<const ox::MenuItem*> path;
    QVERIFY2(pathTo(p->def().menus, menuItem, path), qPrintable("no menu item " + menuItem));
    QList<QAction*> actions = p->menuBar()->actions();
    QAction* a = nullptr;
    for (size_t i = 0; i < path.size(); ++i) {
        // Two items may share a caption (two "Coffrage"): take the one at the item's place.
        a = findAction(actions, path[i]->caption, *path[i]);
        QVERIFY2(a, qPrintable("no action for " + path[i]->caption));
        if (i + 1 < path.size()) {
            QVERIFY(a->menu());
            // The actions are read after aboutToShow was raised, since filling a submenu can
            // change them.
            actions = opened(a->menu())->actions();
        }
    }
    a->trigger();
}

QStringList Program::shown() const
{
    QStringList out;
    for (const QString& n : live())
        if (visible(n))
            out << n;
    return out;
}

void Program::run(const QStringList& script)
{
    for (const QString& action : script) {
        if (action.contains('>')) {
            const QStringList p = action.split('>');
            choose(p[0], p[1]);
        } else if (action.contains('@')) {
            const QStringList p = action.split('@');
            const QStringList xy = p[1].split(',');
            clickAt(p[0], xy[0].toInt(), xy[1].toInt());
        } else if (action.contains('.')) {
            const QStringList p = action.split('.');
            click(p[0], p[1]);
        } else {
            choose(QStringLiteral("Form1"), action);
        }
    }
}

Runs longRuns(const QString& s)
{
    Runs out;
    for (int i = 0; i < s.size();) {
        if (s[i] != ' ') {
            ++i;
            continue;
        }
        int j = i;
        while (j < s.size() && s[j] == ' ')
            ++j;
        // "a   b  c" gives the single run (1, 3); the two blanks at position 5 are too few.
        if (j - i >= 3)
            out.append({i, j - i});
        i = j;
    }
    return out;
}

std::vector<GlyphBox> glyphBoxes(const ox::Element& e, const QString& caption)
{
    std::vector<GlyphBox> out;
    QRectF area = ox::pixelRect(e.rect);
    if (e.border)
        area = area.adjusted(2, 2, -2, -2);
    ox::FontMetrics m(e.font);
    ox::LabelLayout lay = ox::layoutCaption(caption, e.font, area.width(), e.align);
    for (size_t l = 0; l < lay.lines.size(); ++l) {
        const ox::LaidLine& ln = lay.lines[l];
        for (int i = ln.begin; i < ln.end; ++i) {
            if (caption[i] == QLatin1Char(' '))
                continue;
            // ln.x counts from the start of the line while i counts from the start of the caption,
            // hence the subtraction. The box is a full line high, not the height of the ink.
            QRectF b(area.left() + ln.x[size_t(i - ln.begin)], area.top() + l * lay.lineHeight, m.advance(caption[i]),
                     lay.lineHeight);
            out.push_back({b, int(l), caption[i]});
        }
    }
    return out;
}

}  // namespace oxtest
