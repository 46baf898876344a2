#include "view/printer.h"

#include "engine/printing.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cups/cups.h>

#include <algorithm>
#include <sys/socket.h>

namespace ox {

namespace {

// The least margin around a sheet, whatever the printer reports (a PDF queue
// reports none).
constexpr double kMinMarginMm = 10;

// Called by the CUPS library when a request has waited the set time: the
// request is given up, and the session remembers that the server is silent.
int giveUp(http_t*, void* silent)
{
    *static_cast<bool*>(silent) = true;
    return 0;
}

bool succeeded(ipp_status_t s) { return s < IPP_STATUS_ERROR_BAD_REQUEST; }

}  // namespace

// One connection to the printing system and the default printer found on it,
// for one print list.
struct DefaultPrinterBackend::Session {
    explicit Session(int timeoutMs) { open(timeoutMs); }
    ~Session()
    {
        if (dest)
            cupsFreeDests(1, dest);
        if (http)
            httpClose(http);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Nothing can be printed in this list: no server, a silent one, or no
    // default printer.
    bool dead() const { return !http || !dest || silent; }

    void open(int timeoutMs)
    {
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr);
        if (!http)
            return;
        httpSetTimeout(http, timeoutMs / 1000.0, giveUp, &silent);
        // The user's default (LPDEST, PRINTER, lpoptions) or the server's.
        dest = cupsGetNamedDest(http, nullptr, nullptr);
        if (!dest || silent)
            return;
        if (cups_dinfo_t* info = cupsCopyDestInfo(http, dest)) {
            haveMedia = cupsGetDestMediaDefault(http, dest, info, 0, &media) != 0;
            cupsFreeDestInfo(info);
        }
    }

    QPageLayout pageLayout() const
    {
        QPageSize size(QPageSize::A4);
        QMarginsF margins(kMinMarginMm, kMinMarginMm, kMinMarginMm, kMinMarginMm);
        if (haveMedia && media.width > 0 && media.length > 0) {
            size = QPageSize(QSizeF(media.width / 100.0, media.length / 100.0), QPageSize::Millimeter, QString(),
                             QPageSize::FuzzyMatch);
            margins = QMarginsF(std::max(kMinMarginMm, media.left / 100.0), std::max(kMinMarginMm, media.top / 100.0),
                                std::max(kMinMarginMm, media.right / 100.0),
                                std::max(kMinMarginMm, media.bottom / 100.0));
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

    // One job of one PDF document; the printer refusing it, or the server
    // falling silent on the way, is a failure.
    bool submit(const QString& title, const QByteArray& pdf)
    {
        const QByteArray name = title.toUtf8();
        cups_option_t* options = nullptr;
        int count = 0;
        if (haveMedia && media.media[0])
            count = cupsAddOption("media", media.media, count, &options);
        const int job = cupsCreateJob(http, dest->name, name.constData(), count, options);
        cupsFreeOptions(count, options);
        if (job <= 0)
            return false;
        bool ok = cupsStartDocument(http, dest->name, job, name.constData(), CUPS_FORMAT_PDF, 1) ==
                      HTTP_STATUS_CONTINUE &&
                  cupsWriteRequestData(http, pdf.constData(), size_t(pdf.size())) == HTTP_STATUS_CONTINUE;
        // The document request is ended in any case, so that the connection stays usable.
        ok = succeeded(cupsFinishDocument(http, dest->name)) && ok && !silent;
        if (!ok && !silent)
            cupsCancelJob2(http, dest->name, job, 0);
        return ok;
    }

    http_t* http = nullptr;
    cups_dest_t* dest = nullptr;
    cups_size_t media{};
    bool haveMedia = false;
    bool silent = false;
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
    // when it cannot be had, the list's other sheets fail at once. A sheet
    // printed outside a list has a session of its own.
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
