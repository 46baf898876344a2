// Prints a list of windows on the default printer as the user does, for the
// printer script: a page (Form93) carries a print entry with that list in
// its "Fichier" > "Imprimer" menu, and the entry is chosen from its menu bar;
// the program's own print routine and default-printer backend do the rest.
// Besides the program's windows it knows a few test sheets (Form90 to
// Form92), one with texts set before printing and one wider than a page.
// Each print-error message is written to standard output instead of being
// shown. Meanwhile a probe on a thread of its own asks the carrier page to
// repaint every 50 ms and times the answer; after the list come the lines
// "longest ping N ms", "ended at T" (milliseconds since the epoch, to time
// the program's end) and "printed N failed M".
#include "engine/printing.h"
#include "engine/registry.h"
#include "kit/chapter.h"
#include "view/app.h"
#include "view/pagewindow.h"
#include "view/viewhost.h"
#include "view/printer.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace {

class ReportingHost : public ox::QtViewHost {
public:
    void messageBox(const QString& text) override
    {
        ++messages;
        std::printf("message: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    }
    int messages = 0;
};

void addWindows(ox::Registry& reg)
{
    using namespace ox;
    PageDef a;
    a.name = "Form90";
    a.caption = "Feuille d'essai A";
    a.client = {200, 1500, 10500, 6200};
    a.background = colors::white;
    a.elements = {
        text("Label1", {600, 600, 6000, 400}, "Premier feuillet imprimé", 1200),
        line("Line1", 600, 1100, 6600, 1100),
    };
    reg.addDefinition(a);

    PageDef b;
    b.name = "Form91";
    b.caption = "Feuille d'essai B";
    b.client = {300, 700, 6000, 4000};
    b.elements = {
        textBox("Text1", {600, 600, 855, 285}),
        label("Label1", {600, 1200, 4000, 300}).centered(),
        text("Label2", {600, 2000, 4000, 300}, "Second feuillet"),
    };
    reg.addDefinition(b);

    PageDef c;
    c.name = "Form92";
    c.caption = "Feuille d'essai C";
    c.client = {0, 0, 20000, 3000};
    c.background = colors::white;
    c.elements = {
        text("Label1", {300, 300, 8000, 400}, "Troisième feuillet réduit", 1200),
    };
    reg.addDefinition(c);
}

// Asks a window to repaint every 50 ms from a thread of its own and keeps
// the longest wait for the repaint: how long the program's thread was held.
class PingProbe {
public:
    explicit PingProbe(QWidget* window) : state_(std::make_shared<State>())
    {
        thread_ = std::thread([window, state = state_] {
            using Clock = std::chrono::steady_clock;
            std::unique_lock lock(state->m);
            while (!state->stop) {
                const auto sent = Clock::now();
                const int ping = ++state->sent;
                QMetaObject::invokeMethod(
                    window,
                    [window, state, ping] {
                        window->repaint();
                        const std::lock_guard l(state->m);
                        state->answered = ping;
                        state->cv.notify_all();
                    },
                    Qt::QueuedConnection);
                state->cv.wait(lock, [&] { return state->stop || state->answered == ping; });
                const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
                state->longest = std::max<long long>(state->longest, waited.count());
                state->cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return state->stop; });
            }
        });
    }
    // Stops the probe; the longest wait, in milliseconds.
    long long stop()
    {
        {
            const std::lock_guard l(state_->m);
            state_->stop = true;
            state_->cv.notify_all();
        }
        thread_.join();
        return state_->longest;
    }

private:
    struct State {
        std::mutex m;
        std::condition_variable cv;
        bool stop = false;
        int sent = 0;
        int answered = 0;
        long long longest = 0;
    };
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ox::setupApplication(app);
    ReportingHost host;
    ox::DefaultPrinterBackend printer;
    ox::Registry reg(&host);
    reg.setPrintBackend(&printer);
    addWindows(reg);

    QStringList list = app.arguments().mid(1);
    if (list.isEmpty()) {
        std::fprintf(stderr, "usage: %s Form... (Form90 to Form92 are test sheets)\n", argv[0]);
        return 2;
    }
    // The second test sheet prints the texts it holds at that moment.
    if (list.contains(QStringLiteral("Form91"))) {
        ox::LiveWindow& b = reg.window(QStringLiteral("Form91"));
        b.setText(QStringLiteral("Text1"), QStringLiteral("123,45"));
        b.setCaption(QStringLiteral("Label1"), QStringLiteral("Résultat 67,89"));
    }
    ox::PageDef carrier;
    carrier.name = "Form93";
    carrier.caption = "Page d'impression";
    carrier.client = {200, 1500, 6000, 3000};
    ox::fileMenuWithPrintSubmenu(carrier, "Fichier", "Imprimer", {{"rc", "Rubrique complète", list}}, "sep", "f");
    reg.addDefinition(carrier);
    reg.show(QStringLiteral("Form93"));
    QAction* entry = nullptr;
    ox::PageWindow* page = ox::pageWindowOf(*reg.live(QStringLiteral("Form93")));
    if (page)
        for (QAction* file : page->menuBar()->actions())
            for (QAction* print : file->menu()->actions())
                if (print->menu())
                    for (QAction* a : print->menu()->actions())
                        if (a->text() == QStringLiteral("Rubrique complète"))
                            entry = a;
    if (!entry) {
        std::fprintf(stderr, "no print entry in the menu bar\n");
        return 2;
    }
    PingProbe probe(page);
    entry->trigger();
    std::printf("longest ping %lld ms\n", probe.stop());
    std::printf("ended at %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    std::printf("printed %d failed %d\n", int(list.size()) - host.messages, host.messages);
    return host.messages == 0 ? 0 : 1;
}
