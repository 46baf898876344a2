// The wall-marking page Form11 with its top view Form14, and the starter-bar
// pages Form17, Form18 and Form19: how the windows open and close under real
// clicks (the Load of Form11 included), their print entries, their long texts
// and their artwork, and a render of the five windows.
#include "tests/support/audit.h"
#include "tests/support/chapter.h"

#include "engine/fonts.h"
#include "kit/chapter.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSvgRenderer>

using namespace ox;

namespace {

// The window set that the layout audit, the artwork check and the render share. The artwork check
// also counts pictures over this list, so adding a window here changes the total it expects.
const QStringList kWindows = {"Form11", "Form14", "Form17", "Form18", "Form19"};

using oxtest::Runs;
using oxtest::longRuns;

}  // namespace

// Drives the five windows through a fresh oxtest::Program in most tests, so no window or printer
// state carries over from one row to the next. The click tests compare which windows are live and
// which are visible, since a print can make a window live without showing it. The text, artwork
// and leader line tests read the definitions from a Registry and open nothing. Qt Test pairs each
// slot with the slot of the same name ending in _data, and runs it once per row.
class FoundationMarkingTest : public QObject {
    Q_OBJECT

private slots:
    // ---- Navigation, with real clicks ----

    void navigation_data()
    {
        // A script step is a bare menu leaf of Form1, a control as "Form11.Label1", a menu entry
        // as "Form11>f", or a point of a window as "Form11@7400,5000".
        QTest::addColumn<QStringList>("script");
        // Live windows include the hidden ones, so this list is longer than the visible one in the
        // rows where a print has created windows without showing them.
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("visible");

        // Form11 and its top view Form14.
        QTest::newRow("11: leaf opens the page alone") << QStringList{"Tldm"} << QStringList{"Form1", "Form11"}
                                                       << QStringList{"Form1", "Form11"};
        // The second click finds Form14 already live. A second copy would show up as an extra
        // entry in the live list.
        QTest::newRow("11: Vue de dessus twice, one top view")
            << QStringList{"Tldm", "Form11.Label1", "Form11.Label1"} << QStringList{"Form1", "Form11", "Form14"}
            << QStringList{"Form1", "Form11", "Form14"};
        // Command1 takes Form14 down together with Form11, while the menu entry f in the Fermer
        // row below unloads Form11 only. The two ways of leaving the page are deliberately told
        // apart by these rows.
        QTest::newRow("11: back with the top view open removes both")
            << QStringList{"Tldm", "Form11.Label1", "Form11.Command1"} << QStringList{"Form1"} << QStringList{"Form1"};
        QTest::newRow("11: back without the top view")
            << QStringList{"Tldm", "Form11.Command1"} << QStringList{"Form1"} << QStringList{"Form1"};
        QTest::newRow("11: Fermer leaves the top view open")
            << QStringList{"Tldm", "Form11.Label1", "Form11>f"} << QStringList{"Form1", "Form14"}
            << QStringList{"Form1", "Form14"};
        // After Fermer, Form11 is no longer live, so the second Tldm has to load it again. That
        // Load is what unloads the Form14 left over from the first visit.
        QTest::newRow("11: reopened after Fermer, the Load removes the top view")
            << QStringList{"Tldm", "Form11.Label1", "Form11>f", "Tldm"} << QStringList{"Form1", "Form11"}
            << QStringList{"Form1", "Form11"};
        // The same cleanup must reach a Form14 that was created by printing and has not been on
        // screen. Checking only visible windows before unloading would leave it in the live list.
        QTest::newRow("11: reopened after a print and Fermer, the Load removes the hidden top view")
            << QStringList{"Tldm", "Form11>Imprimerrubric", "Form11>f", "Tldm"} << QStringList{"Form1", "Form11"}
            << QStringList{"Form1", "Form11"};
        // Form11 is still loaded when the leaf is chosen again, so no Load runs and Form14
        // survives. Compare the row where Fermer comes in between.
        QTest::newRow("11: leaf while open only brings it forward")
            << QStringList{"Tldm", "Form11.Label1", "Tldm"} << QStringList{"Form1", "Form11", "Form14"}
            << QStringList{"Form1", "Form11", "Form14"};
        QTest::newRow("11: picture, text and background leave the top view open")
            << QStringList{"Tldm", "Form11.Label1", "Form11.Image1", "Form11.Label2", "Form11@7400,5000"}
            << QStringList{"Form1", "Form11", "Form14"} << QStringList{"Form1", "Form11", "Form14"};
        // Form14 stays open on a click beside its picture, unlike Form18, whose strip at nearly
        // the same point closes it. A close handler shared by both windows would break one of the
        // two rows.
        QTest::newRow("14: its labels and the bare strip do not close it")
            << QStringList{"Tldm", "Form11.Label1", "Form14.Label1", "Form14.Label2", "Form14.Label3",
                           "Form14@3000,6300"}
            << QStringList{"Form1", "Form11", "Form14"} << QStringList{"Form1", "Form11", "Form14"};
        QTest::newRow("14: its picture closes it")
            << QStringList{"Tldm", "Form11.Label1", "Form14.Image1"} << QStringList{"Form1", "Form11"}
            << QStringList{"Form1", "Form11"};
        // The point lies on the line drawn over Image1. The line must not take the click itself,
        // or the picture would not receive it and Form14 would stay open.
        QTest::newRow("14: the leader line over the picture reaches the picture")
            << QStringList{"Tldm", "Form11.Label1", "Form14@3360,3360"} << QStringList{"Form1", "Form11"}
            << QStringList{"Form1", "Form11"};
        // Printing needs a live Form14, so it is created, but it stays out of the visible list
        // because the user did not open it.
        QTest::newRow("11: print makes the top view live hidden")
            << QStringList{"Tldm", "Form11>Imprimerrubric"} << QStringList{"Form1", "Form11", "Form14"}
            << QStringList{"Form1", "Form11"};
        // The back button unloads Form14 by its being live, not by its being shown; otherwise a
        // hidden window would remain after Form11 has gone.
        QTest::newRow("11: back unloads a top view never seen")
            << QStringList{"Tldm", "Form11>Imprimerrubric", "Form11.Command1"} << QStringList{"Form1"}
            << QStringList{"Form1"};

        // Form17, its top view Form18 and its section page Form19.
        QTest::newRow("17: leaf opens the page alone") << QStringList{"App"} << QStringList{"Form1", "Form17"}
                                                       << QStringList{"Form1", "Form17"};
        QTest::newRow("17: Vue de dessus and Coupe, twice each")
            << QStringList{"App", "Form17.Label1", "Form17.Label5", "Form17.Label1", "Form17.Label5"}
            << QStringList{"Form1", "Form17", "Form18", "Form19"} << QStringList{"Form1", "Form17", "Form18", "Form19"};
        // Form18 belongs to the page and goes with it, whereas Form19 is a page of its own with
        // its own way back. It therefore outlives Form17.
        QTest::newRow("17: back removes the top view, leaves the section")
            << QStringList{"App", "Form17.Label1", "Form17.Label5", "Form17.Command1"}
            << QStringList{"Form1", "Form19"} << QStringList{"Form1", "Form19"};
        QTest::newRow("17: background closes the top view")
            << QStringList{"App", "Form17.Label1", "Form17@9000,4000"} << QStringList{"Form1", "Form17"}
            << QStringList{"Form1", "Form17"};
        // Form19 is open here to show that the background click is aimed at Form18 alone, and that
        // it does no harm when Form18 is not live.
        QTest::newRow("17: background without the top view changes nothing")
            << QStringList{"App", "Form17.Label5", "Form17@9000,4000"} << QStringList{"Form1", "Form17", "Form19"}
            << QStringList{"Form1", "Form17", "Form19"};
        QTest::newRow("17: picture, text and 10cm labels leave the top view open")
            << QStringList{"App", "Form17.Label1", "Form17.Image1", "Form17.Label2", "Form17.Label3", "Form17.Label4"}
            << QStringList{"Form1", "Form17", "Form18"} << QStringList{"Form1", "Form17", "Form18"};
        QTest::newRow("18: its 10cm labels do not close it")
            << QStringList{"App", "Form17.Label1", "Form18.Label1", "Form18.Label2"}
            << QStringList{"Form1", "Form17", "Form18"} << QStringList{"Form1", "Form17", "Form18"};
        // Unlike Form14, Form18 also closes on the area outside its picture; only its two labels
        // are inert.
        QTest::newRow("18: its white strip closes it")
            << QStringList{"App", "Form17.Label1", "Form18@3000,6250"} << QStringList{"Form1", "Form17"}
            << QStringList{"Form1", "Form17"};
        QTest::newRow("18: its picture closes it")
            << QStringList{"App", "Form17.Label1", "Form18.Image1"} << QStringList{"Form1", "Form17"}
            << QStringList{"Form1", "Form17"};
        QTest::newRow("19: back shows the page again")
            << QStringList{"App", "Form17.Label5", "Form19.Command1"} << QStringList{"Form1", "Form17"}
            << QStringList{"Form1", "Form17"};
        // Form17's own back button has already unloaded it, so Form19's back button must create
        // the page again rather than merely raise it.
        QTest::newRow("19: back after the page was closed makes it anew")
            << QStringList{"App", "Form17.Label5", "Form17.Command1", "Form19.Command1"}
            << QStringList{"Form1", "Form17"} << QStringList{"Form1", "Form17"};
        QTest::newRow("19: its pictures, labels and background do nothing")
            << QStringList{"App", "Form17.Label5", "Form19.Image1", "Form19.Image2", "Form19.Label1", "Form19.Label2",
                           "Form19@11000,5000"}
            << QStringList{"Form1", "Form17", "Form19"} << QStringList{"Form1", "Form17", "Form19"};
        QTest::newRow("17: print makes the top view and the section live hidden")
            << QStringList{"App", "Form17>Imprimerrubric"} << QStringList{"Form1", "Form17", "Form18", "Form19"}
            << QStringList{"Form1", "Form17"};
        // Form19 is live but was not shown, so after the back button the live list still holds it
        // while only Form1 is visible.
        QTest::newRow("17: back unloads a hidden top view, leaves the hidden section")
            << QStringList{"App", "Form17>Imprimerrubric", "Form17.Command1"} << QStringList{"Form1", "Form19"}
            << QStringList{"Form1"};
        // The link shows the Form19 that the print created. Form18, created by the same print,
        // must stay hidden, which is why the two lists differ by exactly that name.
        QTest::newRow("17: Coupe shows the hidden section")
            << QStringList{"App", "Form17>Imprimerrubric", "Form17.Label5"}
            << QStringList{"Form1", "Form17", "Form18", "Form19"} << QStringList{"Form1", "Form17", "Form19"};
    }

