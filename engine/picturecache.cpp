/*
 * Renders the artwork of pictures into rasters and keeps them in one cache shared by the painting
 * threads and the workers. A key is claimed by a pending entry put in under mutex_, rendered with
 * the mutex released, and handed to publish(), which stores the image, wakes the threads blocked
 * in raster() and queues the calls left by whenReady(). Separate pools serve what a window waits
 * for, what is wanted soon and what is made ahead. Unpinned rasters count against a byte bound,
 * and the least recently used go first. Shutdown sets stopped_, after which claim() refuses, and
 * then drains the pools.
 */
#include "engine/picturecache.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>
#include <QtMath>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace ox {

QRectF pictureImageRect(const Element& e)
{
    QRectF r(toPixels(e.rect.left), toPixels(e.rect.top), toPixels(e.rect.width), toPixels(e.rect.height));
    // With no known artwork size (an imageWidth of 0) an unstretched picture fills its rectangle
    // too.
    if (!e.stretched && e.imageWidth > 0)
        r.setSize(QSizeF(e.imageWidth, e.imageHeight));
    return r;
}

QImage rasterise(QSvgRenderer& svg, QSizeF size, qreal dpr)
{
    // Rounded up so that a fractional size keeps its last row and column: 10.5 design pixels at
    // ratio 1.5 are 15.75, so 16 device pixels.
    QImage img(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, which then works in design pixels; this is why the artwork is
    // rendered into `size` and not into size times dpr.
    img.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised memory, which would show through wherever the artwork is
    // transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), size));
    p.end();
    return img;
}

QString artworkAt(const QString& image, QSizeF size)
{
    // Only artwork compiled in as a resource has a form baked at a size; a path on disk is drawn
    // as it is.
    if (!image.startsWith(QLatin1String(":/")))
        return image;
    // mid(2) drops the ":/", so ":/art/a.svg" at 120 by 80 is looked up as
    // ":/stretched/120x80/art/a.svg". The three values go in with one arg() call, so a percent
    // sign in the path is not taken for a placeholder.
    const QString baked = QStringLiteral(":/stretched/%1x%2/%3")
                              .arg(QString::number(size.width()), QString::number(size.height()), image.mid(2));
    return QFile::exists(baked) ? baked : image;
}

std::vector<PictureJob> picturesOf(const std::vector<const PageDef*>& defs)
{
    std::vector<PictureJob> out;
    QSet<QString> seen;
    for (const PageDef* d : defs)
        for (const Element& e : d->elements) {
            if (e.kind != Kind::Picture || e.image.isEmpty())
                continue;
            const QSizeF size = pictureImageRect(e).size();
            // The size is part of the key: one artwork shown at two sizes gives two jobs, since
            // each needs a raster of its own.
            const QString key = e.image + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                                QString::number(size.height());
            if (seen.contains(key))
                continue;
            seen.insert(key);
            out.push_back({e.image, size});
        }
    return out;
}

std::vector<PictureJob> everyPicture()
{
    std::vector<const PageDef*> defs;
    for (const PageDef& d : registeredPages())
        defs.push_back(&d);
    return picturesOf(defs);
}

RasterCache& RasterCache::instance()
{
    // Never destroyed: the workers are stopped at the end of the application
    // (below), and the rasters go with the process.
    static RasterCache* cache = [] {
        auto* c = new RasterCache;
        // A post routine is a plain function, so the lambda captures nothing and reaches the cache
        // through instance().
        qAddPostRoutine([] { RasterCache::instance().shutdown(); });
        return c;
    }();
    return *cache;
}

RasterCache::RasterCache() = default;
RasterCache::~RasterCache() { shutdown(); }

RasterCache::Key RasterCache::keyOf(const QString& image, QSizeF size, qreal dpr)
{
    // Whole 64ths make keys compare exactly where floating-point values might not: 33.33 design
    // pixels become 2133, a ratio of 1.25 becomes 80.
    return Key{image, qRound(size.width() * 64), qRound(size.height() * 64), qRound(dpr * 64)};
}

// Called without mutex_, which it takes just for the counters, so that slow drawing holds up
// nobody. Artwork that is missing or does not parse gives a null image; callers publish that as
// well, so the failure is remembered and not tried again at each paint.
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

// Blocks until the raster exists. The first thread to ask renders on the spot, later ones sleep on
// done_. It does not look at stopped_, so a paint gets its picture after shutdown() too.
QImage RasterCache::raster(const QString& image, QSizeF size, qreal dpr)
{
    const Key key = keyOf(image, size, dpr);
    {
        QMutexLocker lock(&mutex_);
        // A picture already in hand, on a worker or on another thread, is
        // waited for rather than rendered a second time.
        for (;;) {
            // Looked up afresh after each wake: the wake may have been for another key, or the
            // entry may have been trimmed meanwhile, in which case this thread renders it.
            auto it = entries_.find(key);
            if (it == entries_.end())
                break;
            if (it->state == State::Ready) {
                it->used = ++clock_;
                return it->image;
            }
            done_.wait(&mutex_);
        }
        // Still under the lock of the lookup that found nothing, so two threads cannot both take
        // the key.
        entries_.insert(key, Entry{});
    }
    QImage img = render(image, size, dpr);
    // Trimming in publish() may drop the entry at once; the caller is served from `img`, not from
    // the cache.
    publish(key, img);
    return img;
}

bool RasterCache::isReady(const QString& image, QSizeF size, qreal dpr) const
{
    QMutexLocker lock(&mutex_);
    auto it = entries_.constFind(keyOf(image, size, dpr));
    // A failed render is Ready too, with a null image, so nobody goes on waiting for it.
    return it != entries_.cend() && it->state == State::Ready;
}

bool RasterCache::allReady(const PageDef& def, qreal dpr) const
{
    for (const Element& e : def.elements)
        if (e.kind == Kind::Picture && !e.image.isEmpty() && !isReady(e.image, pictureImageRect(e).size(), dpr))
            return false;
    return true;
}

// Whoever gets true owes a publish() for the key, also when rendering fails: until then raster()
// blocks on the pending entry.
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
        // An entry that is already Ready keeps its image; a second publish just renews its use
        // stamp.
        if (e.state != State::Ready) {
            e.state = State::Ready;
            e.image = img;
        }
        e.used = ++clock_;
        waiting = waiters_.take(key);
        // All are woken, because threads waiting for different keys share this one condition.
        done_.wakeAll();
        // Comes last, since it may erase the very entry that `e` refers to.
        trimLocked();
    }
    // Outside the lock, and queued, so `ready` runs in the thread of its context object. A waiter
    // whose context is gone is dropped.
    for (Waiter& w : waiting)
        if (QObject* c = w.context.data())
            QMetaObject::invokeMethod(c, std::move(w.ready), Qt::QueuedConnection);
}

