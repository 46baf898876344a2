// Benchmark: start-up to the first paint and to idle, resident memory,
// opening windows (warm, cold from the table of contents, one click away from
// an open page), close-all and printing, each beside the same operation of
// the floor (build/bench/ouvrix_floor: a bare Qt window of the same size that
// fills its background and draws one line of text, a program of its own)
// where it has one, at device pixel ratio 1 and 2. Every measure runs in a
// process of its own, with the screen's ratio set through QT_SCALE_FACTOR,
// and waits for the real paint of the window (expose, paint, flush); "idle"
// is the event loop with nothing left to do and no worker busy. Prints one
// table of medians.
//   build/bench/ouvrix_bench [runs] [--instructions]
// --instructions adds callgrind's instruction counts of start-up to idle.
#include "benchutil.h"

#include "engine/closeall.h"
#include "engine/fonts.h"
#include "engine/rastercache.h"
#include "engine/printing.h"
#include "engine/registry.h"
#include "view/app.h"
#include "view/pagecanvas.h"
#include "view/pagewindow.h"
#include "view/viewhost.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

using bench::median;

class NullHost : public ox::QtViewHost {
public:
    void messageBox(const QString&) override {}
    void quit() override {}
};

class CountingPrinter : public ox::PrintBackend {
public:
    bool printSheet(const ox::LiveWindow&) override
    {
        ++sheets;
        return true;
    }
    int sheets = 0;
};

// The program as it starts: the main window shown and painted.
struct Program {
    NullHost host;
    CountingPrinter printer;
    std::unique_ptr<ox::Registry> reg;
    Program(QApplication& app)
    {
        ox::renderMainWindowPicturesSoon();
        ox::prepareMainWindowSoon();
        ox::setupApplication(app);
        ox::paintMainWindowSoon();
        reg = std::make_unique<ox::Registry>(&host);
        reg->setPrintBackend(&printer);
        reg->show(ox::kMainWindow);
        painted = bench::untilPainted(page(ox::kMainWindow)->canvas());
    }
    qint64 painted = 0;  // the end of the main window's first paint pass
    ox::PageWindow* page(const QString& n) const
    {
        ox::LiveWindow* w = reg->live(n);
        return w ? ox::pageWindowOf(*w) : nullptr;
    }
    // Until the event loop is idle, the work done ahead over.
    static qint64 untilIdle()
    {
        return bench::untilIdle([] { ox::RasterCache::instance().waitForWorkers(); });
    }
    QStringList windows() const
    {
        QStringList out;
        for (const QString& n : reg->definitionNames())
            if (n != ox::kMainWindow && reg->definition(n).kind != ox::WindowKind::PrintSheet)
                out << n;
        return out;
    }
    // Until the end of the window's first paint pass.
    double open(const QString& n)
    {
        const qint64 start = bench::nowNs();
        reg->show(n);
        ox::PageWindow* p = page(n);
        return ((p ? bench::untilPainted(p->canvas()) : bench::nowNs()) - start) / 1e6;
    }
    void unload(const QString& n)
    {
        reg->unload(n);
        untilIdle();
    }
    // From the click on a window to the end of its first paint pass, and
    // to the end of the first pass whose paint finds every raster of its
    // pictures ready (ms).
    std::pair<double, double> openAndDraw(const QString& n)
    {
        const qint64 start = bench::nowNs();
        reg->show(n);
        ox::PageWindow* p = page(n);
        if (!p)
            return {0, 0};
        const ox::PageDef& def = reg->definition(n);
        const qreal dpr = p->devicePixelRatioF();
        auto complete = [&] { return ox::RasterCache::instance().allReady(def, dpr); };
        bench::PaintWatch first(p->canvas());
        bench::PaintWatch whole(p->canvas(), complete);
        const qint64 drawn = bench::untilPassEnd(whole);
        // The first pass is over by then, or is that same pass.
        const qint64 shown = first.passEnd ? first.passEnd : drawn;
        return {(shown - start) / 1e6, (drawn - start) / 1e6};
    }
    // Until a paint of a window shown finds every raster of its pictures
    // ready, and its pass is over.
    qint64 untilDrawn(const QString& n)
    {
        ox::PageWindow* p = page(n);
        const ox::PageDef& def = reg->definition(n);
        const qreal dpr = p ? p->devicePixelRatioF() : 1;
        auto complete = [&] { return ox::RasterCache::instance().allReady(def, dpr); };
        if (!p || complete())
            return bench::nowNs();
        bench::PaintWatch watch(p->canvas(), complete);
        return bench::untilPassEnd(watch);
    }
    // A typical walk: from the table of contents to each chapter's entry
    // page (the first page of each of its menus), each of the page's
    // hyperlink labels and back to the page, the windows they show left live.
    void walk()
    {
        const ox::PageDef& toc = reg->definition(ox::kMainWindow);
        // The first leaf of a menu that shows a guide page, and that page.
        std::function<std::pair<QString, QString>(const ox::MenuItem&)> entry = [&](const ox::MenuItem& m) {
            for (const ox::MenuItem& c : m.children)
                if (auto e = entry(c); !e.first.isEmpty())
                    return e;
            const ox::Handler* h = m.children.empty() ? toc.handler(m.name, ox::Event::Click) : nullptr;
            if (h && !h->steps.empty() && h->steps.front().op == ox::Step::Show) {
                const QString page = h->steps.front().windows.value(0);
                if (reg->definition(page).kind == ox::WindowKind::GuidePage)
                    return std::pair(m.name, page);
            }
            return std::pair(QString(), QString());
        };
        for (const ox::MenuItem& m : toc.menus) {
            const auto [item, page] = entry(m);
            if (item.isEmpty())
                continue;
            reg->raise(*reg->live(ox::kMainWindow), item, ox::Event::Click);
            untilPainted(page);
            for (const ox::Element& e : reg->definition(page).elements) {
                ox::LiveWindow* w = reg->live(page);
                if (!w || e.kind != ox::Kind::Label || e.cursor == ox::CursorKind::Arrow ||
                    !reg->definition(page).handler(e.name, ox::Event::Click))
                    continue;
                reg->raise(*w, e.name, ox::Event::Click);
                untilIdle();
                reg->show(page);
                untilIdle();
            }
        }
        untilIdle();
    }
    void untilPainted(const QString& n)
    {
        if (ox::PageWindow* p = page(n))
            bench::untilPainted(p->canvas());
        untilIdle();
    }
    // The bytes of the backing stores of the windows shown, and of the
    // windows kept hidden for reuse.
    qint64 stores() const
    {
        qint64 n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<ox::PageWindow*>(w); p && (p->isVisible() || !p->live())) {
                const QSize s = p->size() * p->devicePixelRatioF();
                n += qint64(s.width()) * s.height() * 4;
            }
        return n;
    }
};

