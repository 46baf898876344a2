// Benchmark: start-up, opening every window (warm, and as the first opening
// of a fresh process, before and after the pictures' rasters are ready),
// close-all, printing and memory, each beside the same operation of the floor
// (build/bench/ouvrix_floor: a bare Qt window of the same size that fills its
// background and draws one line of text, a program of its own), measured in
// the same run. Every measure runs in a process of its own, with the screen's
// device pixel ratio set through QT_SCALE_FACTOR, and waits for the real paint
// of the window (expose, paint, flush). Prints one table of medians.
//   build/bench/ouvrix_bench [runs] [--instructions]
// --instructions adds callgrind's instruction counts of start-up (valgrind).
#include "benchutil.h"

#include "engine/closeall.h"
#include "engine/fonts.h"
#include "engine/picturecache.h"
#include "engine/printing.h"
#include "engine/registry.h"
#include "view/app.h"
#include "view/pagewindow.h"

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
        ox::setupApplication(app);
        ox::paintMainWindowSoon();
        reg = std::make_unique<ox::Registry>(&host);
        reg->setPrintBackend(&printer);
        reg->show("Form1");
        painted = bench::untilPainted(page("Form1")->canvas());
    }
    qint64 painted = 0;  // the end of the main window's first paint pass
    ox::PageWindow* page(const QString& n) const
    {
        ox::LiveWindow* w = reg->live(n);
        return w ? ox::pageWindowOf(*w) : nullptr;
    }
    // Once the work done ahead after the first paint is over: the rasters
    // rendered on the workers, the windows made on the event loop.
    void waitForRasters()
    {
        QCoreApplication::processEvents();
        ox::RasterCache::instance().waitForWorkers();
        QCoreApplication::processEvents();
    }
    QStringList windows() const
    {
        QStringList out;
        for (const QString& n : reg->definitionNames())
            if (n != "Form1" && reg->definition(n).kind != ox::WindowKind::PrintSheet)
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

// Child modes, each run in a process of its own.
int child(QApplication& app, const QStringList& args)
{
    const QString mode = args.value(0);
    if (mode == "startup") {
        Program prog(app);
        printf("painted %lld\n", prog.painted);
        fflush(stdout);
        return 0;
    }
    Program prog(app);
    if (mode == "first") {
        // The first opening of a window in this process: until its first
        // paint, then until its pictures are drawn too (where they were not
        // ready, they come in once their rasters are).
        if (args.value(2) == "ready")
            prog.waitForRasters();
        QElapsedTimer t;
        t.start();
        const double shown = prog.open(args.value(1));
        ox::PageWindow* page = prog.page(args.value(1));
        const qreal dpr = page ? page->devicePixelRatioF() : 1;
        const ox::PageDef& def = prog.reg->definition(args.value(1));
        auto complete = [&] { return ox::RasterCache::instance().allReady(def, dpr); };
        if (page && !complete()) {
            // Until a paint of the window that finds every raster ready.
            struct DrawnWatch : QObject {
                std::function<bool()> complete;
                bool drawn = false;
                bool eventFilter(QObject*, QEvent* e) override
                {
                    if (e->type() == QEvent::Paint && complete())
                        drawn = true;
                    return false;
                }
            } watch;
            watch.complete = complete;
            page->canvas()->installEventFilter(&watch);
            while (!watch.drawn && t.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            page->canvas()->removeEventFilter(&watch);
        }
        printf("%.3f %.3f\n", shown, t.nsecsElapsed() / 1e6);
        return 0;
    }
    prog.waitForRasters();
    const int runs = args.value(1).toInt();
    if (mode == "warm") {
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
        // From the click to the end of the events that follow: the windows
        // deleted and the screen redrawn.
        std::vector<double> a;
        for (int i = 0; i < runs; ++i) {
            for (const QString& n : prog.windows())
                prog.open(n);
            QElapsedTimer t;
            t.start();
            ox::closeAll(*prog.reg);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            a.push_back(t.nsecsElapsed() / 1e6);
            prog.reg->show("Form1");
            bench::untilPainted(prog.page("Form1")->canvas());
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
        // Every window live and painted.
        qint64 stores = 0;
        for (const QString& n : prog.windows())
            prog.open(n);
        QCoreApplication::processEvents();
        for (const QString& n : prog.reg->liveNames())
            if (ox::PageWindow* p = prog.page(n)) {
                const QSize s = p->size() * p->devicePixelRatioF();
                stores += qint64(s.width()) * s.height() * 4;
            }
        printf("%ld %ld %lld %lld\n", bench::statusKb("VmHWM:"), bench::statusKb("VmRSS:"), stores / 1024,
               ox::RasterCache::instance().bytes() / 1024);
        return 0;
    }
    return 2;
}

// Runs a program with the screen at a device pixel ratio; returns its output.
QString runProcess(const QString& program, const QStringList& args, int dpr, double* wallMs = nullptr,
                   const QString& until = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", QString::number(dpr));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    const qint64 start = bench::nowNs();
    p.start(program, args);
    p.waitForStarted();
    QByteArray out;
    if (!until.isEmpty()) {
        // Wall time from the start of the process to the moment that the
        // line it prints names (on the same clock), else to the line.
        while (p.state() != QProcess::NotRunning && !out.contains(until.toUtf8())) {
            p.waitForReadyRead(5000);
            out += p.readAllStandardOutput();
        }
        if (wallMs) {
            *wallMs = t.nsecsElapsed() / 1e6;
            const QList<QByteArray> words = out.mid(out.indexOf(until.toUtf8())).split('\n').value(0).split(' ');
            if (const qint64 at = words.value(1).toLongLong(); at > start)
                *wallMs = (at - start) / 1e6;
        }
    }
    p.waitForFinished(600000);
    out += p.readAllStandardOutput();
    if (wallMs && until.isEmpty())
        *wallMs = t.nsecsElapsed() / 1e6;
    return QString::fromUtf8(out).trimmed();
}

// Instructions counted by callgrind over a whole process (every thread).
double instructions(const QString& program, const QStringList& args)
{
    QProcess p;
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
    std::vector<Row> rows;

    progress("start-up");
    {
        // A start-up is short and its floor moves by a quarter from one run
        // to the next: three times the runs, taking turns.
        std::vector<double> a, f;
        for (int i = 0; i < 3 * runs; ++i) {
            double ms = 0;
            runProcess(self, childArgs({"startup"}), 1, &ms, "painted");
            a.push_back(ms);
            runProcess(floorExe, {"startup", "750", "416"}, 1, &ms, "painted");
            f.push_back(ms);
        }
        rows.push_back({"start-up to the main window's first paint", median(a), median(f), "ms", "1.3 x floor"});
    }

    for (int dpr : {1, 2}) {
        progress(QString("opening every window, warm, ratio %1").arg(dpr));
        // Warm: the program's medians per window, the floor's per window
        // size; the two take turns three times, so that a change of the
        // machine's pace between them moves both, and each figure is the
        // median of its three.
        std::map<QString, std::pair<QSize, std::vector<double>>> warm;
        QStringList names, sizes;
        std::vector<std::vector<double>> floorRounds;
        for (int round = 0; round < 3; ++round) {
            for (const QString& line : runProcess(self, childArgs({"warm", QString::number(runs)}), dpr).split('\n')) {
                const QStringList p = line.split(' ');
                if (p.size() != 4)
                    continue;
                if (round == 0) {
                    names << p[0];
                    sizes << p[1] + "x" + p[2];
                }
                warm[p[0]].first = QSize(p[1].toInt(), p[2].toInt());
                warm[p[0]].second.push_back(p[3].toDouble());
            }
            const QStringList f = runProcess(floorExe, QStringList{"warm", QString::number(runs)} + sizes, dpr).split('\n');
            for (int i = 0; i < f.size(); ++i) {
                if (size_t(i) >= floorRounds.size())
                    floorRounds.resize(size_t(i) + 1);
                floorRounds[size_t(i)].push_back(f[i].toDouble());
            }
        }
        QStringList floors;
        for (const std::vector<double>& v : floorRounds)
            floors << QString::number(median(v));
        QString worst;
        double worstRatio = 0, worstMs = 0, worstFloor = 0;
        for (int i = 0; i < names.size() && i < floors.size(); ++i) {
            const double f = floors[i].toDouble(), ms = median(warm[names[i]].second);
            if (f > 0 && ms / f > worstRatio) {
                worstRatio = ms / f;
                worst = names[i];
                worstMs = ms;
                worstFloor = f;
            }
        }
        rows.push_back({QString("opening a window, warm, ratio %1 (slowest: %2)").arg(dpr).arg(worst), worstMs,
                        worstFloor, "ms", "3 x floor"});

        // First opening in a fresh process, once the rasters are ready and
        // once right after the main window's first paint.
        const int firstRuns = std::max(3, runs / 2);
        for (const char* when : {"ready", "early"}) {
            progress(QString("opening every window first in a process (%1), ratio %2").arg(when).arg(dpr));
            QString slowest, slowestDrawn;
            double slowestMs = 0, slowestDrawnMs = 0;
            for (const QString& n : names) {
                std::vector<double> a, b;
                for (int i = 0; i < firstRuns; ++i) {
                    const QStringList v = runProcess(self, childArgs({"first", n, when}), dpr).split(' ');
                    a.push_back(v.value(0).toDouble());
                    b.push_back(v.value(1).toDouble());
                }
                if (median(a) > slowestMs) {
                    slowestMs = median(a);
                    slowest = n;
                }
                if (median(b) > slowestDrawnMs) {
                    slowestDrawnMs = median(b);
                    slowestDrawn = n;
                }
            }
            const QSize s = warm[slowest].first;
            std::vector<double> f;
            for (int i = 0; i < firstRuns; ++i)
                f.push_back(runProcess(floorExe, {"first", QString::number(s.width()), QString::number(s.height())}, dpr)
                                .toDouble());
            const bool ready = QByteArray(when) == "ready";
            rows.push_back({QString("opening a window first in a process, %1, ratio %2 (slowest: %3)")
                                .arg(ready ? "rasters ready" : "rasters not ready")
                                .arg(dpr)
                                .arg(slowest),
                            slowestMs, median(f), "ms",
                            ready ? "3 x floor" : (dpr == 2 ? "16 ms" : "(reported)")});
            if (!ready)
                rows.push_back({QString("  the same, until its pictures are drawn too (slowest: %1)").arg(slowestDrawn),
                                slowestDrawnMs, 0, "ms", "(reported)"});
        }
    }

    progress("close-all, printing");
    {
        const QStringList p = runProcess(self, childArgs({"closeall", QString::number(runs)}), 1).split(' ');
        rows.push_back({QString("close-all with %1 windows live, until its events are done").arg(p.value(0).toInt() + 1),
                        p.value(1).toDouble(), 0, "ms", "50 ms"});
        const QStringList q = runProcess(self, childArgs({"print", QString::number(runs)}), 1).split(' ');
        rows.push_back({QString("printing %1 (%2 sheets) to PDF, per sheet").arg(q.value(0), q.value(1)),
                        q.value(2).toDouble(), 0, "ms", "50 ms"});
    }

    progress("memory");
    struct Memory {
        double peak, floor, stores, rasters;
    };
    std::vector<std::pair<int, Memory>> memory;
    for (int dpr : {1, 2}) {
        const QStringList m = runProcess(self, childArgs({"mem"}), dpr).split(' ');
        const double floorMb = runProcess(floorExe, {"mem", "750", "416"}, dpr).toDouble() / 1024;
        const Memory mem{m.value(0).toDouble() / 1024, floorMb, m.value(2).toDouble() / 1024,
                         m.value(3).toDouble() / 1024};
        memory.push_back({dpr, mem});
        rows.push_back({QString("peak memory, every window live, ratio %1").arg(dpr), mem.peak, mem.floor, "MB",
                        QString("%1 MB").arg(mem.floor + mem.stores + mem.rasters + 20, 0, 'f', 0)});
    }

    printf("%-78s %10s %10s %7s  %s\n", "operation (median)", "program", "floor", "ratio", "target");
    for (const Row& r : rows) {
        const QString ratio = r.floor > 0 ? QString::number(r.value / r.floor, 'f', 2) : QString("-");
        const QString floor = r.floor > 0 ? QString("%1 %2").arg(r.floor, 7, 'f', 2).arg(r.unit) : QString("-");
        printf("%-78s %7.2f %s %10s %7s  %s\n", qPrintable(r.what), r.value, qPrintable(r.unit), qPrintable(floor),
               qPrintable(ratio), qPrintable(r.target));
    }
    printf("\nmemory target: floor + the windows' backing stores + one raster per picture + 20 MB\n");
    for (const auto& [dpr, m] : memory)
        printf("  ratio %d: floor %.1f MB, backing stores %.1f MB, rasters %.1f MB, rest %.1f MB\n", dpr, m.floor,
               m.stores, m.rasters, m.peak - m.floor - m.stores - m.rasters);

    if (counts) {
        progress("instructions (callgrind)");
        const double a = instructions(self, childArgs({"startup"}));
        const double f = instructions(floorExe, {"startup", "750", "416"});
        printf("\nstart-up instructions (every thread): program %.0f M, floor %.0f M, %.2f x\n", a / 1e6, f / 1e6,
               f > 0 ? a / f : 0);
    }
    return 0;
}
