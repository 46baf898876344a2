// The angle-wall pages: laying the blocks (Form44 and its continuation
// Form42) and the formwork (Form43 with its comment pop-up Form45).
// - navigation: scripts of real clicks, with the windows live (in the order
//   they became live) and those of them shown;
// - the order of the buttons' steps;
// - the print entries, their lists and the windows that they leave hidden;
// - Enter on a freshly shown page presses its first button;
// - the texts: lengths, runs of blanks that end their lines, the comment's
//   text inside its label, the link word with its underline;
// - the artwork: every leader line's end on its detail, the texts laid over
//   the pictures on a light ground; and a render of the four windows.
#include "tests/support/audit.h"
#include "tests/support/chapter.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"

#include <QImage>

using namespace ox;

using oxtest::Runs;

namespace {

const QStringList kWindows = {"Form44", "Form42", "Form43", "Form45"};
const QString kPrintMessage = QStringLiteral("Impossible d'imprimer la feuille.");

// Client points that no element covers.
const char* kForm44Background = "Form44@11200,3000";  // right of the picture
const char* kForm42Background = "Form42@300,3000";    // left of the picture, between the two texts
const char* kForm43Background = "Form43@200,1500";    // left of the picture, above "Commentaire"
const char* kForm45Below = "Form45@2000,5000";        // the empty part under the text
const char* kForm45Margin = "Form45@4520,2000";       // right of the text

}  // namespace

class WallAngles : public QObject {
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
        const L f1 = {"Form1"};
        const L f144 = {"Form1", "Form44"};
        const L f14442 = {"Form1", "Form44", "Form42"};
        const L f143 = {"Form1", "Form43"};
        const L f14345 = {"Form1", "Form43", "Form45"};

        // Laying the blocks.
        QTest::newRow("leaf opens Form44, twice one window") << L{"mp", "mp"} << f144 << f144;
        QTest::newRow("next opens Form42, Form44 stays") << L{"mp", "Form44.Command1"} << f14442 << f14442;
        QTest::newRow("second next makes no second Form42")
            << L{"mp", "Form44.Command1", "Form44.Command1"} << f14442 << f14442;
        QTest::newRow("leaf with Form42 open brings Form44 forward")
            << L{"mp", "Form44.Command1", "mp"} << f14442 << f14442;
        QTest::newRow("Form44 back leaves Form42 on screen")
            << L{"mp", "Form44.Command1", "Form44.Command2"} << L{"Form1", "Form42"} << L{"Form1", "Form42"};
        QTest::newRow("Form44 back alone") << L{"mp", "Form44.Command2"} << f1 << f1;
        QTest::newRow("Form44 Fermer leaves Form42 open")
            << L{"mp", "Form44.Command1", "Form44>fe"} << L{"Form1", "Form42"} << L{"Form1", "Form42"};
        QTest::newRow("Form42 back closes only Form42") << L{"mp", "Form44.Command1", "Form42.Command1"} << f144
                                                        << f144;
        QTest::newRow("Form42 back after Form44 closed shows nothing")
            << L{"mp", "Form44.Command1", "Form44.Command2", "Form42.Command1"} << f1 << f1;
        QTest::newRow("Form44's picture, texts and background do nothing")
            << L{"mp", "Form44.Image1", "Form44.Label4", "Form44.Label3", "Form44.Label2", "Form44.Label1",
                 kForm44Background}
            << f144 << f144;
        QTest::newRow("Form42's picture, texts and background do nothing")
            << L{"mp", "Form44.Command1", "Form42.Image1", "Form42.Label5", "Form42.Label4", "Form42.Label3",
                 "Form42.Label2", "Form42.Label1", kForm42Background}
            << f14442 << f14442;