// Child modes, each run in a process of its own.
int child(QApplication& app, const QStringList& args)
{
    const QString mode = args.value(0);
    Program prog(app);
    if (mode == "startup") {
        printf("painted %lld\n", prog.painted);
        const QSize size = prog.page(ox::kMainWindow)->size();
        printf("size %d %d\n", size.width(), size.height());
        fflush(stdout);
        printf("drawn %lld\n", prog.untilDrawn(ox::kMainWindow));
        const qint64 idle = Program::untilIdle();
        printf("idle %lld %.1f %ld\n", idle, bench::cpuMs(), bench::statusKb("VmRSS:"));
        fflush(stdout);
        return 0;
    }
    Program::untilIdle();
    if (mode == "cold") {
        // The first opening of a window in this process, nothing rendered
        // for it: until its first paint, until its pictures are drawn.
        const auto [shown, drawn] = prog.openAndDraw(args.value(1));
        printf("%.3f %.3f\n", shown, drawn);
        return 0;
    }
    if (mode == "near") {
        // A window one click away from an open page, its pictures rendered
        // ahead once that page is on the screen.
        prog.open(args.value(1));
        Program::untilIdle();
        const auto [shown, drawn] = prog.openAndDraw(args.value(2));
        printf("%.3f %.3f\n", shown, drawn);
        return 0;
    }
    const int runs = args.value(1).toInt();
    if (mode == "warm") {
        // Opened and unloaded again and again: shown again from the window kept.
        for (const QString& n : prog.windows()) {
            prog.open(n);
            const QSize size = prog.page(n)->size();
            prog.unload(n);
            std::vector<double> a;
            for (int i = 0; i < runs; ++i) {
                a.push_back(prog.open(n));
                prog.unload(n);
            }
            printf("%s %d %d %.3f\n", qPrintable(n), size.width(), size.height(), median(a));
        }
        return 0;
    }
    if (mode == "one") {
        // One window opened warm again and again, for a profiler:
        //   ouvrix_bench --child one NAME RUNS
        const QString n = args.value(1);
        prog.open(n);
        prog.unload(n);
        std::vector<double> a;
        for (int i = 0; i < args.value(2).toInt(); ++i) {
            a.push_back(prog.open(n));
            prog.unload(n);
        }
        printf("%s %.3f\n", qPrintable(n), median(a));
        return 0;
    }
    if (mode == "closeall") {
        // From the click to the event loop idle again.
        std::vector<double> a;
        for (int i = 0; i < runs; ++i) {
            for (const QString& n : prog.windows())
                prog.open(n);
            Program::untilIdle();
            const qint64 start = bench::nowNs();
            ox::closeAll(*prog.reg);
            a.push_back((Program::untilIdle() - start) / 1e6);
            prog.reg->show(ox::kMainWindow);
            prog.untilPainted(ox::kMainWindow);
        }
        printf("%d %.3f\n", int(prog.windows().size()), median(a));
        return 0;
    }
    if (mode == "print") {
        // The longest print list: try every menu command and count its sheets.
        ox::Registry& reg = *prog.reg;
        QString bestWindow, bestItem;
        int bestSheets = 0;
        for (const QString& n : prog.windows()) {
            const ox::PageDef& d = reg.definition(n);
            std::function<void(const std::vector<ox::MenuItem>&)> walk = [&](const std::vector<ox::MenuItem>& items) {
                for (const ox::MenuItem& m : items) {
                    walk(m.children);
                    if (!m.children.empty() || !d.handler(m.name, ox::Event::Click))
                        continue;
                    reg.show(n);
                    prog.printer.sheets = 0;
                    reg.raise(*reg.live(n), m.name, ox::Event::Click);
                    if (prog.printer.sheets > bestSheets) {
                        bestSheets = prog.printer.sheets;
                        bestWindow = n;
                        bestItem = m.name;
                    }
                    ox::closeAll(reg);
                }
            };
            walk(d.menus);
        }
        if (!bestSheets)
            return 1;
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
            reg.setPrintBackend(&prog.printer);
            ox::closeAll(reg);
        }
        printf("%s.%s %d %.3f\n", qPrintable(bestWindow), qPrintable(bestItem), bestSheets, median(a));
        return 0;
    }
    if (mode == "mem") {
        // Resident memory at idle: after start-up, after the walk, or with
        // every window live; beside it the backing stores, the rasters that
        // the live windows pin and those the cache holds besides.
        if (args.value(1) == "walk")
            prog.walk();
        if (args.value(1) == "all")
            for (const QString& n : prog.windows())
                prog.open(n);
        Program::untilIdle();
        ox::RasterCache& c = ox::RasterCache::instance();
        printf("%ld %lld %lld %lld %lld %d\n", bench::statusKb("VmRSS:"), prog.stores() / 1024,
               (c.bytes() - c.unpinnedBytes()) / 1024, c.unpinnedBytes() / 1024, c.bound() / 1024,
               int(prog.reg->liveNames().size()));
        return 0;
    }
    return 2;
}

