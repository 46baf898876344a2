#include "view/printer.h"

#include "engine/printing.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ox {

namespace {

// The least margin around a sheet, whatever the printer reports (a PDF queue
// reports none).
constexpr double kMinMarginMm = 10;

// How often the library's own waits ask whether their request may go on.
constexpr double kWaitCheckSeconds = 0.2;

using Clock = std::chrono::steady_clock;

bool succeeded(ipp_status_t s) { return s < IPP_STATUS_ERROR_BAD_REQUEST; }

// A connection to the printing system, the printer found on it and the job
// being printed. The program's thread and the worker running a request on
// it share it, and whichever lets it go last closes it: a worker that
// outlives its request still has what it works on.
class Link {
public:
    Link() = default;
    ~Link()
    {
        if (info)
            cupsFreeDestInfo(info);
        if (dest)
            cupsFreeDests(1, dest);
        if (http)
            httpClose(http);
        if (socket_ >= 0)
            ::close(socket_);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Takes a descriptor of the connection's socket as it is now, of the
    // program's own: shutting it down ends whatever the library waits for on
    // that socket, and it never stands for another file.
    void watchSocket()
    {
        const std::lock_guard lock(m_);
        if (socket_ >= 0)
            ::close(socket_);
        const int fd = http ? httpGetFd(http) : -1;
        socket_ = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
        if (abandoned_ && socket_ >= 0)
            ::shutdown(socket_, SHUT_RDWR);
    }

    // The request has run out of time: what it waits for ends now, and so
    // does any wait it starts from here on.
    void abandon()
    {
        const std::lock_guard lock(m_);
        abandoned_ = true;
        if (socket_ >= 0)
            ::shutdown(socket_, SHUT_RDWR);
    }
    bool abandoned() const { return abandoned_; }

    // Asked by the library whenever one of its waits has taken the set
    // time: whether to wait on.
    static int waitOn(http_t*, void* self)
    {
        const auto* l = static_cast<const Link*>(self);
        return !l->abandoned_ && Clock::now() < l->deadline;
    }

    http_t* http = nullptr;
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    cups_size_t media{};
    bool haveMedia = false;
    int job = 0;
    // The end of the running request; set before its worker starts.
    Clock::time_point deadline;

private:
    std::mutex m_;
    int socket_ = -1;
    std::atomic<bool> abandoned_{false};
};

// What a worker reports. The program's thread may stop waiting at any
// moment, so both sides go through the lock.
struct Report {
    std::mutex m;
    bool done = false;
    bool ok = false;
    QEventLoop* waiting = nullptr;  // where the program's thread waits
};

// Holds back the window manager's requests to close a window while a
// request runs, as the windows blocked by a modal message box do.
class HoldCloses : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Close || !e->spontaneous())
            return false;
        e->ignore();
        return true;
    }
};

enum class Result { Done, Failed, Late };

