// Helpers shared by the benchmark and its floor.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <sys/resource.h>

#include <ctime>
#include <functional>

#include <algorithm>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A line of /proc/self/status, in kB.
inline long statusKb(const char* field)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The monotonic clock, in nanoseconds: the same in every process.
inline qint64 nowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Notes when a widget is painted, and when the paint pass that painted it
// is over: the first event after it that is not the paint of a widget of
// the same window (the backing store is flushed at the end of the pass).
// With `when`, only a paint at which it holds counts.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w, std::function<bool()> when = {}) : w_(w), when_(std::move(when))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool painted = false;
    qint64 passEnd = 0;  // nowNs(); 0 while the pass goes on
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!painted) {
            painted = o == w_ && e->type() == QEvent::Paint && (!when_ || when_());
        } else if (!passEnd) {
            // The widgets' paints, and the window's own (which flushes).
            const bool sameWindow = w_ && (o->isWidgetType() ? static_cast<QWidget*>(o)->window() == w_->window()
                                                             : o == w_->window()->windowHandle());
            if (!(e->type() == QEvent::Paint && sameWindow))
                passEnd = nowNs();
        }
        return false;
    }

private:
    QPointer<QWidget> w_;
    std::function<bool()> when_;
};

// Runs the event loop until the widget has been painted and its window's
// paint pass is over, and returns the pass's end (nowNs()). What the event
// loop goes on to do in the same call (work done ahead) is not counted.
inline qint64 untilPainted(QWidget* w)
{
    PaintWatch watch(w);
    QElapsedTimer t;
    t.start();
    while (!watch.painted && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.passEnd ? watch.passEnd : nowNs();
}

// Runs the event loop until the watched paint has come, and returns the end
// of its pass: where no event came after it, once the event loop has handled
// what was left.
inline qint64 untilPassEnd(PaintWatch& watch)
{
    QElapsedTimer t;
    t.start();
    while (!watch.painted && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    if (!watch.passEnd)
        QCoreApplication::processEvents();
    return watch.passEnd ? watch.passEnd : nowNs();
}

// CPU time of every thread of the process so far, in milliseconds.
inline double cpuMs()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Runs the event loop until it is idle: no event left to handle, and
// nothing in hand on the process's workers (`waitForWorkers` blocks until
// they are done). Returns the moment it is (nowNs()).
inline qint64 untilIdle(const std::function<void()>& waitForWorkers = {})
{
    QAbstractEventDispatcher* d = QCoreApplication::eventDispatcher();
    for (;;) {
        if (waitForWorkers)
            waitForWorkers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!d->processEvents(QEventLoop::AllEvents))
            break;
    }
    return nowNs();
}

}  // namespace bench
