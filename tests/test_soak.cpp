// Soak test: long random sequences of user actions over whatever windows are
// live, with the program's invariants checked after every action.
//
// Actions: leaves of the main window's table of contents, clicks at random
// points of a live window, clicks on its push buttons, typing and Enter in
// text boxes (non-ASCII and non-BMP characters too), pasting into them (short
// and long texts, with Ctrl+V or as the context menu does, without any key),
// menu commands (print entries with a printer that fails now and then,
// "Fermer"), the close-all routine with clicks and keys posted to the windows
// just before it unloads them, the quit dialog's "Annuler"; the quit dialog's
// "OK" only as the last action of a session. After every action each result
// label shows nothing or a number with two decimals and the system's
// decimal separator.
//
// Windows are found at run time from the registry's definitions, so the test
// covers every window there is.
//
// OUVRIX_SOAK_SEED (default fixed) and OUVRIX_SOAK_ACTIONS (actions per
// session, default 2000) choose the run; a failure prints the seed, the
// action number and the last actions.
#include "engine/closeall.h"
#include "engine/pagepainter.h"
#include "tests/support/testenv.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>

using namespace ox;

namespace {

const QString kMain = QStringLiteral("Form1");
const QString kQuitDialog = QStringLiteral("Form20");

std::uint64_t envNumber(const char* name, std::uint64_t fallback)
{
    bool ok = false;
    const std::uint64_t v = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? v : fallback;
}

void menuLeaves(const std::vector<MenuItem>& items, QStringList& out)
{
    for (const MenuItem& m : items) {
        if (m.separator())
            continue;
        if (m.children.empty())
            out << m.name;
        else
            menuLeaves(m.children, out);
    }
}

// A calculator window and its print sheet, with the elements they share:
// the text boxes and the result labels (labels defined without a caption).
struct Twins {
    QString window, sheet;
    QStringList elements;  // lower case
};

// Element state by name, whatever its kind.
QString stateOf(const LiveWindow& w, const QString& element)
{
    const int i = w.def().indexOf(element);
    return i < 0 ? QStringLiteral("<no element>") : w.stateText(i);
}

// Fails the test with the seed, the action and the last actions.
#define SOAK_VERIFY(cond, what)               \
    do {                                      \
        if (!(cond))                          \
            QFAIL(qPrintable(where(what)));   \
    } while (0)

class Soak {
public:
    Soak(std::uint64_t seed, int actions, bool pointLocale)
        : seed_(seed), actions_(actions), rng_(seed)
    {
        QLocale::setDefault(pointLocale ? QLocale(QLocale::English, QLocale::UnitedStates)
                                        : QLocale(QLocale::French, QLocale::France));
    }
    ~Soak() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void run()
    {
        discover();
        if (failed())
            return;
        prog_.start();
        track();
        check();
        for (step_ = 1; step_ <= actions_ && !failed(); ++step_) {
            act();
            if (failed()) {
                qWarning().noquote() << where(QStringLiteral("the action itself failed"));
                break;
            }
            track();
            check();
        }
        if (!failed())
            quitWithOk();
        QStringList kinds;
        for (auto& [k, n] : counts_)
            kinds << QStringLiteral("%1 %2").arg(n).arg(k);
        qInfo().noquote() << QStringLiteral("seed %1: %2 actions (%3); %4 of %5 windows were live, at most %6 at once; "
                                            "%7 sheets asked for, %8 refused")
                                 .arg(seed_)
                                 .arg(actions_)
                                 .arg(kinds.join(", "))
                                 .arg(everLive_.size())
                                 .arg(names_.size())
                                 .arg(maxLive_)
                                 .arg(prog_.printer.attempted.size())
                                 .arg(prog_.printer.attempted.size() - prog_.printer.printed.size());
        QStringList never;
        for (const QString& n : names_)
            if (!everLive_.count(n))
                never << n;
        if (!never.isEmpty())
            qInfo().noquote() << "  never live in this session:" << never.join(' ');
    }

private:
    // ---- Windows, found from the definitions -----------------------------