// Runs one request on a worker thread and waits for it until the deadline:
// the windows repaint meanwhile, and user input waits for the request's end,
// as for a modal message box. A request still running at the deadline is
// abandoned: its connection is shut down, which ends the library's waits,
// and the worker ends on its own without anyone waiting for it.
Result runRequest(const std::shared_ptr<Link>& link, int timeoutMs, std::function<bool(Link&)> work)
{
    link->deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    link->watchSocket();
    const auto report = std::make_shared<Report>();
    try {
        std::thread([link, report, work = std::move(work)] {
            // A server that closes the connection makes a write fail, not
            // the program end.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            bool ok = false;
            try {
                ok = work(*link);
            } catch (...) {
                ok = false;
            }
            const std::lock_guard lock(report->m);
            report->done = true;
            report->ok = ok;
            if (report->waiting)
                QMetaObject::invokeMethod(report->waiting, &QEventLoop::quit, Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        return Result::Failed;
    }
    QEventLoop loop;
    bool wait = false;
    {
        const std::lock_guard lock(report->m);
        if (!report->done)
            report->waiting = &loop;
        wait = report->waiting;
    }
    if (wait) {
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(link->deadline - Clock::now());
        deadline.start(int(std::max<std::chrono::milliseconds::rep>(0, left.count())));
        HoldCloses holdCloses;
        QCoreApplication::instance()->installEventFilter(&holdCloses);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QCoreApplication::instance()->removeEventFilter(&holdCloses);
    }
    bool done = false, ok = false;
    {
        const std::lock_guard lock(report->m);
        report->waiting = nullptr;
        done = report->done;
        ok = report->ok;
    }
    if (!done) {
        link->abandon();
        return Result::Late;
    }
    return ok ? Result::Done : Result::Failed;
}

}  // namespace

// The connection and the default printer for one print list.
struct DefaultPrinterBackend::Session {
    explicit Session(int ms) : timeoutMs(ms) { lookUp(); }

    // Nothing more can be printed in this list: no server, a late one, or no
    // default printer.
    bool dead() const { return !link; }

    Result run(std::function<bool(Link&)> work)
    {
        if (!link)
            return Result::Late;
        const Result r = runRequest(link, timeoutMs, std::move(work));
        if (r == Result::Late)
            link.reset();
        return r;
    }

    void lookUp()
    {
        // The library keeps the server that a program sets per thread: read
        // here, used on the worker.
        const char* named = cupsServer();
        const std::string server = named ? named : "";
        const int port = ippPort();
        const http_encryption_t encryption = cupsEncryption();
        link = std::make_shared<Link>();
        const Result r = run([server, port, encryption, ms = timeoutMs](Link& k) {
            k.http = httpConnect2(server.c_str(), port, nullptr, AF_UNSPEC, encryption, 1, ms, nullptr);
            if (!k.http)
                return false;
            httpSetTimeout(k.http, kWaitCheckSeconds, &Link::waitOn, &k);
            k.watchSocket();
            // The user's default (LPDEST, PRINTER, lpoptions) or the server's.
            k.dest = cupsGetNamedDest(k.http, nullptr, nullptr);
            if (!k.dest)
                return false;
            k.info = cupsCopyDestInfo(k.http, k.dest);
            if (!k.info)
                return false;
            k.haveMedia = cupsGetDestMediaDefault(k.http, k.dest, k.info, 0, &k.media) != 0;
            return true;
        });
        if (r != Result::Done)
            link.reset();
    }

    QPageLayout pageLayout() const
    {
        QPageSize size(QPageSize::A4);
        QMarginsF margins(kMinMarginMm, kMinMarginMm, kMinMarginMm, kMinMarginMm);
        const Link& k = *link;
        if (k.haveMedia && k.media.width > 0 && k.media.length > 0) {
            size = QPageSize(QSizeF(k.media.width / 100.0, k.media.length / 100.0), QPageSize::Millimeter, QString(),
                             QPageSize::FuzzyMatch);
            margins = QMarginsF(
                std::max(kMinMarginMm, k.media.left / 100.0), std::max(kMinMarginMm, k.media.top / 100.0),
                std::max(kMinMarginMm, k.media.right / 100.0), std::max(kMinMarginMm, k.media.bottom / 100.0));
        }
        return QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
    }

    // The sheet as a one-page PDF document.
    bool render(const LiveWindow& w, QByteArray& pdf) const
    {
        QBuffer buffer(&pdf);
        if (!buffer.open(QIODevice::WriteOnly))
            return false;
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("ouvrix"));
        QPageLayout layout = pageLayout();
        layout.setOrientation(bestOrientation(w.def(), layout));
        if (!writer.setPageLayout(layout))
            return false;
        QPainter p;
        if (!p.begin(&writer))
            return false;
        drawSheet(p, writer, w);
        return p.end() && !pdf.isEmpty();
    }

    // One job of one PDF document, in four requests: creating the job,
    // sending the sheet, closing the job and, where the job failed, cancelling
    // it. The printer refusing the job, or any request running out of time, is
    // a failure.
    bool submit(const QString& title, const QByteArray& pdf)
    {
        const std::string name = title.toUtf8().toStdString();
        const Result created = run([name](Link& k) {
            cups_option_t* options = nullptr;
            int count = 0;
            if (k.haveMedia && k.media.media[0])
                count = cupsAddOption("media", k.media.media, count, &options);
            k.job = 0;
            const ipp_status_t s =
                cupsCreateDestJob(k.http, k.dest, k.info, &k.job, name.c_str(), count, options);
            cupsFreeOptions(count, options);
            return succeeded(s) && k.job > 0;
        });
        if (created != Result::Done)
            return false;
        const Result sent = run([name, pdf](Link& k) {
            return cupsStartDestDocument(k.http, k.dest, k.info, k.job, name.c_str(), CUPS_FORMAT_PDF, 0, nullptr,
                                         1) == HTTP_STATUS_CONTINUE &&
                   cupsWriteRequestData(k.http, pdf.constData(), size_t(pdf.size())) == HTTP_STATUS_CONTINUE;
        });
        if (sent == Result::Late)
            return false;
        // The document request is ended in any case, so that the connection
        // stays usable.
        const Result closed =
            run([](Link& k) { return succeeded(cupsFinishDestDocument(k.http, k.dest, k.info)); });
        if (sent == Result::Done && closed == Result::Done)
            return true;
        if (closed != Result::Late)
            run([](Link& k) { return succeeded(cupsCancelDestJob(k.http, k.dest, k.job)); });
        return false;
    }

    int timeoutMs;
    std::shared_ptr<Link> link;
};

DefaultPrinterBackend::DefaultPrinterBackend(int timeoutMs) : timeoutMs_(timeoutMs) {}

DefaultPrinterBackend::~DefaultPrinterBackend() = default;

void DefaultPrinterBackend::beginList()
{
    inList_ = true;
    session_.reset();
}

void DefaultPrinterBackend::endList()
{
    inList_ = false;
    session_.reset();
}

bool DefaultPrinterBackend::printSheet(const LiveWindow& w)
{
    // The printer is looked up at the first sheet of a list, and once only:
    // when it cannot be had, or a request runs out of time, the list's other
    // sheets fail at once. A sheet printed outside a list has a session of
    // its own.
    std::unique_ptr<Session> single;
    Session* s = session_.get();
    if (!s) {
        (inList_ ? session_ : single) = std::make_unique<Session>(timeoutMs_);
        s = inList_ ? session_.get() : single.get();
    }
    if (s->dead())
        return false;
    QByteArray pdf;
    if (!s->render(w, pdf))
        return false;
    return s->submit(w.caption().isEmpty() ? w.name() : w.caption(), pdf);
}

}  // namespace ox
