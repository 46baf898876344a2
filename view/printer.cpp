#include "view/printer.h"

#include "engine/printing.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <dlfcn.h>
#endif

namespace ox {

namespace {

// Qt hands the finished page to CUPS but drops the answer: a job that the
// printer refuses would pass for printed. The CUPS library that Qt's print
// support has loaded keeps the status of its last request on this thread;
// -1 where there is no such library.
int lastCupsStatus()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    using LastError = int (*)();
    static LastError fn = nullptr;
    if (!fn) {
        if (void* lib = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD))
            fn = reinterpret_cast<LastError>(dlsym(lib, "cupsLastError"));
    }
    return fn ? fn() : -1;
#else
    return -1;
#endif
}

// IPP status codes from 0x0400 up are errors.
constexpr int kFirstIppError = 0x0400;

}  // namespace

bool DefaultPrinterBackend::printSheet(const LiveWindow& w)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    // With no usable printer Qt silently falls back to PDF output: that is a failure.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return false;
    printer.setDocName(w.caption().isEmpty() ? w.name() : w.caption());
    printer.setFullPage(false);
    printer.setPageOrientation(bestOrientation(w.def(), printer.pageLayout()));
    QPainter p;
    if (!p.begin(&printer))
        return false;
    drawSheet(p, printer, w);
    if (!p.end())
        return false;
    // The job goes to the printing system when the page is finished.
    return lastCupsStatus() < kFirstIppError;
}

}  // namespace ox