    void discover()
    {
        names_ = prog_.reg.definitionNames();
        QVERIFY2(names_.contains(kMain), "no main window");
        menuLeaves(prog_.reg.definition(kMain).menus, tocLeaves_);
        QVERIFY2(!tocLeaves_.isEmpty(), "the main window has no table of contents");

        // Each calculator's sheet: the print sheet that holds every one of
        // its text boxes and result labels under the same names.
        QStringList sheets;
        for (const QString& n : names_)
            if (prog_.reg.definition(n).kind == WindowKind::PrintSheet)
                sheets << n;
        for (const QString& n : names_) {
            const PageDef& d = prog_.reg.definition(n);
            if (d.kind != WindowKind::Calculator)
                continue;
            QStringList shared;
            for (const Element& e : d.elements)
                if (e.kind == Kind::TextBox || (e.kind == Kind::Label && e.caption.isEmpty()))
                    shared << e.name.toLower();
            for (const QString& s : sheets) {
                const PageDef& sd = prog_.reg.definition(s);
                const bool all = std::all_of(shared.begin(), shared.end(), [&](const QString& name) {
                    const Element* t = sd.find(name);
                    const Element* w = d.find(name);
                    return t && t->kind == w->kind;
                });
                if (all && !shared.isEmpty())
                    twins_.push_back({n, s, shared});
            }
            QVERIFY2(std::count_if(twins_.begin(), twins_.end(), [&](const Twins& t) { return t.window == n; }) == 1,
                     qPrintable("no single print sheet for the calculator " + n));
        }

        // Every Change handler of a calculator window is wrapped to note
        // which elements were written since the window became live; the
        // handler itself runs as before.
        for (const Twins& t : twins_) {
            PageDef d = prog_.reg.definition(t.window);
            for (Binding& b : d.bindings) {
                if (b.event != Event::Change || !b.handler)
                    continue;
                Handler inner = b.handler;
                const QString element = b.element.toLower();
                b.handler = [this, inner, element](Call& c) {
                    noteWrite(c, element);
                    inner(c);
                };
            }
            prog_.reg.addDefinition(std::move(d));
        }
    }

    void noteWrite(Call& c, const QString& element)
    {
        Written& w = written_[c.selfName()];
        std::shared_ptr<LiveWindow> self = c.registry().liveShared(c.selfName());
        if (w.instance.lock() != self) {
            w.instance = self;
            w.elements.clear();
        }
        w.elements.insert(element);
    }

    // ---- Actions ------------------------------------------------------------

