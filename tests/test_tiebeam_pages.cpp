// The tie-beam pages Form46, Form48 and Form50 and the pop-ups Form47 and
// Form49: how they open and close under real clicks, which parts close each
// pop-up, the order of the back buttons' steps, Enter on a fresh page, the
// long texts and the link "niveau" over its gap, the artwork under the
// leader lines and the labels, and a render of the five windows.
#include "tests/support/audit.h"
#include "tests/support/chapter.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"

#include <QApplication>

using namespace ox;

namespace {

const QStringList kWindows = {"Form46", "Form47", "Form48", "Form49", "Form50"};

using oxtest::Runs;
using L = QStringList;

}  // namespace

class TiebeamPages : public QObject {
    Q_OBJECT
private slots:
    // Each row: a script of clicks from a started program, then the live
    // windows in the order they became live, then those of them shown.
    void navigation_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        const L f46 = {"Form1", "Form46"}, f47 = {"Form1", "Form46", "Form47"};
        const L f48 = {"Form1", "Form48"}, f49 = {"Form1", "Form48", "Form49"};

        QTest::newRow("Ferraillage opens Form46") << L{"f"} << f46 << f46;
        QTest::newRow("Coffrage opens Form48") << L{"Cof"} << f48 << f48;
        QTest::newRow("Coulage opens Form50") << L{"Cou"} << L{"Form1", "Form50"} << L{"Form1", "Form50"};
        QTest::newRow("Zoom twice makes one Form47") << L{"f", "Form46.Label1", "Form46.Label1"} << f47 << f47;
        QTest::newRow("niveau twice makes one Form49") << L{"Cof", "Form48.Label4", "Form48.Label4"} << f49 << f49;
        QTest::newRow("the leaf of a live page leaves its pop-up open")
            << L{"f", "Form46.Label1", "f"} << f47 << f47;

        // Which parts of a pop-up close it, and which leave it open.
        QTest::newRow("Form47 closes on its picture") << L{"f", "Form46.Label1", "Form47.Image1"} << f46 << f46;
        QTest::newRow("Form47 closes on its picture's cut-off corner")
            << L{"f", "Form46.Label1", "Form47@60,6400"} << f46 << f46;
        QTest::newRow("Form47's annotation labels leave it open")
            << L{"f", "Form46.Label1", "Form47.Label1", "Form47.Label2"} << f47 << f47;
        QTest::newRow("a click on a leader line reaches Form47's picture")
            << L{"f", "Form46.Label1", "Form47@6840,2280"} << f46 << f46;
        for (const char* part : {"Form49.Image1", "Form49.Label1", "Form49.Label2", "Form49@100,3000",
                                 "Form49@6000,7300"})
            QTest::newRow(qPrintable(QString("Form49 closes on %1").arg(part)))
                << L{"Cof", "Form48.Label4", part} << f48 << f48;

        // Which parts of an owning page unload its pop-up.
        QTest::newRow("Form46's background unloads Form47") << L{"f", "Form46.Label1", "Form46@300,6000"} << f46 << f46;
        QTest::newRow("Form46's right margin unloads Form47")
            << L{"f", "Form46.Label1", "Form46@11300,3000"} << f46 << f46;
        QTest::newRow("Form46's picture unloads Form47") << L{"f", "Form46.Label1", "Form46.Image1"} << f46 << f46;
        QTest::newRow("Form46's main text unloads Form47") << L{"f", "Form46.Label1", "Form46.Label2"} << f46 << f46;
        QTest::newRow("Form46's note leaves Form47 open") << L{"f", "Form46.Label1", "Form46.Label3"} << f47 << f47;
        QTest::newRow("Form48's background unloads Form49")
            << L{"Cof", "Form48.Label4", "Form48@150,3000"} << f48 << f48;
        QTest::newRow("Form48's picture unloads Form49") << L{"Cof", "Form48.Label4", "Form48.Image1"} << f48 << f48;
        QTest::newRow("Form48's main text leaves Form49 open")
            << L{"Cof", "Form48.Label4", "Form48.Label1"} << f49 << f49;
        QTest::newRow("Form48's main text over the picture leaves Form49 open")
            << L{"Cof", "Form48.Label4", "Form48@5000,1900"} << f49 << f49;
        QTest::newRow("Form48's annotation labels leave Form49 open")
            << L{"Cof", "Form48.Label4", "Form48.Label2", "Form48.Label3"} << f49 << f49;

