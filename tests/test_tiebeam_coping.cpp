// The precast coping page Form55 and its pop-ups Form56 (zoom on the
// formwork) and Form38 (the raised middle, a window without a title bar):
// - navigation under real clicks, and the order of the back button's steps;
// - the three self-printing "Fichier" menus, with their own item names;
// - Form38's frame and the close-all routine over the three windows;
// - Enter on a fresh Form55, the long text with "milieu" over its gap, the
//   leader lines on the zoom, and a render of the three windows.
#include "tests/support/audit.h"
#include "tests/support/chapter.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"

#include <QMenu>
#include <QMenuBar>

#include <cmath>

using namespace ox;

using oxtest::Runs;

namespace {

const QStringList kWindows = {"Form55", "Form56", "Form38"};

// Points that no element covers, and points on elements away from their centre.
const char* kForm55Top = "Form55@5000,60";          // the strip above the picture
const char* kForm55Right = "Form55@10100,3000";     // right of the picture
const char* kForm55Picture = "Form55@3000,5000";    // the picture, away from the labels
const char* kForm55TextOnPicture = "Form55@1000,1900";  // the main text where it covers the picture
const char* kForm56Top = "Form56@5000,60";          // the strip above the picture
const char* kForm38Margin = "Form38@7300,1000";     // right of the picture, above the text

}  // namespace

class TiebeamCoping : public QObject {
    Q_OBJECT
private slots:
    // Each row: a script of clicks from a started program, then the live
    // windows in the order they became live, then those of them shown.
    void navigation_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        using L = QStringList;
        const L f1_55 = {"Form1", "Form55"};
        const L all = {"Form1", "Form55", "Form56", "Form38"};
        const L open = {"Cof2", "Form55.Label1", "Form55.Label4"};