    int pick(int n) { return int(rng_() % std::uint64_t(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    QStringList visibleWindows() const
    {
        QStringList out;
        for (const QString& n : prog_.live())
            if (prog_.visible(n) && prog_.page(n))
                out << n;
        return out;
    }

    void note(const QString& what)
    {
        ++counts_[what.section(' ', 0, 0)];
        log_.push_back(QStringLiteral("%1: %2").arg(step_).arg(what));
        if (log_.size() > 25)
            log_.pop_front();
    }

    void act()
    {
        const int r = pick(100);
        if (r < 18)
            chooseLeaf();
        else if (r < 40)
            clickSomewhere();
        else if (r < 52)
            pressButton();
        else if (r < 72)
            typeInBox();
        else if (r < 88)
            menuCommand();
        else if (r < 93)
            closeAllNow();
        else
            quitDialog();
    }

    void chooseLeaf(bool calculator = false)
    {
        const QStringList& from = calculator && !calculatorLeaves_.isEmpty() ? calculatorLeaves_ : tocLeaves_;
        const QString leaf = from[pick(int(from.size()))];
        note("table of contents: " + leaf);
        QStringList before;
        for (const Twins& t : twins_)
            if (prog_.visible(t.window))
                before << t.window;
        prog_.choose(kMain, leaf);
        // Leaves that open a calculator are learnt, for the typing actions.
        for (const Twins& t : twins_)
            if (prog_.visible(t.window) && !before.contains(t.window) && !calculatorLeaves_.contains(leaf))
                calculatorLeaves_ << leaf;
    }

    // A point of the quit dialog's "OK" is never clicked before the end.
    bool endsTheProgram(const QString& window, int xTwips, int yTwips)
    {
        if (window != kQuitDialog)
            return false;
        for (const Element& e : prog_.reg.definition(window).elements)
            if (e.kind == Kind::Button && e.caption == QLatin1String("OK") && e.rect.contains(xTwips, yTwips))
                return true;
        return false;
    }

    void clickSomewhere()
    {
        const QStringList shown = visibleWindows();
        const QString w = shown[pick(int(shown.size()))];
        const PageWindow* p = prog_.page(w);
        // Half the time anywhere, half the time inside a label or picture, so
        // that small links are found too.
        QRect area(QPoint(0, 0), p->canvas()->size());
        std::vector<QRect> targets;
        for (const Element& e : p->def().elements)
            if (e.kind == Kind::Label || e.kind == Kind::Picture) {
                const QRect r = pixelRect(e.rect).toRect().intersected(area);
                if (!r.isEmpty())
                    targets.push_back(r);
            }
        if (!targets.empty() && chance(50))
            area = targets[size_t(pick(int(targets.size())))];
        int x = 0, y = 0;
        do {
            x = (area.left() + pick(area.width())) * 15;
            y = (area.top() + pick(area.height())) * 15;
        } while (endsTheProgram(w, x, y));
        const int target = hitTest(p->def(), QPointF(x / 15.0, y / 15.0));
        note(QStringLiteral("click %1 at %2,%3 (%4)")
                 .arg(w)
                 .arg(x)
                 .arg(y)
                 .arg(target < 0 ? QStringLiteral("window") : p->def().elements[size_t(target)].name));
        prog_.clickAt(w, x, y);
    }

    void pressButton()
    {
        QStringList buttons;  // "window/element"
        for (const QString& w : visibleWindows())
            for (const Element& e : prog_.reg.definition(w).elements)
                if (e.kind == Kind::Button && !(w == kQuitDialog && e.caption == QLatin1String("OK")))
                    buttons << w + '/' + e.name;
        if (buttons.isEmpty())
            return chooseLeaf();
        const QString b = buttons[pick(int(buttons.size()))];
        note("button " + b);
        prog_.click(b.section('/', 0, 0), b.section('/', 1));
    }

    QString randomText()
    {
        static const QStringList pieces = {"1",  "2,5", " 3",   "abc",  "-4",  "0",     ".5",   "12 m", "30",
                                           "40", "1e3", "1e308", "-0",  "7.25", "e",    "+",    "999999999999",
                                           "1e-9", "20", "0.001", "5.",  "x",    "-1e200"};
        static const QString chars = QStringLiteral("0123456789.,-+eE ax");
        // Beyond ASCII: Latin-1, Windows-1252 extras, no-break space, digits
        // of other scripts, full-width digits, a combining accent, and
        // characters outside the BMP (an emoji, a mathematical digit).
        static const QStringList wide = {
            QStringLiteral("é"),      QStringLiteral("€"),          QStringLiteral("½"),
            QStringLiteral("\u00A0"), QStringLiteral("\u0661\u0662"), QStringLiteral("\uFF13"),
            QStringLiteral("e\u0301"), QStringLiteral("ß"),         QStringLiteral("\U0001F600"),
            QStringLiteral("\U0001D7D9"), QStringLiteral("œ"),      QStringLiteral("\u2212"),
        };
        QString t;
        const int parts = 1 + pick(2);
        for (int i = 0; i < parts; ++i) {
            const int kind = pick(100);
            if (kind < 50) {
                t += pieces[pick(int(pieces.size()))];
            } else if (kind < 70) {
                t += wide[pick(int(wide.size()))];
            } else {
                const int n = 1 + pick(4);
                for (int k = 0; k < n; ++k)
                    t += chars[pick(int(chars.size()))];
            }
        }
        return t;
    }

    // What is pasted: a short text, or one of thousands of characters.
    QString pasteText()
    {
        if (chance(60))
            return randomText();
        QString t;
        const int length = 1000 + pick(40000);
        while (t.size() < length)
            t += randomText();
        return t;
    }

    // Types a text one character at a time, each as one key event, a
    // character outside the BMP included.
    void typeText(QLineEdit* edit, const QString& text)
    {
        QPointer<QLineEdit> guard(edit);
        for (qsizetype i = 0; i < text.size() && guard && !failed(); ++i) {
            const QChar c = text[i];
            if (c.unicode() < 0x80) {
                QTest::keyClick(edit, char(c.unicode()));
                continue;
            }
            const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
            i += n - 1;
        }
    }

    void typeInBox()
    {
        QStringList boxes;
        for (const QString& w : visibleWindows())
            for (const Element& e : prog_.reg.definition(w).elements)
                if (e.kind == Kind::TextBox)
                    boxes << w + '/' + e.name;
        if (boxes.isEmpty())
            return chooseLeaf(true);
        const QString b = boxes[pick(int(boxes.size()))];
        const QString w = b.section('/', 0, 0), name = b.section('/', 1);
        auto* edit = qobject_cast<QLineEdit*>(prog_.page(w)->widgetFor(name));
        QVERIFY2(edit, qPrintable("no widget for the text box " + b));
        const int how = pick(12);
        if (how < 2) {
            note("Enter in " + b);
        } else if (how < 3) {
            note("Backspace in " + b);
            QTest::keyClick(edit, Qt::Key_Backspace);
            return;
        } else if (how < 6) {
            pasteInto(edit, w, b);
            return;
        } else {
            const QString text = randomText();
            const bool enter = how >= 9;
            note(QStringLiteral("type \"%1\"%2 in %3").arg(text, enter ? QStringLiteral(" and Enter") : QString(), b));
            typeText(edit, text);
            if (!enter || failed() || !prog_.reg.live(w))
                return;
        }
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Pastes into a box, over its whole text or at the cursor: with Ctrl+V,
    // or as the context menu's "Coller" does, a Change without any key. The
    // box keeps the whole text, and its window holds what the box shows.
    void pasteInto(QLineEdit* edit, const QString& window, const QString& box)
    {
        const QString text = pasteText();
        const bool replace = chance(50), keys = chance(50);
        note(QStringLiteral("paste %1 characters \"%2\"%3%4 into %5")
                 .arg(text.size())
                 .arg(text.left(24))
                 .arg(replace ? QStringLiteral(" over the text") : QString())
                 .arg(keys ? QStringLiteral(" with Ctrl+V") : QString())
                 .arg(box));
        QApplication::clipboard()->setText(text);
        edit->setFocus();
        if (replace)
            edit->selectAll();
        else
            edit->setCursorPosition(pick(int(edit->text().size()) + 1));
        const QString before = edit->text();
        QPointer<QLineEdit> guard(edit);
        if (keys)
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        else
            edit->paste();
        LiveWindow* w = prog_.reg.live(window);
        if (!guard || !w || failed())
            return;
        const QString after = edit->text();
        SOAK_VERIFY(after.size() == (replace ? 0 : before.size()) + text.size() && after.contains(text),
                    QStringLiteral("%1 holds %2 characters after pasting %3").arg(box).arg(after.size()).arg(text.size()));
        SOAK_VERIFY(w->text(box.section('/', 1)) == after, box + " shows another text than its window holds");
    }

    void menuCommand()
    {
        QStringList items;  // "window/item"
        for (const QString& w : visibleWindows()) {
            QStringList leaves;
            menuLeaves(prog_.reg.definition(w).menus, leaves);
            for (const QString& l : leaves)
                items << w + '/' + l;
        }
        if (items.isEmpty())
            return chooseLeaf();
        // Now and then the printer refuses one window's sheets, or all of them.
        const int p = pick(10);
        prog_.printer.failAll = p == 0;
        prog_.printer.failFor.clear();
        if (p >= 1 && p <= 3)
            for (int k = 0; k < 3; ++k)
                prog_.printer.failFor.insert(names_[pick(int(names_.size()))]);
        const QString it = items[pick(int(items.size()))];
        note(QStringLiteral("menu %1%2").arg(it, p == 0 ? QStringLiteral(" (printer refuses everything)")
                                                        : prog_.printer.failFor.empty() ? QString()
                                                                                        : QStringLiteral(" (printer refuses some)")));
        prog_.choose(it.section('/', 0, 0), it.section('/', 1));
    }

    // Clicks and keys posted to the windows other than the main window, to
    // be taken while the close-all routine unloads them.
    void postRacingEvents()
    {
        QStringList targets = visibleWindows();
        targets.removeAll(kMain);
        const int n = targets.isEmpty() ? 0 : 1 + pick(3);
        for (int k = 0; k < n; ++k) {
            const QString w = targets[pick(int(targets.size()))];
            PageWindow* p = prog_.page(w);
            QStringList boxes;
            for (const Element& e : p->def().elements)
                if (e.kind == Kind::TextBox)
                    boxes << e.name;
            if (!boxes.isEmpty() && chance(50)) {
                const QString box = boxes[pick(int(boxes.size()))];
                const bool enter = chance(50);
                note(QStringLiteral("post %1 to %2.%3").arg(enter ? QStringLiteral("Enter") : QStringLiteral("key 7"), w, box));
                QWidget* edit = p->widgetFor(box);
                const Qt::Key key = enter ? Qt::Key_Return : Qt::Key_7;
                const QString text = enter ? QStringLiteral("\r") : QStringLiteral("7");
                QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
                QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
                continue;
            }
            QWidget* canvas = p->canvas();
            int x = 0, y = 0;
            do {
                x = pick(std::max(1, canvas->width())) * 15;
                y = pick(std::max(1, canvas->height())) * 15;
            } while (endsTheProgram(w, x, y));
            note(QStringLiteral("post a click to %1 at %2,%3").arg(w).arg(x).arg(y));
            const QPointF at(x / 15.0, y / 15.0);
            const QPointF global = canvas->mapToGlobal(at);
            QCoreApplication::postEvent(canvas, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                                Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(canvas, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                                Qt::NoButton, Qt::NoModifier));
        }
    }

    void closeAllNow()
    {
        if (chance(50))
            postRacingEvents();
        if (chance(50)) {
            note("close-all routine");
            closeAll(prog_.reg);
        } else {
            // The main window's background, where no element takes the click.
            const PageDef& d = prog_.reg.definition(kMain);
            QPoint at(-1, -1);
            for (int y = 0; y < d.client.height && at.x() < 0; y += 75)
                for (int x = 0; x < d.client.width && at.x() < 0; x += 75)
                    if (hitTest(d, QPointF(x / 15, y / 15)) < 0)
                        at = QPoint(x, y);
            QVERIFY2(at.x() >= 0, "the main window shows no background");
            note("click on the main window's background");
            prog_.clickAt(kMain, at.x(), at.y());
        }
        SOAK_VERIFY(prog_.live() == QStringList{kMain}, "close-all left other windows live");
    }

    // "Quitter" when the dialog is not open, else its "Annuler", which must
    // leave every other window as it was.
    void quitDialog()
    {
        if (!prog_.visible(kQuitDialog)) {
            const Element* quit = nullptr;
            for (const Element& e : prog_.reg.definition(kMain).elements)
                if (e.kind == Kind::Button)
                    quit = &e;
            if (!quit)
                return chooseLeaf();
            note("main window button " + quit->name);
            prog_.click(kMain, quit->name);
            SOAK_VERIFY(prog_.visible(kQuitDialog), "the quit dialog did not open");
            return;
        }
        const Element* cancel = nullptr;
        for (const Element& e : prog_.reg.definition(kQuitDialog).elements)
            if (e.kind == Kind::Button && e.caption == QLatin1String("Annuler"))
                cancel = &e;
        QVERIFY2(cancel, "the quit dialog has no \"Annuler\"");
        QStringList others = prog_.live();
        others.removeAll(kQuitDialog);
        note("quit dialog: Annuler");
        prog_.click(kQuitDialog, cancel->name);
        SOAK_VERIFY(prog_.live() == others, "\"Annuler\" changed other windows than the quit dialog");
    }

    void quitWithOk()
    {
        step_ = actions_ + 1;
        if (!prog_.visible(kQuitDialog)) {
            for (const Element& e : prog_.reg.definition(kMain).elements)
                if (e.kind == Kind::Button)
                    prog_.click(kMain, e.name);
        }
        QVERIFY2(prog_.visible(kQuitDialog), "the quit dialog did not open");
        QString ok;
        for (const Element& e : prog_.reg.definition(kQuitDialog).elements)
            if (e.kind == Kind::Button && e.caption == QLatin1String("OK"))
                ok = e.name;
        note("quit dialog: OK");
        prog_.click(kQuitDialog, ok);
        SOAK_VERIFY(prog_.reg.ended() && prog_.host.quits == 1, "\"OK\" did not end the program");
        SOAK_VERIFY(prog_.reg.count() == 0, "windows still live after the end");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* tl : QApplication::topLevelWidgets())
            if (auto* pw = dynamic_cast<PageWindow*>(tl))
                SOAK_VERIFY(!pw->isVisible(), "still on the screen after the end: " + pw->def().name);
    }

    // ---- Invariants -------------------------------------------------------

    bool failed() const { return QTest::currentTestFailed(); }

    // Where the failure is reported: the seed, the action, the last actions.
    QString where(const QString& what) const
    {
        QString s = QStringLiteral("%1\n  seed %2, %3; again with OUVRIX_SOAK_SEED=%2 OUVRIX_SOAK_ACTIONS=%4 "
                                   "test_soak \"randomSessions:seed %2\"\n  live: %5\n  last actions:\n")
                        .arg(what)
                        .arg(seed_)
                        .arg(step_ > actions_ ? QStringLiteral("final action") : QStringLiteral("action %1").arg(step_))
                        .arg(step_)
                        .arg(prog_.live().join(' '));
        for (const QString& l : log_)
            s += "    " + l + '\n';
        return s;
    }

    // The live-window list against the order seen so far: the windows that
    // stayed keep their order, the ones that became live come after them.
    void track()
    {
        std::vector<std::pair<QString, std::weak_ptr<LiveWindow>>> now;
        for (int i = 0; i < prog_.reg.count(); ++i) {
            const QString n = prog_.reg.at(i).name();
            now.push_back({n, prog_.reg.liveShared(n)});
        }
        std::vector<QString> stayed, expect;
        for (auto& [n, w] : order_) {
            std::shared_ptr<LiveWindow> s = w.lock();
            if (s && prog_.reg.liveShared(n) == s)
                expect.push_back(n);
        }
        size_t k = 0;
        for (; k < now.size() && k < expect.size(); ++k)
            if (now[k].first != expect[k])
                break;
        const bool ok = k == expect.size();
        QStringList before;
        QString lostSheet;
        for (auto& [n, w] : order_) {
            before << n;
            // A print sheet, once live, stays until the close-all routine
            // (which leaves the main window alone) or the end of the program.
            const bool stillLive = !w.expired() && prog_.reg.liveShared(n) == w.lock();
            if (!stillLive && prog_.reg.definition(n).kind == WindowKind::PrintSheet && prog_.reg.count() > 1)
                lostSheet = n;
        }
        order_ = now;
        SOAK_VERIFY(ok, "the live-window list lost the order in which the windows became live: before " +
                            before.join(' '));
        SOAK_VERIFY(lostSheet.isEmpty(), "the print sheet " + lostSheet + " went away without the close-all routine");
    }

    void check()
    {
        Registry& reg = prog_.reg;
        // Let the windows paint, as the event loop would between two actions.
        QCoreApplication::processEvents();
        SOAK_VERIFY(!reg.ended() && prog_.host.quits == 0, "the program ended");

        // The main window: live, shown, first.
        SOAK_VERIFY(reg.count() >= 1 && reg.at(0).name() == kMain, "the main window is not at position 0");
        SOAK_VERIFY(reg.at(0).isVisible() && prog_.page(kMain) && prog_.page(kMain)->isVisible(),
                    "the main window is not visible");

        // One instance per definition; each live window has its view, in
        // the state the registry says.
        const QStringList live = prog_.live();
        everLive_.insert(live.begin(), live.end());
        maxLive_ = std::max(maxLive_, int(live.size()));
        std::set<QString> distinct(live.begin(), live.end());
        SOAK_VERIFY(distinct.size() == size_t(live.size()), "a definition has two live windows");
        std::set<const PageWindow*> views;
        for (const QString& n : live) {
            LiveWindow* w = reg.live(n);
            PageWindow* p = w ? pageWindowOf(*w) : nullptr;
            SOAK_VERIFY(p && p->live() == w, "live window without its view: " + n);
            SOAK_VERIFY(p->isVisible() == w->isVisible(), "view and registry disagree on visibility: " + n);
            SOAK_VERIFY(!(w->def().kind == WindowKind::PrintSheet && w->isVisible()), "a print sheet is shown: " + n);
            views.insert(p);
        }

        // Nothing unloaded is drawn, and once the deferred deletes ran, a
        // window widget left over is one kept for a next instance: hidden
        // and detached.
        for (QWidget* tl : QApplication::topLevelWidgets())
            if (auto* pw = dynamic_cast<PageWindow*>(tl))
                SOAK_VERIFY(!pw->isVisible() || views.count(pw), "an unloaded window is still shown: " + pw->def().name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* tl : QApplication::topLevelWidgets())
            if (auto* pw = dynamic_cast<PageWindow*>(tl); pw && !views.count(pw))
                SOAK_VERIFY(!pw->isVisible() && !pw->live(), "a window widget outlived its unload: " + pw->def().name);

        // The print sheets hold what their calculators last wrote.
        for (const Twins& t : twins_) {
            LiveWindow* w = reg.live(t.window);
            if (!w)
                continue;
            LiveWindow* sheet = reg.live(t.sheet);
            const Written& wr = written_[t.window];
            const bool thisInstance = wr.instance.lock() == reg.liveShared(t.window);
            for (const QString& e : t.elements) {
                const QString mine = stateOf(*w, e);
                if (thisInstance && wr.elements.count(e)) {
                    SOAK_VERIFY(sheet, QStringLiteral("%1.%2 was written but %3 is not live").arg(t.window, e, t.sheet));
                    SOAK_VERIFY(stateOf(*sheet, e) == mine,
                                QStringLiteral("%1.%2 is \"%3\" but %4.%2 is \"%5\"")
                                    .arg(t.window, e, mine, t.sheet, stateOf(*sheet, e)));
                } else {
                    SOAK_VERIFY(mine.isEmpty(), QStringLiteral("%1.%2 is \"%3\" but no Change handler ran for it")
                                                    .arg(t.window, e, mine));
                }
            }
        }

        // Every result label, on a calculator window or a sheet, shows
        // nothing or a number with two decimals and the system's separator.
        const QRegularExpression twoDecimals(
            QStringLiteral("^-?[0-9]+%1[0-9]{2}$").arg(QRegularExpression::escape(QLocale().decimalPoint())));
        for (const QString& n : live) {
            const LiveWindow* w = reg.live(n);
            if (w->def().kind != WindowKind::Calculator && w->def().kind != WindowKind::PrintSheet)
                continue;
            for (const Element& e : w->def().elements) {
                if (e.kind != Kind::Label || !e.caption.isEmpty() || e.align != Align::Center)
                    continue;
                const QString shown = w->caption(e.name);
                SOAK_VERIFY(shown.isEmpty() || twoDecimals.match(shown).hasMatch(),
                            QStringLiteral("%1.%2 shows \"%3\"").arg(n, e.name, shown.left(60)));
            }
        }

        // One print-error message per failed sheet, and no other message.
        const int failedSheets = int(prog_.printer.attempted.size() - prog_.printer.printed.size());
        SOAK_VERIFY(prog_.host.messages.size() == failedSheets,
                    QStringLiteral("%1 messages for %2 failed sheets").arg(prog_.host.messages.size()).arg(failedSheets));
        SOAK_VERIFY(prog_.host.messages.count(QString::fromUtf8(kPrintError)) == prog_.host.messages.size(),
                    "a message other than the print error: " + prog_.host.messages.join(" | "));
    }

    struct Written {
        std::weak_ptr<LiveWindow> instance;
        std::set<QString> elements;  // lower case
    };

    std::uint64_t seed_;
    int actions_;
    int step_ = 0;
    std::mt19937_64 rng_;
    oxtest::Program prog_;
    QStringList names_, tocLeaves_, calculatorLeaves_;
    std::vector<Twins> twins_;
    std::map<QString, Written> written_;
    std::vector<std::pair<QString, std::weak_ptr<LiveWindow>>> order_;
    std::deque<QString> log_;
    std::map<QString, int> counts_;  // actions by kind
    std::set<QString> everLive_;
    int maxLive_ = 0;
};

}  // namespace

namespace {
QtMessageHandler previousHandler = nullptr;

// The offscreen platform's notes on raise() and size hints, thousands of
// them in a soak, are left out; everything else goes to Qt Test.
void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (type == QtWarningMsg && msg.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (previousHandler)
        previousHandler(type, ctx, msg);
}
}  // namespace

class SoakTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(quietHandler); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    // Three sessions from start-up to "OK", of OUVRIX_SOAK_ACTIONS actions
    // each, seeded OUVRIX_SOAK_SEED and the two numbers after it; odd seeds
    // run on a system whose decimal separator is a point.
    void randomSessions_data()
    {
        const int defaultActions = 2000;
        const std::uint64_t seed = envNumber("OUVRIX_SOAK_SEED", 20240611);
        const int actions = int(envNumber("OUVRIX_SOAK_ACTIONS", defaultActions));
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("point");
        for (std::uint64_t k = 0; k < 3; ++k)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed + k)))
                << quint64(seed + k) << std::max(1, actions) << ((seed + k) % 2 == 1);
    }
    void randomSessions()
    {
        QFETCH(quint64, seed);
        QFETCH(int, actions);
        QFETCH(bool, point);
        Soak(seed, actions, point).run();
    }
};

OX_TEST_MAIN(SoakTest)
#include "test_soak.moc"
