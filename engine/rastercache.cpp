/*
 * Holds the rasters of pictures for all threads and runs the worker pools that fill it. A key
 * passes from absent to pending to Ready: raster(), claim() or claimAhead() puts in the pending
 * entry, render() draws without the mutex, and publish() completes it, wakes blocked threads and
 * queues callbacks. Work goes to a pool by its priority, and work done ahead takes only room left
 * under the byte bound. That bound covers unpinned rasters and reserved bytes; pinned rasters are
 * outside it. After shutdown() no pool takes new work.
 */
#include "engine/rastercache.h"

#include "engine/platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace ox {

RasterCache& RasterCache::instance()
{
    // Never destroyed: the workers are stopped at the end of the application
    // (below), and the rasters go with the process.
    static RasterCache* cache = [] {
        auto* c = new RasterCache;
        qAddPostRoutine([] { RasterCache::instance().shutdown(); });
        return c;
    }();
    return *cache;
}

RasterCache::RasterCache() = default;
RasterCache::~RasterCache() { shutdown(); }

RasterCache::Key RasterCache::keyOf(const QString& image, QSizeF size, qreal dpr)
{
    // The ratio goes through ratioKey(), which the bound uses as well; 1.5 is 96.
    return Key{image, qRound(size.width() * 64), qRound(size.height() * 64), ratioKey(dpr)};
}

// Needs mutex_ free, as it locks for the counters itself. counts_.parses goes up for each attempt,
// counts_.rasters just for those that gave an image; a null image stands for artwork that is
// missing or invalid.
QImage RasterCache::render(const QString& image, QSizeF size, qreal dpr)
{
    {
        QMutexLocker lock(&mutex_);
        ++counts_.parses;
    }
    const QString file = artworkAt(image, size);
    if (!QFile::exists(file))
        return {};
    QSvgRenderer svg(file);
    if (!svg.isValid())
        return {};
    QImage img = rasterise(svg, size, dpr);
    QMutexLocker lock(&mutex_);
    ++counts_.rasters;
    return img;
}

// Returns the raster whatever it takes: from the cache, after waiting for the thread that has it
// in hand, or rendered here. The pending entry put in before rendering is what makes other threads
// wait.
QImage RasterCache::raster(const QString& image, QSizeF size, qreal dpr)
{
    const Key key = keyOf(image, size, dpr);
    {
        QMutexLocker lock(&mutex_);
        // A picture already in hand, on a worker or on another thread, is
        // waited for rather than rendered a second time.
        for (;;) {
            auto it = entries_.find(key);
            if (it == entries_.end())
                break;
            if (it->state == State::Ready) {
                it->used = ++clock_;
                return it->image;
            }
            // Gives up the mutex while asleep, which lets publish() in; the loop then starts over
            // because iterators may no longer hold.
            done_.wait(&mutex_);
        }
        entries_.insert(key, Entry{});
    }
    QImage img = render(image, size, dpr);
    publish(key, img);
    return img;
}

bool RasterCache::isReady(const QString& image, QSizeF size, qreal dpr) const
{
    QMutexLocker lock(&mutex_);
    auto it = entries_.constFind(keyOf(image, size, dpr));
    return it != entries_.cend() && it->state == State::Ready;
}

// Takes the mutex once per picture, so the answer is no snapshot: a raster seen first may be
// trimmed before the last is looked up.
bool RasterCache::allReady(const PageDef& def, qreal dpr) const
{
    for (const Element& e : def.elements)
        if (e.kind == Kind::Picture && !e.image.isEmpty() && !isReady(e.image, pictureImageRect(e).size(), dpr))
            return false;
    return true;
}

// True obliges the caller to publish the key, even with a null image, or threads in raster() would
// wait for good.
bool RasterCache::claim(const Key& key)
{
    QMutexLocker lock(&mutex_);
    if (stopped_ || entries_.contains(key))
        return false;
    entries_.insert(key, Entry{});
    return true;
}

void RasterCache::publish(const Key& key, const QImage& img)
{
    std::vector<Waiter> waiting;
    {
        QMutexLocker lock(&mutex_);
        Entry& e = entries_[key];
        if (e.state != State::Ready) {
            e.state = State::Ready;
            e.image = img;
        }
        e.used = ++clock_;
        // Taken out under the lock, so each callback is handed over once, and called after it, so
        // no foreign code runs with the mutex held.
        waiting = waiters_.take(key);
        done_.wakeAll();
        // May erase the entry behind `e`, which must not be touched after this.
        trimLocked();
    }
    for (Waiter& w : waiting)
        if (QObject* c = w.context.data())
            QMetaObject::invokeMethod(c, std::move(w.ready), Qt::QueuedConnection);
}

