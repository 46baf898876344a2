// The screen's rasters of the pictures: one per picture, ratio and size,
// shared by the windows and kept when a window is unloaded; rendered ahead for
// the ratio of the screen; drawn unchanged onto the page; and the stretched
// artwork already drawn at its rectangle's size.
#include "tests/support/testenv.h"

#include "engine/pagepainter.h"
#include "engine/picturecache.h"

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

}  // namespace

class PictureCacheTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setCursorFlashTime(0); }  // a steady caret
    void init()
    {
        RasterCache::instance().setRenderAheadOnScreen(false);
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

    // A window opened again draws the layer its former instance left: the
    // same pixels as painting it afresh, and no layer held while it is live.
    // A new instance with other texts paints afresh.
    void reopenedWindowDrawsTheLayerLeftForIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("dpr");
        QTest::newRow("pictures, ratio 1") << "Form4" << 1;
        QTest::newRow("pictures, ratio 2") << "Form19" << 2;
        QTest::newRow("text boxes, ratio 1") << "Form39" << 1;
    }
    void reopenedWindowDrawsTheLayerLeftForIt()
    {
        QFETCH(QString, name);
        QFETCH(int, dpr);
        LayerCache::instance().clear();
        oxtest::Program prog;
        prog.start();
        const QImage fresh = renderWindow(prog, name, dpr, true);
        unload(prog, name);
        QCOMPARE(LayerCache::instance().count(), 0);  // painted when the loop is free
        QCoreApplication::processEvents();
        QCOMPARE(LayerCache::instance().count(), 1);
        QCOMPARE(renderWindow(prog, name, dpr, true), fresh);
        QCOMPARE(LayerCache::instance().count(), 0);

        // Other texts: the layer is not drawn, and is gone all the same.
        unload(prog, name);
        LayerCache::instance().paintPending();
        QCOMPARE(LayerCache::instance().count(), 1);
        const PageDef& def = prog.reg.definition(name);
        const int label = int(std::find_if(def.elements.begin(), def.elements.end(),
                                           [](const Element& e) { return e.kind == Kind::Label && !e.caption.isEmpty(); }) -
                              def.elements.begin());
        QVERIFY(label < int(def.elements.size()));
        prog.reg.window(name).setCaption(def.elements[size_t(label)].name, "Autre texte");
        const QImage changed = renderWindow(prog, name, dpr);
        QCOMPARE(LayerCache::instance().count(), 0);
        QVERIFY(changed != fresh);
        unload(prog, name);
        LayerCache::instance().clear();
        prog.reg.window(name).setCaption(def.elements[size_t(label)].name, "Autre texte");
        QCOMPARE(renderWindow(prog, name, dpr), changed);
        unload(prog, name);
        LayerCache::instance().clear();
    }

    // The main window's layer painted on a worker as the program starts:
    // the same pixels as painting it here, at either ratio, and used only
    // by a first paint with the texts it was painted with.
    void layerPaintedSoonOnAWorker_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("dpr");
        QTest::newRow("main window, ratio 1") << "Form1" << 1;
        QTest::newRow("main window, ratio 2") << "Form1" << 2;
        QTest::newRow("page with pictures and labels, ratio 1") << "Form37" << 1;
    }
    void layerPaintedSoonOnAWorker()
    {
        QFETCH(QString, name);
        QFETCH(int, dpr);
        oxtest::Program prog;
        const PageDef& def = prog.reg.definition(name);
        std::vector<QString> texts;
        for (const Element& e : def.elements)
            texts.push_back(e.kind == Kind::TextBox || e.kind == Kind::Button ? QString() : e.caption);
        LayerCache& layers = LayerCache::instance();
        layers.paintSoon(def, dpr, texts);
        const QImage soon = layers.take(def, dpr, texts);
        QVERIFY(!soon.isNull());
        QImage here(soon.size(), QImage::Format_RGB32);
        here.setDevicePixelRatio(dpr);
        {
            QPainter p(&here);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            PictureCache cache;
            paintPage(p, def, texts, PaintTarget::Screen, cache, dpr);
        }
        QCOMPARE(soon, here);
        QVERIFY(layers.take(def, dpr, texts).isNull());  // taken once

        std::vector<QString> other = texts;
        other.back() = "Autre texte";
        layers.paintSoon(def, dpr, texts);
        QVERIFY(layers.take(def, dpr, other).isNull());
        layers.paintSoon(def, dpr, texts);
        QVERIFY(layers.take(def, 3 - dpr, texts).isNull());  // another ratio
        QVERIFY(layers.take(def, dpr, texts).isNull());      // and gone all the same
    }

    // The layers stay within their budget, the windows unloaded last first.
    void layersStayWithinTheirBudget()
    {
        LayerCache::instance().clear();
        oxtest::Program prog;
        prog.start();
        const QStringList names = {"Form4", "Form5", "Form6"};
        for (const QString& n : names)
            renderWindow(prog, n, 1);
        const qint64 one = qint64(prog.page("Form4")->canvas()->width()) * prog.page("Form4")->canvas()->height() * 4;
        LayerCache::instance().setBudget(2 * one + one / 2);
        for (const QString& n : names)
            unload(prog, n);
        LayerCache::instance().paintPending();
        QVERIFY(LayerCache::instance().bytes() <= 2 * one + one / 2);
        QCOMPARE(LayerCache::instance().count(), 2);
        LayerCache::instance().setBudget(64ll << 20);
        LayerCache::instance().clear();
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

    void screenRatioRendersEveryPictureAhead()
    {
        RasterCache& cache = RasterCache::instance();
        cache.setRenderAheadOnScreen(true);
        cache.screenPainted(2);
        cache.screenPainted(2);  // a ratio already seen queues nothing more
        QCoreApplication::processEvents();
        cache.waitForWorkers();
        const std::vector<PictureJob> all = everyPicture();
        QVERIFY(all.size() > 10);
        for (const PictureJob& j : all)
            QVERIFY2(cache.isReady(j.image, j.size, 2), qPrintable(j.image));
        QVERIFY(!cache.isReady(all.front().image, all.front().size, 1));
        QCOMPARE(cache.counts().rasters, int(all.size()));
        // Opening a window then renders nothing on the spot.
        oxtest::Program prog;
        prog.start();
        renderWindow(prog, "Form4", 2);
        renderWindow(prog, "Form1", 2);
        QCOMPARE(cache.counts().rasters, int(all.size()));
        QCOMPARE(cache.counts().parses, int(all.size()));
    }

    // Windows asking for pictures while the low-priority workers render them:
    // a picture a worker has in hand is waited for, one not yet started is
    // rendered on the spot and skipped by its worker; each is rendered once.
    void pictureInHandIsWaitedFor()
    {
        RasterCache& cache = RasterCache::instance();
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
            paintPage(p, d, nullptr, PaintTarget::Screen, *std::make_unique<PictureCache>(), dpr);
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
                QCOMPARE(cache.counts().rasters, int(jobs.size()));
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
        QCOMPARE(cache.counts().rasters, int(jobs.size()));
    }
};

OX_TEST_MAIN(PictureCacheTest)
#include "test_picture_cache.moc"
