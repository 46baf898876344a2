// The print routine over print lists: which windows it makes live and how it
// leaves them, the one message per failed sheet, the real default-printer
// backend with no printer, the print-error box itself, and the sheets as
// pages of a PDF file, read back with poppler's tools.
#include "tests/support/testenv.h"

#include "kit/chapter.h"
#include "view/messagebox.h"
#include "view/printer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace ox;

namespace {

// How many times each fixture window's Load ran.
using LoadCounts = std::shared_ptr<std::map<QString, int>>;

Handler countLoad(LoadCounts counts, const QString& name)
{
    return [counts, name](Call&) { ++(*counts)[name]; };
}

// A page, a pop-up with a text box and a result label, a tall page, a window
// wider than any page and one whose Load unloads it again.
void addFixture(Registry& reg, LoadCounts counts)
{
    PageDef a;
    a.name = "Form90";
    a.caption = "Page d'essai";
    a.client = {200, 1500, 10500, 6200};
    a.background = colors::white;
    a.kind = WindowKind::GuidePage;
    a.elements = {
        text("Label1", {600, 600, 2000, 300}, "Alpha", 975),
        text("Label2", {6600, 3600, 2000, 300}, "Omega", 975),
        picture("Image1", {600, 1200, 480, 480}, ":/icons/app.svg", 32, 32),
        backButton("Command1", {9000, 5700, 1335, 375}, 0),
    };
    a.on("Form", Event::Load, countLoad(counts, "Form90"));
    reg.addDefinition(a);

    PageDef b;
    b.name = "Form91";
    b.caption = "Fenêtre d'essai";
    b.client = {300, 900, 6000, 4000};
    b.kind = WindowKind::PopUp;
    b.elements = {
        textBox("Text1", {600, 600, 855, 285}).noBorder(),
        label("Label1", {600, 1200, 3000, 300}).centered().clear(),
        label("Label2", {600, 2000, 3000, 300}, "neuf").clear(),
    };
    b.on("Form", Event::Load, [counts](Call& c) {
        ++(*counts)["Form91"];
        c.self().setCaption("Label2", QStringLiteral("chargée"));
    });
    reg.addDefinition(b);

    PageDef t;
    t.name = "Form92";
    t.caption = "Page haute";
    t.client = {200, 200, 4000, 9000};
    t.background = colors::white;
    t.elements = {text("Label1", {300, 300, 3000, 300}, "Debout", 975)};
    t.on("Form", Event::Load, countLoad(counts, "Form92"));
    reg.addDefinition(t);

    PageDef w;
    w.name = "Form93";
    w.caption = "Page large";
    w.client = {0, 0, 20000, 3000};
    w.background = colors::white;
    w.elements = {
        text("Label1", {300, 300, 2000, 300}, "Gauche", 975),
        text("Label2", {16300, 300, 2000, 300}, "Droite", 975),
    };
    reg.addDefinition(w);

    PageDef g;
    g.name = "Form94";
    g.caption = "Page fugace";
    g.client = {0, 0, 3000, 2000};
    g.on("Form", Event::Load, steps({unload("Form94")}));
    reg.addDefinition(g);
}

QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<failed: %1 %2>").arg(program, args.join(' '));
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Word {
    QString text;
    double xMin, yMin;
};

// Words of one page with their boxes, in points from the page's top left.
std::vector<Word> wordsOf(const QString& pdf, int page)
{
    QString html = run(tool("pdftotext"), {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    std::vector<Word> out;
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        out.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return out;
}

const Word* find(const std::vector<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

QSizeF pageSize(const QString& pdf, int page)
{
    QString info = run(tool("pdfinfo"), {"-f", QString::number(page), "-l", QString::number(page), pdf});
    static const QRegularExpression re(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+)"));
    auto m = re.match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// A listener on the loopback interface. A silent one accepts connections
// (the kernel does, into its backlog) and never answers; a trickling one
// answers every connection with one byte of a reply every 50 ms, from a
// thread of its own.
class TestServer {
public:
    enum Mode { Silent, Trickle };
    explicit TestServer(Mode mode = Silent)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 64) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        if (mode == Trickle)
            trickler_ = std::thread([this] { trickle(); });
    }
    ~TestServer()
    {
        stop_ = true;
        if (trickler_.joinable())
            trickler_.join();
        takeConnections();
        if (fd_ >= 0)
            ::close(fd_);
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;
    int port() const { return port_; }
    // The connections that came in since the last call.
    int takeConnections()
    {
        int n = trickled_.exchange(0);
        if (!trickler_.joinable())
            for (int c; fd_ >= 0 && (c = ::accept(fd_, nullptr, nullptr)) >= 0; ++n)
                ::close(c);
        return n;
    }

private:
    void trickle()
    {
        const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 100000\r\n\r\n";
        std::vector<std::pair<int, int>> open;  // socket, bytes sent
        while (!stop_) {
            for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0; ++trickled_)
                open.push_back({c, 0});
            for (auto& [c, sent] : open)
                ::send(c, reply.constData() + sent++ % reply.size(), 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (const auto& o : open)
            ::close(o.first);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> trickled_{0};
    std::thread trickler_;
};

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No printing system answers: the default printer is looked up in
        // vain, whatever the machine has.
        qputenv("CUPS_SERVER", "127.0.0.1:9");
        qputenv("IPP_PORT", "9");
    }

    void printsTheListInOrderAndLeavesNewWindowsHidden()
    {
        oxtest::Program prog;
        auto loads = std::make_shared<std::map<QString, int>>();
        addFixture(prog.reg, loads);
        prog.start();
        QStringList seenLabel2;
        prog.printer.inspect = [&](const LiveWindow& w) {
            // Every sheet is printed after its window's Load, never shown.
            QVERIFY(!w.isVisible());
            if (w.name() == "Form91")
                seenLabel2 << w.caption("Label2");
        };
        printList(prog.reg, {"Form92", "Form90", "Form91"});

        QCOMPARE(prog.printer.printed, QStringList({"Form92", "Form90", "Form91"}));
        QCOMPARE(prog.live(), QStringList({"Form1", "Form92", "Form90", "Form91"}));
        QCOMPARE(seenLabel2, QStringList{"chargée"});
        for (const char* n : {"Form90", "Form91", "Form92"}) {
            QVERIFY(prog.page(n));
            QVERIFY(!prog.page(n)->isVisible());
            QCOMPARE((*loads)[n], 1);
        }
        QVERIFY(prog.host.messages.isEmpty());

        // A second run finds them live: nothing is created, no Load runs.
        printList(prog.reg, {"Form90", "Form91"});
        QCOMPARE(prog.live(), QStringList({"Form1", "Form92", "Form90", "Form91"}));
        QCOMPARE((*loads)["Form90"], 1);
        QCOMPARE((*loads)["Form91"], 1);
    }

    void liveWindowsKeepStateVisibilityAndPlace()
    {
        oxtest::Program prog;
        auto loads = std::make_shared<std::map<QString, int>>();
        addFixture(prog.reg, loads);
        prog.start();
        prog.reg.show("Form90");
        PageWindow* shown = prog.page("Form90");
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        shown->move(shown->pos() + QPoint(37, 21));  // the user moved it
        const QPoint place = shown->pos();
        LiveWindow* shownLive = prog.reg.live("Form90");

        printList(prog.reg, {"Form91", "Form90"});
        QCOMPARE(prog.printer.printed, QStringList({"Form91", "Form90"}));
        QCOMPARE(prog.reg.live("Form90"), shownLive);
        QCOMPARE(prog.page("Form90"), shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->pos(), place);
        QVERIFY(!prog.visible("Form91"));

        // The pop-up shown later is the printed instance, with its state.
        LiveWindow* printed = prog.reg.live("Form91");
        printed->setText("Text1", "7,5");
        prog.reg.show("Form91");
        QCOMPARE(prog.reg.live("Form91"), printed);
        QVERIFY(prog.visible("Form91"));
        QCOMPARE(printed->text("Text1"), QStringLiteral("7,5"));
        QCOMPARE((*loads)["Form91"], 1);
        QCOMPARE(prog.live(), QStringList({"Form1", "Form90", "Form91"}));
    }

    void failedSheets_data()
    {
        QTest::addColumn<QStringList>("failFor");
        QTest::addColumn<bool>("failAll");
        QTest::addColumn<bool>("noBackend");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("first window") << QStringList{"Form92"} << false << false << QStringList{"Form90", "Form91"};
        QTest::newRow("middle window") << QStringList{"Form90"} << false << false << QStringList{"Form92", "Form91"};
        QTest::newRow("two windows") << QStringList{"Form92", "Form91"} << false << false << QStringList{"Form90"};
        QTest::newRow("every window") << QStringList{} << true << false << QStringList{};
        QTest::newRow("no printer backend") << QStringList{} << false << true << QStringList{};
    }

    void failedSheets()
    {
        QFETCH(QStringList, failFor);
        QFETCH(bool, failAll);
        QFETCH(bool, noBackend);
        QFETCH(QStringList, printed);
        const QStringList list{"Form92", "Form90", "Form91"};

        oxtest::Program prog;
        addFixture(prog.reg, std::make_shared<std::map<QString, int>>());
        prog.start();
        for (const QString& f : failFor)
            prog.printer.failFor.insert(f);
        prog.printer.failAll = failAll;
        if (noBackend)
            prog.reg.setPrintBackend(nullptr);
        // Each message comes at the moment of its failure, before the next sheet.
        std::vector<qsizetype> messagesBefore;
        prog.printer.inspect = [&](const LiveWindow&) { messagesBefore.push_back(prog.host.messages.size()); };

        printList(prog.reg, list);

        const qsizetype failures = list.size() - printed.size();
        QCOMPARE(prog.printer.printed, printed);
        QCOMPARE(prog.host.messages, QStringList(int(failures), QStringLiteral("Impossible d'imprimer la feuille.")));
        if (!noBackend) {
            QCOMPARE(prog.printer.attempted, list);
            qsizetype expected = 0;
            for (int i = 0; i < list.size(); ++i) {
                QCOMPARE(messagesBefore[size_t(i)], expected);
                if (failAll || failFor.contains(list[i]))
                    ++expected;
            }
        }
        // Failed or not, every window is live and hidden afterwards.
        QCOMPARE(prog.live(), QStringList({"Form1", "Form92", "Form90", "Form91"}));
        for (const QString& n : list)
            QVERIFY(!prog.visible(n));
    }

    void windowThatUnloadsItselfWhileCreatedIsAFailedSheet()
    {
        oxtest::Program prog;
        addFixture(prog.reg, std::make_shared<std::map<QString, int>>());
        prog.start();
        printList(prog.reg, {"Form94", "Form90"});
        QCOMPARE(prog.printer.printed, QStringList{"Form90"});
        QCOMPARE(prog.host.messages, QStringList{"Impossible d'imprimer la feuille."});
        QCOMPARE(prog.live(), QStringList({"Form1", "Form90"}));
    }

    void defaultPrinterBackendFailsEverySheetAtOnce_data()
    {
        QTest::addColumn<int>("server");  // -1 none, else a TestServer::Mode
        QTest::newRow("no server") << -1;
        QTest::newRow("server that never answers") << int(TestServer::Silent);
        QTest::newRow("server that answers a byte at a time") << int(TestServer::Trickle);
    }

    void defaultPrinterBackendFailsEverySheetAtOnce()
    {
        // A printing system that refuses the connection, one that accepts it
        // and never answers, or one whose answer never ends: the printer is
        // looked up once per list, within the bound of one request however
        // often bytes come, and every sheet of the list fails with its
        // message. The program's events go on meanwhile.
        QFETCH(int, server);
        TestServer listener(server == TestServer::Trickle ? TestServer::Trickle : TestServer::Silent);
        if (server >= 0) {
            QVERIFY(listener.port() > 0);
            const QByteArray address = "127.0.0.1:" + QByteArray::number(listener.port());
            cupsSetServer(address.constData());
        }
        const auto restore = qScopeGuard([] { cupsSetServer(nullptr); });
        oxtest::Program prog;
        DefaultPrinterBackend printer(300);
        prog.reg.setPrintBackend(&printer);
        addFixture(prog.reg, std::make_shared<std::map<QString, int>>());
        prog.start();
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);

        // Connections the printing system was asked for by one list.
        auto connectionsFor = [&](const QStringList& list) {
            prog.host.messages.clear();
            printList(prog.reg, list);
            const int n = listener.takeConnections();
            return n;
        };
        QElapsedTimer clock;
        clock.start();
        const int forOne = connectionsFor({"Form90"});
        QCOMPARE(prog.host.messages, QStringList(1, QStringLiteral("Impossible d'imprimer la feuille.")));
        const QStringList seven{"Form90", "Form91", "Form92", "Form90", "Form91", "Form92", "Form90"};
        const int forSeven = connectionsFor(seven);
        QCOMPARE(prog.host.messages, QStringList(7, QStringLiteral("Impossible d'imprimer la feuille.")));
        // One look-up for the whole list, whatever its length; without a bound
        // each request would wait a minute or more, and the trickling server
        // for ever.
        QCOMPARE(forSeven, forOne);
        if (server >= 0) {
            QCOMPARE(forOne, 1);
            QVERIFY2(ticks > 0, "no event was handled while the printing system was waited for");
        }
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(prog.live(), QStringList({"Form1", "Form90", "Form91", "Form92"}));
        QVERIFY(!prog.visible("Form90"));
    }

    void printErrorIsAModalBoxWithOneOkButton()
    {
        // The real view host: each box must be closed before the next sheet.
        QtViewHost host;
        oxtest::RecordingPrinter printer;
        printer.failAll = true;
        Registry reg(&host);
        reg.setPrintBackend(&printer);
        addFixture(reg, std::make_shared<std::map<QString, int>>());

        int boxes = 0;
        QStringList problems;
        std::function<void()> answer = [&] {
            auto* box = dynamic_cast<PageMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, answer);
                return;
            }
            ++boxes;
            if (printer.attempted.size() != boxes)
                problems << QStringLiteral("box %1 open after %2 sheets").arg(boxes).arg(printer.attempted.size());
            if (box->windowTitle() != QStringLiteral("Ouvrix mur de clôture"))
                problems << "title " + box->windowTitle();
            const QList<QLabel*> texts = box->findChildren<QLabel*>();
            if (texts.size() != 1 || texts[0]->text() != QStringLiteral("Impossible d'imprimer la feuille."))
                problems << "text";
            const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
            if (buttons.size() != 1 || buttons[0]->text() != QStringLiteral("OK") || !buttons[0]->icon().isNull())
                problems << "buttons";
            if (!box->isModal() || box->windowModality() != Qt::ApplicationModal)
                problems << "not application-modal";
            QTest::mouseClick(buttons.value(0), Qt::LeftButton);
            if (boxes < 2)
                QTimer::singleShot(10, answer);
        };
        QTimer::singleShot(10, answer);
        printList(reg, {"Form90", "Form92"});
        QCOMPARE(boxes, 2);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void sheetsComeOutAsPdfPagesWithTextAsText()
    {
        if (tool("pdftotext").isEmpty() || tool("pdfinfo").isEmpty() || tool("pdfimages").isEmpty())
            QSKIP("poppler-utils (pdftotext, pdfinfo, pdfimages) is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("sheets.pdf");

        oxtest::Program prog;
        addFixture(prog.reg, std::make_shared<std::map<QString, int>>());
        prog.start();
        // The pop-up is never shown: its box and result label print what they hold.
        LiveWindow& popUp = prog.reg.window("Form91");
        popUp.setText("Text1", "12,5");
        popUp.setCaption("Label1", "Total 38,25");
        {
            PdfFileBackend file(pdf);
            prog.reg.setPrintBackend(&file);
            printList(prog.reg, {"Form90", "Form91", "Form92", "Form93"});
            QVERIFY(file.finish());
            QCOMPARE(file.pages(), 4);
        }
        QVERIFY(prog.host.messages.isEmpty());
        QVERIFY(!prog.visible("Form91"));

        QVERIFY(run(tool("pdfinfo"), {pdf}).contains(QRegularExpression("Pages: +4\\n")));
        const QString all = run(tool("pdftotext"), {"-layout", pdf, "-"});
        QCOMPARE(all.count(QChar('\f')), 4);
        const QStringList pages = all.split(QChar('\f'));
        QVERIFY2(pages[0].contains("Alpha") && pages[0].contains("Omega"), qPrintable(pages[0]));
        QVERIFY2(pages[0].contains(QStringLiteral("Précédent")), qPrintable(pages[0]));
        QVERIFY2(pages[1].contains("12,5") && pages[1].contains("Total 38,25") && pages[1].contains(QStringLiteral("chargée")),
                 qPrintable(pages[1]));
        QVERIFY2(pages[2].contains("Debout"), qPrintable(pages[2]));
        QVERIFY2(pages[3].contains("Gauche") && pages[3].contains("Droite"), qPrintable(pages[3]));

        // Artwork stays vector: no raster image anywhere in the file.
        const QStringList images = run(tool("pdfimages"), {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2);  // the two heading lines only

        // Orientation by shape; true size where the window fits: 6000 twips
        // between Alpha and Omega across, 3000 down, are 300 and 150 points.
        const QSizeF p1 = pageSize(pdf, 1), p3 = pageSize(pdf, 3), p4 = pageSize(pdf, 4);
        QVERIFY2(p1.width() > p1.height(), "a wide window prints across the page");
        QVERIFY2(p3.width() < p3.height(), "a tall window prints upright");
        QVERIFY2(p4.width() > p4.height(), "a very wide window prints across the page");
        auto w1 = wordsOf(pdf, 1);
        const Word* alpha = find(w1, "Alpha");
        const Word* omega = find(w1, "Omega");
        QVERIFY(alpha && omega);
        QVERIFY2(qAbs(omega->xMin - alpha->xMin - 300) < 1.0, qPrintable(QString::number(omega->xMin - alpha->xMin)));
        QVERIFY2(qAbs(omega->yMin - alpha->yMin - 150) < 1.0, qPrintable(QString::number(omega->yMin - alpha->yMin)));

        // Too wide for the page: scaled down to the printable width, in proportion.
        auto w4 = wordsOf(pdf, 4);
        const Word* left = find(w4, "Gauche");
        const Word* right = find(w4, "Droite");
        QVERIFY(left && right);
        const double span = right->xMin - left->xMin;  // 16000 twips = 800 points at true size
        QVERIFY2(span < 800 * 0.99 && span > 800 * 0.7, qPrintable(QString::number(span)));
        const double scale = span / 800;
        const double windowWidth = 1000 * scale;  // 20000 twips
        QVERIFY2(windowWidth <= p4.width() && windowWidth > p4.width() * 0.85, qPrintable(QString::number(windowWidth)));
    }
};

OX_TEST_MAIN(PrintingTest)
#include "test_printing.moc"