        // Back buttons and the page that stays alone.
        QTest::newRow("Form46 back unloads its pop-up too") << L{"f", "Form46.Label1", "Form46.Command1"} << L{"Form1"}
                                                            << L{"Form1"};
        QTest::newRow("Form48 back unloads its pop-up too")
            << L{"Cof", "Form48.Label4", "Form48.Command1"} << L{"Form1"} << L{"Form1"};
        QTest::newRow("Form50 does nothing but on its back button")
            << L{"Cou", "Form50.Image1", "Form50.Label1", "Form50@11300,3000"} << L{"Form1", "Form50"}
            << L{"Form1", "Form50"};
        QTest::newRow("one page's back leaves the other two open")
            << L{"f", "Cof", "Cou", "Form48.Command1"} << L{"Form1", "Form46", "Form50"}
            << L{"Form1", "Form46", "Form50"};
        QTest::newRow("the main window's background closes every page and pop-up")
            << L{"f", "Form46.Label1", "Cof", "Form48.Label4", "Cou", "Form1@100,100"} << L{"Form1"} << L{"Form1"};
    }
    void navigation()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectScript(script, live, shown);
    }

    // What one click does to the windows, in order: the back buttons unload
    // their page first, then the pop-up; a pop-up that is not live is left
    // alone, and a second show only brings the window forward.
    void stepOrders_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("trace");
        QTest::newRow("Form46 back: the page, then Form47")
            << L{"f", "Form46.Label1"} << "Form46.Command1" << L{"unload Form46", "unload Form47"};
        QTest::newRow("Form46 back without its pop-up") << L{"f"} << "Form46.Command1" << L{"unload Form46"};
        QTest::newRow("Form48 back: the page, then Form49")
            << L{"Cof", "Form48.Label4"} << "Form48.Command1" << L{"unload Form48", "unload Form49"};
        QTest::newRow("Form48 back without its pop-up") << L{"Cof"} << "Form48.Command1" << L{"unload Form48"};
        QTest::newRow("Form50 back") << L{"Cou"} << "Form50.Command1" << L{"unload Form50"};
        QTest::newRow("Zoom again only brings Form47 forward")
            << L{"f", "Form46.Label1"} << "Form46.Label1" << L{"raise Form47"};
        QTest::newRow("Ferraillage again only brings Form46 forward")
            << L{"f", "Form46.Label1"} << "f" << L{"raise Form46"};
        QTest::newRow("Form46's picture without its pop-up does nothing") << L{"f"} << "Form46.Image1" << L{};
    }
    void stepOrders()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, click);
        QFETCH(QStringList, trace);
        oxtest::expectStepOrder(before, click, trace);
    }

    // The back button holds the focus on a freshly opened page: Enter closes it.
    void enterOnAFreshPagePressesBack_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QString>("window");
        QTest::newRow("Ferraillage") << "f" << "Form46";
        QTest::newRow("Coffrage") << "Cof" << "Form48";
        QTest::newRow("Coulage") << "Cou" << "Form50";
    }
    void enterOnAFreshPagePressesBack()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, window);
        oxtest::Program prog;
        prog.start();
        prog.run({leaf});
        QVERIFY(QTest::qWaitForWindowActive(prog.page(window)));
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, prog.page(window)->widgetFor("Command1"));
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(prog.live(), L{"Form1"});
    }

    // The long texts have their lengths and runs of blanks, and each long run
    // ends its line as laid out at its label's width.
    void longTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<int>("length");
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<QStringList>("lineStarts");
        QTest::newRow("Form46") << "Form46" << "Label2" << 693 << Runs{{134, 22}, {270, 63}, {512, 89}}
                                << L{"Déposer", "Mettez", "Pour", "Comme"};
        QTest::newRow("Form48") << "Form48" << "Label1" << 322 << Runs{{186, 26}, {232, 15}} << L{"Pour", "Ensuite,"};
        QTest::newRow("Form50") << "Form50" << "Label1" << 426 << Runs{} << L{"Lors"};
    }
    void longTexts()
    {
        QFETCH(QString, window);
        QFETCH(QString, labelName);
        QFETCH(int, length);
        QFETCH(Runs, runs);
        QFETCH(QStringList, lineStarts);
        oxtest::expectLongText(window, labelName, length, runs, lineStarts);
    }

    // The three texts open with their given sentences, and Form50's two
    // blanks stand after its first 177 characters.
    void textsOpenAsWritten()
    {
        Registry reg;
        const QString c = reg.definition("Form50").find("Label1")->caption;
        QCOMPARE(c.mid(177, 2), QString("  "));
        QVERIFY(c[176] != ' ' && c[179] != ' ');
        QVERIFY(c.startsWith("Lors du coulage des poteaux et du chaînage, réalisez un béton plutôt crémeux que "
                             "trop liquide."));
        QVERIFY(reg.definition("Form46").find("Label2")->caption.startsWith(
            "Déposer le ferraillage sur la rangée de parpaings."));
        QVERIFY(reg.definition("Form48").find("Label1")->caption.startsWith(
            "Pour réaliser votre coffrage, il vous suffit de prendre des planches de 20,"));
    }

    // "niveau" covers the 15 blanks between "Ensuite, réglez leur" and "et
    // finissez": on the line where "Ensuite" opens, with the words on either
    // side close to it.
    void niveauLiesOverItsGap()
    {
        Registry reg;
        const PageDef& d = reg.definition("Form48");
        const Element* text = d.find("Label1");
        const Element* link = d.find("Label4");
        QVERIFY(link->font.italic);
        const QRectF area = pixelRect(text->rect);
        const LabelLayout lay = layoutCaption(text->caption, text->font, area.width(), text->align);
        const int gap = text->caption.indexOf("leur") + 4;
        QCOMPARE(text->caption.mid(gap, 15), blanks(15));
        const LabelLayout::Place before = lay.placeOf(gap - 1), after = lay.placeOf(gap + 15);
        const QRectF word = pixelRect(link->rect);
        const int linkLine = int((word.top() - area.top()) / lay.lineHeight);
        QCOMPARE(before.line, linkLine);
        QCOMPARE(after.line, linkLine);
        QCOMPARE(lay.placeOf(text->caption.indexOf("Ensuite")).x, 0.0);
        oxtest::expectLinkOverGap("Form48", "Label4", "Label1");
    }

    // Each leader line ends on the detail it names, in the picture under it.
    void leaderLinesEndOnTheirDetails_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("lineName");
        QTest::addColumn<bool>("firstEnd");
        QTest::addColumn<QString>("detail");
        QTest::newRow("Form47 cage bar") << "Form47" << "Line3" << false << "cage";
        QTest::newRow("Form47 lower bracket") << "Form47" << "Line2" << true << "bracket";
        QTest::newRow("Form47 upper bracket") << "Form47" << "Line1" << false << "bracket";
        QTest::newRow("Form48 clamp") << "Form48" << "Line4" << true << "clamp";
        QTest::newRow("Form48 near board") << "Form48" << "Line3" << true << "timber";
        QTest::newRow("Form48 far board") << "Form48" << "Line2" << false << "timber";
    }
    void leaderLinesEndOnTheirDetails()
    {
        QFETCH(QString, window);
        QFETCH(QString, lineName);
        QFETCH(bool, firstEnd);
        QFETCH(QString, detail);
        oxtest::expectLeaderEnd(window, lineName, firstEnd, "Image1", detail);
    }

    // The texts laid over a picture stand on its white: no glyph of theirs
    // falls on a dark part of the drawing.
    void textsOverPicturesStandOnWhite_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("labelName");
        QTest::newRow("Form46 main text") << "Form46" << "Label2";
        QTest::newRow("Form46 link") << "Form46" << "Label1";
        QTest::newRow("Form47 brackets") << "Form47" << "Label1";
        QTest::newRow("Form47 cage") << "Form47" << "Label2";
        QTest::newRow("Form48 main text") << "Form48" << "Label1";
        QTest::newRow("Form48 link") << "Form48" << "Label4";
        QTest::newRow("Form48 boards") << "Form48" << "Label2";
        QTest::newRow("Form48 clamp") << "Form48" << "Label3";
        QTest::newRow("Form50 main text") << "Form50" << "Label1";
    }
    void textsOverPicturesStandOnWhite()
    {
        QFETCH(QString, window);
        QFETCH(QString, labelName);
        oxtest::expectTextsOnLightGround(window, "Image1", {labelName});
    }

    // The five windows from their leaves: each passes the layout audit, has
    // its artwork and renders at 1x and 2x; Form49 opens higher and taller
    // than its page and covers nearly all of it.
    void windowsRenderComplete()
    {
        oxtest::expectRenders({"f", "Form46.Label1", "Cof", "Form48.Label4", "Cou"}, kWindows);
        Registry reg;
        for (const QString& name : kWindows) {
            const PageDef& d = reg.definition(name);
            QVERIFY(d.kind == (name == "Form47" || name == "Form49" ? WindowKind::PopUp : WindowKind::GuidePage));
            QVERIFY(d.menus.empty());
            QVERIFY(!d.appIcon);
        }
        const TwipRect page = reg.definition("Form48").client, popUp = reg.definition("Form49").client;
        QVERIFY(popUp.top < page.top && popUp.bottom() > page.bottom());
    }
};

OX_TEST_MAIN(TiebeamPages)
#include "test_tiebeam_pages.moc"
