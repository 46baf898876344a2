// The generic window on the screen: pointer targeting, cursors, focus and
// keys, the platform's close, and the main window with its table of contents.
#include "engine/fonts.h"
#include "kit/chapter.h"
#include "tests/support/testenv.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

using namespace ox;

namespace {

// A page whose elements overlap in the ways the guide uses:
// a transparent empty label over a picture, a label wholly under the
// picture, a line across the picture and one over the bare background.
PageDef pointerFixture(QStringList& clicks)
{
    PageDef d;
    d.name = "Form90";
    d.caption = "fixture";
    d.client = {0, 0, 6000, 4500};
    d.background = colors::white;
    d.elements = {
        button("Command2", {4200, 3900, 1335, 375}, "Suivant >>").tabPos(3),
        textBox("Text1", {4200, 3300, 855, 285}).tabPos(2),
        button("Command1", {2700, 3900, 1335, 375}, "<< Précédent").tabPos(1),
        link("Label1", {300, 300, 900, 255}, "", CursorKind::Mouse),
        line("Line1", 0, 1500, 3000, 1500),
        line("Line2", 3300, 600, 5700, 600),
        picture("Image1", {0, 0, 3000, 3000}, ":/none.svg", 200, 200),
        label("Label2", {600, 2100, 600, 255}, "dessous"),
    };
    for (const char* e : {"Form", "Label1", "Image1", "Label2", "Command1", "Command2"})
        d.onClick(e, [&clicks, e](Call&) { clicks << e; });
    d.on("Text1", Event::KeyPress, [&clicks](Call& c) { clicks << "key" + QString::number(c.key()); });
    d.on("Text1", Event::Change, [&clicks](Call& c) { clicks << "change:" + c.self().text("Text1"); });
    return d;
}

// What the screen shows of a window (its backing store) once the events
// are done, the window made the active one first where asked.
QImage onScreen(PageWindow* p, bool activate = false, QImage::Format format = QImage::Format_RGB32)
{
    if (activate)
        QApplication::setActiveWindow(p);
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(p->winId()).toImage().convertToFormat(format);
}

}  // namespace

