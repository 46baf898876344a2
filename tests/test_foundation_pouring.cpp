// The levelling, reinforcing and pouring pages Form10, Form13, Form2, Form3,
// Form15 and Form16: how the windows open and close under real clicks, the
// three print entries, the long texts and diameter signs as laid out, the
// artwork under the leader lines, and a render of the six windows.
#include "tests/support/audit.h"
#include "tests/support/chapter.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

using namespace ox;

namespace {

// Used twice in the last test: as the windows to render and as the list whose kinds are checked. A
// window added here must also be opened by the script of that test, which now opens exactly these
// six.
const QStringList kWindows = {"Form10", "Form13", "Form2", "Form3", "Form15", "Form16"};

using oxtest::Runs;
using oxtest::longRuns;

}  // namespace

// Qt Test fills a table from each slot ending in _data, then runs the slot of the same name
// without that suffix once per row; the other slots run once. Windows and elements are named by
// strings and handed to the oxtest helpers, or looked up in a Registry local to the test. The
// class has no fields, so a test leaves nothing behind in it for the next one.
class FoundationPouring : public QObject {
    Q_OBJECT
private slots:
    // Each row: a script of clicks from a started program, then the live
    // windows in the order they became live, then those of them shown.
    void navigation_data()
    {
        // A step is "Window.Element" for a click on an element, "Window@x,y" for a click at a
        // point and "Window>entry" for a menu entry; "Clf" alone is the menu leaf that opens
        // Form10. The values of a row must follow the order and types of these columns.
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        // The state right after "Clf". Rows that end where the chapter began expect this list for
        // both live and shown.
        const QStringList f1_10 = {"Form1", "Form10"};

        QTest::newRow("menu leaf opens the chapter page") << QStringList{"Clf"} << f1_10 << f1_10;
        QTest::newRow("second click on niveau makes no second Form13")
            << QStringList{"Clf", "Form10.Label3", "Form10.Label3"} << QStringList{"Form1", "Form10", "Form13"}
            << QStringList{"Form1", "Form10", "Form13"};
        QTest::newRow("Coupe opens Form2, clicked twice")
            << QStringList{"Clf", "Form10.Label3", "Form13.Label1", "Form13.Label1"}
            << QStringList{"Form1", "Form10", "Form13", "Form2"} << QStringList{"Form1", "Form10", "Form13", "Form2"};
        // Form13 leaves the live list as well as the shown one: closing unloads the window and
        // does not merely hide it. Form2 was opened from it but does not depend on it.
        QTest::newRow("Form13 closes on its picture, Form2 stays")
            << QStringList{"Clf", "Form10.Label3", "Form13.Label1", "Form13.Image1"}
            << QStringList{"Form1", "Form10", "Form2"} << QStringList{"Form1", "Form10", "Form2"};
        // Before the last click the live windows are Form1, Form10 and Form2. Going back removes
        // Form2 and appends a newly made Form13, which gives the expected order.
        QTest::newRow("Form2 back shows a new Form13")
            << QStringList{"Clf", "Form10.Label3", "Form13.Label1", "Form13.Image1", "Form2.Command1"}
            << QStringList{"Form1", "Form10", "Form13"} << QStringList{"Form1", "Form10", "Form13"};
        QTest::newRow("Form2 back with Form13 open keeps it")
            << QStringList{"Clf", "Form10.Label3", "Form13.Label1", "Form2.Command1"}
            << QStringList{"Form1", "Form10", "Form13"} << QStringList{"Form1", "Form10", "Form13"};
        // The two "@" steps hit bare parts of the window beside the picture, where no element name
        // could be given. They must not close Form13, although a click on its picture does.
        QTest::newRow("Form13 labels and side strips do nothing")
            << QStringList{"Clf", "Form10.Label3", "Form13.Label2", "Form13.Label3", "Form13.Label4",
                           "Form13@300,5000", "Form13@11000,1000"}
            << QStringList{"Form1", "Form10", "Form13"} << QStringList{"Form1", "Form10", "Form13"};
        QTest::newRow("Form13 back leaves Form2 open")
            << QStringList{"Clf", "Form10.Label3", "Form13.Label1", "Form13.Command1"}
            << QStringList{"Form1", "Form10", "Form2"} << QStringList{"Form1", "Form10", "Form2"};
        QTest::newRow("Form2's text, pictures and labels do nothing")
            << QStringList{"Clf", "Form10.Label3", "Form13.Label1", "Form2.Label1", "Form2.Image1", "Form2.Image2",
                           "Form2.Label4", "Form2@5000,3100"}
            << QStringList{"Form1", "Form10", "Form13", "Form2"} << QStringList{"Form1", "Form10", "Form13", "Form2"};
        QTest::newRow("chevaucher twice opens one Form15")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form3.Label2"}
            << QStringList{"Form1", "Form10", "Form3", "Form15"} << QStringList{"Form1", "Form10", "Form3", "Form15"};
        // Form15 held the fourth place; once it is unloaded, Form16 is appended in that place. The
        // next row reaches Form16 from the pop-up itself, and there Form15 stays, so five windows
        // are live.
        QTest::newRow("next unloads Form15, shows Form16, keeps Form3")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form3.Command2"}
            << QStringList{"Form1", "Form10", "Form3", "Form16"} << QStringList{"Form1", "Form10", "Form3", "Form16"};
        QTest::newRow("60cm shows Form16 and leaves Form15 open")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form15.Label1"}
            << QStringList{"Form1", "Form10", "Form3", "Form15", "Form16"}
            << QStringList{"Form1", "Form10", "Form3", "Form15", "Form16"};
        QTest::newRow("Form15 closes on its margin")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form15@300,300"}
            << QStringList{"Form1", "Form10", "Form3"} << QStringList{"Form1", "Form10", "Form3"};
        // A second point, away from the first, so that closing is not tied to one corner of the
        // pop-up.
        QTest::newRow("Form15 closes on its bottom margin")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form15@5000,5000"}
            << QStringList{"Form1", "Form10", "Form3"} << QStringList{"Form1", "Form10", "Form3"};
        QTest::newRow("Form15 closes on its picture")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form15.Image1"}
            << QStringList{"Form1", "Form10", "Form3"} << QStringList{"Form1", "Form10", "Form3"};
        QTest::newRow("Form3's background unloads Form15")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form3@300,3000"}
            << QStringList{"Form1", "Form10", "Form3"} << QStringList{"Form1", "Form10", "Form3"};
        QTest::newRow("Form3's picture unloads Form15")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form3.Image1"}
            << QStringList{"Form1", "Form10", "Form3"} << QStringList{"Form1", "Form10", "Form3"};
        // The counterpart of the two rows above: the background and the picture of Form3 dismiss
        // the pop-up, its main text does not.
        QTest::newRow("Form3's main text leaves Form15 open")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form3.Label1"}
            << QStringList{"Form1", "Form10", "Form3", "Form15"} << QStringList{"Form1", "Form10", "Form3", "Form15"};
        QTest::newRow("Form3 back unloads Form3 and Form15, shows Form10")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form3.Command1"} << f1_10 << f1_10;
        // Form10.Command1 closes Form10 first, leaving Form1, Form3 and Form15. Going back from
        // Form3 then unloads two of these and has to create Form10 again, so the result equals the
        // row above by another route.
        QTest::newRow("Form3 back brings back a closed Form10")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form10.Command1", "Form3.Command1"} << f1_10
            << f1_10;
        // Five windows are live before the last click; Form3 takes Form15 with it, but Form16 is
        // not bound to Form3 and moves up to third place.
        QTest::newRow("Form3 back leaves Form16 open")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form15.Label1", "Form3.Command1"}
            << QStringList{"Form1", "Form10", "Form16"} << QStringList{"Form1", "Form10", "Form16"};
        QTest::newRow("Form16 back shows Form3 again")
            << QStringList{"Clf", "Form10.Label4", "Form3.Command2", "Form16.Command1"}
            << QStringList{"Form1", "Form10", "Form3"} << QStringList{"Form1", "Form10", "Form3"};
        // When Form16 goes back, only Form1, Form10 and Form16 are live, so Form3 has to be
        // created. The pop-up that was open on the earlier Form3 must not return with it.
        QTest::newRow("Form16 back after Form3 closed: a new Form3 without Form15")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form15.Label1", "Form3.Command1",
                           "Form16.Command1"}
            << QStringList{"Form1", "Form10", "Form3"} << QStringList{"Form1", "Form10", "Form3"};
        QTest::newRow("Form16's elements do nothing")
            << QStringList{"Clf", "Form10.Label4", "Form3.Command2", "Form16.Label1", "Form16.Label2",
                           "Form16.Label3", "Form16.Image1"}
            << QStringList{"Form1", "Form10", "Form3", "Form16"} << QStringList{"Form1", "Form10", "Form3", "Form16"};
        // Form1 stays first and the step pages keep the order in which they were opened, Form13
        // before Form3. The next row takes the menu entry instead of the button and must end in
        // the same state.
        QTest::newRow("Form10 back leaves its step pages open")
            << QStringList{"Clf", "Form10.Label3", "Form10.Label4", "Form10.Command1"}
            << QStringList{"Form1", "Form13", "Form3"} << QStringList{"Form1", "Form13", "Form3"};
        QTest::newRow("Form10 Fermer leaves its step pages open")
            << QStringList{"Clf", "Form10.Label3", "Form10.Label4", "Form10>f"}
            << QStringList{"Form1", "Form13", "Form3"} << QStringList{"Form1", "Form13", "Form3"};
        QTest::newRow("Form10's background, picture and sentences do nothing")
            << QStringList{"Clf", "Form10@9000,3000", "Form10.Image1", "Form10@11000,360", "Form10@11000,840"}
            << f1_10 << f1_10;
    }
    void navigation()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        // Live and shown are passed separately because a window can be live but hidden. In the
        // rows above the two lists are equal; they part in the print tests, where sheets are
        // created without being shown.
        oxtest::expectScript(script, live, shown);
    }

    // The three print entries print their lists in order, creating what is
    // not live as hidden windows; the pop-up and Form16 are never printed.
    void printLists_data()
    {
        // "before" is the click script that sets the scene, "entry" the print entry then chosen on
        // Form10. "printed" is in sheet order, while "live" is in order of creation, so the two
        // can differ.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("whole section, only Form10 live")
            << QStringList{"Clf"} << "Rubriccomplète" << QStringList{"Form10", "Form13", "Form2", "Form3"}
            << QStringList{"Form1", "Form10", "Form13", "Form2", "Form3"} << QStringList{"Form1", "Form10"};
        // Form10 and Form3 are already live and keep their places; Form13 and Form2 are created
        // for printing and come last. Hence the live list ends with Form13 and Form2 although they
        // are printed before Form3.
        QTest::newRow("whole section leaves out an open Form15 and Form16")
            << QStringList{"Clf", "Form10.Label4", "Form3.Label2", "Form15.Label1"} << "Rubriccomplète"
            << QStringList{"Form10", "Form13", "Form2", "Form3"}
            << QStringList{"Form1", "Form10", "Form3", "Form15", "Form16", "Form13", "Form2"}
            << QStringList{"Form1", "Form10", "Form3", "Form15", "Form16"};
        // Only Form2 has to be created, so it is the one window that is live without being shown.
        QTest::newRow("level pegs with Form13 open, Form2 not live")
            << QStringList{"Clf", "Form10.Label3"} << "Tirerleniveau" << QStringList{"Form13", "Form2"}
            << QStringList{"Form1", "Form10", "Form13", "Form2"} << QStringList{"Form1", "Form10", "Form13"};
        QTest::newRow("reinforcing and pouring")
            << QStringList{"Clf"} << "Ferrailleretcouler" << QStringList{"Form3"}
            << QStringList{"Form1", "Form10", "Form3"} << QStringList{"Form1", "Form10"};
    }
    void printLists()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, entry);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        // The owner of the entry is fixed here and not a column, as all three print entries belong
        // to Form10.
        oxtest::expectPrint(before, "Form10", entry, printed, live, shown);
    }

    // A window printed hidden is shown later by its link without a second copy.
    void hiddenAfterPrintIsShownByItsLink()
    {
        oxtest::Program prog;
        prog.start();
        // Form13 is open when the entry prints Form13 and Form2, so Form2 is created hidden and
        // comes last in the live list.
        prog.run({"Clf", "Form10.Label3", "Form10>Tirerleniveau"});
        // Checked before the link is clicked; otherwise a Form2 already shown by printing would
        // pass the visibility check below without the link doing anything.
        QVERIFY(!prog.visible("Form2"));
        prog.run({"Form13.Label1"});
        // The exact list matters: a second Form2 would appear as a fifth entry, and a re-created
        // window elsewhere in the order.
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form10", "Form13", "Form2"}));
        QVERIFY(prog.visible("Form2"));
        // The same rule for a window that is open when printed: Form3 is shown, printed, left for
        // Form16 and returned to. Neither the printing nor the way back may add another Form3.
        prog.run({"Form10.Label4", "Form10>Ferrailleretcouler", "Form3.Command2", "Form16.Command1"});
        QCOMPARE(prog.live().count("Form3"), 1);
        QVERIFY(prog.visible("Form3"));
    }

    // With no printer, each sheet of the whole section reports its failure
    // once and the next sheet is still tried.
    void failedSheetsAreReportedOneByOne()
    {
        oxtest::Program prog;
        // Set before the script runs, so that the very first sheet already fails.
        prog.printer.failAll = true;
        prog.start();
        prog.run({"Clf", "Form10>Rubriccomplète"});
        QCOMPARE(prog.printer.attempted, (QStringList{"Form10", "Form13", "Form2", "Form3"}));
        // The constructor makes a list of four equal strings, one message for each sheet tried.
        // The text is compared exactly, so a change of wording in the program has to be made here
        // too.
        QCOMPARE(prog.host.messages, QStringList(4, "Impossible d'imprimer la feuille."));
        // A failed sheet still leaves its window live, the same set as after a successful print of
        // the whole section.
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form10", "Form13", "Form2", "Form3"}));
    }

    // The long texts have their lengths and runs of blanks, and each run ends
    // its line as laid out at its label's width.
    void longTexts_data()
    {
        // A run is given as start position and number of blanks. "lineStarts" holds the first
        // words of the lines checked, beginning with the opening word of the text, so Form2 has
        // one run and two words.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("length");
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<QStringList>("lineStarts");
        QTest::newRow("Form2") << "Form2" << 434 << Runs{{167, 9}} << QStringList{"Prenez", "Enfoncez"};
        // The first run covers positions 95 to 128, so "Faites" starts at 95 + 34 = 129. Its six
        // letters end at 135, where the second run of 22 blanks leaves room for the link. Editing
        // the text before a run shifts these positions and the length together.
        QTest::newRow("Form3") << "Form3" << 220 << Runs{{95, 34}, {135, 22}} << QStringList{"Coulez", "Faites"};
        QTest::newRow("Form16") << "Form16" << 464 << Runs{{131, 21}, {238, 20}}
                                << QStringList{"Pour", "Faites", "Cela"};
    }
    void longTexts()
    {
        QFETCH(QString, window);
        QFETCH(int, length);
        QFETCH(Runs, runs);
        QFETCH(QStringList, lineStarts);
        // The long text is Label1 in all three windows, so the label needs no column.
        oxtest::expectLongText(window, "Label1", length, runs, lineStarts);
    }

    // On Form3, "Faites" opens the third line and "chevaucher" covers the 22
    // blanks after it, on that line.
    void chevaucherLiesOverItsGap()
    {
        Registry reg;
        const PageDef& d = reg.definition("Form3");
        const Element* text = d.find("Label1");
        const Element* link = d.find("Label2");
        // Trimmed, so that blanks around the word do not count. The line number below is counted
        // from zero, which makes 2 the third line.
        QCOMPARE(link->caption.trimmed(), QString("chevaucher"));
        // The link's line is the third line of the text.
        QCOMPARE(int((pixelRect(link->rect).top() - pixelRect(text->rect).top()) / 16), 2);
        // The check above settles which line the link is on; this one compares the link with the
        // blanks in that line.
        oxtest::expectLinkOverGap("Form3", "Label2", "Label1");
        QCOMPARE(oxtest::auditWindow(d).size(), size_t(0));
    }

    // The strokes that make "o 6" a diameter sign cross that letter "o".
    void diameterStrokesCrossTheO_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("lineName");
        QTest::newRow("Form2 Label4") << "Form2" << "Label4" << "Line1";
        QTest::newRow("Form2 Label5") << "Form2" << "Label5" << "Line9";
        QTest::newRow("Form16 Label3") << "Form16" << "Label3" << "Line2";
    }
    void diameterStrokesCrossTheO()
    {
        QFETCH(QString, window);
        QFETCH(QString, labelName);
        QFETCH(QString, lineName);
        Registry reg;
        const PageDef& d = reg.definition(window);
        const Element* lab = d.find(labelName);
        const Element* ln = d.find(lineName);
        // The search finds the blank before the letter, and adding 1 gives the letter itself. In
        // "4 o 6" the match is at 1 and o becomes 2. When nothing is found, -1 + 1 is 0, which the
        // next line rejects.
        const int o = lab->caption.indexOf(" o ") + 1;
        QVERIFY(o > 0);
        QRectF box;
        // The caption may hold other letters "o", so the right one is chosen by place: on the
        // first line, with its left edge within half a pixel of the label's left edge plus the
        // width of the text before it.
        for (const oxtest::GlyphBox& g : oxtest::glyphBoxes(*lab, lab->caption))
            if (g.ch == 'o' && g.line == 0 && std::abs(g.box.left() - (pixelRect(lab->rect).left() +
                                                                          FontMetrics(lab->font).textWidth(
                                                                              lab->caption.left(o)))) < 0.5)
                box = g.box;
        // The box is still null if no glyph matched, and the band below would then be measured
        // from nothing.
        QVERIFY(!box.isNull());
        // The x-height band of the letter, where the stroke has to pass.
        const double top = box.top() + 6, bottom = box.top() + 13;
        // Gives the x of the stroke at height y by linear interpolation between its two ends. From
        // (10, 20) to (4, 32), y = 26 is halfway, so x = 10 - 6 * 6 / 12 = 7. The stroke must not
        // be horizontal, since y2 - y1 is the divisor.
        auto xAt = [&](double y) {
            const double x1 = toPixels(ln->x1), y1 = toPixels(ln->y1), x2 = toPixels(ln->x2), y2 = toPixels(ln->y2);
            return x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        };
        // Two heights are enough: x changes linearly with y, so a stroke inside the letter at both
        // edges of the band is inside it everywhere between.
        for (double y : {top, bottom})
            QVERIFY2(xAt(y) > box.left() && xAt(y) < box.right(),
                     qPrintable(QString("stroke at x=%1 misses the o (%2..%3)").arg(xAt(y)).arg(box.left()).arg(box.right())));
    }

    // Each leader line ends on the detail it names, in the picture under it.
    void leaderLinesEndOnTheirDetails_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("lineName");
        // The lines are not all drawn in the same direction, so each row says which end is the one
        // that has to lie on the detail.
        QTest::addColumn<bool>("firstEnd");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("detail");
        QTest::newRow("Form13 straightedge") << "Form13" << "Line5" << false << "Image1" << "straightedge";
        QTest::newRow("Form13 far bar") << "Form13" << "Line4" << true << "Image1" << "bar";
        QTest::newRow("Form13 near bar") << "Form13" << "Line3" << false << "Image1" << "bar";
        QTest::newRow("Form13 level") << "Form13" << "Line2" << false << "Image1" << "level";
        QTest::newRow("Form2 bar in the cross-section") << "Form2" << "Line8" << true << "Image2" << "bar";
        QTest::newRow("Form2 straightedge end-on") << "Form2" << "Line7" << true << "Image2" << "straightedge";
        QTest::newRow("Form2 level end-on") << "Form2" << "Line6" << true << "Image2" << "level";
        QTest::newRow("Form2 right-hand bar") << "Form2" << "Line5" << true << "Image1" << "bar";
        QTest::newRow("Form2 left-hand bar") << "Form2" << "Line4" << true << "Image1" << "bar";
        QTest::newRow("Form2 straightedge") << "Form2" << "Line3" << false << "Image1" << "straightedge";
        QTest::newRow("Form2 level") << "Form2" << "Line2" << true << "Image1" << "level";
        QTest::newRow("Form16 near bar") << "Form16" << "Line4" << true << "Image1" << "bar";
        QTest::newRow("Form16 far bar") << "Form16" << "Line3" << true << "Image1" << "bar";
        QTest::newRow("Form16 straightedge") << "Form16" << "Line1" << true << "Image1" << "straightedge";
    }
    void leaderLinesEndOnTheirDetails()
    {
        QFETCH(QString, window);
        QFETCH(QString, lineName);
        QFETCH(bool, firstEnd);
        QFETCH(QString, picture);
        QFETCH(QString, detail);
        oxtest::expectLeaderEnd(window, lineName, firstEnd, picture, detail);
    }

    // The whole chapter from its menu leaf: each window passes the layout
    // audit, has its artwork, and renders at 1x and 2x (written to PNG for
    // looking at when OUVRIX_RENDER_DIR is set).
    void chapterRendersComplete()
    {
        // The order of the last two clicks matters. Form3.Command2 opens Form16 but unloads
        // Form15, so the pop-up has to be opened after it; the other way round, Form15 would be
        // gone and only five of the six windows live.
        oxtest::expectRenders({"Clf", "Form10.Label3", "Form13.Label1", "Form10.Label4", "Form3.Command2", "Form3.Label2"},
                              kWindows);
        // The kinds are read from the page definitions and need no running program.
        Registry reg;
        // Form15 is the one pop-up of the chapter. Another pop-up added to the list would need
        // this condition widened.
        for (const QString& name : kWindows)
            QVERIFY(reg.definition(name).kind == (name == "Form15" ? WindowKind::PopUp : WindowKind::GuidePage));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output included below has to be
// compiled together with it.
OX_TEST_MAIN(FoundationPouring)
#include "test_foundation_pouring.moc"