// Calls `ready` through the event loop even when the raster is there already, so the caller is
// never re-entered from within this call.
void RasterCache::whenReady(const QString& image, QSizeF size, qreal dpr, QObject* context,
                            std::function<void()> ready)
{
    const Key key = keyOf(image, size, dpr);
    {
        QMutexLocker lock(&mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end() || it->state != State::Ready) {
            // Added under the same lock as the lookup, so a publish() cannot slip in between and
            // leave this waiter uncalled.
            waiters_[key].push_back(Waiter{context, std::move(ready)});
            if (it != entries_.end() || stopped_)
                return;  // in hand: publish() calls it
        } else {
            lock.unlock();
            QMetaObject::invokeMethod(context, std::move(ready), Qt::QueuedConnection);
            return;
        }
    }
    QThreadPool* p = urgentPool();
    p->start([this, key, image, size, dpr] {
        // If another thread claimed the key in the meantime, its publish() serves the waiter and
        // this job has nothing to do.
        if (claim(key))
            publish(key, render(image, size, dpr));
    });
}

QThreadPool* RasterCache::urgentPool()
{
    if (!urgentPool_) {
        // Pictures a window on the screen waits for: at normal priority,
        // several at once.
        urgentPool_ = std::make_unique<QThreadPool>();
        // Half the cores, from one to four: 2 cores give 1 thread, 6 give 3, 16 give 4.
        urgentPool_->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
        urgentPool_->setExpiryTimeout(2000);
    }
    return urgentPool_.get();
}

QThreadPool* RasterCache::pool(bool soon)
{
    std::unique_ptr<QThreadPool>& p = soon ? soonPool_ : aheadPool_;
    if (!p) {
        p = std::make_unique<QThreadPool>();
        // Leave a core to the event loop.
        p->setMaxThreadCount(soon ? 1 : std::clamp(QThread::idealThreadCount() - 1, 1, 4));
        p->setExpiryTimeout(2000);
    }
    return p.get();
}