        QTest::newRow("menu leaf opens the page") << L{"Cof2"} << f1_55 << f1_55;
        QTest::newRow("Zoom and milieu, each twice, one pop-up each")
            << L{"Cof2", "Form55.Label1", "Form55.Label1", "Form55.Label4", "Form55.Label4"} << all << all;
        QTest::newRow("back with both pop-ups") << open + L{"Form55.Command1"} << L{"Form1"} << L{"Form1"};
        QTest::newRow("back with no pop-up") << L{"Cof2", "Form55.Command1"} << L{"Form1"} << L{"Form1"};
        QTest::newRow("Fermer leaves both pop-ups open") << open + L{"Form55>q"} << L{"Form1", "Form56", "Form38"}
                                                         << L{"Form1", "Form56", "Form38"};
        QTest::newRow("the strip above the picture closes both") << open + L{kForm55Top} << f1_55 << f1_55;
        QTest::newRow("the background right of the picture closes both") << open + L{kForm55Right} << f1_55 << f1_55;
        QTest::newRow("the picture closes both") << open + L{kForm55Picture} << f1_55 << f1_55;
        QTest::newRow("the picture with one pop-up live") << L{"Cof2", "Form55.Label4", "Form55.Image1"} << f1_55
                                                           << f1_55;
        QTest::newRow("the main text leaves them open, also over the picture")
            << open + L{"Form55.Label2", kForm55TextOnPicture} << all << all;
        QTest::newRow("Form56's labels leave it open")
            << L{"Cof2", "Form55.Label1", "Form56.Label1", "Form56.Label2", "Form56.Label3"}
            << L{"Form1", "Form55", "Form56"} << L{"Form1", "Form55", "Form56"};
        QTest::newRow("Form56 closes on its picture") << open + L{"Form56.Image1"} << L{"Form1", "Form55", "Form38"}
                                                      << L{"Form1", "Form55", "Form38"};
        QTest::newRow("Form56 closes on the strip above its picture")
            << open + L{kForm56Top} << L{"Form1", "Form55", "Form38"} << L{"Form1", "Form55", "Form38"};
        QTest::newRow("Form56 Fermer") << open + L{"Form56>q"} << L{"Form1", "Form55", "Form38"}
                                       << L{"Form1", "Form55", "Form38"};
        QTest::newRow("Form38's text leaves it open") << L{"Cof2", "Form55.Label4", "Form38.Label1"}
                                                      << L{"Form1", "Form55", "Form38"} << L{"Form1", "Form55", "Form38"};
        QTest::newRow("Form38 closes on its picture") << open + L{"Form38.Image1"} << L{"Form1", "Form55", "Form56"}
                                                      << L{"Form1", "Form55", "Form56"};
        QTest::newRow("Form38 closes on its background") << open + L{kForm38Margin} << L{"Form1", "Form55", "Form56"}
                                                         << L{"Form1", "Form55", "Form56"};
        QTest::newRow("Form38 Fermer") << open + L{"Form38>Fermer"} << L{"Form1", "Form55", "Form56"}
                                       << L{"Form1", "Form55", "Form56"};
        QTest::newRow("the close-all routine takes all three") << open + L{"Form1.Image1"} << L{"Form1"} << L{"Form1"};
        QTest::newRow("the close-all routine after Fermer") << open + L{"Form55>q", "Form1.Image1"} << L{"Form1"}
                                                             << L{"Form1"};
    }
    void navigation()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectScript(script, live, shown);
    }

    // The back button, the background and the picture: Form38 goes first,
    // then Form56; the back button then unloads the page.
    void unloadOrders_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("trace");
        using L = QStringList;
        const L open = {"Cof2", "Form55.Label1", "Form55.Label4"};
        QTest::newRow("back") << open << "Form55.Command1" << L{"unload Form38", "unload Form56", "unload Form55"};
        QTest::newRow("back, Zoom opened last")
            << L{"Cof2", "Form55.Label4", "Form55.Label1"} << "Form55.Command1"
            << L{"unload Form38", "unload Form56", "unload Form55"};
        QTest::newRow("back with no pop-up") << L{"Cof2"} << "Form55.Command1" << L{"unload Form55"};
        QTest::newRow("picture") << open << "Form55.Image1" << L{"unload Form38", "unload Form56"};
        QTest::newRow("main text") << open << "Form55.Label2" << L{};
        QTest::newRow("Zoom again") << open << "Form55.Label1" << L{"raise Form56"};
    }
    void unloadOrders()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, click);
        QFETCH(QStringList, trace);
        oxtest::StepRecorder rec;
        rec.run(before);
        rec.clear();
        rec.run({click});
        QCOMPARE(rec.log(), trace);
    }

    // Each window prints itself alone from its own menu, whatever else is open.
    void selfPrinting_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("live");
        using L = QStringList;
        const L all = {"Form1", "Form55", "Form56", "Form38"};
        QTest::newRow("Form55 alone") << L{"Cof2"} << "Form55" << "i" << L{"Form1", "Form55"};
        QTest::newRow("Form55 with its pop-ups") << L{"Cof2", "Form55.Label1", "Form55.Label4"} << "Form55" << "i"
                                                 << all;
        QTest::newRow("Form56") << L{"Cof2", "Form55.Label1", "Form55.Label4"} << "Form56" << "i" << all;
        QTest::newRow("Form38") << L{"Cof2", "Form55.Label1", "Form55.Label4"} << "Form38" << "Imprimer" << all;
        QTest::newRow("Form38 with Form55 closed") << L{"Cof2", "Form55.Label4", "Form55>q"} << "Form38" << "Imprimer"
                                                   << L{"Form1", "Form38"};
    }
    void selfPrinting()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, window);
        QFETCH(QString, entry);
        QFETCH(QStringList, live);
        oxtest::expectPrint(before, window, entry, QStringList{window}, live, live);
    }

    // A failed sheet shows the print-error message once; the window stays.
    void failedSheetIsReported()
    {
        oxtest::Program prog;
        prog.printer.failAll = true;
        prog.start();
        prog.run({"Cof2", "Form55.Label4", "Form38>Imprimer"});
        QCOMPARE(prog.printer.attempted, QStringList{"Form38"});
        QCOMPARE(prog.host.messages, QStringList{"Impossible d'imprimer la feuille."});
        QVERIFY(prog.visible("Form38"));
    }

    // The "Fichier" menus as the user sees them; the item names are each
    // window's own (checked by choosing them above).
    void fileMenus()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Cof2", "Form55.Label1", "Form55.Label4"});
        for (const QString& w : kWindows) {
            QMenuBar* bar = prog.page(w)->menuBar();
            QVERIFY2(bar, qPrintable(w));
            QCOMPARE(bar->actions().size(), 1);
            QCOMPARE(bar->actions().front()->text(), QString("Fichier"));
            QStringList items;
            for (QAction* a : bar->actions().front()->menu()->actions())
                items << (a->isSeparator() ? "-" : a->text());
            QCOMPARE(items, (QStringList{"Imprimer", "-", "Fermer"}));
        }
        QCOMPARE(prog.page("Form55")->windowTitle(), QString("Cadette préfa"));
        QCOMPARE(prog.page("Form56")->windowTitle(), QString("Zoom"));
    }

    // Form38 has no caption: no title bar, its menu bar at its top edge, and
    // an empty caption for the close-all routine, which still unloads it.
    void form38HasNoTitleBar()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Cof2", "Form55.Label4"});
        PageWindow* p = prog.page("Form38");
        QVERIFY(!p->titleBar());
        QVERIFY(prog.page("Form55")->titleBar());
        QCOMPARE(p->windowTitle(), QString());
        QCOMPARE(prog.reg.live("Form38")->caption(), QString());
        QVERIFY(p->menuBar());
        const int barTop = p->menuBar()->mapTo(p, QPoint(0, 0)).y();
        QVERIFY2(barTop <= 2, qPrintable(QString("menu bar at %1").arg(barTop)));
        QVERIFY(p->canvas()->mapTo(p, QPoint(0, 0)).y() >= barTop + p->menuBar()->height());
        QCOMPARE(p->canvas()->size(), QSize(7830 / kTwipsPerPixel, 6135 / kTwipsPerPixel));
        prog.run({"Form1.Image1"});
        QCOMPARE(prog.live(), QStringList{"Form1"});
    }

    // On a fresh Form55 the back button has the focus: Enter closes the page
    // with its live pop-ups.
    void enterOnAFreshForm55ClosesIt()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Cof2", "Form55.Label1", "Form55.Label4", "Form55>q", "Cof2"});
        PageWindow* page = prog.page("Form55");
        QVERIFY(QTest::qWaitForWindowActive(page));
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, page->widgetFor("Command1"));
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(prog.live(), QStringList{"Form1"});
    }

    // The main text: 420 characters with its runs; "milieu" covers the 12
    // blanks on the line that ends "plus haut au", one blank after it, and
    // the full stop follows the word; the last sentence opens a line.
    void milieuLiesOverItsGap()
    {
        oxtest::expectLongText("Form55", "Label2", 420, Runs{{297, 12}, {310, 4}}, {"Remplissez", "Le"});
        Registry reg;
        const PageDef& d = reg.definition("Form55");
        const Element* text = d.find("Label2");
        const Element* link = d.find("Label4");
        QCOMPARE(text->font.centiPoints, 825);
        QCOMPARE(link->font.centiPoints, 975);
        QCOMPARE(text->caption.left(96),
                 QString("Remplissez complètement votre chaînage à ras des planches avec du béton dosé à 350 K/m3 de "
                         "béton"));
        QCOMPARE(text->caption.mid(96, 3), QString("  s"));
        QVERIFY(text->caption.left(297).endsWith("en le laissant un peu plus haut au"));
        QCOMPARE(text->caption.mid(309, 1), QString("."));
        // No blue line under "milieu"; one under "Zoom".
        for (const Element& e : d.elements)
            if (e.kind == Kind::Line)
                QVERIFY2(!(std::abs(e.y1 - (link->rect.top + 240)) < 30 && e.x1 < link->rect.right() &&
                           e.x2 > link->rect.left),
                         qPrintable(e.name + " underlines milieu"));
        oxtest::expectLinkOverGap("Form55", "Label4", "Label2");
        oxtest::expectAuditClean("Form55");
    }

    // The leader lines of the zoom end on what their labels name.
    void leaderLinesEndOnTheirDetails_data()
    {
        QTest::addColumn<QString>("lineName");
        QTest::addColumn<bool>("firstEnd");
        QTest::addColumn<QString>("detail");
        QTest::newRow("clamp right of the corner") << "Line5" << true << "clamp";
        QTest::newRow("clamp left of the corner") << "Line4" << false << "clamp";
        QTest::newRow("face of the near board") << "Line3" << true << "timber";
        QTest::newRow("top edge of the far board") << "Line2" << false << "timber";
        QTest::newRow("concrete") << "Line1" << true << "tiebeam";
    }
    void leaderLinesEndOnTheirDetails()
    {
        QFETCH(QString, lineName);
        QFETCH(bool, firstEnd);
        QFETCH(QString, detail);
        oxtest::expectLeaderEnd("Form56", lineName, firstEnd, "Image1", detail);
    }

    // The page from its menu leaf and both pop-ups: the audit, the artwork
    // and a render at 1x and 2x (written to PNG for looking at when
    // OUVRIX_RENDER_DIR is set).
    void windowsRenderComplete()
    {
        oxtest::expectRenders({"Cof2", "Form55.Label1", "Form55.Label4"}, kWindows);
        Registry reg;
        QVERIFY(reg.definition("Form55").kind == WindowKind::GuidePage);
        for (const QString& w : kWindows)
            QVERIFY(!reg.definition(w).appIcon);
    }
};

OX_TEST_MAIN(TiebeamCoping)
#include "test_tiebeam_coping.moc"
