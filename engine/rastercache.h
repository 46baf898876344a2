// The screen's rasters of the pictures, one per picture, device pixel ratio
// and size, shared by every window of the process. A live window pins its
// rasters: they stay while it is live. The others (those of unloaded windows
// and those rendered ahead) are held within a bound in bytes, the least
// recently used dropped first. A raster asked for before it is ready is
// rendered once: on the spot by raster(), or on a worker for whenReady(),
// which a window on the screen uses so as never to wait. Sheets keep drawing
// vectors and never come here.
//
// Threads: raster(), isReady(), allReady(), renderAheadHere(), pin(),
// unpin(), reserve(), release(), the bound, the counts and the bytes may be
// called from any thread (the workers call them too). The calls that start
// or wait for workers (renderAtStartUp(), runBesideStartUp(), renderAhead(),
// runAhead(), whenReady(), waitForWorkers(), shutdown(), clear()) are the
// main thread's: the pools are made there on first use and are not
// guarded. mutex_ guards the entries, the waiters, the pins, the reserved
// bytes, the bound, the use clock, the stop flag and the counts; done_
// wakes the threads waiting for a raster in hand.
#pragma once

#include "engine/model.h"
#include "engine/pictures.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QSizeF>
#include <QWaitCondition>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QThreadPool;

namespace ox {

// Who waits for a raster, which sets the workers it is rendered on.
enum class WorkerPriority {
    StartUp,   // the main window's pictures while the program sets itself up: one worker
    OnScreen,  // a window on the screen waits for it: normal priority, several workers
    Ahead      // rendered before anyone asks for it: below the event loop
};

class RasterCache {
public:
    static RasterCache& instance();

    // The raster of a picture at a device pixel ratio; where it is not ready,
    // waited for where a thread has it in hand, else rendered now.
    // A null image where the artwork is missing or unreadable.
    QImage raster(const QString& image, QSizeF size, qreal dpr);
    bool isReady(const QString& image, QSizeF size, qreal dpr) const;
    // Whether every picture of a definition is ready at this ratio.
    bool allReady(const PageDef& def, qreal dpr) const;

    // Renders the main window's pictures on the start-up worker; raster()
    // waits for these rather than render them twice. `list` runs on the
    // worker too, so that the pictures can be found while the program goes
    // on setting itself up.
    void renderAtStartUp(std::function<std::vector<PictureJob>()> list, qreal dpr);
    // Runs a job on an on-screen worker, beside the start-up one: where the
    // job needs one of its pictures, raster() waits for it. False once the
    // workers are stopped.
    bool runBesideStartUp(std::function<void()> job);
    // Renders the pictures on the workers ahead, in place of those still
    // queued there, and only as far as the bound leaves room.
    void renderAhead(const std::vector<PictureJob>& jobs, qreal dpr);
    // Runs a job on the workers ahead, after what is queued there. False
    // once the workers are stopped.
    bool runAhead(std::function<void()> job);
    // On a worker ahead: renders a picture as renderAhead() does, within the
    // bound, and waits for it where another thread has it in hand.
    void renderAheadHere(const PictureJob& job, qreal dpr);
    // Bytes held outside the cache for images made ahead (the layers of the
    // windows one click away), within the same bound as the rasters no
    // window pins: false where they do not fit. Released when dropped.
    bool reserve(qint64 bytes);
    void release(qint64 bytes);
    // Calls `ready` on `context`'s thread once the raster is ready: at once
    // (from the event loop) where it is, when the thread that has it in hand
    // is done, else after an on-screen worker has rendered it. Nothing is
    // called if `context` is gone by then.
    void whenReady(const QString& image, QSizeF size, qreal dpr, QObject* context, std::function<void()> ready);
    // A live window's pictures at a ratio stay while it is live: pinned
    // once per window, unpinned when it goes.
    void pin(const PageDef& def, qreal dpr);
    void unpin(const PageDef& def, qreal dpr);
    // The bytes that the rasters no live window pins may hold at ratio 1;
    // four times as many at ratio 2 (the square of the ratio last pinned).
    void setBound(qint64 bytesAtRatio1);
    qint64 bound() const;

    // Blocks until every queued raster is done.
    void waitForWorkers();
    // Stops the workers: queued rasters are dropped, running ones finish.
    // Run at the end of the application; rendering on the spot still works.
    void shutdown();
    // Waits for the workers, then forgets every raster and the ratios seen.
    void clear();

    // How often artwork was parsed and rasterised, for the tests.
    struct Counts {
        int parses = 0;
        int rasters = 0;
    };
    Counts counts() const;
    // Bytes held by the rasters and reserved; the same without the rasters
    // that live windows pin (what the bound holds).
    qint64 bytes() const;
    qint64 unpinnedBytes() const;

private:
    RasterCache();
    ~RasterCache();
    struct Key {
        QString image;
        int w64, h64, ratio;  // sizes in 1/64 of a pixel; ratioKey()
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.image, k.w64, k.h64, k.ratio); }
    enum class State { Rendering, Ready };
    struct Entry {
        State state = State::Rendering;
        QImage image;
        quint64 used = 0;  // when last drawn or made
    };
    static Key keyOf(const QString& image, QSizeF size, qreal dpr);
    QImage render(const QString& image, QSizeF size, qreal dpr);
    bool claim(const Key& key);
    // Claims a raster to render ahead, within the bound: false where it is
    // ready, in hand elsewhere (waited for where `wait`) or does not fit.
    bool claimAhead(const Key& key, qint64 bytes, bool wait);
    // Under the lock: drops the rasters least recently used that no window
    // pins, until the others fit the bound.
    void trimLocked();
    qint64 unpinnedBytesLocked() const;
    qint64 boundLocked() const;
    void publish(const Key& key, const QImage& img);
    QThreadPool* pool(WorkerPriority priority);
    // Starts a job on the workers of a priority; false once they are stopped.
    bool start(WorkerPriority priority, std::function<void()> job);

    mutable QMutex mutex_;
    QWaitCondition done_;
    QHash<Key, Entry> entries_;
    struct Waiter {
        QPointer<QObject> context;
        std::function<void()> ready;
    };
    QHash<Key, std::vector<Waiter>> waiters_;
    QHash<Key, int> pins_;  // live windows pinning each raster
    qint64 reserved_ = 0;   // reserve()
    qint64 bound1_ = 48ll << 20;
    int boundRatio_ = ratioKey(1);
    quint64 clock_ = 0;
    bool stopped_ = false;
    Counts counts_;
    std::array<std::unique_ptr<QThreadPool>, 3> pools_;  // by WorkerPriority
};

}  // namespace ox