class PageWindowTest : public QObject {
    Q_OBJECT
private slots:
    void pointerTargets_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("target");
        QTest::newRow("empty transparent label over the picture") << 450 << 420 << "Label1";
        QTest::newRow("picture") << 1500 << 900 << "Image1";
        QTest::newRow("label wholly under the picture") << 900 << 2220 << "Image1";
        QTest::newRow("line across the picture") << 1500 << 1500 << "Image1";
        QTest::newRow("line over the background") << 4500 << 600 << "Form";
        QTest::newRow("background") << 4500 << 1500 << "Form";
    }
    void pointerTargets()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, target);
        QStringList clicks;
        oxtest::Program prog;
        prog.reg.addDefinition(pointerFixture(clicks));
        prog.reg.show("Form90");
        prog.clickAt("Form90", x, y);
        QCOMPARE(clicks, QStringList{target});
    }

    void customCursorOverALink()
    {
        QStringList clicks;
        oxtest::Program prog;
        prog.reg.addDefinition(pointerFixture(clicks));
        prog.reg.show("Form90");
        QWidget* canvas = prog.page("Form90")->canvas();
        QTest::mouseMove(canvas, QPoint(30, 28));
        QVERIFY(canvas->cursor().shape() != Qt::ArrowCursor);
        QTest::mouseMove(canvas, QPoint(100, 60));
        QCOMPARE(canvas->cursor().shape(), Qt::ArrowCursor);
    }

    void focusFollowsTabPositions()
    {
        QStringList clicks;
        oxtest::Program prog;
        prog.reg.addDefinition(pointerFixture(clicks));
        prog.reg.show("Form90");
        ox::PageWindow* p = prog.page("Form90");
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p));
        QCOMPARE(QApplication::focusWidget(), p->widgetFor("Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p->widgetFor("Text1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p->widgetFor("Command2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p->widgetFor("Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), p->widgetFor("Command2"));
    }

    void keysOnButtonsAndBoxes()
    {
        QStringList clicks;
        oxtest::Program prog;
        prog.reg.addDefinition(pointerFixture(clicks));
        prog.reg.show("Form90");
        ox::PageWindow* p = prog.page("Form90");
        QTest::keyClick(p->widgetFor("Command1"), Qt::Key_Return);
        QTest::keyClick(p->widgetFor("Command1"), Qt::Key_Space);
        QTest::keyClick(p->widgetFor("Command1"), Qt::Key_Escape);
        QCOMPARE(clicks, (QStringList{"Command1", "Command1"}));
        clicks.clear();
        auto* box = static_cast<QLineEdit*>(p->widgetFor("Text1"));
        QTest::keyClicks(box, "2,5");
        QTest::keyClick(box, Qt::Key_Return);
        // KeyPress before each character reaches the box; Enter changes nothing.
        QCOMPARE(clicks, (QStringList{"key50", "change:2", "key44", "change:2,", "key53", "change:2,5", "key13"}));
        QCOMPARE(prog.reg.live("Form90")->text("Text1"), QString("2,5"));
    }

    void platformCloseUnloadsOrAsks()
    {
        oxtest::Program prog;
        prog.start();
        prog.reg.show("Form54");
        prog.page("Form54")->close();
        QVERIFY(!prog.reg.live("Form54"));
        prog.page("Form1")->close();
        QVERIFY(prog.reg.live("Form1"));
        QVERIFY(prog.visible("Form20"));
    }

    void mainWindowAtStartUp()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<QWindow*> before = QGuiApplication::allWindows();
        oxtest::Program prog;
        prog.start();
        ox::PageWindow* p = prog.page("Form1");
        // Once the event loop is idle, the main window is the only window
        // made, widget or window system's.
        QVERIFY(QTest::qWaitForWindowExposed(p));
        QTest::qWait(100);
        QList<QWindow*> made = QGuiApplication::allWindows();
        for (QWindow* w : before)
            made.removeAll(w);
        QCOMPARE(made, QList<QWindow*>{p->windowHandle()});
        int pages = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            pages += dynamic_cast<ox::PageWindow*>(w) ? 1 : 0;
        QCOMPARE(pages, 1);
        QCOMPARE(prog.live(), QStringList{"Form1"});
        QCOMPARE(p->windowTitle(), QString("Ouvrix mur de clôture"));
        QCOMPARE(p->canvas()->size(), QSize(750, 416));
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p));
        QCOMPARE(QApplication::focusWidget(), p->widgetFor("Command1"));
    }

    // The frame of each kind of window, and its client area at the place and
    // size defined, below the menu bar at the height that bar is drawn.
    void framesAndClientPlaces_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"Form1",    // titled, menu bar, application icon
                              "Form4",    // guide page, "Fichier" menu
                              "Form21",   // calculator, "Fichier" menu
                              "Form54",   // titled, no menu bar, no icon
                              "Form12",   // untitled, a menu bar of one empty item, icon
                              "Form20"})  // untitled, no menu bar
            QTest::newRow(w) << QString(w);
    }
    void framesAndClientPlaces()
    {
        QFETCH(QString, window);
        oxtest::Program prog;
        if (!prog.reg.hasDefinition(window))
            QSKIP("window not written yet");
        prog.start();
        prog.reg.show(window);
        ox::PageWindow* p = prog.page(window);
        QVERIFY(QTest::qWaitForWindowExposed(p));
        const ox::PageDef& d = p->def();
        const bool titled = !d.caption.isEmpty();

        // The window manager draws no frame: the window draws its border and,
        // where it has a caption, its title bar, which shows the caption only.
        const Qt::WindowFlags f = p->windowFlags();
        QVERIFY(f & Qt::FramelessWindowHint);
        QVERIFY(!(f & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                       Qt::WindowContextHelpButtonHint)));
        QCOMPARE(p->windowTitle(), d.caption);
        QCOMPARE(bool(p->titleBar()), titled);
        QCOMPARE(p->titleBar() ? p->titleBar()->children().size() : 0, 0);  // no icon, no box
        // The icon is for a task bar or switcher, never in a title bar; it
        // is set once the window is on the screen.
        QTRY_COMPARE(!p->windowIcon().isNull(), d.appIcon);
        QTest::qWait(20);
        QCOMPARE(!p->windowIcon().isNull(), d.appIcon);

        const QPoint at = ox::PageWindow::designOrigin() + QPoint(d.client.left / 15, d.client.top / 15);
        QCOMPARE(p->canvas()->mapToGlobal(QPoint(0, 0)), at);
        QCOMPARE(p->canvas()->size(), QSize(d.client.width / 15, d.client.height / 15));
        QCOMPARE(bool(p->menuBar()), !d.menus.empty());
        // From the top: border, title bar, menu bar, client area, border.
        const int border = 2;
        int y = border;
        if (QWidget* t = p->titleBar()) {
            QCOMPARE(t->geometry(), QRect(border, y, p->canvas()->width(), ox::PageTitleBar::stripHeight()));
            QVERIFY(t->height() >= QFontMetrics(t->font()).height());
            y += t->height();
        }
        if (p->menuBar()) {
            QVERIFY(p->menuBar()->height() >= QFontMetrics(p->menuBar()->font()).height());
            QCOMPARE(p->menuBar()->geometry().topLeft(), QPoint(border, y));
            y += p->menuBar()->height();
        }
        QCOMPARE(p->canvas()->pos(), QPoint(border, y));
        QCOMPARE(p->size(), p->canvas()->size() + QSize(2 * border, y + border));
        QCOMPARE(p->frameGeometry(), p->geometry());
    }

    // The title bar: dark blue with white text on the active window, grey
    // with light grey text on an inactive one; dragging it moves the window,
    // a double click leaves it where and as it is.
    void titleBarLooksAndMoves()
    {
        oxtest::Program prog;
        prog.start();
        prog.reg.show("Form54");
        ox::PageWindow* main = prog.page("Form1");
        ox::PageWindow* about = prog.page("Form54");
        auto colours = [](QWidget* bar) {
            const QImage img = bar->grab().toImage();
            QSet<QRgb> seen;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    seen.insert(img.pixel(x, y) & 0xFFFFFF);
            return std::pair{QColor(img.pixel(img.width() - 2, 1)), seen};
        };
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        auto [strip, seen] = colours(about->titleBar());
        QCOMPARE(strip, QColor(0, 0, 128));
        QVERIFY(seen.contains(0xFFFFFF));  // the caption
        std::tie(strip, seen) = colours(main->titleBar());
        QCOMPARE(strip, QColor(128, 128, 128));
        QVERIFY(seen.contains(0xC0C0C0));
        QVERIFY(!seen.contains(0xFFFFFF));
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTRY_COMPARE(colours(main->titleBar()).first, QColor(0, 0, 128));
        QTRY_COMPARE(colours(about->titleBar()).first, QColor(128, 128, 128));

        QWidget* bar = main->titleBar();
        const QPoint start = main->pos();
        // Pointer positions as the bar stood at the start; events carry them
        // relative to where the bar stands by then.
        const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
        auto send = [bar, origin](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            const QPointF global(origin + at);
            QMouseEvent e(type, bar->mapFromGlobal(global), global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
            QApplication::sendEvent(bar, &e);
        };
        send(QEvent::MouseButtonPress, {40, 8}, Qt::LeftButton);
        send(QEvent::MouseMove, {70, 28}, Qt::LeftButton);
        send(QEvent::MouseMove, {100, 48}, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, {100, 48}, Qt::NoButton);
        QCOMPARE(main->pos(), start + QPoint(60, 40));
        send(QEvent::MouseMove, {10, 8}, Qt::NoButton);  // released: stays
        QCOMPARE(main->pos(), start + QPoint(60, 40));

        const QPoint moved = main->pos();
        const QSize size = main->size();
        send(QEvent::MouseButtonDblClick, {40, 8}, Qt::LeftButton);
        send(QEvent::MouseMove, {80, 30}, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, {80, 30}, Qt::NoButton);
        QCOMPARE(main->pos(), moved);
        QCOMPARE(main->size(), size);
        QCOMPARE(main->windowState(), Qt::WindowNoState);
    }

    void tableOfContents()
    {
        oxtest::Program prog;
        prog.start();
        QMenuBar* bar = prog.page("Form1")->menuBar();
        QStringList top;
        for (QAction* a : bar->actions())
            top << a->text().replace("&&", "&");
        QCOMPARE(top, (QStringList{"Matériel nécessaire", "Fondation", "Mur parpaing", "Poteaux BA ",
                                   "Chaînage sur parpaing", "Cadette", "Pose grillage", "Quantité", "?"}));
        // The separator of "Mur parpaing" cannot be chosen.
        QList<QAction*> mur = oxtest::opened(bar->actions()[2]->menu())->actions();
        QCOMPARE(mur.size(), 5);
        QVERIFY(mur[3]->isSeparator());
        QCOMPARE(oxtest::opened(mur[4]->menu())->actions().size(), 2);
    }

    void leavesShowTheirWindow_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QString>("window");
        const char* rows[][2] = {{"mn", "Form12"},  {"pb", "Form12"},      {"mepc", "Form12"},
                                 {"pg", "Form12"},  {"Qcadette", "Form12"}, {"Aide", "Form12"},
                                 {"Apropos", "Form54"}, {"Tlc", "Form4"},  {"Clf", "Form10"},
                                 {"Tldm", "Form11"}, {"App", "Form17"},    {"Rdp", "Form23"},
                                 {"Mrs", "Form32"},  {"Pdp", "Form37"},    {"mp", "Form44"},
                                 {"c", "Form43"},    {"f", "Form46"},      {"Cof", "Form48"},
                                 {"Cou", "Form50"},  {"Cof2", "Form55"},   {"Qfondation", "Form21"},
                                 {"Qparpaing", "Form39"}, {"Qchaînagesurparpaing", "Form51"}};
        for (auto& r : rows)
            QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
    }
    void leavesShowTheirWindow()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, window);
        oxtest::Program prog;
        prog.start();
        if (!prog.reg.hasDefinition(window)) {
            // A chapter not written yet: its leaf does nothing.
            prog.choose("Form1", leaf);
            QCOMPARE(prog.live(), QStringList{"Form1"});
            return;
        }
        prog.choose("Form1", leaf);
        prog.choose("Form1", leaf);
        QVERIFY(prog.visible(window));
        QCOMPARE(prog.live().count(window), 1);
        QCOMPARE(prog.live().first(), QString("Form1"));
    }

    // Text with a character outside the basic plane (typed into a box and
    // drawn on its sheet) keeps its other characters.
    void textBeyondTheBasicPlaneIsDrawn()
    {
        auto darkPixels = [](const QString& text) {
            const FontSpec font;
            QImage img(200, 20, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            const LabelLayout lay = layoutCaption(text, font, 200, Align::Left);
            drawLayout(p, text, lay, font, QRectF(0, 0, 200, 20), Qt::black);
            p.end();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += qGray(img.pixel(x, y)) < 128;
            return n;
        };
        const int plain = darkPixels("Mur 12");
        QVERIFY(plain > 0);
        QVERIFY(darkPixels(QString::fromUtf8("Mur \xF0\x9F\xA7\xB1 12")) >= plain);
        QVERIFY(darkPixels(QString("Mur ") + QChar(0xD83E) + " 12") >= plain);  // a lone half
    }
    // A window unloaded is kept hidden for the next instance of its
    // definition, which must find it as a window made for it: each row
    // leaves one kind of state behind in the former instance.
    void keptWindowComesBackAsNew_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("typed text and its undo history") << "type";
        QTest::newRow("selected text") << "select";
        QTest::newRow("a written caption, not drawn yet") << "caption";
        QTest::newRow("a written caption, on the screen") << "caption shown";
        QTest::newRow("a button's caption changed, on the screen") << "button caption";
        QTest::newRow("focus on the last button") << "focus";
        QTest::newRow("a button held down") << "down";
        QTest::newRow("moved by hand") << "move";
        QTest::newRow("a link's cursor") << "cursor";
    }
    void keptWindowComesBackAsNew()
    {
        QFETCH(QString, leave);
        QApplication::setCursorFlashTime(0);  // a steady caret, for the pixels
        QStringList clicks;
        oxtest::Program prog;
        prog.reg.addDefinition(pointerFixture(clicks));
        auto shot = [&prog] {
            PageWindow* p = prog.page("Form90");
            QApplication::setActiveWindow(p);
            QImage img(p->size(), QImage::Format_ARGB32_Premultiplied);
            p->render(&img);
            return img;
        };
        // What the screen shows of the window: its backing store.
        auto screen = [&prog] { return onScreen(prog.page("Form90"), true, QImage::Format_ARGB32_Premultiplied); };
        prog.reg.show("Form90");
        PageWindow* first = prog.page("Form90");
        const QRect place = first->geometry();
        const QImage fresh = shot();
        // Every picture drawn.
        QTRY_COMPARE(screen(), fresh);

        auto* box = static_cast<QLineEdit*>(first->widgetFor("Text1"));
        auto* last = static_cast<QPushButton*>(first->widgetFor("Command2"));
        if (leave == "type" || leave == "select")
            QTest::keyClicks(box, "12,5");
        if (leave == "select")
            box->selectAll();
        if (leave.startsWith("caption"))
            prog.reg.live("Form90")->setCaption("Label1", "autre");
        if (leave == "caption shown")
            QTRY_VERIFY(screen() != fresh);
        if (leave == "button caption") {
            last->setText("Autre");
            QTRY_VERIFY(screen() != fresh);
        }
        if (leave == "focus")
            last->setFocus();
        if (leave == "down")
            last->setDown(true);
        if (leave == "move")
            first->move(first->pos() + QPoint(37, 21));
        if (leave == "cursor")
            QTest::mouseMove(first->canvas(), QPoint(30, 28));
        QTRY_COMPARE(screen(), shot());  // the screen shows the window as it is
        prog.reg.unload("Form90");
        QCoreApplication::processEvents();  // kept once the event loop is back
        QCOMPARE(prog.host.pool().count(), 1);

        prog.reg.show("Form90");
        PageWindow* again = prog.page("Form90");
        QCOMPARE(again, first);  // the same widgets, shown again
        QCOMPARE(prog.host.pool().count(), 0);
        box = static_cast<QLineEdit*>(again->widgetFor("Text1"));
        QCOMPARE(box->text(), QString());
        QVERIFY(!box->isUndoAvailable() && !box->hasSelectedText() && !box->isModified());
        QVERIFY(!last->isDown());
        QCOMPARE(again->geometry(), place);
        QCOMPARE(again->canvas()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(again->focusWidget(), again->widgetFor("Command1"));
        QCOMPARE(shot(), fresh);
        QCOMPARE(screen(), fresh);
        // Events reach the new instance only.
        QTest::keyClicks(box, "3");
        QCOMPARE(prog.reg.live("Form90")->text("Text1"), QString("3"));
    }

    // A menu bar left with an item highlighted comes back at rest; one given
    // another palette is drawn anew.
    void keptMenuBarComesBackAtRest()
    {
        oxtest::Program prog;
        PageDef d;
        d.name = "Form93";
        d.caption = "menus";
        d.client = {0, 0, 4500, 1500};
        d.background = colors::white;
        d.menus = {menu("f", "Fichier"), menu("a", "Aide")};
        prog.reg.addDefinition(d);
        auto screen = [&prog] { return onScreen(prog.page("Form93"), true); };
        prog.reg.show("Form93");
        PageWindow* p = prog.page("Form93");
        QVERIFY(QTest::qWaitForWindowExposed(p));
        const QImage fresh = screen();
        p->menuBar()->setActiveAction(p->menuBar()->actions().back());
        p->menuBar()->update();  // the whole bar painted with it
        QTRY_VERIFY(screen() != fresh);
        prog.reg.unload("Form93");
        QCoreApplication::processEvents();
        prog.reg.show("Form93");
        QCOMPARE(prog.page("Form93"), p);
        QTRY_COMPARE(screen(), fresh);
        // Another palette draws the bar anew, its look the same.
        QPalette red = p->menuBar()->palette();
        red.setColor(QPalette::Window, Qt::red);
        p->menuBar()->setPalette(red);
        QTRY_VERIFY(screen() != fresh);
        QCOMPARE(screen(), p->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // What the canvas paints again covers the widgets over it: they are
    // drawn again too; so is a widget given another palette.
    void canvasPaintedAgainUnderItsWidgets()
    {
        QStringList clicks;
        oxtest::Program prog;
        prog.reg.addDefinition(pointerFixture(clicks));
        prog.reg.show("Form90");
        PageWindow* p = prog.page("Form90");
        QVERIFY(QTest::qWaitForWindowExposed(p));
        auto screen = [p] { return onScreen(p); };
        QTRY_COMPARE(screen(), p->grab().toImage().convertToFormat(QImage::Format_RGB32));
        p->canvas()->update();
        QCOMPARE(screen(), p->grab().toImage().convertToFormat(QImage::Format_RGB32));
        p->canvas()->update(p->widgetFor("Text1")->geometry().adjusted(-3, -3, 3, 3));
        QCOMPARE(screen(), p->grab().toImage().convertToFormat(QImage::Format_RGB32));
        // A widget whose palette changes is drawn anew, its look the same.
        for (QWidget* w : {p->widgetFor("Text1"), static_cast<QWidget*>(p->titleBar())}) {
            QPalette red = w->palette();
            red.setColor(QPalette::Base, Qt::red);
            red.setColor(QPalette::Window, Qt::red);
            w->setPalette(red);
            QCOMPARE(screen(), p->grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }

    // A result wider than its label is drawn across the label's row; the
    // screen keeps nothing of it once a narrower one, or none, is written.
    void resultDrawnAcrossItsRow()
    {
        oxtest::Program prog;
        PageDef d;
        d.name = "Form92";
        d.caption = "row";
        d.client = {0, 0, 6000, 1200};
        d.background = colors::white;
        d.elements = {label("Label1", {2400, 300, 855, 255}).room(600, 5400)};
        prog.reg.addDefinition(d);
        prog.reg.show("Form92");
        PageWindow* p = prog.page("Form92");
        QVERIFY(QTest::qWaitForWindowExposed(p));
        auto screen = [p] { return onScreen(p); };
        const QImage empty = screen();
        for (const char* caption : {"123 456 789,25", "1,50", "98 765 432,10", ""}) {
            prog.reg.live("Form92")->setCaption("Label1", caption);
            QCOMPARE(screen(), p->grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
        QCOMPARE(screen(), empty);
    }

    // A handler that unloads its own window and shows it again gets a new
    // window: the old one is still running that handler. The pool keeps the
    // windows unloaded last, and nothing once the registry is gone.
    void whatThePoolKeeps()
    {
        QPointer<PageWindow> kept;
        {
            oxtest::Program prog;
            PageDef d;
            d.name = "Form91";
            d.caption = "again";
            d.client = {0, 0, 3000, 3000};
            d.elements = {button("Command1", {300, 300, 1335, 375}, "Encore")};
            d.onClick("Command1", [](Call& c) {
                c.unload("Form91");
                c.show("Form91");
            });
            prog.reg.addDefinition(d);
            for (int i = 0; i < WindowPool::kMax + 2; ++i) {
                PageDef p;
                p.name = QString("Form%1").arg(70 + i);
                p.caption = p.name;
                p.client = {0, 0, 3000, 3000};
                prog.reg.addDefinition(p);
            }
            prog.reg.show("Form91");
            QPointer<PageWindow> before = prog.page("Form91");
            prog.click("Form91", "Command1");
            QVERIFY(before && prog.page("Form91") && prog.page("Form91") != before.data());
            QVERIFY(!before->isVisible() && !before->live());

            std::vector<QPointer<PageWindow>> windows;
            for (int i = 0; i < WindowPool::kMax + 2; ++i) {
                const QString n = QString("Form%1").arg(70 + i);
                prog.reg.show(n);
                windows.emplace_back(prog.page(n));
                prog.reg.unload(n);
            }
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(prog.host.pool().count(), WindowPool::kMax);
            // Form91's old window and the first two pages went; the last stay.
            QVERIFY(!before && !windows[0] && !windows[1]);
            for (size_t i = 2; i < windows.size(); ++i)
                QVERIFY(windows[i]);
            kept = windows.back();
        }
        QVERIFY(!kept);
    }

    // The button with the keyboard focus shows it: a dotted rectangle inside
    // its bevel, which the other button has not.
    void focusedButtonShowsItsFocus()
    {
        oxtest::Program prog;
        prog.start();
        prog.reg.show("Form20");
        PageWindow* p = prog.page("Form20");
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p));
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(focused);
        QPushButton* other = nullptr;
        for (QPushButton* b : p->findChildren<QPushButton*>())
            if (b != focused)
                other = b;
        QVERIFY(other);
        // Dark pixels on the row four pixels inside the top edge.
        auto dotted = [](QPushButton* b) {
            const QImage img = b->grab().toImage();
            int dark = 0;
            for (int x = 6; x < img.width() - 6; ++x)
                dark += qGray(img.pixel(x, 4)) < 96;
            return dark;
        };
        QVERIFY(dotted(focused) > 5);
        QCOMPARE(dotted(other), 0);
    }
};

OX_TEST_MAIN(PageWindowTest)
#include "test_page_window.moc"