void RasterCache::whenReady(const QString& image, QSizeF size, qreal dpr, QObject* context,
                            std::function<void()> ready)
{
    const Key key = keyOf(image, size, dpr);
    {
        QMutexLocker lock(&mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end() || it->state != State::Ready) {
            // Lookup and registration share one lock, so the raster cannot become ready unnoticed
            // between them.
            waiters_[key].push_back(Waiter{context, std::move(ready)});
            if (it != entries_.end() || stopped_)
                return;  // in hand: publish() calls it
        } else {
            lock.unlock();
            QMetaObject::invokeMethod(context, std::move(ready), Qt::QueuedConnection);
            return;
        }
    }
    pool(WorkerPriority::OnScreen)->start([this, key, image, size, dpr] {
        if (claim(key))
            publish(key, render(image, size, dpr));
    });
}

// Makes a pool at its first use. With 8 cores, start-up gets 1 thread, on-screen work 4 and work
// ahead 4; with 2 cores each gets 1.
QThreadPool* RasterCache::pool(WorkerPriority priority)
{
    std::unique_ptr<QThreadPool>& p = pools_[size_t(priority)];
    if (!p) {
        p = std::make_unique<QThreadPool>();
        const int cores = QThread::idealThreadCount();
        // Several pictures at once for a window on the screen; ahead, a
        // core left to the event loop.
        p->setMaxThreadCount(priority == WorkerPriority::StartUp    ? 1
                             : priority == WorkerPriority::OnScreen ? std::clamp(cores / 2, 1, 4)
                                                                    : std::clamp(cores - 1, 1, 4));
        p->setExpiryTimeout(2000);
    }
    return p.get();
}

// False means the job was dropped. True says it was queued, not that it will run: renderAhead()
// and shutdown() clear queues.
bool RasterCache::start(WorkerPriority priority, std::function<void()> job)
{
    {
        QMutexLocker lock(&mutex_);
        if (stopped_)
            return false;
    }
    if (priority != WorkerPriority::Ahead) {
        pool(priority)->start(std::move(job));
        return true;
    }
    pool(priority)->start([job = std::move(job)] {
        // Below the event loop: what is made ahead is needed later, if at all.
        platform::lowerThreadPriority();
        job();
    });
    return true;
}

void RasterCache::renderAtStartUp(std::function<std::vector<PictureJob>()> list, qreal dpr)
{
    start(WorkerPriority::StartUp, [this, list = std::move(list), dpr] {
        // Claimed all at once, so that a paint waits for them rather than
        // render them a second time.
        std::vector<std::pair<PictureJob, Key>> mine;
        for (const PictureJob& job : list()) {
            const Key key = keyOf(job.image, job.size, dpr);
            if (claim(key))
                mine.push_back({job, key});
        }
        for (const auto& [job, key] : mine)
            publish(key, render(job.image, job.size, dpr));
    });
}

bool RasterCache::runBesideStartUp(std::function<void()> job)
{
    return start(WorkerPriority::OnScreen, std::move(job));
}

void RasterCache::renderAhead(const std::vector<PictureJob>& jobs, qreal dpr)
{
    {
        // Checked here as well as in start(), because pool() would make a new pool for the clear()
        // after shutdown() had taken the old one down.
        QMutexLocker lock(&mutex_);
        if (stopped_)
            return;
    }
    pool(WorkerPriority::Ahead)->clear();  // what was queued for an earlier window is not needed first
    for (const PictureJob& job : jobs)
        start(WorkerPriority::Ahead, [this, job, dpr] {
            const Key key = keyOf(job.image, job.size, dpr);
            if (claimAhead(key, rasterBytes(job.size, dpr), false))
                publish(key, render(job.image, job.size, dpr));
        });
}

// Shares its pool with renderAhead(), whose next call drops this job if it is still queued.
bool RasterCache::runAhead(std::function<void()> job) { return start(WorkerPriority::Ahead, std::move(job)); }

// Renders on the calling thread and, unlike the queued jobs of renderAhead(), waits for a raster
// another thread has in hand, so on return that raster has been finished.
void RasterCache::renderAheadHere(const PictureJob& job, qreal dpr)
{
    const Key key = keyOf(job.image, job.size, dpr);
    if (claimAhead(key, rasterBytes(job.size, dpr), true))
        publish(key, render(job.image, job.size, dpr));
}

