// The posts pages Form37 and Form41: navigation under real clicks, the
// three print entries and "Fermer", Enter on a fresh Form37, the texts as
// laid out with the diameter sign, the leader lines drawn in Form41's
// picture under their labels, and a render of both windows.
#include "tests/support/audit.h"
#include "tests/support/chapter.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"

#include <QApplication>

#include <cmath>

using namespace ox;

namespace {

using oxtest::Runs;
using L = QStringList;

}  // namespace

class WallPosts : public QObject {
    Q_OBJECT
private slots:
    // Each row: a script of clicks from a started program, then the live
    // windows in the order they became live, then those of them shown.
    void navigation_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        const L f37 = {"Form1", "Form37"}, both = {"Form1", "Form37", "Form41"}, f41 = {"Form1", "Form41"};
        QTest::newRow("the leaf opens Form37") << L{"Pdp"} << f37 << f37;
        QTest::newRow("next shows Form41 over Form37") << L{"Pdp", "Form37.Command2"} << both << both;
        QTest::newRow("next twice makes one Form41") << L{"Pdp", "Form37.Command2", "Form37.Command2"} << both << both;
        QTest::newRow("Form41 back uncovers Form37") << L{"Pdp", "Form37.Command2", "Form41.Command1"} << f37 << f37;
        QTest::newRow("Form37 back leaves Form41 open") << L{"Pdp", "Form37.Command2", "Form37.Command1"} << f41 << f41;
        QTest::newRow("Fermer leaves Form41 open") << L{"Pdp", "Form37.Command2", "Form37>fe"} << f41 << f41;
        QTest::newRow("Form37's pictures, captions and background do nothing")
            << L{"Pdp", "Form37.Image1", "Form37.Image2", "Form37.Label1", "Form37.Label2", "Form37@5730,3000"} << f37
            << f37;
        QTest::newRow("Form41's picture, texts and background do nothing")
            << L{"Pdp", "Form37.Command2", "Form41.Image1", "Form41.Label1", "Form41.Label2", "Form41.Label3",
                 "Form41@9000,4000"}
            << both << both;
        QTest::newRow("the leaf again after Form37 closed opens a new one")
            << L{"Pdp", "Form37.Command2", "Form37.Command1", "Pdp"} << L{"Form1", "Form41", "Form37"}
            << L{"Form1", "Form41", "Form37"};
    }
    void navigation()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectScript(script, live, shown);
    }

    // The three print entries print their lists in order; a Form41 that was
    // not live stays live and hidden.
    void printLists_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        const L f37 = {"Form1", "Form37"}, both = {"Form1", "Form37", "Form41"};
        QTest::newRow("whole section, Form41 not live") << L{"Pdp"} << "rc" << L{"Form37", "Form41"} << both << f37;
        QTest::newRow("whole section with Form41 open")
            << L{"Pdp", "Form37.Command2"} << "rc" << L{"Form37", "Form41"} << both << both;
        QTest::newRow("the posts page alone") << L{"Pdp"} << "pp" << L{"Form37"} << f37 << f37;
        QTest::newRow("Ferraillage prints Form41, not Form37") << L{"Pdp"} << "f" << L{"Form41"} << both << f37;
    }
    void printLists()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, entry);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectPrint(before, "Form37", entry, printed, live, shown);
    }

    // A Form41 printed hidden is the one that "Suivant >>" shows later.
    void hiddenForm41IsShownByNext()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Pdp", "Form37>f"});
        QVERIFY(!prog.visible("Form41"));
        const PageWindow* printed = prog.page("Form41");
        QVERIFY(printed);
        prog.run({"Form37.Command2"});
        QCOMPARE(prog.page("Form41"), printed);
        QVERIFY(prog.visible("Form41"));
        QCOMPARE(prog.live(), (L{"Form1", "Form37", "Form41"}));
    }

    // With no printer, each sheet of the whole section reports its failure
    // once, Form37 first, and Form41 is still tried.
    void bothSheetsFail()
    {
        oxtest::Program prog;
        prog.printer.failAll = true;
        prog.start();
        prog.run({"Pdp", "Form37>rc"});
        QCOMPARE(prog.printer.attempted, (L{"Form37", "Form41"}));
        QCOMPARE(prog.host.messages, L(2, "Impossible d'imprimer la feuille."));
        QCOMPARE(prog.live(), (L{"Form1", "Form37", "Form41"}));
    }

    // The menu reads as written: "Imprimer" with its three entries, a
    // separator, "Fermer"; "f" is the print entry, "fe" closes.
    void menuItems()
    {
        Registry reg;
        const PageDef& d = reg.definition("Form37");
        QCOMPARE(d.menus.size(), size_t(1));
        const MenuItem& file = d.menus[0];
        QCOMPARE(file.caption, QString("Fichier"));
        QStringList names, captions;
        for (const MenuItem& m : file.children) {
            names << m.name;
            captions << m.caption;
        }
        QCOMPARE(names, (L{"Imprimer", "sep", "fe"}));
        QCOMPARE(captions, (L{"Imprimer", "-", "Fermer"}));
        names.clear();
        captions.clear();
        for (const MenuItem& m : file.children[0].children) {
            names << m.name;
            captions << m.caption;
        }
        QCOMPARE(names, (L{"rc", "pp", "f"}));
        QCOMPARE(captions, (L{"Rubrique complète", "Poteaux dans parpaings", "Ferraillage"}));
        QVERIFY(reg.definition("Form41").menus.empty());
    }

    // On a fresh Form37 the next button has the focus: Enter shows Form41
    // and leaves Form37 live beneath.
    void enterOnAFreshForm37PressesNext()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Pdp"});
        QVERIFY(QTest::qWaitForWindowActive(prog.page("Form37")));
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, prog.page("Form37")->widgetFor("Command2"));
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(prog.shown(), (L{"Form1", "Form37", "Form41"}));
    }

    // The texts, their runs of blanks and where their lines open.
    void longTexts_data()
    {
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<int>("length");
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<QStringList>("lineStarts");
        QTest::newRow("main text") << "Label3" << 261 << Runs{{117, 20}, {259, 2}} << L{"Le", "Coupez"};
        QTest::newRow("reinforcement annotation") << "Label1" << 43 << Runs{{24, 3}} << L{"Ferraillage", "4"};
    }
    void longTexts()
    {
        QFETCH(QString, labelName);
        QFETCH(int, length);
        QFETCH(Runs, runs);
        QFETCH(QStringList, lineStarts);
        // Runs of two blanks are not long runs; the main text ends with two.
        Runs longOnes;
        for (const auto& r : runs)
            if (r.second >= 3)
                longOnes << r;
        oxtest::expectLongText("Form41", labelName, length, longOnes, lineStarts);
        Registry reg;
        const QString c = reg.definition("Form41").find(labelName)->caption;
        for (const auto& r : runs)
            QCOMPARE(c.mid(r.first, r.second), blanks(r.second));
        QVERIFY(reg.definition("Form41").find("Label3")->caption.startsWith(
            "Le ferraillage des poteaux doit être introduit dans les parpaings d'angle"));
    }

    // Line1 crosses the "o" of "o10" on the second line of Label1, so that it
    // reads as the diameter sign.
    void diameterStrokeCrossesTheO()
    {
        Registry reg;
        const PageDef& d = reg.definition("Form41");
        const Element* lab = d.find("Label1");
        const Element* ln = d.find("Line1");
        QRectF box;
        for (const oxtest::GlyphBox& g : oxtest::glyphBoxes(*lab, lab->caption))
            if (g.ch == 'o' && g.line == 1)
                box = g.box;
        QVERIFY(!box.isNull());
        const double top = box.top() + 5, bottom = box.top() + 10;  // the x-height band at 8.25 pt
        auto xAt = [&](double y) {
            const double x1 = ln->x1 / 15.0, y1 = ln->y1 / 15.0, x2 = ln->x2 / 15.0, y2 = ln->y2 / 15.0;
            return x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        };
        for (double y : {top, bottom})
            QVERIFY2(xAt(y) > box.left() && xAt(y) < box.right(),
                     qPrintable(QString("stroke at x=%1 misses the o (%2..%3)")
                                    .arg(xAt(y))
                                    .arg(box.left())
                                    .arg(box.right())));
    }

    // The picture draws the two leader lines itself: a dark horizontal stroke
    // runs just below each annotation label, under the whole of its text, and
    // the text stands on white.
    void annotationsStandOnTheirLeaders_data()
    {
        QTest::addColumn<QString>("labelName");
        QTest::newRow("to the cage") << "Label1";
        QTest::newRow("to the starter bar") << "Label2";
    }
    void annotationsStandOnTheirLeaders()
    {
        QFETCH(QString, labelName);
        Registry reg;
        const PageDef& d = reg.definition("Form41");
        const Element* lab = d.find(labelName);
        const Element* pic = d.find("Image1");
        const QImage img = oxtest::artwork(*pic);
        QRectF ink;
        for (const oxtest::GlyphBox& g : oxtest::glyphBoxes(*lab, lab->caption)) {
            ink = ink.isNull() ? g.box : ink.united(g.box);
            const QPoint at = oxtest::inPicture(*pic, g.box.center().x() * 15, g.box.center().y() * 15).toPoint();
            QVERIFY2(img.pixelColor(at).lightness() > 200, qPrintable(QString("'%1' on dark ground").arg(g.ch)));
        }
        // Look for the stroke between the text's last line and 12 pixels below it.
        bool found = false;
        for (double y = ink.bottom(); y <= ink.bottom() + 12 && !found; y += 0.5) {
            int dark = 0, all = 0;
            for (double x = ink.left(); x <= ink.right(); x += 1, ++all) {
                const QPoint p = oxtest::inPicture(*pic, x * 15, y * 15).toPoint();
                if (img.pixelColor(p).lightness() < 110)
                    ++dark;
            }
            found = dark >= all * 9 / 10;
        }
        QVERIFY2(found, qPrintable("no leader stroke under " + labelName));
    }

    // Both windows from the leaf: each passes the layout audit, has its
    // artwork and renders at 1x and 2x.
    void windowsRenderComplete()
    {
        oxtest::expectRenders({"Pdp", "Form37.Command2"}, {"Form37", "Form41"});
        Registry reg;
        for (const QString& name : {"Form37", "Form41"}) {
            QVERIFY(reg.definition(name).kind == WindowKind::GuidePage);
            QVERIFY(!reg.definition(name).appIcon);
        }
    }
};

OX_TEST_MAIN(WallPosts)
#include "test_wall_posts.moc"
