// The floor of the benchmark: a bare Qt window that fills its background and
// draws one line of text, in a program of its own, doing what the benchmark
// asks of the real program.
//   ouvrix_floor startup W H              first paint, then idle: prints
//                                         "painted T" and "idle T CPU RSS"
//   ouvrix_floor first W H                after a main window of 750 x 416 is
//                                         painted, opens a new window: prints ms
//   ouvrix_floor warm RUNS WxH [WxH ...]  shows a hidden window of each size
//                                         again, RUNS times, as the program
//                                         shows a kept one: one median (ms)
//                                         per size
// T is the monotonic clock (ns), CPU the time of every thread (ms), RSS kB.
#include "benchutil.h"

#include <QApplication>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

class Floor : public QWidget {
public:
    explicit Floor(QSize s)
    {
        setFixedSize(s);
        // It fills its background itself, as the program's windows do.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawText(20, 30, QStringLiteral("Ouvrix mur de clôture"));
    }
};

// Shows the window and waits for its paint: ms from the show.
double showOnce(QWidget& w)
{
    const qint64 start = bench::nowNs();
    w.show();
    return (bench::untilPainted(&w) - start) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    auto size = [&](int i) { return QSize(args.value(i).toInt(), args.value(i + 1).toInt()); };
    if (mode == "startup") {
        Floor f(size(1));
        f.show();
        printf("painted %lld\n", bench::untilPainted(&f));
        fflush(stdout);
        const qint64 idle = bench::untilIdle();
        printf("idle %lld %.1f %ld\n", idle, bench::cpuMs(), bench::statusKb("VmRSS:"));
        fflush(stdout);
        return 0;
    }
    Floor main(QSize(750, 416));
    main.show();
    bench::untilPainted(&main);
    bench::untilIdle();
    if (mode == "first") {
        Floor w(size(1));
        printf("%.3f\n", showOnce(w));
        return 0;
    }
    if (mode == "warm") {
        const int runs = args.value(1).toInt();
        for (int i = 2; i < args.size(); ++i) {
            const QStringList wh = args[i].split('x');
            Floor w(QSize(wh.value(0).toInt(), wh.value(1).toInt()));
            showOnce(w);
            w.hide();
            bench::untilIdle();
            std::vector<double> a;
            for (int r = 0; r < runs; ++r) {
                a.push_back(showOnce(w));
                w.hide();
                bench::untilIdle();
            }
            printf("%.3f\n", bench::median(a));
        }
        return 0;
    }
    return 2;
}