bool RasterCache::claimAhead(const Key& key, qint64 bytes, bool wait)
{
    QMutexLocker lock(&mutex_);
    for (;;) {
        // Looked up again after each wait: a raster that was published and trimmed at once is
        // absent, and may then be claimed here.
        auto it = entries_.constFind(key);
        if (it == entries_.cend())
            break;
        if (it->state == State::Ready || !wait)
            return false;
        done_.wait(&mutex_);
    }
    // Only within the bound: a raster rendered ahead does not push out one
    // rendered before.
    if (stopped_ || (!pins_.contains(key) && unpinnedBytesLocked() + bytes > boundLocked()))
        return false;
    // The room check and the claim are under one lock, so the bytes held cannot change between
    // them. A pinned key skips the check, as its raster does not count against the bound.
    entries_.insert(key, Entry{});
    return true;
}

// Sets aside part of the bound for bytes that are not in entries_. It never evicts: with a bound
// of 1000 and 700 held, 200 are granted and a further 200 refused. Each true needs a release() of
// the same amount.
bool RasterCache::reserve(qint64 bytes)
{
    QMutexLocker lock(&mutex_);
    if (unpinnedBytesLocked() + bytes > boundLocked())
        return false;
    reserved_ += bytes;
    return true;
}

void RasterCache::release(qint64 bytes)
{
    QMutexLocker lock(&mutex_);
    reserved_ -= bytes;
}

void RasterCache::pin(const PageDef& def, qreal dpr)
{
    QMutexLocker lock(&mutex_);
    // One ratio for the whole cache: the last window pinned sets the bound for all.
    boundRatio_ = ratioKey(dpr);
    for (const PictureJob& j : picturesOf({&def}))
        ++pins_[keyOf(j.image, j.size, dpr)];
}

void RasterCache::unpin(const PageDef& def, qreal dpr)
{
    QMutexLocker lock(&mutex_);
    for (const PictureJob& j : picturesOf({&def})) {
        auto it = pins_.find(keyOf(j.image, j.size, dpr));
        // A key leaves the map at zero, because trimming tests for its presence, not its count.
        // Trimming follows, as the rasters let go now count against the bound.
        if (it != pins_.end() && --*it <= 0)
            pins_.erase(it);
    }
    trimLocked();
}

void RasterCache::setBound(qint64 bytesAtRatio1)
{
    QMutexLocker lock(&mutex_);
    bound1_ = bytesAtRatio1;
    trimLocked();
}

qint64 RasterCache::bound() const
{
    QMutexLocker lock(&mutex_);
    return boundLocked();
}

qint64 RasterCache::boundLocked() const
{
    // Scales with the area of a raster: at ratio 2 the factor is 128 * 128 / (64 * 64) = 4.
    return bound1_ * boundRatio_ * boundRatio_ / (ratioKey(1) * ratioKey(1));
}

qint64 RasterCache::unpinnedBytesLocked() const
{
    // The caller holds mutex_. Reserved bytes count as held; entries that are pending or failed
    // have null images and add nothing.
    qint64 n = reserved_;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
        if (!pins_.contains(it.key()))
            n += it->image.sizeInBytes();
    return n;
}

void RasterCache::trimLocked()
{
    qint64 held = unpinnedBytesLocked();
    const qint64 bound = boundLocked();
    while (held > bound) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->state == State::Ready && !pins_.contains(it.key()) && !it->image.isNull() &&
                (oldest == entries_.end() || it->used < oldest->used))
                oldest = it;
        // Nothing left to evict: what still exceeds the bound may be reserved bytes, which only
        // release() gives back.
        if (oldest == entries_.end())
            return;
        held -= oldest->image.sizeInBytes();
        entries_.erase(oldest);
    }
}

qint64 RasterCache::unpinnedBytes() const
{
    QMutexLocker lock(&mutex_);
    return unpinnedBytesLocked();
}

void RasterCache::waitForWorkers()
{
    for (const auto& p : pools_)
        if (p)
            p->waitForDone();
}

// Raises stopped_ before draining, so start() takes no more jobs, and lets go of the mutex because
// running jobs need it to finish. A second call finds no pools and does nothing.
void RasterCache::shutdown()
{
    {
        QMutexLocker lock(&mutex_);
        stopped_ = true;
    }
    for (auto& p : pools_)
        if (p) {
            p->clear();
            p->waitForDone();
            p.reset();
        }
}

void RasterCache::clear()
{
    // Before the lock, as workers need the mutex to publish; clearing while they render would take
    // away their pending entries. Pins and reservations stay as they are.
    waitForWorkers();
    QMutexLocker lock(&mutex_);
    entries_.clear();
    waiters_.clear();
    counts_ = {};
}

RasterCache::Counts RasterCache::counts() const
{
    QMutexLocker lock(&mutex_);
    return counts_;
}

qint64 RasterCache::bytes() const
{
    QMutexLocker lock(&mutex_);
    qint64 n = reserved_;
    for (const Entry& e : entries_)
        n += e.image.sizeInBytes();
    return n;
}

}  // namespace ox
