// The screen's rasters of the pictures: one per picture, ratio and size,
// shared by the windows, pinned while a window is live and held within a
// bound once it is not; rendered ahead only for the windows one click away;
// drawn unchanged onto the page; and the stretched artwork already drawn at
// its rectangle's size.
#include "tests/support/testenv.h"

#include "engine/pagepainter.h"
#include "engine/layercache.h"
#include "engine/rastercache.h"

#include <QPainter>
#include <QScreen>
#include <QRegularExpression>
#include <QSvgRenderer>

using namespace ox;

namespace {

// The window of a page with pictures, drawn as the screen draws it. Active
// is the state it reaches once the window system has answered (a window
// kept hidden since its former instance may already be the active one).
QImage renderWindow(oxtest::Program& prog, const QString& name, int dpr, bool active = false)
{
    prog.reg.show(name);
    PageWindow* page = prog.page(name);
    if (active)
        QApplication::setActiveWindow(page);
    QImage img(page->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    page->render(&img);
    return img;
}

int picturesIn(const QString& name)
{
    for (const PageDef& d : registeredPages())
        if (d.name == name)
            return int(picturesOf({&d}).size());
    return 0;
}

void unload(oxtest::Program& prog, const QString& name)
{
    prog.reg.unload(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Until the window is on the screen and the work it set off is done: its
// paints, the pictures rendered for it and ahead of it.
void settle(PageWindow* page)
{
    QVERIFY(QTest::qWaitForWindowExposed(page));
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        RasterCache::instance().waitForWorkers();
    }
    QCoreApplication::processEvents();
}

// The pictures whose rasters are ready at a ratio, as "artwork@WxH".
QSet<QString> readyPictures(qreal dpr)
{
    QSet<QString> out;
    for (const PictureJob& j : everyPicture())
        if (RasterCache::instance().isReady(j.image, j.size, dpr))
            out << QString("%1@%2x%3").arg(j.image).arg(j.size.width()).arg(j.size.height());
    return out;
}

QSet<QString> picturesOfWindows(oxtest::Program& prog, const QStringList& names)
{
    QSet<QString> out;
    std::vector<const PageDef*> defs;
    for (const QString& n : names)
        defs.push_back(&prog.reg.definition(n));
    for (const PictureJob& j : picturesOf(defs))
        out << QString("%1@%2x%3").arg(j.image).arg(j.size.width()).arg(j.size.height());
    return out;
}

qint64 rasterBytes(oxtest::Program& prog, const QStringList& names, qreal dpr)
{
    std::vector<const PageDef*> defs;
    for (const QString& n : names)
        defs.push_back(&prog.reg.definition(n));
    qint64 n = 0;
    for (const PictureJob& j : picturesOf(defs))
        n += qint64(qCeil(j.size.width() * dpr)) * qCeil(j.size.height() * dpr) * 4;
    return n;
}

}  // namespace

class RasterCacheTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setCursorFlashTime(0); }  // a steady caret
    void init()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        RasterCache::instance().clear();
        LayerCache::instance().clear();
    }

    void pageOpenedTwiceIsRasterisedOnce()
    {
        oxtest::Program prog;
        prog.start();
        for (const QString name : {"Form4", "Form19"}) {
            const int n = picturesIn(name);
            QVERIFY2(n > 0, qPrintable(name));
            const RasterCache::Counts before = RasterCache::instance().counts();
            const QImage first = renderWindow(prog, name, 1);
            QCOMPARE(RasterCache::instance().counts().parses, before.parses + n);
            QCOMPARE(RasterCache::instance().counts().rasters, before.rasters + n);
            unload(prog, name);
            QVERIFY(!prog.reg.live(name));
            const QImage second = renderWindow(prog, name, 1);
            QCOMPARE(RasterCache::instance().counts().parses, before.parses + n);
            QCOMPARE(RasterCache::instance().counts().rasters, before.rasters + n);
            QCOMPARE(second, first);
            unload(prog, name);
        }
    }

    // A kept window shown again paints itself whole: the screen shows the
    // same pixels as the first instance showed, and as a window made anew.
    void keptWindowShownAgainIsAsNew_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("page with a picture") << "Form4";
        QTest::newRow("page with two pictures") << "Form37";
        QTest::newRow("calculator") << "Form39";
    }
    void keptWindowShownAgainIsAsNew()
    {
        QFETCH(QString, name);
        QApplication::setCursorFlashTime(0);  // a steady caret
        oxtest::Program prog;
        prog.start();
        auto screen = [&prog, &name] {
            PageWindow* p = prog.page(name);
            settle(p);
            QApplication::setActiveWindow(p);
            QCoreApplication::processEvents();
            return QGuiApplication::primaryScreen()->grabWindow(p->winId()).toImage().convertToFormat(
                QImage::Format_RGB32);
        };
        prog.reg.show(name);
        PageWindow* first = prog.page(name);
        const QImage fresh = screen();
        QCOMPARE(fresh, first->grab().toImage().convertToFormat(QImage::Format_RGB32));
        unload(prog, name);
        QCoreApplication::processEvents();  // kept once the event loop is back
        QCOMPARE(prog.host.pool().count(), 1);
        prog.reg.show(name);
        QCOMPARE(prog.page(name), first);
        QCOMPARE(screen(), fresh);
        // A window made anew, the pool emptied first.
        unload(prog, name);
        QCoreApplication::processEvents();
        prog.host.pool().clear();
        prog.reg.show(name);
        QVERIFY(prog.page(name) != first);
        QCOMPARE(screen(), fresh);
    }

    // The main window's layer painted on a worker as the program starts:
    // the same pixels as painting it here, at either ratio, without the
    // pictures not ready yet, which it lists; used only by a first paint
    // with the texts it was painted with.
    void layerPaintedSoonOnAWorker_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("dpr");
        QTest::addColumn<bool>("ready");   // the pictures rendered first
        QTest::addColumn<int>("prepared");  // the ratio its image was made at first; 0: none
        QTest::newRow("main window, ratio 1") << "Form1" << 1 << true << 0;
        QTest::newRow("main window, ratio 2") << "Form1" << 2 << true << 0;
        QTest::newRow("main window, its image made first") << "Form1" << 2 << true << 2;
        QTest::newRow("main window, its picture not ready") << "Form1" << 2 << false << 2;
        QTest::newRow("page with pictures and labels, ratio 1") << "Form37" << 1 << true << 0;
        QTest::newRow("page with pictures not ready") << "Form37" << 1 << false << 1;
        QTest::newRow("image made at another ratio") << "Form37" << 1 << true << 2;
    }
    void layerPaintedSoonOnAWorker()
    {
        QFETCH(QString, name);
        QFETCH(int, dpr);
        QFETCH(bool, ready);
        QFETCH(int, prepared);
        oxtest::Program prog;
        const PageDef& def = prog.reg.definition(name);
        const std::vector<QString> texts = newWindowTexts(def);
        std::vector<int> pictures;
        for (size_t i = 0; i < def.elements.size(); ++i)
            if (const Element& e = def.elements[i]; e.kind == Kind::Picture) {
                pictures.push_back(int(i));
                if (ready)
                    RasterCache::instance().raster(e.image, pictureImageRect(e).size(), dpr);
            }
        QVERIFY(!pictures.empty());
        LayerCache& layers = LayerCache::instance();
        if (prepared)
            layers.prepareSoon(def, prepared);
        layers.paintSoon(def, dpr, texts);
        const PaintedLayer soon = layers.take(def, dpr, texts);
        QVERIFY(!soon.image.isNull());
        std::vector<int> missing = soon.missing;
        std::sort(missing.begin(), missing.end());
        QCOMPARE(missing, ready ? std::vector<int>{} : pictures);
        QImage here(soon.image.size(), QImage::Format_RGB32);
        here.setDevicePixelRatio(dpr);
        {
            QPainter p(&here);
            p.setRenderHint(QPainter::Antialiasing);
            const PictureNotReady leftOut = [](const Element&, const QRectF&) {};
            paintScreen(p, def, texts, dpr, ready ? nullptr : &leftOut);
        }
        QCOMPARE(soon.image, here);
        QVERIFY(layers.take(def, dpr, texts).image.isNull());  // taken once

        std::vector<QString> other = texts;
        other.back() = "Autre texte";
        layers.paintSoon(def, dpr, texts);
        QVERIFY(layers.take(def, dpr, other).image.isNull());
        layers.paintSoon(def, dpr, texts);
        QVERIFY(layers.take(def, 3 - dpr, texts).image.isNull());  // another ratio
        QVERIFY(layers.take(def, dpr, texts).image.isNull());      // and gone all the same
    }

    // The main window shows its picture once it is rendered, when its first
    // paint copied the layer painted without it.
    void mainWindowDrawsItsPictureOnceReady()
    {
        oxtest::Program prog;
        const PageDef& def = prog.reg.definition("Form1");
        LayerCache::instance().paintSoon(def, 1, newWindowTexts(def));
        prog.start();
        PageWindow* p = prog.page("Form1");
        settle(p);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(p->winId()).toImage();
        QCOMPARE(screen.convertToFormat(QImage::Format_RGB32), p->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void newRatioRendersAgain()
    {
        oxtest::Program prog;
        prog.start();
        const int n = picturesIn("Form4");
        renderWindow(prog, "Form4", 1);
        const int once = RasterCache::instance().counts().rasters;
        renderWindow(prog, "Form4", 2);
        QCOMPARE(RasterCache::instance().counts().rasters, once + n);
        renderWindow(prog, "Form4", 2);
        renderWindow(prog, "Form4", 1);
        QCOMPARE(RasterCache::instance().counts().rasters, once + n);
        const Element& e = *prog.page("Form4")->def().find("Image1");
        const QSizeF size = pictureImageRect(e).size();
        QCOMPARE(RasterCache::instance().raster(e.image, size, 2).size(), (size * 2).toSize());
    }

    // At start-up only the main window's pictures are rendered: its table
    // of contents is not one click away. Opening a page renders its own and,
    // ahead, those of the windows one click on it shows; nothing more.
    void onlyWhatOneClickShowsIsRenderedAhead_data()
    {
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("a guide page") << QStringList{"Form4"};
        QTest::newRow("two pages in turn") << QStringList{"Form26", "Form37"};
        QTest::newRow("a calculator") << QStringList{"Form21"};
    }
    void onlyWhatOneClickShowsIsRenderedAhead()
    {
        QFETCH(QStringList, opened);
        oxtest::Program prog;
        prog.start();
        settle(prog.page("Form1"));
        QStringList expected{"Form1"};
        expected += prog.reg.definition("Form1").shownByOneClick();
        QCOMPARE(readyPictures(1), picturesOfWindows(prog, expected));
        QVERIFY(!picturesOfWindows(prog, prog.reg.definition("Form4").shownByOneClick()).isEmpty());
        for (const QString& n : opened) {
            prog.reg.show(n);
            settle(prog.page(n));
            const QStringList next = prog.reg.definition(n).shownByOneClick();
            expected << n << next;
        }
        QCOMPARE(readyPictures(1), picturesOfWindows(prog, expected));
    }

    // The rasters that no live window pins stay within the bound, the least
    // recently used going first; a live window's own are never dropped.
    void cacheStaysWithinItsBound()
    {
        RasterCache& cache = RasterCache::instance();
        oxtest::Program prog;
        prog.start();
        settle(prog.page("Form1"));
        const qint64 bound = rasterBytes(prog, {"Form46"}, 1) + rasterBytes(prog, {"Form4"}, 1) / 2;
        cache.setBound(bound);
        QCOMPARE(cache.bound(), bound);
        const QStringList walk = {"Form4", "Form37", "Form46", "Form19", "Form5", "Form26"};
        for (int i = 0; i < walk.size(); ++i) {
            prog.reg.show(walk[i]);
            settle(prog.page(walk[i]));
            if (i % 2)
                unload(prog, walk[i - 1]);
            QCoreApplication::processEvents();
            const QStringList live = prog.live();
            QVERIFY2(cache.unpinnedBytes() <= bound, qPrintable(walk[i]));
            QVERIFY2(cache.bytes() <= bound + rasterBytes(prog, live, 1), qPrintable(walk[i]));
            const QSet<QString> ready = readyPictures(1);
            for (const QString& p : picturesOfWindows(prog, live))
                QVERIFY2(ready.contains(p), qPrintable(p));
        }
        cache.setBound(48ll << 20);
    }

    // Once a page is on the screen, the layers of the windows that one click
    // on it shows are painted ahead, with their pictures, and those only,
    // within the bound; a window opened then copies its layer: the same
    // pixels as the window painted whole. Where the bound leaves no room,
    // none is painted and the window paints itself.
    void oneClickAwayOpensFromItsLayer_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("room");
        QTest::newRow("a pop-up of text") << "Form43" << "Form45" << true;
        QTest::newRow("a page with a menu and a picture") << "Form3" << "Form10" << true;
        QTest::newRow("a chapter page of three steps") << "Form23" << "Form24" << true;
        QTest::newRow("no room in the bound") << "Form3" << "Form10" << false;
    }
    void oneClickAwayOpensFromItsLayer()
    {
        QFETCH(QString, page);
        QFETCH(QString, next);
        QFETCH(bool, room);
        RasterCache& cache = RasterCache::instance();
        LayerCache& layers = LayerCache::instance();
        oxtest::Program prog;
        prog.start();
        settle(prog.page("Form1"));
        if (!room)
            cache.setBound(rasterBytes(prog, {next}, 1));  // its pictures, not its layer
        prog.reg.show(page);
        settle(prog.page(page));
        const QStringList oneClick = prog.reg.definition(page).shownByOneClick();
        QVERIFY(oneClick.contains(next));
        for (const PageDef& d : registeredPages())
            QVERIFY2(layers.paintedAhead(d, 1) == (room && oneClick.contains(d.name)), qPrintable(d.name));
        QVERIFY(cache.unpinnedBytes() <= cache.bound());
        prog.reg.show(next);
        PageWindow* w = prog.page(next);
        settle(w);
        QVERIFY(!layers.paintedAhead(prog.reg.definition(next), 1));  // taken
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(w->winId()).toImage();
        QCOMPARE(screen.convertToFormat(QImage::Format_RGB32), w->grab().toImage().convertToFormat(QImage::Format_RGB32));
        cache.setBound(48ll << 20);
    }

    // Windows asking for pictures while the low-priority workers render them:
    // a picture a worker has in hand is waited for, one not yet started is
    // rendered on the spot and skipped by its worker; each is rendered once.
    void pictureInHandIsWaitedFor()
    {
        RasterCache& cache = RasterCache::instance();
        cache.setBound(1ll << 30);  // nothing dropped
        const std::vector<PictureJob> all = everyPicture();
        for (int dpr : {1, 2}) {
            cache.clear();
            cache.renderAhead(all, dpr);
            for (const PictureJob& j : all)
                QVERIFY2(!cache.raster(j.image, j.size, dpr).isNull(), qPrintable(j.image));
            cache.waitForWorkers();
            QCOMPARE(cache.counts().rasters, int(all.size()));
            QCOMPARE(cache.counts().parses, int(all.size()));
        }
        cache.setBound(48ll << 20);
    }

    // A picture drawn from the cache is the artwork rendered at its size,
    // placed at whole device pixels: never resampled, never shifted.
    void drawnAsRenderedDirectly_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("stretched");
        QTest::addColumn<int>("dpr");
        QTest::newRow("natural, ratio 1") << ":/art/shell/title.svg" << 240 << 240 << false << 1;
        QTest::newRow("natural, ratio 2") << ":/art/shell/title.svg" << 240 << 240 << false << 2;
        QTest::newRow("stretched, ratio 1") << ":/art/foundation/form4_image1.svg" << 0 << 0 << true << 1;
        QTest::newRow("stretched, ratio 2") << ":/art/foundation/form4_image1.svg" << -120 << 0 << true << 2;
        QTest::newRow("between pixels") << ":/icons/app.svg" << 100 << 52 << false << 1;
        QTest::newRow("between pixels, ratio 2") << ":/icons/app.svg" << 100 << 52 << false << 2;
    }
    void drawnAsRenderedDirectly()
    {
        QFETCH(QString, art);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(bool, stretched);
        QFETCH(int, dpr);
        QSvgRenderer svg(art);
        QVERIFY(svg.isValid());
        const QSize natural = svg.defaultSize();
        PageDef d;
        d.name = "Form97";
        d.client = {0, 0, 12000, 8000};
        d.background = colors::white;
        // A stretched picture's rectangle is 4 pixels wider and higher than its image.
        const int w = stretched ? (natural.width() * 15 - 60) : natural.width();
        const int h = stretched ? (natural.height() * 15 - 60) : natural.height();
        Element e = stretched ? picture("Image1", {left, top, natural.width() * 15, natural.height() * 15}, art,
                                        w / 15, h / 15)
                                    .stretch()
                              : picture("Image1", {left, top, w * 15, h * 15}, art, w, h);
        d.elements = {e};

        QImage cached(QSize(800, 533) * dpr, QImage::Format_ARGB32_Premultiplied);
        cached.setDevicePixelRatio(dpr);
        {
            QPainter p(&cached);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            paintScreen(p, d, nullptr, dpr);
        }

        const QRectF r = pictureImageRect(e);
        QImage art1(QSize(qCeil(r.width() * dpr), qCeil(r.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
        art1.fill(Qt::transparent);
        {
            QPainter p(&art1);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(dpr, dpr);
            svg.render(&p, QRectF(QPointF(0, 0), r.size()));
        }
        QImage direct(cached.size(), QImage::Format_ARGB32_Premultiplied);
        direct.fill(Qt::white);
        {
            QPainter p(&direct);
            p.drawImage(QPoint(qRound(r.left() * dpr), qRound(r.top() * dpr)), art1);
        }
        direct.setDevicePixelRatio(dpr);
        QCOMPARE(cached, direct);
    }

    // Every stretched picture's artwork is also compiled in drawn at the size
    // of its rectangle (the build bakes the stretch into the coordinates), so
    // the screen and the sheet draw it unscaled.
    void stretchedArtworkIsDrawnAtItsRectangle()
    {
        int stretched = 0;
        for (const PageDef& d : registeredPages())
            for (const Element& e : d.elements) {
                if (e.kind != Kind::Picture || !e.stretched)
                    continue;
                ++stretched;
                const QSizeF rect = pictureImageRect(e).size();
                const QString art = artworkAt(e.image, rect);
                QVERIFY2(art != e.image, qPrintable(e.image));
                QSvgRenderer svg(art);
                QVERIFY2(svg.isValid(), qPrintable(art));
                QCOMPARE(svg.viewBoxF().size(), rect);
                QCOMPARE(QSizeF(svg.defaultSize()), rect);
            }
        QVERIFY(stretched > 0);
    }
    // A window opened before its picture's raster is ready is on the screen
    // at once without it, and draws it once a worker has rendered it: the
    // same pixels in the end as a window drawn whole. A window gone by then
    // is left alone.
    void windowDoesNotWaitForItsPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("leaveEarly");
        QTest::addColumn<bool>("again");  // shown again in the window kept
        QTest::newRow("page, stays") << "Form46" << false << false;
        QTest::newRow("page with two pictures, stays") << "Form37" << false << false;
        QTest::newRow("page, unloaded before its picture") << "Form46" << true << false;
        QTest::newRow("page, unloaded before its picture, shown again") << "Form46" << true << true;
        QTest::newRow("page with two pictures, shown again") << "Form37" << false << true;
    }
    void windowDoesNotWaitForItsPicture()
    {
        QFETCH(QString, name);
        QFETCH(bool, leaveEarly);
        QFETCH(bool, again);
        RasterCache& cache = RasterCache::instance();
        // Nothing left queued by an earlier test renders in this one.
        QCoreApplication::processEvents();
        cache.clear();
        std::vector<PictureJob> jobs;
        {
            oxtest::Program prog;
            jobs = picturesOf({&prog.reg.definition(name)});
            QVERIFY(!jobs.empty());
            // What a paint finds: the first without the rasters, later ones with them.
            struct Watch : QObject {
                std::vector<PictureJob> jobs;
                std::vector<bool> ready;  // every raster ready, at each paint
                bool eventFilter(QObject*, QEvent* e) override
                {
                    if (e->type() == QEvent::Paint) {
                        bool all = true;
                        for (const PictureJob& j : jobs)
                            all = all && RasterCache::instance().isReady(j.image, j.size, 1);
                        ready.push_back(all);
                    }
                    return false;
                }
            } watch;
            watch.jobs = jobs;
            prog.reg.show(name);
            PageWindow* page = prog.page(name);
            page->canvas()->installEventFilter(&watch);
            QVERIFY(QTest::qWaitForWindowExposed(page));
            QTRY_VERIFY(!watch.ready.empty());
            QCOMPARE(watch.ready.front(), false);
            auto screenIsWhole = [&] {
                const QImage screen = QGuiApplication::primaryScreen()->grabWindow(page->winId()).toImage();
                const QImage whole = page->grab().toImage();
                QCOMPARE(screen.convertToFormat(QImage::Format_RGB32), whole.convertToFormat(QImage::Format_RGB32));
            };
            if (leaveEarly) {
                page->canvas()->removeEventFilter(&watch);
                prog.reg.unload(name);
            } else {
                QTRY_VERIFY(watch.ready.back());
                page->canvas()->removeEventFilter(&watch);
                screenIsWhole();
                cache.waitForWorkers();  // and those rendered ahead: each once
                QCOMPARE(cache.counts().rasters, int(readyPictures(1).size()));
            }
            if (again) {
                // The window kept shows the page with its pictures, whether
                // they came in while it was on the screen or hidden.
                if (!leaveEarly)
                    prog.reg.unload(name);
                cache.waitForWorkers();
                QCoreApplication::processEvents();
                prog.reg.show(name);
                QCOMPARE(prog.page(name), page);
                QVERIFY(QTest::qWaitForWindowExposed(page));
                QCoreApplication::processEvents();
                screenIsWhole();
            }
        }
        // The rasters come in after the window, or the whole program, is gone.
        cache.waitForWorkers();
        QCoreApplication::processEvents();
        for (const PictureJob& j : jobs)
            QVERIFY(cache.isReady(j.image, j.size, 1));
        QCOMPARE(cache.counts().rasters, int(readyPictures(1).size()));
    }
};

OX_TEST_MAIN(RasterCacheTest)
#include "test_raster_cache.moc"
