// Benchmark: start-up, opening every window, close-all, printing and memory,
// each beside the same operation on a floor (a bare window of the same size
// that fills its background and draws one line of text). Prints one table
// of medians. Run by hand: build/bench/ouvrix_bench [runs]
#include "engine/closeall.h"
#include "engine/fonts.h"
#include "engine/picturecache.h"
#include "engine/printing.h"
#include "engine/registry.h"
#include "view/app.h"
#include "view/pagewindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long peakRssKb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

class NullHost : public ox::QtViewHost {
public:
    void messageBox(const QString&) override {}
    void quit() override {}
};

class CountingPrinter : public ox::PrintBackend {
public:
    bool printSheet(const ox::LiveWindow&) override { ++sheets; return true; }
    int sheets = 0;
};

// The floor: a bare top-level widget that fills its background and draws one line.
class Floor : public QWidget {
public:
    explicit Floor(QSize s, std::function<void()> painted = {}) : painted_(std::move(painted))
    {
        setFixedSize(s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawText(20, 30, QStringLiteral("Ouvrix mur de clôture"));
        if (painted_) {
            auto f = std::move(painted_);
            painted_ = {};
            f();
        }
    }

private:
    std::function<void()> painted_;
};

double renderOnce(QWidget* w, int dpr)
{
    QElapsedTimer t;
    t.start();
    QImage img(w->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    w->render(&img);
    return t.nsecsElapsed() / 1e6;
}

// Child modes, run in a process of their own.
int child(const QString& mode, int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    if (mode == "startup-floor") {
        Floor f(QSize(750, 416), [] {
            printf("painted\n");
            fflush(stdout);
            QMetaObject::invokeMethod(qApp, [] { qApp->exit(0); }, Qt::QueuedConnection);
        });
        f.show();
        return app.exec();
    }
    if (mode == "mem-floor") {
        Floor f(QSize(750, 416));
        f.show();
        QImage img(f.size() * 2, QImage::Format_ARGB32_Premultiplied);
        f.render(&img);
        QCoreApplication::processEvents();
        printf("%ld\n", peakRssKb());
        return 0;
    }
    if (mode == "phases") {
        // Where start-up time goes, phase by phase.
        QElapsedTimer t;
        t.start();
        auto phase = [&](const char* what) {
            printf("  %-28s %7.2f ms\n", what, t.nsecsElapsed() / 1e6);
            t.restart();
        };
        printf("  %-28s %7.2f ms\n", "process to QApplication", sinceStart.nsecsElapsed() / 1e6);
        ox::loadEmbeddedFonts();
        phase("embedded fonts");
        ox::setupApplication(app);
        phase("translations, icon");
        NullHost host;
        ox::Registry reg(&host);
        reg.show("Form1");
        phase("main window created");
        ox::PageWindow* w = ox::pageWindowOf(*reg.live("Form1"));
        for (const ox::Element& e : w->def().elements)
            if (e.kind == ox::Kind::Picture)
                ox::RasterCache::instance().raster(e.image, ox::pictureImageRect(e).size(), 1);
        phase("pictures rendered");
        QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
        w->render(&img);
        phase("first paint");
        w->render(&img);
        phase("second paint");
        return 0;
    }
    ox::setupApplication(app);
    NullHost host;
    CountingPrinter printer;
    ox::Registry reg(&host);
    reg.setPrintBackend(&printer);
    reg.show("Form1");
    ox::PageWindow* main = ox::pageWindowOf(*reg.live("Form1"));
    if (mode.startsWith("svg:")) {
        // Parsing and drawing one picture, apart.
        const QString file = mode.mid(4);
        std::vector<double> parse, draw;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer t;
            t.start();
            QSvgRenderer r(file);
            parse.push_back(t.nsecsElapsed() / 1e6);
            QImage img(r.defaultSize(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            t.restart();
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            r.render(&p);
            p.end();
            draw.push_back(t.nsecsElapsed() / 1e6);
        }
        printf("%s: parse %.2f ms, draw %.2f ms\n", qPrintable(file), median(parse), median(draw));
        return 0;
    }
    if (mode.startsWith("open:")) {
        // One window opened and painted again and again: OUVRIX_BENCH_DPR sets the ratio.
        const QString name = mode.mid(5);
        int dpr = qEnvironmentVariableIntValue("OUVRIX_BENCH_DPR");
        dpr = dpr ? dpr : 1;
        std::vector<double> a;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer t;
            t.start();
            reg.show(name);
            double ms = t.nsecsElapsed() / 1e6 + renderOnce(ox::pageWindowOf(*reg.live(name)), dpr);
            a.push_back(ms);
            reg.unload(name);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        printf("%s at ratio %d: %.2f ms\n", qPrintable(name), dpr, median(a));
        return 0;
    }
    if (mode == "startup") {
        // First complete paint of the main window.
        struct Watch : QObject {
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    QMetaObject::invokeMethod(
                        qApp,
                        [] {
                            printf("painted\n");
                            fflush(stdout);
                            qApp->exit(0);
                        },
                        Qt::QueuedConnection);
                return false;
            }
        } watch;
        main->canvas()->installEventFilter(&watch);
        return app.exec();
    }
    if (mode == "mem-main" || mode == "mem-all") {
        int dpr = qEnvironmentVariableIntValue("OUVRIX_BENCH_DPR");
        dpr = dpr ? dpr : 1;
        QStringList names = mode == "mem-all" ? reg.definitionNames() : QStringList{"Form1"};
        for (const QString& n : names) {
            reg.show(n);
            if (ox::PageWindow* p = ox::pageWindowOf(*reg.live(n))) {
                QImage img(p->size() * dpr, QImage::Format_ARGB32_Premultiplied);
                img.setDevicePixelRatio(dpr);
                p->render(&img);
            }
        }
        QCoreApplication::processEvents();
        printf("%ld\n", peakRssKb());
        return 0;
    }
    return 2;
}

struct Row {
    QString what;
    double value;
    double floor;
    QString unit;
    QString target;
};

double timeChild(const QString& self, const QString& mode)
{
    QElapsedTimer t;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    t.start();
    p.start(self, {"--child", mode});
    p.waitForStarted();
    while (p.state() != QProcess::NotRunning && !p.canReadLine())
        p.waitForReadyRead(5000);
    double ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(10000);
    return ms;
}

long memChild(const QString& self, const QString& mode, int dpr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OUVRIX_BENCH_DPR", QString::number(dpr));
    env.insert("QT_SCALE_FACTOR", QString::number(dpr));
    p.setProcessEnvironment(env);
    p.start(self, {"--child", mode});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().trimmed().toLong();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLatin1(argv[2]), argc, argv);

    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 7;
    const QString self = QString::fromLocal8Bit(argv[0]);
    std::vector<Row> rows;

    {
        std::vector<double> a, f;
        for (int i = 0; i < runs; ++i) {
            a.push_back(timeChild(self, "startup"));
            f.push_back(timeChild(self, "startup-floor"));
        }
        rows.push_back({"start-up to the first paint of the main window", median(a), median(f), "ms",
                        "< 1.5 x floor"});
    }

    QApplication app(argc, argv);
    ox::setupApplication(app);
    NullHost host;
    CountingPrinter counter;
    ox::Registry reg(&host);
    reg.setPrintBackend(&counter);
    reg.show("Form1");
    const QStringList names = reg.definitionNames();

    for (int dpr : {1, 2}) {
        double worst = 0, floorAtWorst = 0;
        QString worstName;
        for (const QString& n : names) {
            if (n == "Form1")
                continue;
            std::vector<double> a, f;
            const ox::PageDef& d = reg.definition(n);
            const QSize size(d.client.width / ox::kTwipsPerPixel, d.client.height / ox::kTwipsPerPixel);
            for (int i = 0; i < runs; ++i) {
                QElapsedTimer t;
                t.start();
                reg.show(n);
                double ms = t.nsecsElapsed() / 1e6;
                ms += renderOnce(ox::pageWindowOf(*reg.live(n)), dpr);
                a.push_back(ms);
                reg.unload(n);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                Floor fl(size);
                QElapsedTimer tf;
                tf.start();
                fl.show();
                double fms = tf.nsecsElapsed() / 1e6 + renderOnce(&fl, dpr);
                f.push_back(fms);
            }
            if (median(a) > worst) {
                worst = median(a);
                floorAtWorst = median(f);
                worstName = n;
            }
        }
        rows.push_back({QString("opening the slowest window (%1) at ratio %2").arg(worstName).arg(dpr), worst,
                        floorAtWorst, "ms", dpr == 2 ? "< 16 ms and < 3 x floor" : "< 3 x floor"});
    }

    {
        std::vector<double> a;
        for (int i = 0; i < runs; ++i) {
            for (const QString& n : names)
                reg.show(n);
            QElapsedTimer t;
            t.start();
            ox::closeAll(reg);
            a.push_back(t.nsecsElapsed() / 1e6);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        rows.push_back({QString("close-all with all %1 windows live").arg(names.size()), median(a), 0, "ms",
                        "< 50 ms"});
    }

    {
        // The longest print list: try every menu command and count its sheets.
        QString bestWindow, bestItem;
        int bestSheets = 0;
        for (const QString& n : names) {
            const ox::PageDef& d = reg.definition(n);
            std::function<void(const std::vector<ox::MenuItem>&)> walk = [&](const std::vector<ox::MenuItem>& items) {
                for (const ox::MenuItem& m : items) {
                    walk(m.children);
                    if (!m.children.empty() || !d.handler(m.name, ox::Event::Click) || n == "Form1")
                        continue;
                    reg.show(n);
                    counter.sheets = 0;
                    reg.raise(*reg.live(n), m.name, ox::Event::Click);
                    if (counter.sheets > bestSheets) {
                        bestSheets = counter.sheets;
                        bestWindow = n;
                        bestItem = m.name;
                    }
                    ox::closeAll(reg);
                }
            };
            walk(d.menus);
        }
        if (bestSheets > 0) {
            std::vector<double> a;
            QTemporaryDir dir;
            for (int i = 0; i < runs; ++i) {
                reg.show(bestWindow);
                ox::PdfFileBackend pdf(dir.filePath(QString("bench%1.pdf").arg(i)));
                reg.setPrintBackend(&pdf);
                QElapsedTimer t;
                t.start();
                reg.raise(*reg.live(bestWindow), bestItem, ox::Event::Click);
                pdf.finish();
                a.push_back(t.nsecsElapsed() / 1e6 / std::max(1, pdf.pages()));
                reg.setPrintBackend(&counter);
                ox::closeAll(reg);
            }
            rows.push_back({QString("printing %1.%2 (%3 sheets) to PDF, per sheet").arg(bestWindow, bestItem).arg(bestSheets),
                            median(a), 0, "ms", "< 50 ms"});
        }
    }

    const long floorKb = memChild(self, "mem-floor", 1);
    rows.push_back({"peak memory, main window only", memChild(self, "mem-main", 1) / 1024.0, floorKb / 1024.0, "MB", ""});
    rows.push_back({"peak memory, every window live, ratio 1", memChild(self, "mem-all", 1) / 1024.0, floorKb / 1024.0,
                    "MB", "< floor + 80 MB"});
    rows.push_back({"peak memory, every window live, ratio 2", memChild(self, "mem-all", 2) / 1024.0, floorKb / 1024.0,
                    "MB", "(reported)"});

    if (qEnvironmentVariableIsSet("OUVRIX_BENCH_PHASES")) {
        printf("start-up phases:\n");
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(self, {"--child", "phases"});
        p.waitForFinished(10000);
        printf("%s\n", p.readAllStandardOutput().constData());
    }
    printf("%-62s %10s %10s %8s  %s\n", "operation (median)", "program", "floor", "ratio", "target");
    for (const Row& r : rows) {
        QString ratio = r.floor > 0 ? QString::number(r.value / r.floor, 'f', 2) : QString("-");
        printf("%-62s %8.2f %s %8.2f %s %8s  %s\n", qPrintable(r.what), r.value, qPrintable(r.unit), r.floor,
               qPrintable(r.unit), qPrintable(ratio), qPrintable(r.target));
    }
    return 0;
}