// Runs a program with the screen at a device pixel ratio; returns its
// output. `startNs`: the moment it was started (nowNs()).
QString runProcess(const QString& program, const QStringList& args, int dpr, qint64* startNs = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", QString::number(dpr));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    if (startNs)
        *startNs = bench::nowNs();
    p.start(program, args);
    p.waitForFinished(600000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// One start-up: to the first paint and to idle (ms from the start of the
// process), the CPU time of every thread until idle, the resident memory
// then; the program's main window's size, frame included.
struct StartUp {
    double painted = 0, drawn = 0, idle = 0, cpu = 0, rssMb = 0;
    QSize window;
};
StartUp startUp(const QString& program, const QStringList& args, int dpr)
{
    qint64 start = 0;
    StartUp s;
    for (const QString& line : runProcess(program, args, dpr, &start).split('\n')) {
        const QStringList w = line.split(' ');
        if (w.value(0) == "painted")
            s.painted = (w.value(1).toLongLong() - start) / 1e6;
        if (w.value(0) == "size")
            s.window = QSize(w.value(1).toInt(), w.value(2).toInt());
        if (w.value(0) == "drawn")
            s.drawn = (w.value(1).toLongLong() - start) / 1e6;
        if (w.value(0) == "idle") {
            s.idle = (w.value(1).toLongLong() - start) / 1e6;
            s.cpu = w.value(2).toDouble();
            s.rssMb = w.value(3).toDouble() / 1024;
        }
    }
    return s;
}

// Instructions counted by callgrind over a whole process (every thread).
double instructions(const QString& program, const QStringList& args, int dpr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", QString::number(dpr));
    p.setProcessEnvironment(env);
    p.start("valgrind", QStringList{"--tool=callgrind", "--callgrind-out-file=/dev/null", program} + args);
    p.waitForFinished(600000);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QRegularExpressionMatch m = QRegularExpression("Collected : (\\d+)").match(err);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

struct Row {
    QString what;
    double value;
    double floor;  // 0: no floor
    QString unit;
    QString target;
};

// The median of a column of (program, floor) pairs.
std::pair<double, double> medians(const std::vector<std::pair<double, double>>& v)
{
    std::vector<double> a, f;
    for (const auto& [x, y] : v) {
        a.push_back(x);
        f.push_back(y);
    }
    return {median(a), median(f)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && QByteArray(argv[1]) == "--child") {
        ox::beginReadingFontConfig();  // as the program starts
        ox::beginBuildingPages();
        QApplication app(argc, argv);
        return child(app, app.arguments().mid(2));
    }
    int runs = 7;
    bool counts = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--instructions")
            counts = true;
        else
            runs = std::max(3, atoi(argv[i]));
    }
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString floorExe = QDir(QCoreApplication::applicationDirPath()).filePath("ouvrix_floor");
    auto childArgs = [](QStringList a) { return QStringList{"--child"} + a; };
    auto progress = [](const QString& s) { fprintf(stderr, "%s\n", qPrintable(s)); };
    // The floor's window at the size of the program's main window, frame
    // included, from its first start-up.
    QStringList floorStart;
    std::vector<Row> rows;
    std::vector<QString> notes;

    // The windows and their sizes, from the first warm run.
    struct Window {
        QString name;
        QSize size;
    };
    for (int dpr : {1, 2}) {
        progress(QString("start-up, ratio %1").arg(dpr));
        {
            // Short and moving with the machine's pace: three times the runs,
            // taking turns with the floor.
            std::vector<std::pair<double, double>> painted, drawn, idle, cpu, rss;
            for (int i = 0; i < 3 * runs; ++i) {
                const StartUp a = startUp(self, childArgs({"startup"}), dpr);
                if (floorStart.isEmpty())
                    floorStart = {"startup", QString::number(a.window.width()), QString::number(a.window.height())};
                const StartUp f = startUp(floorExe, floorStart, dpr);
                painted.push_back({a.painted, f.painted});
                drawn.push_back({a.drawn, f.painted});
                idle.push_back({a.idle, f.idle});
                cpu.push_back({a.cpu, f.cpu});
                rss.push_back({a.rssMb, f.rssMb});
            }
            auto add = [&](const QString& what, const std::vector<std::pair<double, double>>& v, const char* unit,
                           const QString& target) {
                const auto [x, y] = medians(v);
                rows.push_back({what.arg(dpr), x, y, unit, target});
            };
            add("start-up to the main window's first paint, ratio %1", painted, "ms", "1.3 x floor");
            add("  the same, until its picture is drawn, ratio %1", drawn, "ms", "(reported)");
            add("start-up to idle, ratio %1", idle, "ms", "(reported)");
            add("CPU time of every thread, start-up to idle, ratio %1", cpu, "ms", "3 x floor");
            add("resident memory at idle after start-up, ratio %1", rss, "MB", "2 x floor");
        }
        const double floorMb = rows.back().floor;

        progress(QString("memory, ratio %1").arg(dpr));
        for (const char* when : {"walk", "all"}) {
            const QStringList m = runProcess(self, childArgs({"mem", when}), dpr).split(' ');
            const double rss = m.value(0).toDouble() / 1024, stores = m.value(1).toDouble() / 1024,
                         pinned = m.value(2).toDouble() / 1024, cached = m.value(3).toDouble() / 1024,
                         bound = m.value(4).toDouble() / 1024;
            const int live = m.value(5).toInt();
            const bool walk = QByteArray(when) == "walk";
            rows.push_back({QString("resident memory, %1 (%2 windows live), ratio %3")
                                .arg(walk ? "after the walk" : "every window live")
                                .arg(live)
                                .arg(dpr),
                            rss, floorMb, "MB",
                            QString("%1 MB").arg(floorMb + stores + pinned + bound + 20, 0, 'f', 0)});
            notes.push_back(QString("  ratio %1, %2: floor %3 + backing stores %4 + live windows' rasters %5 + cache "
                                    "bound %6 (holding %7) + 20 MB")
                                .arg(dpr)
                                .arg(walk ? "walk" : "every window")
                                .arg(floorMb, 0, 'f', 1)
                                .arg(stores, 0, 'f', 1)
                                .arg(pinned, 0, 'f', 1)
                                .arg(bound, 0, 'f', 1)
                                .arg(cached, 0, 'f', 1));
        }

        progress(QString("opening every window, warm, ratio %1").arg(dpr));
        // The program's medians per window, the floor's per window size, a
        // hidden window shown again; three rounds taking turns.
        std::map<QString, std::vector<double>> warm;
        std::vector<Window> windows;
        std::vector<std::vector<double>> floorRounds;
        for (int round = 0; round < 3; ++round) {
            QStringList sizes;
            for (const QString& line : runProcess(self, childArgs({"warm", QString::number(runs)}), dpr).split('\n')) {
                const QStringList p = line.split(' ');
                if (p.size() != 4)
                    continue;
                if (round == 0)
                    windows.push_back({p[0], QSize(p[1].toInt(), p[2].toInt())});
                sizes << p[1] + "x" + p[2];
                warm[p[0]].push_back(p[3].toDouble());
            }
            const QStringList f = runProcess(floorExe, QStringList{"warm", QString::number(runs)} + sizes, dpr).split('\n');
            floorRounds.resize(std::max(floorRounds.size(), size_t(f.size())));
            for (int i = 0; i < f.size(); ++i)
                floorRounds[size_t(i)].push_back(f[i].toDouble());
        }
        auto sizeOf = [&](const QString& n) {
            for (const Window& w : windows)
                if (w.name == n)
                    return w.size;
            return QSize(750, 416);
        };
        {
            QString worst;
            double worstRatio = 0, worstMs = 0, worstFloor = 0;
            for (size_t i = 0; i < windows.size() && i < floorRounds.size(); ++i) {
                const double f = median(floorRounds[i]), ms = median(warm[windows[i].name]);
                if (f > 0 && ms / f > worstRatio) {
                    worstRatio = ms / f;
                    worst = windows[i].name;
                    worstMs = ms;
                    worstFloor = f;
                }
            }
            rows.push_back({QString("opening a window warm, shown again, ratio %1 (slowest: %2)").arg(dpr).arg(worst),
                            worstMs, worstFloor, "ms", "(reported)"});
        }
        const int firstRuns = std::max(3, runs / 2);
        auto floorFirst = [&](QSize s) {
            std::vector<double> f;
            for (int i = 0; i < firstRuns; ++i)
                f.push_back(runProcess(floorExe, {"first", QString::number(s.width()), QString::number(s.height())}, dpr)
                                .toDouble());
            return median(f);
        };

        progress(QString("opening every window cold, ratio %1").arg(dpr));
        {
            QString slowShown, slowDrawn;
            double shownMs = 0, drawnMs = 0;
            for (const Window& w : windows) {
                std::vector<double> a, b;
                for (int i = 0; i < firstRuns; ++i) {
                    const QStringList v = runProcess(self, childArgs({"cold", w.name}), dpr).split(' ');
                    a.push_back(v.value(0).toDouble());
                    b.push_back(v.value(1).toDouble());
                }
                if (median(a) > shownMs) {
                    shownMs = median(a);
                    slowShown = w.name;
                }
                if (median(b) > drawnMs) {
                    drawnMs = median(b);
                    slowDrawn = w.name;
                }
            }
            rows.push_back({QString("opening a window cold, until shown, ratio %1 (slowest: %2)").arg(dpr).arg(slowShown),
                            shownMs, floorFirst(sizeOf(slowShown)), "ms", dpr == 2 ? "16 ms" : "(reported)"});
            rows.push_back({QString("  the same, until its pictures are drawn (slowest: %1)").arg(slowDrawn), drawnMs,
                            floorFirst(sizeOf(slowDrawn)), "ms", dpr == 2 ? "60 ms" : "(reported)"});
        }

        progress(QString("opening every window one click away from a page, ratio %1").arg(dpr));
        {
            // Each window that one click on a page shows, from the first such
            // page, against the floor's first opening of a window its size.
            std::map<QString, QString> from;
            for (const Window& w : windows)
                for (const ox::PageDef& d : ox::registeredPages())
                    if (d.name == w.name)
                        for (const QString& n : d.shownByOneClick())
                            if (!from.count(n) && n != ox::kMainWindow)
                                from[n] = w.name;
            QString worst, worstFrom;
            double worstRatio = 0, worstMs = 0, worstFloor = 0;
            std::map<QSize, double, bool (*)(const QSize&, const QSize&)> floors(
                [](const QSize& a, const QSize& b) { return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height()); });
            for (const auto& [n, page] : from) {
                std::vector<double> b;
                for (int i = 0; i < firstRuns; ++i)
                    b.push_back(runProcess(self, childArgs({"near", page, n}), dpr).split(' ').value(1).toDouble());
                const QSize s = sizeOf(n);
                if (!floors.count(s))
                    floors[s] = floorFirst(s);
                if (floors[s] > 0 && median(b) / floors[s] > worstRatio) {
                    worstRatio = median(b) / floors[s];
                    worst = n;
                    worstFrom = page;
                    worstMs = median(b);
                    worstFloor = floors[s];
                }
            }
            rows.push_back({QString("opening a window one click away, until its pictures are drawn, ratio %1 "
                                    "(slowest: %2 from %3)")
                                .arg(dpr)
                                .arg(worst, worstFrom),
                            worstMs, worstFloor, "ms", "3 x floor"});
        }

        progress(QString("close-all, ratio %1").arg(dpr));
        const QStringList p = runProcess(self, childArgs({"closeall", QString::number(runs)}), dpr).split(' ');
        rows.push_back({QString("close-all with %1 windows live, until idle, ratio %2").arg(p.value(0).toInt() + 1).arg(dpr),
                        p.value(1).toDouble(), 0, "ms", "50 ms"});
    }

    progress("printing");
    {
        const QStringList q = runProcess(self, childArgs({"print", QString::number(runs)}), 1).split(' ');
        rows.push_back({QString("printing %1 (%2 sheets) to PDF, per sheet").arg(q.value(0), q.value(1)),
                        q.value(2).toDouble(), 0, "ms", "50 ms"});
    }

    if (counts) {
        progress("instructions (callgrind)");
        for (int dpr : {1, 2}) {
            const double a = instructions(self, childArgs({"startup"}), dpr);
            const double f = instructions(floorExe, floorStart, dpr);
            rows.push_back({QString("instructions, start-up to idle, every thread, ratio %1").arg(dpr), a / 1e6,
                            f / 1e6, "M", "(reported)"});
        }
    }

    printf("%-96s %10s %10s %7s  %s\n", "operation (median)", "program", "floor", "ratio", "target");
    for (const Row& r : rows) {
        const QString ratio = r.floor > 0 ? QString::number(r.value / r.floor, 'f', 2) : QString("-");
        const QString floor = r.floor > 0 ? QString("%1 %2").arg(r.floor, 7, 'f', 2).arg(r.unit) : QString("-");
        printf("%-96s %7.2f %s %10s %7s  %s\n", qPrintable(r.what), r.value, qPrintable(r.unit), qPrintable(floor),
               qPrintable(ratio), qPrintable(r.target));
    }
    printf("\nmemory targets:\n");
    for (const QString& n : notes)
        printf("%s\n", qPrintable(n));
    return 0;
}
