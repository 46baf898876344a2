// The floor of the benchmark: a bare Qt window that fills its background and
// draws one line of text, in a program of its own, doing what the benchmark
// asks of the real program.
//   ouvrix_floor startup W H              first paint, then exits
//   ouvrix_floor first W H                after a main window of 750 x 416 is
//                                         painted, opens one window: prints ms
//   ouvrix_floor warm RUNS WxH [WxH ...]  the same, RUNS times per size:
//                                         prints one median (ms) per size
//   ouvrix_floor mem W H                  prints the peak memory (kB)
#include "benchutil.h"

#include <QApplication>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

class Floor : public QWidget {
public:
    explicit Floor(QSize s) { setFixedSize(s); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawText(20, 30, QStringLiteral("Ouvrix mur de clôture"));
    }
};

double openOnce(QSize s)
{
    const qint64 start = bench::nowNs();
    auto w = std::make_unique<Floor>(s);
    w->show();
    const double ms = (bench::untilPainted(w.get()) - start) / 1e6;
    w.reset();
    QCoreApplication::processEvents();
    return ms;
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
        return 0;
    }
    Floor main(QSize(750, 416));
    main.show();
    bench::untilPainted(&main);
    if (mode == "first") {
        printf("%.3f\n", openOnce(size(1)));
        return 0;
    }
    if (mode == "warm") {
        const int runs = args.value(1).toInt();
        for (int i = 2; i < args.size(); ++i) {
            const QStringList wh = args[i].split('x');
            const QSize s(wh.value(0).toInt(), wh.value(1).toInt());
            openOnce(s);
            std::vector<double> a;
            for (int r = 0; r < runs; ++r)
                a.push_back(openOnce(s));
            printf("%.3f\n", bench::median(a));
        }
        return 0;
    }
    if (mode == "mem") {
        Floor f(size(1));
        f.show();
        bench::untilPainted(&f);
        printf("%ld\n", bench::statusKb("VmHWM:"));
        return 0;
    }
    return 2;
}
