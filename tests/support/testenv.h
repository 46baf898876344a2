// Test set-up: offscreen platform, 96 dpi, device pixel ratio 1, embedded
// fonts, a fixed locale; a view host that records message boxes instead of
// blocking, and a print backend that records sheets.
#pragma once

#include "engine/model.h"
#include "engine/pagepainter.h"
#include "engine/printing.h"
#include "engine/registry.h"
#include "view/icons.h"
#include "view/pagecanvas.h"
#include "view/pagewindow.h"
#include "view/viewhost.h"
#include "view/windowframe.h"

#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include <set>

namespace oxtest {

void pinEnvironment();
void setUpApplication(QApplication& app);

class RecordingHost : public ox::QtViewHost {
public:
    void messageBox(const QString& text) override { messages << text; }
    void quit() override { ++quits; }
    QStringList messages;
    int quits = 0;
};

class RecordingPrinter : public ox::PrintBackend {
public:
    bool printSheet(const ox::LiveWindow& w) override;
    QStringList printed;            // windows whose sheet was printed
    QStringList attempted;          // every sheet asked for
    std::set<QString> failFor;      // these windows' sheets fail
    bool failAll = false;
    std::function<void(const ox::LiveWindow&)> inspect;  // sees each sheet
};

// A registry with a recording host and printer, for one test.
struct Program {
    RecordingHost host;
    RecordingPrinter printer;
    ox::Registry reg{&host};
    Program() { reg.setPrintBackend(&printer); }
    ~Program();
    // Starts as the program does: Form1 live and shown.
    void start() { reg.show(QStringLiteral("Form1")); }
    ox::PageWindow* page(const QString& name) const;
    bool visible(const QString& name) const;
    // A real mouse click at the centre of an element (or at a client point in twips).
    void click(const QString& window, const QString& element);
    void clickAt(const QString& window, int xTwips, int yTwips);
    // Chooses a menu command of a window, as the user does.
    void choose(const QString& window, const QString& menuItem);
    QStringList live() const { return reg.liveNames(); }
    // The live windows that are shown, in the order they became live.
    QStringList shown() const;
    // Runs a little script of user actions:
    //   "Tlc"              a leaf of the table of contents (Form1's menu)
    //   "Form4.Label6"     a real click at the centre of an element
    //   "Form5@9000,4500"  a real click at a client point, in twips
    //   "Form4>f"          a menu command of a window
    void run(const QStringList& script);
};

// A menu as the user opens it (filled by then), for looking at its items.
QMenu* opened(QMenu* menu);

// The runs of three or more blanks of a caption, as (start, length).
using Runs = QList<QPair<int, int>>;
Runs longRuns(const QString& s);

// Laid-out glyph boxes of a label in client pixels.
struct GlyphBox {
    QRectF box;
    int line;
    QChar ch;
};
std::vector<GlyphBox> glyphBoxes(const ox::Element& e, const QString& caption);

}  // namespace oxtest

#define OX_TEST_MAIN(TestClass)                          \
    int main(int argc, char** argv)                      \
    {                                                    \
        oxtest::pinEnvironment();                        \
        QApplication app(argc, argv);                    \
        oxtest::setUpApplication(app);                   \
        TestClass tc;                                    \
        return QTest::qExec(&tc, argc, argv);            \
    }