    void navigation()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, live);
        QFETCH(QStringList, visible);
        oxtest::expectScript(script, live, visible);
    }

    // A window that a print made live hidden is the one that its link shows.
    void printedPopUpIsShownNotMadeAnew_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("window");
        QTest::newRow("Form14") << "Form11" << "Label1" << "Form14";
        QTest::newRow("Form18") << "Form17" << "Label1" << "Form18";
        QTest::newRow("Form19") << "Form17" << "Label5" << "Form19";
    }

    void printedPopUpIsShownNotMadeAnew()
    {
        QFETCH(QString, page);
        QFETCH(QString, link);
        QFETCH(QString, window);
        oxtest::Program prog;
        prog.start();
        // The leaf has to come first, because the print entry sits in the page's own menu. The
        // print then leaves the window under test live but hidden, which is the starting state
        // this test needs.
        prog.run({page == "Form11" ? "Tldm" : "App", page + ">Imprimerrubric"});
        LiveWindow* hidden = prog.reg.live(window);
        QVERIFY(hidden && !hidden->isVisible());
        prog.click(page, link);
        // Comparing the pointers tells a reused window from a replacement with the same name,
        // which a comparison of names could not do. It also shows that the pointer is still the
        // live window before the next line uses it.
        QCOMPARE(prog.reg.live(window), hidden);
        QVERIFY(hidden->isVisible());
    }

    // Choosing the leaf while the page is open raises the same page; its Load
    // does not run again, so an open top view stays.
    void leafOnAnOpenPageKeepsTheSameInstance()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Tldm", "Form11.Label1"});
        LiveWindow* page = prog.reg.live("Form11");
        LiveWindow* top = prog.reg.live("Form14");
        // Both pointers were taken before this step. If the page were loaded afresh, its Load
        // would unload Form14 and the second comparison would fail even if a new Form11 looked the
        // same.
        prog.run({"Tldm"});
        QCOMPARE(prog.reg.live("Form11"), page);
        QCOMPARE(prog.reg.live("Form14"), top);

        prog.run({"App", "Form17.Label5"});
        LiveWindow* section = prog.reg.live("Form19");
        LiveWindow* bars = prog.reg.live("Form17");
        // Form19's back button is the other way to return to an open page. It must bring forward
        // the existing Form17 and unload Form19.
        prog.run({"Form19.Command1"});
        QCOMPARE(prog.reg.live("Form17"), bars);
        QVERIFY(!prog.reg.live("Form19"));
        // The pointer is only tested for null here, as its window has been unloaded. The test
        // shows that Form19 really was live earlier, without which its absence would prove
        // nothing.
        QVERIFY(section);
    }

    // The back buttons' steps run in their order, also after the first one
    // has unloaded the handler's own window.
    void backButtonStepOrder_data()
    {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("Form11") << QStringList{"Form11", "Form14"} << "Form11"
                                << QStringList{"unload Form11", "unload Form14"};
        // Form19 is opened as well, although no step for it is expected: its absence from the log
        // shows that the back button leaves it alone.
        QTest::newRow("Form17") << QStringList{"Form17", "Form19", "Form18"} << "Form17"
                                << QStringList{"unload Form17", "unload Form18"};
        QTest::newRow("Form19, page open") << QStringList{"Form17", "Form19"} << "Form19"
                                           << QStringList{"unload Form19", "raise Form17"};
        // With Form17 not live, a show step comes before the raise. In the row above, the page is
        // already live and only the raise is logged.
        QTest::newRow("Form19, page closed")
            << QStringList{"Form19"} << "Form19" << QStringList{"unload Form19", "show Form17", "raise Form17"};
    }

    void backButtonStepOrder()
    {
        QFETCH(QStringList, open);
        QFETCH(QString, page);
        QFETCH(QStringList, log);
        oxtest::StepRecorder rec;
        for (const QString& w : open)
            rec.registry().show(w);
        // Opening the windows goes through the same registry, so the log is emptied here.
        // Otherwise those earlier steps would stand in front of the button's own steps and the
        // comparison would fail.
        rec.clear();
        rec.run({page + ".Command1"});
        QCOMPARE(rec.log(), log);
    }

    // ---- Print entries ----

    void printLists_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("sheets");
        // The page itself is the first sheet and its dependent windows follow. The test below
        // relies on that position when it lets only the page fail.
        QTest::newRow("Form11") << "Tldm" << "Form11" << QStringList{"Form11", "Form14"};
        QTest::newRow("Form17") << "App" << "Form17" << QStringList{"Form17", "Form18", "Form19"};
    }

    void printLists()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, page);
        QFETCH(QStringList, sheets);
        {
            // Each of the three blocks has its own Program, so that printed sheets, messages and
            // the failure settings of one case cannot reach the next.
            oxtest::Program prog;
            prog.start();
            prog.run({leaf, page + ">Imprimerrubric"});
            QCOMPARE(prog.printer.printed, sheets);
            QVERIFY(prog.host.messages.isEmpty());
            QVERIFY(prog.visible(page));  // printing neither hides nor moves the page
        }
        {
            // Every sheet fails: one message each, one after the other, and
            // every window of the list stays live.
            oxtest::Program prog;
            prog.start();
            prog.printer.failAll = true;
            prog.run({leaf, page + ">Imprimerrubric"});
            // The attempted list is compared instead of the printed one, because a loop that
            // stopped at the first failure would attempt one sheet only. For Form17 all three
            // names must appear, and three messages with them.
            QCOMPARE(prog.printer.attempted, sheets);
            QCOMPARE(prog.host.messages, QStringList(sheets.size(), "Impossible d'imprimer la feuille."));
            for (const QString& w : sheets)
                QVERIFY2(prog.reg.live(w), qPrintable(w));
        }
        {
            // The first sheet fails, the others still print.
            oxtest::Program prog;
            prog.start();
            prog.printer.failFor = {page};
            prog.run({leaf, page + ">Imprimerrubric"});
            // The failing page is the first sheet, so mid(1) gives the rest: for Form17 that is
            // Form18 and Form19. One failure must give one message and must not end the loop.
            QCOMPARE(prog.printer.printed, sheets.mid(1));
            QCOMPARE(prog.host.messages.size(), 1);
        }
    }

    // The "Fichier" menus as the user sees them.
    void fileMenus_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("Form11") << "Tldm" << "Form11" << QStringList{"Imprimer rubrique", "-", "Fermer"};
        QTest::newRow("Form17: the print entry alone") << "App" << "Form17" << QStringList{"Imprimer rubrique"};
    }

    void fileMenus()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, page);
        QFETCH(QStringList, items);
        oxtest::Program prog;
        prog.start();
        prog.run({leaf});
        QMenuBar* bar = prog.page(page)->menuBar();
        QVERIFY(bar);
        // The menu bar must hold exactly one menu; the test then reads that menu through the first
        // action.
        QCOMPARE(bar->actions().size(), 1);
        QAction* file = bar->actions().front();
        QCOMPARE(file->text(), QString("Fichier"));
        QVERIFY(file->menu());
        QStringList seen;
        for (QAction* a : file->menu()->actions())
            seen << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(seen, items);
        // The three dependent windows are checked by definition, without opening them, and must
        // have no menu of their own.
        for (const QString& other : {"Form14", "Form18", "Form19"})
            QVERIFY2(prog.reg.definition(other).menus.empty(), qPrintable(other));
    }

    // ---- The pages open complete from the table of contents ----

    void entryPagesOpenComplete_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("elements");
        QTest::newRow("Tracer l'emplacement du mur")
            << "Tldm" << "Form11"
            << "Tracer l'emplacement des murs et mise en place des attentes pour poteaux dans parpaings" << 5;
        QTest::newRow("Attente pour poteaux") << "App" << "Form17" << "Attente pour poteaux" << 9;
    }

    void entryPagesOpenComplete()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, page);
        QFETCH(QString, caption);
        QFETCH(int, elements);
        oxtest::Program prog;
        prog.start();
        // The leaf is chosen from Form1 by name, as the table of contents would do it, so the test
        // covers the link from leaf to page as well as the page itself.
        prog.choose("Form1", leaf);
        QVERIFY(prog.visible(page));
        PageWindow* w = prog.page(page);
        QCOMPARE(w->windowTitle(), caption);
        // The count comes from the window's definition and includes every element in it, so one
        // added or dropped changes it even when no other test names that element.
        QCOMPARE(int(w->def().elements.size()), elements);
        QCOMPARE(w->def().kind, WindowKind::GuidePage);
        QWidget* back = w->widgetFor("Command1");
        QVERIFY(back);
        // The cast is not checked at run time, so Command1 has to be built as a button widget for
        // this line to be valid.
        QCOMPARE(static_cast<QAbstractButton*>(back)->text(), QString("<< Précédent"));
    }

    // ---- Texts ----

    void longTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<int>("length");
        QTest::addColumn<Runs>("runs");
        // Each run is a start and a length. The first here covers positions 148 to 173, so the
        // next word begins at 174; the second ends at 327, well before the end of the 490
        // characters.
        QTest::newRow("Form11.Label2") << "Form11"
                                       << "Tracez 2cm sur les planches, enfoncez des clous et tendez une autre ficelle"
                                       << 490 << Runs{{148, 26}, {294, 34}};
        // This run reaches the very end of the text, 214 + 8 = 222, so no word follows it and the
        // layout check below skips it.
        QTest::newRow("Form17.Label2") << "Form17" << "Prenez des barres de 10mm de diamètre (4 barres par poteau)"
                                       << 222 << Runs{{214, 8}};
        // The opening sentence is 81 characters long, so the run starts right after its full stop
        // and the next word begins at 81 + 20 = 101.
        QTest::newRow("Form19.Label2")
            << "Form19" << "Les attentes pour les poteaux doîvent être mises en place tous les 5m au maximum." << 155
            << Runs{{81, 20}};
    }

    void longTexts()
    {
        QFETCH(QString, window);
        QFETCH(QString, opening);
        QFETCH(int, length);
        QFETCH(Runs, runs);
        Registry reg;
        const Element* e = reg.definition(window).find("Label2");
        QVERIFY(e);
        QVERIFY(e->caption.startsWith(opening));
        QCOMPARE(int(e->caption.size()), length);
        QCOMPARE(longRuns(e->caption), runs);
        QCOMPARE(e->font.centiPoints, 975);
        QVERIFY(e->transparent);
        if (window == "Form11") {
            // The last sentence follows two blanks.
            QCOMPARE(e->caption.mid(455, 3), QString("  T"));
            QVERIFY(e->caption[454] != ' ');
        }
        // Every character is one of Windows-1252.
        for (QChar c : e->caption)
            QVERIFY2(c.unicode() < 0x100 || QString("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ").contains(c), qPrintable(QString(c)));

        // Each long run ends its line at the label's width and font, and the
        // whole text stands inside the label.
        const QRectF area = pixelRect(e->rect);
        const LabelLayout lay = layoutCaption(e->caption, e->font, area.width(), e->align);
        for (auto [start, len] : runs) {
            if (start + len == e->caption.size())
                continue;
            // The character after the run must start a line, at x = 0. If the label's width or
            // font changed, the blanks could end mid-line and push that word to the right, and the
            // message gives the position it landed on.
            const LabelLayout::Place next = lay.placeOf(start + len);
            QVERIFY2(next.line >= 0 && next.x == 0,
                     qPrintable(QString("run at %1 leaves the next word at x = %2").arg(start).arg(next.x)));
        }
        // Counts the lines that fit the label's height against those the layout made; one line too
        // many would be cut off at the bottom.
        QVERIFY(lay.visibleLines(area.height()) == int(lay.lines.size()));
    }

    void layoutAudit()
    {
        for (const QString& w : kWindows)
            oxtest::expectAuditClean(w);
    }

    // ---- Artwork ----

    // Every picture has its artwork, drawn at its bitmap's pixel size.
    void artwork()
    {
        Registry reg;
        int pictures = 0;
        for (const QString& w : kWindows) {
            for (const Element& e : reg.definition(w).elements) {
                if (e.kind != Kind::Picture)
                    continue;
                ++pictures;
                QVERIFY2(QFile::exists(e.image), qPrintable(e.image));
                QSvgRenderer svg(e.image);
                QVERIFY2(svg.isValid(), qPrintable(e.image));
                // The view box must equal the bitmap size recorded in the definition, since the
                // checks below derive the rectangle from the same two numbers.
                QCOMPARE(svg.viewBox().size(), QSize(e.imageWidth, e.imageHeight));
                // A stretched bitmap 100 pixels wide needs a rectangle of 104 pixels, one that is
                // not stretched a rectangle of exactly 100. The rectangle is kept in twips, hence
                // the factor.
                if (e.stretched) {
                    // Stretched bitmaps are 4 pixels smaller than their rectangle.
                    QCOMPARE(e.rect.width, (e.imageWidth + 4) * kTwipsPerPixel);
                    QCOMPARE(e.rect.height, (e.imageHeight + 4) * kTwipsPerPixel);
                } else {
                    QCOMPARE(e.rect.width, e.imageWidth * kTwipsPerPixel);
                    QCOMPARE(e.rect.height, e.imageHeight * kTwipsPerPixel);
                }
            }
        }
        // One picture in each of the five windows and a second one in Form19 make six. The total
        // also keeps the loop from passing when it has found no pictures.
        QCOMPARE(pictures, 6);
    }

    // Form14's leader line ends on the spirit level of the top view; the
    // other end is by the label "Niveau", off the picture's details.
    void leaderLineEndsOnTheLevel()
    {
        // The flag selects the line's first end, x1 and y1, as the one that must meet the level.
        // The check below therefore looks at x2 and y2.
        oxtest::expectLeaderEnd("Form14", "Line1", true, "Image1", "level");
        Registry reg;
        const PageDef& d = reg.definition("Form14");
        const Element* line = d.find("Line1");
        const Element* label = d.find("Label3");
        // The label end needs only to be near the label's top left corner: within 150 units across
        // and 300 down, in the units of the definition.
        QVERIFY(std::abs(line->x2 - label->rect.left) <= 150 && std::abs(line->y2 - label->rect.top) <= 300);
    }

    // The five windows render whole at 1x and 2x, as the screen shows them.
    void render()
    {
        // The script opens Form11, Form14, Form17, Form18 and Form19 in turn. Opening the second
        // page does not close the first, so the five windows are there together to be rendered.
        oxtest::expectRenders({"Tldm", "Form11.Label1", "App", "Form17.Label1", "Form17.Label5"}, kWindows);
    }
};

OX_TEST_MAIN(FoundationMarkingTest)
#include "test_foundation_marking.moc"