// `list` is called on the worker, so the caller does not pay for collecting the pictures.
void RasterCache::renderSoon(std::function<std::vector<PictureJob>()> list, qreal dpr)
{
    {
        QMutexLocker lock(&mutex_);
        if (stopped_)
            return;
    }
    pool(true)->start([this, list = std::move(list), dpr] {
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

// False means that the job was dropped because the cache has stopped, and will not run.
bool RasterCache::runBeside(std::function<void()> job)
{
    {
        QMutexLocker lock(&mutex_);
        if (stopped_)
            return false;
    }
    urgentPool()->start(std::move(job));
    return true;
}

void RasterCache::renderAhead(const std::vector<PictureJob>& jobs, qreal dpr)
{
    {
        QMutexLocker lock(&mutex_);
        if (stopped_)
            return;
    }
    QThreadPool* p = pool(false);
    p->clear();  // what was queued for an earlier window is not needed first
    for (const PictureJob& job : jobs)
        p->start([this, job, dpr] {
            // Below the event loop: these rasters are needed later, if at all.
            static thread_local const bool niced = [] {
                // On Linux a thread id given to setpriority changes that thread alone; the
                // thread_local static makes this happen once per worker.
                return setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10) == 0;
            }();
            Q_UNUSED(niced);
            const Key key = keyOf(job.image, job.size, dpr);
            {
                // Only within the bound: a raster rendered ahead does not
                // push out one rendered before.
                QMutexLocker lock(&mutex_);
                // Four bytes a pixel: 100 by 50 design pixels at ratio 2 need 200 * 100 * 4 =
                // 80000 bytes.
                const qint64 need = qint64(qCeil(job.size.width() * dpr)) * qCeil(job.size.height() * dpr) * 4;
                if (!pins_.contains(key) && unpinnedBytesLocked() + need > boundLocked())
                    return;
            }
            if (claim(key))
                publish(key, render(job.image, job.size, dpr));
        });
}

// Pins are counted per key, so a picture shared by two windows stays until both have unpinned it.
// Each pin() needs an unpin() with the same definition and ratio. A key may be pinned before its
// raster exists, and the bound follows the ratio pinned last.
void RasterCache::pin(const PageDef& def, qreal dpr)
{
    QMutexLocker lock(&mutex_);
    boundDpr64_ = qRound(dpr * 64);
    for (const PictureJob& j : picturesOf({&def}))
        ++pins_[keyOf(j.image, j.size, dpr)];
}

void RasterCache::unpin(const PageDef& def, qreal dpr)
{
    QMutexLocker lock(&mutex_);
    for (const PictureJob& j : picturesOf({&def})) {
        auto it = pins_.find(keyOf(j.image, j.size, dpr));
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

// Raster bytes grow with the square of the ratio, and so does the bound: at 1.5 (96 in 64ths) it
// is 96 * 96 / 4096 = 2.25 times bound1_. Dividing last keeps the fraction.
qint64 RasterCache::boundLocked() const { return bound1_ * boundDpr64_ * boundDpr64_ / (64 * 64); }

qint64 RasterCache::unpinnedBytesLocked() const
{
    qint64 n = 0;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
        if (!pins_.contains(it.key()))
            n += it->image.sizeInBytes();
    return n;
}

// Evicts by the oldest use stamp until the unpinned bytes fit: with 130 held, a bound of 100 and
// the oldest rasters at 20 and 40, both go and 70 remain. Pending entries are passed over because
// a thread still owes them a publish(), null images because they free nothing.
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
    for (auto* p : {soonPool_.get(), urgentPool_.get(), aheadPool_.get()})
        if (p)
            p->waitForDone();
}

// The flag goes up first so that running jobs claim nothing more; then queued jobs are dropped and
// running ones awaited. mutex_ must be free during the wait, since those jobs need it to publish.
void RasterCache::shutdown()
{
    {
        QMutexLocker lock(&mutex_);
        stopped_ = true;
    }
    for (auto* p : {soonPool_.get(), urgentPool_.get(), aheadPool_.get()})
        if (p) {
            p->clear();
            p->waitForDone();
        }
    soonPool_.reset();
    urgentPool_.reset();
    aheadPool_.reset();
}

// Waits for the workers first, so that no claim is erased while a worker is rendering it.
// Callbacks still waiting are dropped uncalled; the pins stay.
void RasterCache::clear()
{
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

// Pinned rasters count here, unlike in unpinnedBytes().
qint64 RasterCache::bytes() const
{
    QMutexLocker lock(&mutex_);
    qint64 n = 0;
    for (const Entry& e : entries_)
        n += e.image.sizeInBytes();
    return n;
}

}  // namespace ox