        // Formwork.
        QTest::newRow("leaf opens Form43") << L{"c"} << f143 << f143;
        QTest::newRow("Commentaire twice opens one Form45") << L{"c", "Form43.Label6", "Form43.Label6"} << f14345
                                                           << f14345;
        // The link lies partly over the picture and takes the click there.
        QTest::newRow("Commentaire over the picture opens, not closes")
            << L{"c", "Form43.Label6", "Form43@1400,2880"} << f14345 << f14345;
        QTest::newRow("back unloads Form43 and Form45") << L{"c", "Form43.Label6", "Form43.Command1"} << f1 << f1;
        QTest::newRow("back without Form45") << L{"c", "Form43.Command1"} << f1 << f1;
        QTest::newRow("Form43's background unloads Form45") << L{"c", "Form43.Label6", kForm43Background} << f143
                                                            << f143;
        QTest::newRow("Form43's picture unloads Form45") << L{"c", "Form43.Label6", "Form43.Image1"} << f143 << f143;
        QTest::newRow("background and picture without Form45 do nothing")
            << L{"c", kForm43Background, "Form43.Image1"} << f143 << f143;
        QTest::newRow("annotation labels over the picture leave Form45 open")
            << L{"c", "Form43.Label6", "Form43.Label1", "Form43.Label2", "Form43.Label3", "Form43.Label4",
                 "Form43.Label5"}
            << f14345 << f14345;
        QTest::newRow("Form43 Fermer leaves Form45 open")
            << L{"c", "Form43.Label6", "Form43>fe"} << L{"Form1", "Form45"} << L{"Form1", "Form45"};
        QTest::newRow("after Fermer, Form45 closes on its own text")
            << L{"c", "Form43.Label6", "Form43>fe", "Form45.Label1"} << f1 << f1;
        QTest::newRow("Form45 closes on its text") << L{"c", "Form43.Label6", "Form45.Label1"} << f143 << f143;
        QTest::newRow("Form45 closes on its empty lower part")
            << L{"c", "Form43.Label6", kForm45Below} << f143 << f143;
        QTest::newRow("Form45 closes on its margin") << L{"c", "Form43.Label6", kForm45Margin} << f143 << f143;
        QTest::newRow("Commentaire opens a new Form45 after it closed")
            << L{"c", "Form43.Label6", "Form45.Label1", "Form43.Label6"} << f14345 << f14345;
    }
    void navigation()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectScript(script, live, shown);
    }

    // What a button or a click does to the windows, in order: Form43 goes
    // before its pop-up; Form44's buttons touch only their own windows.
    void stepOrders_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("trace");
        using L = QStringList;
        QTest::newRow("Form43 back: itself, then Form45")
            << L{"c", "Form43.Label6"} << "Form43.Command1" << L{"unload Form43", "unload Form45"};
        QTest::newRow("Form43 back without Form45: itself only") << L{"c"} << "Form43.Command1"
                                                                 << L{"unload Form43"};
        QTest::newRow("Form43 picture: Form45 only") << L{"c", "Form43.Label6"} << "Form43.Image1"
                                                     << L{"unload Form45"};
        QTest::newRow("Form45 text: itself") << L{"c", "Form43.Label6"} << "Form45.Label1" << L{"unload Form45"};
        QTest::newRow("Form44 next: shows Form42") << L{"mp"} << "Form44.Command1"
                                                   << L{"show Form42", "raise Form42"};
        QTest::newRow("Form44 next again: brings Form42 forward")
            << L{"mp", "Form44.Command1"} << "Form44.Command1" << L{"raise Form42"};
        QTest::newRow("Form44 back: itself only") << L{"mp", "Form44.Command1"} << "Form44.Command2"
                                                  << L{"unload Form44"};
        QTest::newRow("Form42 back: itself only, no page shown")
            << L{"mp", "Form44.Command1"} << "Form42.Command1" << L{"unload Form42"};
    }
    void stepOrders()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, click);
        QFETCH(QStringList, trace);
        oxtest::expectStepOrder(before, click, trace);
    }

    // The print entries print their lists in order, creating what is not
    // live as hidden windows; Form45 is never printed.
    void printLists_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        using L = QStringList;
        QTest::newRow("Form44 whole section, Form42 not live")
            << L{"mp"} << "Form44" << "rc" << L{"Form44", "Form42"} << L{"Form1", "Form44", "Form42"}
            << L{"Form1", "Form44"};
        QTest::newRow("Form44 whole section with Form42 open")
            << L{"mp", "Form44.Command1"} << "Form44" << "rc" << L{"Form44", "Form42"}
            << L{"Form1", "Form44", "Form42"} << L{"Form1", "Form44", "Form42"};
        QTest::newRow("Form44 laying the blocks") << L{"mp"} << "Form44" << "mp" << L{"Form44"}
                                                  << L{"Form1", "Form44"} << L{"Form1", "Form44"};
        QTest::newRow("Form44 continued, Form42 printed hidden")
            << L{"mp"} << "Form44" << "mps" << L{"Form42"} << L{"Form1", "Form44", "Form42"}
            << L{"Form1", "Form44"};
        QTest::newRow("Form43 whole section") << L{"c"} << "Form43" << "rc" << L{"Form43"} << L{"Form1", "Form43"}
                                              << L{"Form1", "Form43"};
        QTest::newRow("Form43 whole section leaves out an open Form45")
            << L{"c", "Form43.Label6"} << "Form43" << "rc" << L{"Form43"} << L{"Form1", "Form43", "Form45"}
            << L{"Form1", "Form43", "Form45"};
    }
    void printLists()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, window);
        QFETCH(QString, entry);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectPrint(before, window, entry, printed, live, shown);
    }

    // Form42 printed hidden is the window that "Suivant >>" shows later.
    void hiddenForm42IsShownByTheNextButton()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"mp", "Form44>mps"});
        QVERIFY(!prog.visible("Form42"));
        prog.run({"Form44.Command1"});
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form44", "Form42"}));
        QVERIFY(prog.visible("Form42"));
        QCOMPARE(prog.printer.printed, QStringList{"Form42"});
    }

    // A failed sheet is reported once and the next sheet is still printed;
    // the pages stay as they were.
    void failedSheets()
    {
        {
            oxtest::Program prog;
            prog.printer.failFor = {"Form44"};
            prog.start();
            prog.run({"mp", "Form44>rc"});
            QCOMPARE(prog.printer.attempted, (QStringList{"Form44", "Form42"}));
            QCOMPARE(prog.printer.printed, QStringList{"Form42"});
            QCOMPARE(prog.host.messages, QStringList{kPrintMessage});
            QCOMPARE(prog.live(), (QStringList{"Form1", "Form44", "Form42"}));
        }
        {
            oxtest::Program prog;
            prog.printer.failAll = true;
            prog.start();
            prog.run({"c", "Form43.Label6", "Form43>rc"});
            QCOMPARE(prog.host.messages, QStringList{kPrintMessage});
            QCOMPARE(prog.shown(), (QStringList{"Form1", "Form43", "Form45"}));
        }
    }

    // On a freshly shown Form44 the focus is on "Suivant >>", so Enter opens
    // Form42; there it is on "<< Précédent", which closes Form42.
    void enterOnFreshPages()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"mp"});
        QVERIFY(QTest::qWaitForWindowActive(prog.page("Form44")));
        QCOMPARE(QApplication::focusWidget(), prog.page("Form44")->widgetFor("Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(prog.shown(), (QStringList{"Form1", "Form44", "Form42"}));

        QVERIFY(QTest::qWaitForWindowActive(prog.page("Form42")));
        QCOMPARE(QApplication::focusWidget(), prog.page("Form42")->widgetFor("Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form44"}));

        prog.run({"c"});
        QVERIFY(QTest::qWaitForWindowActive(prog.page("Form43")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form44"}));
    }

    // The texts have their lengths and runs of blanks; each run ends its line
    // as laid out at its label's width, and every line lies inside its label
    // (Form45's text takes 15 of its 16 lines).
    void longTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("length");
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<QStringList>("lineStarts");
        QTest::newRow("Form45 comment") << "Form45" << "Label1" << 691
                                        << Runs{{187, 30}, {335, 85}, {509, 130}} << QStringList{"_", "Percez"};
        QTest::newRow("Form42 laying the half block") << "Form42" << "Label4" << 177 << Runs{}
                                                      << QStringList{"Posez"};
        QTest::newRow("Form44 open corner") << "Form44" << "Label4" << 110 << Runs{} << QStringList{"Les"};
    }
    void longTexts()
    {
        QFETCH(QString, window);
        QFETCH(QString, label);
        QFETCH(int, length);
        QFETCH(Runs, runs);
        QFETCH(QStringList, lineStarts);
        oxtest::expectLongText(window, label, length, runs, lineStarts);
    }

    // Each of the three steps of the comment opens a line at the left edge,
    // with an empty line before the second and the third.
    void commentStepsOpenTheirLines()
    {
        Registry reg;
        const Element* e = reg.definition("Form45").find("Label1");
        QVERIFY(e->caption.startsWith("_ Mettez en place la 1ère planche"));
        const LabelLayout lay = layoutCaption(e->caption, e->font, pixelRect(e->rect).width(), e->align);
        QStringList lines;
        for (const LaidLine& l : lay.lines)
            lines << e->caption.mid(l.begin, l.end - l.begin);
        QList<int> steps;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith("_ "))
                steps << i;
        QCOMPARE(steps.size(), 3);
        for (int i : steps.mid(1))
            QVERIFY2(lines[i - 1].trimmed().isEmpty(), qPrintable(QString("no empty line before line %1").arg(i + 1)));
    }

    // "Commentaire" is drawn over the picture's left edge and its underline
    // runs under the word, 240 twips below the label's top.
    void commentLinkAndItsUnderline()
    {
        Registry reg;
        const PageDef& d = reg.definition("Form43");
        const Element* link = d.find("Label6");
        const Element* under = d.find("Line6");
        QVERIFY(d.indexOf("Label6") < d.indexOf("Image1"));
        QVERIFY(link->rect.left < d.find("Image1")->rect.left && link->rect.right() > d.find("Image1")->rect.left);
        QCOMPARE(under->y1, link->rect.top + 240);
        QCOMPARE(under->y2, under->y1);
        const int word = int(FontMetrics(link->font).textWidth(link->caption) * kTwipsPerPixel);
        QCOMPARE(std::min(under->x1, under->x2), link->rect.left);
        QVERIFY(std::abs(std::max(under->x1, under->x2) - (link->rect.left + word)) <= 60);
    }

    // Each leader line ends on the detail it names, in the picture under it.
    void leaderLinesEndOnTheirDetails_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("lineName");
        QTest::addColumn<bool>("firstEnd");
        QTest::addColumn<QString>("detail");
        QTest::newRow("Form44 left wall's top course") << "Form44" << "Line8" << true << "block";
        QTest::newRow("Form44 right wall's top course") << "Form44" << "Line7" << false << "block";
        QTest::newRow("Form44 bar, Line6") << "Form44" << "Line6" << true << "bar";
        QTest::newRow("Form44 bar, Line5") << "Form44" << "Line5" << true << "bar";
        QTest::newRow("Form44 bar, Line4") << "Form44" << "Line4" << true << "bar";
        QTest::newRow("Form44 bar, Line3") << "Form44" << "Line3" << true << "bar";
        QTest::newRow("Form44 marking line, Line2") << "Form44" << "Line2" << true << "traced";
        QTest::newRow("Form44 marking line, Line1") << "Form44" << "Line1" << true << "traced";
        QTest::newRow("Form42 bar, Line6") << "Form42" << "Line6" << true << "bar";
        QTest::newRow("Form42 bar, Line5") << "Form42" << "Line5" << true << "bar";
        QTest::newRow("Form42 bar, Line4") << "Form42" << "Line4" << true << "bar";
        QTest::newRow("Form42 bar, Line3") << "Form42" << "Line3" << true << "bar";
        // The joint is drawn as a thick black stroke.
        QTest::newRow("Form42 joint") << "Form42" << "Line2" << true << "nail";
        QTest::newRow("Form42 marking lines' meeting point") << "Form42" << "Line1" << false << "traced";
        // The nails are drawn red, as the strings are.
        QTest::newRow("Form43 nails") << "Form43" << "Line5" << true << "string";
        QTest::newRow("Form43 clamp") << "Form43" << "Line4" << false << "marker";
        QTest::newRow("Form43 left-hand board") << "Form43" << "Line3" << true << "orange";
        QTest::newRow("Form43 right-hand board") << "Form43" << "Line2" << false << "orange";
        QTest::newRow("Form43 back board") << "Form43" << "Line1" << true << "orange";
    }
    void leaderLinesEndOnTheirDetails()
    {
        QFETCH(QString, window);
        QFETCH(QString, lineName);
        QFETCH(bool, firstEnd);
        QFETCH(QString, detail);
        oxtest::expectLeaderEnd(window, lineName, firstEnd, "Image1", detail);
    }

    // The texts laid over a picture stand on a light part of it.
    void textsOverPicturesStandOnALightGround_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"Form44", "Form42", "Form43"})
            QTest::newRow(w) << QString(w);
    }
    void textsOverPicturesStandOnALightGround()
    {
        QFETCH(QString, window);
        oxtest::expectTextsOnLightGround(window);
    }

    void layoutAuditIsClean_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& w : kWindows)
            QTest::newRow(qPrintable(w)) << w;
    }
    void layoutAuditIsClean()
    {
        QFETCH(QString, window);
        oxtest::expectAuditClean(window);
    }

    // The four windows on the screen with their captions, sizes and artwork,
    // rendered at 1x and 2x (written to PNG for looking at when
    // OUVRIX_RENDER_DIR is set); none carries a window icon.
    void windowsRender()
    {
        oxtest::expectRenders({"mp", "Form44.Command1", "c", "Form43.Label6"}, kWindows);
        Registry reg;
        for (const QString& name : kWindows) {
            const PageDef& d = reg.definition(name);
            QVERIFY2(!d.appIcon, qPrintable(name));
            QCOMPARE(d.kind, name == "Form45" ? WindowKind::PopUp : WindowKind::GuidePage);
        }
        QCOMPARE(reg.definition("Form44").caption, reg.definition("Form42").caption);
    }
};

OX_TEST_MAIN(WallAngles)
#include "test_wall_angles.moc"
