/*
 * Prints windows as sheets: printList() makes each named window live and passes it to the
 * registry's backend, and the PDF backend turns each into a page through bestOrientation() and
 * drawSheet(). One painter stays open on the PDF writer from the first sheet until finish(), which
 * the destructor calls as well.
 */
#include "engine/printing.h"

#include "engine/pagepainter.h"

#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <memory>

namespace ox {

namespace {

// Brackets one print list for the backend, also when a handler throws.
class ListScope {
public:
    explicit ListScope(PrintBackend* b) : b_(b) { if (b_) b_->beginList(); }
    ~ListScope() { if (b_) b_->endList(); }
    ListScope(const ListScope&) = delete;
    ListScope& operator=(const ListScope&) = delete;

private:
    PrintBackend* b_;
};

}  // namespace

void printList(Registry& reg, const QStringList& list)
{
    PrintBackend* const backend = reg.printBackend();
    // Declared before the loop so that endList() runs on each way out, the early return included.
    const ListScope scope(backend);
    for (const QString& name : list) {
        // Asked before each window, since the handlers run by the one before may have ended the
        // program.
        if (reg.ended())
            return;
        bool ok = false;
        try {
            // Made live hidden where it is not live; its Load runs now.
            reg.window(name);
            // Held for the sheet: a Load may have unloaded its own window.
            std::shared_ptr<LiveWindow> w = reg.liveShared(name);
            // No backend, a window that is gone and a sheet that fails all end in the same
            // message.
            ok = w && backend && backend->printSheet(*w);
        } catch (...) {
            ok = false;
        }
        if (!ok)
            reg.messageBox(QString::fromUtf8(kPrintError));
    }
}

void Call::print(const QStringList& list) const { printList(reg_, list); }

QPageLayout::Orientation bestOrientation(const PageDef& def, const QPageLayout& layout)
{
    // The orientation whose printable area takes the window at the larger scale.
    QSizeF portrait = layout.pageSize().size(QPageSize::Inch);
    QMarginsF m = layout.margins(QPageLayout::Inch);
    // Gives the scale at which the window fills the printable area. A window of 14400 by 7200
    // twips (10 by 5 inches) on A4 with 10 mm margins gets about 0.75 upright and 1.09 sideways,
    // so landscape wins; a tie stays portrait.
    auto scaleFor = [&](double pw, double ph) {
        double w = pw - m.left() - m.right(), h = ph - m.top() - m.bottom();
        return std::min(w * 1440 / def.client.width, h * 1440 / def.client.height);
    };
    double sp = scaleFor(portrait.width(), portrait.height());
    double sl = scaleFor(portrait.height(), portrait.width());
    return sl > sp ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void drawSheet(QPainter& p, QPagedPaintDevice& device, const LiveWindow& w)
{
    const PageDef& def = w.def();
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double dpi = device.logicalDpiX();
    // Design pixels are 1/96 inch: true size is dpi/96 device pixels each.
    double scale = dpi / 96.0;
    const double wPx = toPixels(def.client.width), hPx = toPixels(def.client.height);
    // Shrinks but never enlarges. At 1200 dpi true size is 12.5; a window 960 design pixels wide
    // would take 12000 device pixels, so a paint width of 9000 brings the scale down to 9.375.
    scale = std::min({scale, paint.width() / wPx, paint.height() / hPx});
    p.save();
    // Centred across the page, but kept at its top.
    p.translate((paint.width() - wPx * scale) / 2, 0);
    p.scale(scale, scale);
    SvgRendererCache svgs;
    paintPage(p, def, &w, PaintTarget::Sheet, svgs);
    p.restore();
}

struct PdfFileBackend::Impl {
    explicit Impl(const QString& path) : writer(path) {}
    QPdfWriter writer;
    QPainter painter;
};

PdfFileBackend::PdfFileBackend(const QString& path) : d_(new Impl(path))
{
    d_->writer.setResolution(1200);
    d_->writer.setPageSize(QPageSize(QPageSize::A4));
    d_->writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

PdfFileBackend::~PdfFileBackend()
{
    finish();
    delete d_;
}

bool PdfFileBackend::printSheet(const LiveWindow& w)
{
    // Set before begin() or newPage(), because a page's layout is fixed once it has been started.
    d_->writer.setPageOrientation(bestOrientation(w.def(), d_->writer.pageLayout()));
    if (pages_ == 0) {
        if (!d_->painter.begin(&d_->writer))
            return false;
    } else if (!d_->writer.newPage()) {
        return false;
    }
    drawSheet(d_->painter, d_->writer, w);
    ++pages_;
    return true;
}

// May be called again: with the painter closed, or never opened, there is nothing to end and the
// result is true.
bool PdfFileBackend::finish()
{
    if (d_->painter.isActive())
        return d_->painter.end();
    return true;
}

}  // namespace ox
