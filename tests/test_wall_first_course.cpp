// The first course pages Form23 to Form31: how the windows open and close
// under real clicks, the order of the back buttons' unloads, the four print
// entries, Enter on the bond page, the long texts and the links over their
// gaps, the leader lines and arrows on the artwork, and a render of the nine
// windows.
#include "tests/support/audit.h"
#include "tests/support/chapter.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"

#include <cmath>

using namespace ox;

namespace {

// The order is the print order of the whole section: printLists compares the sheets of
// "rubriquecomplète" with this very list, and also takes from it the order in which hidden windows
// become live. Sorting it by number would break those rows. A page is followed by the windows
// opened from it, so Form27 stands after Form24 and Form28 after Form25.
const QStringList kWindows = {"Form23", "Form24", "Form27", "Form25", "Form28",
                              "Form26", "Form29", "Form30", "Form31"};
// Windows of kWindows that are not named here are expected to be guide pages. Form27 is one of
// those, although it is opened from Form24 and lies over it.
const QStringList kPopUps = {"Form28", "Form29", "Form30", "Form31"};

using oxtest::Runs;

// Appends b to a and keeps the order, which matters because the lists are compared element by
// element. For example with({"Form1"}, kWindows) gives ten names, Form1 first.
QStringList with(const QStringList& a, const QStringList& b) { return a + b; }

}  // namespace

// The slots work in two ways. Some run click scripts against a started program and compare its
// live and shown windows, its unload steps or its printed sheets; the others read the page
// definitions from a local Registry and measure texts, lines and pictures without clicking. Qt
// Test runs a slot once for every row of the function with the same name plus "_data".
class WallFirstCourse : public QObject {
    Q_OBJECT
private slots:
    // Each row: a script of clicks from a started program, then the live
    // windows in the order they became live, then those of them shown.
    void navigation_data()
    {
        // The column names and types must match the QFETCH calls in navigation(), and the values
        // of a row follow in the order in which the columns are added.
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        // Form1 is live and shown from the start, so it heads the expected lists; "Rdp" adds
        // Form23 after it.
        const QStringList f23 = {"Form1", "Form23"};
        // Common beginning of the Form28 rows: it ends with Form25 and Form28 both open. Rows
        // append their own clicks through with().
        const QStringList open25 = {"Rdp", "Form23.Label5", "Form25.Label2"};
        // Opens the three pop-ups of Form26 in turn: Label2 gives Form29, Label3 gives Form30 and
        // Label5 gives Form31. live26 below is the state that this script leaves.
        const QStringList open26 = {"Rdp", "Form23.Label6", "Form26.Label2", "Form26.Label3", "Form26.Label5"};
        // Serves as both the live and the shown list, since nothing is hidden after open26.
        const QStringList live26 = {"Form1", "Form23", "Form26", "Form29", "Form30", "Form31"};
        const QStringList f23_26 = {"Form1", "Form23", "Form26"};

        QTest::newRow("menu leaf opens the chapter page") << QStringList{"Rdp"} << f23 << f23;
        // The live list is in order of becoming live, so a second click on a link must neither add
        // a name nor move one.
        QTest::newRow("the three step links, each twice")
            << QStringList{"Rdp", "Form23.Label3", "Form23.Label5", "Form23.Label6", "Form23.Label3", "Form23.Label5",
                           "Form23.Label6"}
            << with(f23, {"Form24", "Form25", "Form26"}) << with(f23, {"Form24", "Form25", "Form26"});
        QTest::newRow("next opens Form27 over Form24, twice")
            << QStringList{"Rdp", "Form23.Label3", "Form24.Command2", "Form24.Command2"}
            << with(f23, {"Form24", "Form27"}) << with(f23, {"Form24", "Form27"});
        QTest::newRow("Form27 back uncovers Form24")
            << QStringList{"Rdp", "Form23.Label3", "Form24.Command2", "Form27.Command1"} << with(f23, {"Form24"})
            << with(f23, {"Form24"});
        // Form27 does not depend on the page that opened it: it outlives Form24, while Form25 and
        // Form26 take their pop-ups with them.
        QTest::newRow("Form24 back leaves Form27 open")
            << QStringList{"Rdp", "Form23.Label3", "Form24.Command2", "Form24.Command1"} << with(f23, {"Form27"})
            << with(f23, {"Form27"});
        // "Form24@11400,6150" clicks a client point instead of a named element, here to reach the
        // background. Form27 is opened halfway through the script so that its own parts can be
        // clicked too.
        QTest::newRow("Form24 and Form27: texts, pictures and background do nothing")
            << QStringList{"Rdp", "Form23.Label3", "Form24.Label1", "Form24.Label2", "Form24.Label3", "Form24.Label4",
                           "Form24.Label6", "Form24.Image1", "Form24@11400,6150", "Form24.Command2", "Form27.Label1",
                           "Form27.Label2", "Form27.Image1", "Form27@300,6150"}
            << with(f23, {"Form24", "Form27"}) << with(f23, {"Form24", "Form27"});
        QTest::newRow("Form23 back leaves its step pages open")
            << QStringList{"Rdp", "Form23.Label3", "Form23.Label5", "Form23.Label6", "Form23.Command1"}
            << QStringList{"Form1", "Form24", "Form25", "Form26"} << QStringList{"Form1", "Form24", "Form25", "Form26"};
        // "Form23>f" chooses the menu entry whose name is f, captioned "Fermer" (see fileMenu). It
        // must leave the same windows as the back button in the row above.
        QTest::newRow("Form23 Fermer leaves its step pages open")
            << QStringList{"Rdp", "Form23.Label3", "Form23.Label5", "Form23.Label6", "Form23>f"}
            << QStringList{"Form1", "Form24", "Form25", "Form26"} << QStringList{"Form1", "Form24", "Form25", "Form26"};
        // Background, picture, and the words of the three step sentences
        // beside their links.
        QTest::newRow("Form23's background, picture and sentences do nothing")
            << QStringList{"Rdp", "Form23@9000,3000", "Form23.Image1", "Form23@11000,360", "Form23@7900,840",
                           "Form23@8500,1560"}
            << f23 << f23;

        // open25 already holds one click on Form25.Label2, so the one added here is the second.
        QTest::newRow("plombez twice opens one Form28")
            << with(open25, {"Form25.Label2"}) << with(f23, {"Form25", "Form28"}) << with(f23, {"Form25", "Form28"});
        QTest::newRow("Form28's texts, arrows and Fil à plomb do nothing")
            << with(open25, {"Form28.Label1", "Form28.Label2", "Form28.Label3", "Form28.Image2", "Form28@4020,1200",
                             "Form28@2040,3360", "Form28@6000,960"})
            << with(f23, {"Form25", "Form28"}) << with(f23, {"Form25", "Form28"});
        QTest::newRow("Form28 closes on its picture") << with(open25, {"Form28@6500,4500"}) << with(f23, {"Form25"})
                                                      << with(f23, {"Form25"});
        QTest::newRow("Form28 closes on the bare strip at its right edge")
            << with(open25, {"Form28@7645,3000"}) << with(f23, {"Form25"}) << with(f23, {"Form25"});
        QTest::newRow("Form25's background unloads Form28")
            << with(open25, {"Form25@9000,5400"}) << with(f23, {"Form25"}) << with(f23, {"Form25"});
        QTest::newRow("Form25's picture unloads Form28")
            << with(open25, {"Form25.Image1"}) << with(f23, {"Form25"}) << with(f23, {"Form25"});
        // Form25.Label1 is a closing part like the picture and the background, whereas the
        // annotation labels in the next row but one are not. The two kinds of label must not be
        // given the same handler.
        QTest::newRow("Form25's main text unloads Form28")
            << with(open25, {"Form25.Label1"}) << with(f23, {"Form25"}) << with(f23, {"Form25"});
        QTest::newRow("Form25's annotations leave Form28 open")
            << with(open25, {"Form25.Label3", "Form25.Label4", "Form25.Label5", "Form25.Label6"})
            << with(f23, {"Form25", "Form28"}) << with(f23, {"Form25", "Form28"});
        // Live windows include hidden ones, so a Form28 that these clicks created without showing
        // it would still make this row fail.
        QTest::newRow("Form25's closing parts without Form28 make nothing")
            << QStringList{"Rdp", "Form23.Label5", "Form25@9000,5400", "Form25.Image1", "Form25.Label1"}
            << with(f23, {"Form25"}) << with(f23, {"Form25"});
        QTest::newRow("Form25 back unloads Form28 and itself")
            << with(open25, {"Form25.Command1"}) << f23 << f23;

        QTest::newRow("Zoom 1, Zoom 2 and espace, each twice")
            << with(open26, {"Form26.Label2", "Form26.Label3", "Form26.Label5"}) << live26 << live26;
        QTest::newRow("Form26's background unloads its three pop-ups")
            << with(open26, {"Form26@5000,6180"}) << f23_26 << f23_26;
        QTest::newRow("Form26's picture unloads its three pop-ups") << with(open26, {"Form26.Image1"}) << f23_26
                                                                    << f23_26;
        QTest::newRow("Form26's main text unloads its three pop-ups")
            << with(open26, {"Form26.Label4"}) << f23_26 << f23_26;
        QTest::newRow("Form26's annotation leaves its pop-ups open")
            << with(open26, {"Form26.Label1"}) << live26 << live26;
        // Label2 and Label5 leave Form29 and Form31 open with no Form30 between them. The picture
        // has to pass over the absent one and still unload Form31.
        QTest::newRow("Form26's picture with Form30 not live")
            << QStringList{"Rdp", "Form23.Label6", "Form26.Label2", "Form26.Label5", "Form26.Image1"} << f23_26
            << f23_26;
        QTest::newRow("Form26's closing parts without pop-ups make nothing")
            << QStringList{"Rdp", "Form23.Label6", "Form26@5000,6180", "Form26.Image1", "Form26.Label4"} << f23_26
            << f23_26;
        QTest::newRow("Form26 back unloads its pop-ups and itself")
            << with(open26, {"Form26.Command1"}) << f23 << f23;
        QTest::newRow("Form29 closes on its picture")
            << with(open26, {"Form29.Image1"}) << with(f23_26, {"Form30", "Form31"})
            << with(f23_26, {"Form30", "Form31"});
        QTest::newRow("Form29 closes on its bare strips")
            << with(open26, {"Form29@7740,3000"}) << with(f23_26, {"Form30", "Form31"})
            << with(f23_26, {"Form30", "Form31"});
        QTest::newRow("Form29 closes on its bottom strip")
            << with(open26, {"Form29@3000,6200"}) << with(f23_26, {"Form30", "Form31"})
            << with(f23_26, {"Form30", "Form31"});
        // The script closes Form30 by its picture, opens it again with Label3 and closes it by the
        // bottom strip. If the second opening failed, the last click would have no window to act
        // on.
        QTest::newRow("Form30 closes on its picture and its bottom strip")
            << with(open26, {"Form30.Image1", "Form26.Label3", "Form30@3000,6200"})
            << with(f23_26, {"Form29", "Form31"}) << with(f23_26, {"Form29", "Form31"});
        QTest::newRow("Form31's labels do nothing")
            << with(open26, {"Form31.Label1", "Form31.Label2", "Form31.Label3", "Form31.Label4"}) << live26 << live26;
        QTest::newRow("Form31 closes on its picture")
            << with(open26, {"Form31.Image1"}) << with(f23_26, {"Form29", "Form30"})
            << with(f23_26, {"Form29", "Form30"});
        QTest::newRow("Form31 closes on its bottom strip")
            << with(open26, {"Form31@5000,6180"}) << with(f23_26, {"Form29", "Form30"})
            << with(f23_26, {"Form29", "Form30"});
        // A reopened window goes to the end of the live order. Form31 was last before it closed,
        // so the expected list is the same as live26.
        QTest::newRow("espace again after Form31 closed makes a new one")
            << with(open26, {"Form31.Image1", "Form26.Label5"}) << with(f23_26, {"Form29", "Form30", "Form31"})
            << with(f23_26, {"Form29", "Form30", "Form31"});
    }
    // Live and shown are checked separately because a window can be live and hidden, as it is
    // after printing.
    void navigation()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectScript(script, live, shown);
    }

    // The back buttons of the owning pages unload the pop-ups first, each in
    // turn, and the page last; the closing parts of Form26 unload only what
    // is live.
    void unloadOrders_data()
    {
        // "before" brings the program to the state wanted, "action" is the one click under test,
        // and "log" holds the steps of that click alone.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("Form25 back with Form28 open")
            << QStringList{"Rdp", "Form23.Label5", "Form25.Label2"} << "Form25.Command1"
            << QStringList{"unload Form28", "unload Form25"};
        QTest::newRow("Form25 back alone") << QStringList{"Rdp", "Form23.Label5"} << "Form25.Command1"
                                           << QStringList{"unload Form25"};
        // The pop-ups are opened here as Form31, Form30, Form29, the reverse of the expected
        // unloads. The row thus shows that the page's own fixed order decides, not the order of
        // opening.
        QTest::newRow("Form26 back with its three pop-ups open")
            << QStringList{"Rdp", "Form23.Label6", "Form26.Label5", "Form26.Label3", "Form26.Label2"}
            << "Form26.Command1"
            << QStringList{"unload Form29", "unload Form30", "unload Form31", "unload Form26"};
        QTest::newRow("Form26 back alone") << QStringList{"Rdp", "Form23.Label6"} << "Form26.Command1"
                                           << QStringList{"unload Form26"};
        // No step for Form30 may appear, as it was not opened, and none for Form26, as its text
        // closes the pop-ups and leaves the page.
        QTest::newRow("Form26's main text with Form29 and Form31 open")
            << QStringList{"Rdp", "Form23.Label6", "Form26.Label5", "Form26.Label2"} << "Form26.Label4"
            << QStringList{"unload Form29", "unload Form31"};
        // A page that is not yet live is shown first and then raised, which makes two entries in
        // the log.
        QTest::newRow("Form24's next") << QStringList{"Rdp", "Form23.Label3"} << "Form24.Command2"
                                       << QStringList{"show Form27", "raise Form27"};
    }
    void unloadOrders()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, action);
        QFETCH(QStringList, log);
        oxtest::StepRecorder rec;
        rec.run(before);
        // Drops the steps recorded while the windows were being opened. Without this the log would
        // begin with the show and raise entries of "before" and no row could match.
        rec.clear();
        rec.run({action});
        QCOMPARE(rec.log(), log);
    }

    // The "Fichier" menu: "Imprimer" with the four entries in order, then
    // the separator and "Fermer".
    void fileMenu()
    {
        Registry reg;
        const PageDef& d = reg.definition("Form23");
        // Checked before front() is called, which needs a menu to be there.
        QCOMPARE(int(d.menus.size()), 1);
        const MenuItem& file = d.menus.front();
        QCOMPARE(file.caption, QString("Fichier"));
        QStringList items, entries;
        for (const MenuItem& m : file.children)
            items << m.name + "=" + m.caption;
        // This order also secures the next loop, which takes the first child to be "Imprimer" and
        // reads the print entries from its children.
        QCOMPARE(items, (QStringList{"Imprimer=Imprimer", "sep=-", "f=Fermer"}));
        for (const MenuItem& m : file.children.front().children)
            entries << m.name + "=" + m.caption;
        // The part before "=" is the name by which scripts choose an entry, as in "Form23>rangée",
        // and the part after it is the caption that the user sees. Changing a name, accents
        // included, means changing the scripts and the printLists rows too.
        QCOMPARE(entries, (QStringList{"rubriquecomplète=Rubrique complète", "Bonetmauvais=Bon et mauvais...",
                                       "parpaingsdangle=Parpaings d'angle", "rangée=1ère rangée"}));
    }

    // The four print entries print their lists in order, creating what is
    // not live as hidden windows.
    void printLists_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        const QStringList f23 = {"Form1", "Form23"};
        // Nine sheets are printed from one open page. The eight windows created for it become live
        // in print order but stay hidden, so the shown list is still Form1 and Form23.
        QTest::newRow("whole section, only Form23 live")
            << QStringList{"Rdp"} << "rubriquecomplète" << kWindows << with({"Form1"}, kWindows) << f23;
        // Form26 and Form30 are live before printing and keep their places ahead of Form24. The
        // remaining windows are appended in print order with those two left out: Form24, Form27,
        // Form25, Form28, Form29, Form31. The printed list itself does not change.
        QTest::newRow("whole section with Form26 and Zoom 2 open")
            << QStringList{"Rdp", "Form23.Label6", "Form26.Label3"} << "rubriquecomplète" << kWindows
            << QStringList{"Form1", "Form23", "Form26", "Form30", "Form24", "Form27", "Form25", "Form28", "Form29",
                           "Form31"}
            << QStringList{"Form1", "Form23", "Form26", "Form30"};
        // Form23 is printed again as the first sheet although it is already on the screen; only
        // Form24 and Form27 have to be created.
        QTest::newRow("bond, the chapter page first")
            << QStringList{"Rdp"} << "Bonetmauvais" << QStringList{"Form23", "Form24", "Form27"}
            << with(f23, {"Form24", "Form27"}) << f23;
        QTest::newRow("corner blocks with Form25 open")
            << QStringList{"Rdp", "Form23.Label5"} << "parpaingsdangle" << QStringList{"Form25", "Form28"}
            << with(f23, {"Form25", "Form28"}) << with(f23, {"Form25"});
        QTest::newRow("first course")
            << QStringList{"Rdp"} << "rangée" << QStringList{"Form26", "Form29", "Form30", "Form31"}
            << with(f23, {"Form26", "Form29", "Form30", "Form31"}) << f23;
    }
    // The window is not a column as in some other print tests, because all four entries belong to
    // Form23's menu.
    void printLists()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, entry);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectPrint(before, "Form23", entry, printed, live, shown);
    }

    // Windows printed hidden are shown later by their links without a
    // second copy, and a hidden pop-up goes with its page's back button.
    void hiddenAfterPrint()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Rdp", "Form23>rubriquecomplète"});
        // Taken after printing, when the whole section is live. Comparing with it later shows that
        // the links reuse the hidden windows: a second copy would lengthen the list, and a window
        // made anew would change its order.
        const QStringList live = prog.live();
        QCOMPARE(prog.shown(), (QStringList{"Form1", "Form23"}));
        prog.run({"Form23.Label3", "Form24.Command2", "Form23.Label6", "Form26.Label5"});
        QCOMPARE(prog.live(), live);
        // Four clicks show four windows: Form24, Form27, Form26 and Form31. Form25, Form28, Form29
        // and Form30 stay hidden, and the shown list keeps the live order, not the order of the
        // clicks.
        QCOMPARE(prog.shown(), (QStringList{"Form1", "Form23", "Form24", "Form27", "Form26", "Form31"}));
        // Form25 is shown, its hidden Form28 goes with its back button.
        prog.run({"Form23.Label5", "Form25.Command1"});
        QVERIFY(!prog.reg.live("Form28") && !prog.reg.live("Form25"));
        // Form26's picture takes the hidden Form29 and Form30 with the shown Form31.
        prog.run({"Form26.Image1"});
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form23", "Form24", "Form27", "Form26"}));
        QCOMPARE(prog.host.messages, QStringList());
    }

    // With no printer, each sheet of "1ère rangée" reports its failure once
    // and the next one is still tried.
    void failedSheetsAreReportedOneByOne()
    {
        oxtest::Program prog;
        // Has to be set before the print entry is chosen, since the sheets are attempted during
        // that step.
        prog.printer.failAll = true;
        prog.start();
        prog.run({"Rdp", "Form23>rangée"});
        QCOMPARE(prog.printer.attempted, (QStringList{"Form26", "Form29", "Form30", "Form31"}));
        QCOMPARE(prog.host.messages, QStringList(4, "Impossible d'imprimer la feuille."));
        // A failed sheet does not take its window away: Form26 and its pop-ups were created for
        // printing and remain live.
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form23", "Form26", "Form29", "Form30", "Form31"}));
    }

    // The main window's background closes the whole section, hidden windows
    // included.
    void closeAllTakesTheSection()
    {
        oxtest::Program prog;
        prog.start();
        // Eight windows are live before the last click: Form1, Form23, Form25 and Form28 on the
        // screen, then Form26, Form29, Form30 and Form31 created hidden by the print entry. The
        // click on Form1 must leave just the first.
        prog.run({"Rdp", "Form23.Label5", "Form25.Label2", "Form23>rangée", "Form1@300,300"});
        QCOMPARE(prog.live(), QStringList{"Form1"});
    }

    // Form24 opens with the focus on "Suivant >>": Enter shows Form27 over it.
    void enterOnAFreshForm24ShowsForm27()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Rdp", "Form23.Label3"});
        // Keyboard focus follows window activation, which the window system delivers later.
        // Without the wait focusWidget() could still be null or belong to Form23.
        QVERIFY(QTest::qWaitForWindowActive(prog.page("Form24")));
        QWidget* focus = QApplication::focusWidget();
        // Command2 is the next button. Were the focus on Command1, the back button, Enter would
        // close Form24 instead of opening Form27.
        QCOMPARE(focus, prog.page("Form24")->widgetFor("Command2"));
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(prog.shown(), (QStringList{"Form1", "Form23", "Form24", "Form27"}));
    }

    // The long texts have their lengths and runs of blanks, and each run
    // that breaks a line ends it as laid out at its label's width.
    void longTexts_data()
    {
        // A run is a pair of start index and length within the caption. The texts are laid out at
        // their labels' widths, so a change of width, font or blanks can move a line break and
        // fail a row.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("length");
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<QStringList>("lineStarts");
        QTest::newRow("Form24") << "Form24" << "Label4" << 177 << Runs{{94, 28}} << QStringList{"Voici", "Les"};
        // The second run, 15 blanks from index 336, is the gap covered by the link "plombez";
        // linksLieOverTheirGaps uses the same two numbers, so both must be changed together.
        QTest::newRow("Form25") << "Form25" << "Label1" << 656 << Runs{{200, 49}, {336, 15}}
                                << QStringList{"Il", "Prenez", "bien"};
        // The run of 16 blanks from index 368 is the gap for the link "espace" and appears again
        // in linksLieOverTheirGaps.
        QTest::newRow("Form26") << "Form26" << "Label4" << 498 << Runs{{221, 4}, {368, 16}}
                                << QStringList{"Tendez", "Pour", "Laissez"};
    }
    void longTexts()
    {
        QFETCH(QString, window);
        QFETCH(QString, label);
        QFETCH(int, length);
        QFETCH(Runs, runs);
        QFETCH(QStringList, lineStarts);
        oxtest::expectLongText(window, label, length, runs, lineStarts);
        // The two blanks before "Laissez un" of Form26.
        if (window == "Form26") {
            Registry reg;
            // The 12 characters are two blanks and the ten of "Laissez un", at indexes 356 to 367.
            // They end just where the run at 368 begins, so this also ties the words to the gap
            // that follows them. The pair of blanks is not listed among the runs of the row.
            QCOMPARE(reg.definition("Form26").find("Label4")->caption.mid(356, 12), QString("  Laissez un"));
        }
    }

    // Each link lies on the line of the gap it covers, between the glyph
    // before the gap and the one after it, within a few blanks of the first.
    void linksLieOverTheirGaps_data()
    {
        // gapStart and gapLength count characters of the sentence's caption, while leftRoom is in
        // pixels: the widest space allowed between the last glyph before the gap and the link's
        // word.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("linkName");
        QTest::addColumn<QString>("textName");
        QTest::addColumn<int>("gapStart");
        QTest::addColumn<int>("gapLength");
        QTest::addColumn<double>("leftRoom");
        // The gap covers indexes 2 to 32, so the character at index 1 is the glyph before it. This
        // row allows 16 pixels on the left where the others allow 12.
        QTest::newRow("Bon et mauvais") << "Form23" << "Label3" << "Label1" << 2 << 31 << 16.0;
        QTest::newRow("1ère rangée") << "Form23" << "Label6" << "Label4" << 15 << 24 << 12.0;
        QTest::newRow("plombez") << "Form25" << "Label2" << "Label1" << 336 << 15 << 12.0;
        QTest::newRow("espace") << "Form26" << "Label5" << "Label4" << 368 << 16 << 12.0;
    }
    void linksLieOverTheirGaps()
    {
        QFETCH(QString, window);
        QFETCH(QString, linkName);
        QFETCH(QString, textName);
        QFETCH(int, gapStart);
        QFETCH(int, gapLength);
        QFETCH(double, leftRoom);
        Registry reg;
        const PageDef& d = reg.definition(window);
        const Element* text = d.find(textName);
        const Element* link = d.find(linkName);
        QCOMPARE(text->caption.mid(gapStart, gapLength), blanks(gapLength));
        // With a non-blank on both sides, the row describes the whole run and not a part of it.
        // The index gapStart - 1 requires that no gap starts at the beginning of a caption.
        QVERIFY(text->caption[gapStart - 1] != ' ' && text->caption[gapStart + gapLength] != ' ');
        const QRectF area = pixelRect(text->rect);
        // The layout uses the label's pixel width, because the line on which the gap falls depends
        // on where the text wraps.
        const LabelLayout lay = layoutCaption(text->caption, text->font, area.width(), text->align);
        const LabelLayout::Place gap = lay.placeOf(gapStart);
        const QRectF word = pixelRect(link->rect);
        // The link must start at exactly the top of the gap's line, which is the label's top plus
        // the line number, counted from zero, times the line height. Otherwise its word would
        // stand higher or lower than the sentence around it.
        QCOMPARE(double(area.top() + gap.line * lay.lineHeight), word.top());
        const QString w = link->caption.trimmed();
        // The link's caption may have blanks around its word, so the word's left edge is the
        // label's edge plus the width of whatever comes before the trimmed text. Comparing the
        // label's own edges would count those blanks as part of the word.
        const double wordLeft = word.left() + FontMetrics(link->font).textWidth(link->caption.left(link->caption.indexOf(w)));
        const double wordRight = wordLeft + FontMetrics(link->font).textWidth(w);
        // Starting values for "no glyph found": any real right edge exceeds -1 and any real left
        // edge is below 1e9. The last check relies on 1e9 to recognise a sentence that resumes on
        // the next line.
        double before = -1, after = 1e9;
        for (const oxtest::GlyphBox& g : oxtest::glyphBoxes(*text, text->caption)) {
            if (g.line != gap.line)
                continue;
            // Glyphs on the gap's line are sorted to the left or right of the word, with half a
            // pixel of tolerance for rounding. One that fits neither side overlaps the word and
            // fails the test.
            if (g.box.right() <= wordLeft + 0.5)
                before = std::max(before, g.box.right());
            else if (g.box.left() >= wordRight - 0.5)
                after = std::min(after, g.box.left());
            else
                QFAIL(qPrintable(QString("glyph '%1' under the link").arg(g.ch)));
        }
        // The nearest glyph on the left must end exactly where the gap begins, which shows that
        // the link lies over this gap and not over a later one on the same line. It also fails if
        // no glyph was found, as before is then still -1.
        QCOMPARE(before, area.left() + gap.x);
        QVERIFY2(wordLeft - before <= leftRoom, qPrintable(QString("%1 px before the link").arg(wordLeft - before)));
        // After the gap the sentence resumes close to the word or on the next line.
        QVERIFY(after == 1e9 || after - wordRight <= 12);
    }

    // Each leader line ends on the detail it names, in the picture under it;
    // a leader written from the label end is checked at its second end.
    void leaderLinesEndOnTheirDetails_data()
    {
        // firstEnd is true when the end to check is the line's first point and false for its
        // second. It depends on how the line was written in the page definition, so it has to be
        // chosen line by line.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("lineName");
        QTest::addColumn<bool>("firstEnd");
        QTest::addColumn<QString>("detail");
        // For a joint, "block" shows merely that the line reaches the wall;
        // jointLeadersEndOnTheJoint checks the same line against the stroke itself.
        QTest::newRow("Form24 joint of the lower course") << "Form24" << "Line14" << true << "block";
        QTest::newRow("Form24 front face of the blocks") << "Form24" << "Line8" << true << "block";
        QTest::newRow("Form24 top of the block behind") << "Form24" << "Line7" << false << "block";
        QTest::newRow("Form24 starter bar 1") << "Form24" << "Line6" << true << "bar";
        QTest::newRow("Form24 starter bar 2") << "Form24" << "Line5" << true << "bar";
        QTest::newRow("Form24 starter bar 3") << "Form24" << "Line4" << true << "bar";
        QTest::newRow("Form24 starter bar 4") << "Form24" << "Line3" << false << "bar";
        QTest::newRow("Form24 traced line") << "Form24" << "Line1" << false << "traced";
        QTest::newRow("Form27 joint of the lower course") << "Form27" << "Line2" << true << "block";
        QTest::newRow("Form27 joint of the upper course") << "Form27" << "Line1" << true << "block";
        QTest::newRow("Form25 joint to fill") << "Form25" << "Line6" << true << "block";
        QTest::newRow("Form25 normal block") << "Form25" << "Line5" << true << "block";
        QTest::newRow("Form25 corner block") << "Form25" << "Line4" << true << "block";
        QTest::newRow("Form25 right-hand face") << "Form25" << "Line3" << true << "block";
        QTest::newRow("Form25 left-hand face") << "Form25" << "Line2" << true << "block";
        // The bob and the spacer are both tested with the detail "string", not with one of their
        // own.
        QTest::newRow("Form28 bob") << "Form28" << "Line2" << true << "string";
        QTest::newRow("Form28 spacer") << "Form28" << "Line1" << true << "string";
        QTest::newRow("Form26 lower string") << "Form26" << "Line2" << true << "string";
        QTest::newRow("Form26 upper string") << "Form26" << "Line1" << false << "string";
        QTest::newRow("Form31 back of the corner block") << "Form31" << "Line4" << true << "block";
        QTest::newRow("Form31 string") << "Form31" << "Line3" << false << "string";
        QTest::newRow("Form31 normal block") << "Form31" << "Line2" << true << "block";
        QTest::newRow("Form31 corner block") << "Form31" << "Line1" << true << "block";
    }
    void leaderLinesEndOnTheirDetails()
    {
        QFETCH(QString, window);
        QFETCH(QString, lineName);
        QFETCH(bool, firstEnd);
        QFETCH(QString, detail);
        oxtest::expectLeaderEnd(window, lineName, firstEnd, "Image1", detail);
    }

    // A vertical joint is drawn as a dark stroke between two blocks: the
    // leaders that name a joint end on that stroke, not just on a block.
    void jointLeadersEndOnTheJoint_data()
    {
        // There is no column for the end, because all four of these leaders have their detail at
        // the first end, as their rows in the previous table show; the test passes true for them.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("lineName");
        QTest::newRow("Form24 joint of the lower course") << "Form24" << "Line14";
        QTest::newRow("Form27 joint of the lower course") << "Form27" << "Line2";
        QTest::newRow("Form27 joint of the upper course") << "Form27" << "Line1";
        QTest::newRow("Form25 joint to fill") << "Form25" << "Line6";
    }
    void jointLeadersEndOnTheJoint()
    {
        QFETCH(QString, window);
        QFETCH(QString, lineName);
        // The joint's stroke has the dark grey of steel in the palette.
        oxtest::expectLeaderEnd(window, lineName, true, "Image1", "steel");
    }

    // Each arrow of Form28 stands just below the "tapez ici" of its text and
    // its tip lies on the top of the block.
    void arrowsPointAtTheBlock_data()
    {
        // Image2, Label1 and Label2 are element arrays, so a name alone does not identify an
        // element: each row pairs one arrow with one text by array index. The indexes do not run
        // in parallel; member 2 of the arrows belongs to member 0 of Label1.
        QTest::addColumn<int>("arrow");
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<int>("labelMember");
        QTest::newRow("member 2 under Label1(0)") << 2 << "Label1" << 0;
        QTest::newRow("member 1 under Label1(1)") << 1 << "Label1" << 1;
        QTest::newRow("member 3 under Label2(0)") << 3 << "Label2" << 0;
        QTest::newRow("member 0 under Label2(1)") << 0 << "Label2" << 1;
    }
    void arrowsPointAtTheBlock()
    {
        QFETCH(int, arrow);
        QFETCH(QString, labelName);
        QFETCH(int, labelMember);
        Registry reg;
        const PageDef& d = reg.definition("Form28");
        const Element *icon = nullptr, *text = nullptr;
        // Searches by name and array index together, since find() is given just a name and several
        // elements share it here.
        for (const Element& e : d.elements) {
            if (e.name == "Image2" && e.arrayIndex == arrow)
                icon = &e;
            if (e.name == labelName && e.arrayIndex == labelMember)
                text = &e;
        }
        // Both pointers are still null if a member is missing, and they are dereferenced from here
        // on.
        QVERIFY(icon && text);
        // "tapez ici" is on the second line, and the arrow's middle under it.
        const QRectF area = pixelRect(text->rect);
        const LabelLayout lay = layoutCaption(text->caption, text->font, area.width(), text->align);
        const int at = text->caption.indexOf("tapez ici");
        const LabelLayout::Place p = lay.placeOf(at);
        // Lines count from zero, so 1 is the second line. The vertical check below depends on it:
        // the arrow has to start under two lines of text.
        QCOMPARE(p.line, 1);
        const double left = area.left() + p.x, right = left + FontMetrics(text->font).textWidth("tapez ici");
        const QRectF box = pixelRect(icon->rect);
        // The arrow may stand anywhere under the phrase as long as its middle lies between the
        // left edge of "tapez" and the right edge of "ici".
        QVERIFY(box.center().x() > left && box.center().x() < right);
        // The arrow's top may lie at most one pixel above the end of the second line, so that it
        // does not cover the words, and at most one pixel below the label, so that it still reads
        // as belonging to it.
        QVERIFY(box.top() >= area.top() + 2 * lay.lineHeight - 1 && box.top() <= area.bottom() + 1);
        // The tip, at the middle of the icon's bottom edge, on the block's top.
        const Element* pic = d.find("Image1");
        const QImage img = oxtest::artwork(*pic);
        // The tip is taken two pixels above the icon's bottom edge. inPicture turns this window
        // position into a pixel of the artwork, because the colour has to be read from Image1's
        // picture and not from the arrow drawn over it.
        const QPointF tip = oxtest::inPicture(*pic, icon->rect.left + icon->rect.width / 2.0,
                                              icon->rect.bottom() - 2 * kTwipsPerPixel);
        // Seven pixels going down from the tip must all be block, so one pixel that happens to
        // match is not enough.
        for (int dy = 0; dy <= 6; ++dy)
            QVERIFY2(oxtest::isDetail("block", img.pixelColor(tip.toPoint() + QPoint(0, dy))),
                     qPrintable(QString("below the tip at (%1, %2)").arg(tip.x()).arg(tip.y() + dy)));
    }

    // The stroke that makes "010" a diameter sign crosses its first "0".
    void diameterStrokeCrossesTheZero()
    {
        Registry reg;
        const PageDef& d = reg.definition("Form24");
        const Element* lab = d.find("Label2");
        const Element* ln = d.find("Line2");
        // Index of the first "0" of "010", the one that the stroke has to cross. Its left edge is
        // then the width of the text before it, measured from the label's left.
        const int zero = lab->caption.indexOf("010");
        QRectF box;
        const double x0 = pixelRect(lab->rect).left() + FontMetrics(lab->font).textWidth(lab->caption.left(zero));
        // The glyph is recognised by position, as "010" holds two zeros and the character alone
        // would not tell them apart. Half a pixel of tolerance absorbs rounding, and the phrase
        // has to be on the first line of the label.
        for (const oxtest::GlyphBox& g : oxtest::glyphBoxes(*lab, lab->caption))
            if (g.line == 0 && std::abs(g.box.left() - x0) < 0.5)
                box = g.box;
        // The box stays null if no glyph matched, and the comparisons below would then measure
        // nothing.
        QVERIFY(!box.isNull());
        // Gives the stroke's x in pixels at a height y in pixels by interpolating between its
        // ends; the factor 15 converts between pixels and the line's own units. For a line from
        // (300,600) to (360,480), y = 36 becomes 540, halfway along, so x is 330 and the result
        // 22. The line must not be horizontal, since y2 - y1 is the divisor.
        auto xAt = [&](double y) {
            return (ln->x1 + (ln->x2 - ln->x1) * (y * 15 - ln->y1) / double(ln->y2 - ln->y1)) / 15.0;
        };
        // Two heights are tested because a slanted stroke could be inside the glyph at one of them
        // and already outside at the other.
        for (double y : {box.top() + 3, box.top() + 8})
            QVERIFY2(xAt(y) > box.left() && xAt(y) < box.right(),
                     qPrintable(QString("stroke at x=%1 misses the 0 (%2..%3)").arg(xAt(y)).arg(box.left()).arg(box.right())));
    }

    // Element arrays: the only member of Form23.Image1, and the members of
    // Form28 sharing their control index, without handlers.
    void elementArrays()
    {
        Registry reg;
        const PageDef& d23 = reg.definition("Form23");
        QCOMPARE(d23.find("Image1")->arrayIndex, 0);
        const PageDef& d = reg.definition("Form28");
        // The indexes are collected in the order of the definition's elements, so the comparisons
        // below check that order too: members come from the highest index down to 0.
        QMap<QString, QList<int>> members;
        QMap<QString, QSet<int>> indices;
        // Elements outside an array have a negative arrayIndex and are left out.
        for (const Element& e : d.elements)
            if (e.arrayIndex >= 0) {
                members[e.name] << e.arrayIndex;
                indices[e.name] << e.controlIndex;
            }
        // A missing array gives an empty list here, since the map's operator[] creates the entry,
        // and the comparison fails with a readable message.
        QCOMPARE(members["Image2"], (QList<int>{3, 2, 1, 0}));
        QCOMPARE(members["Label1"], (QList<int>{1, 0}));
        QCOMPARE(members["Label2"], (QList<int>{1, 0}));
        for (const QString& n : {"Image2", "Label1", "Label2"}) {
            // The indices are kept in a set, so a size of 1 means that all members share one
            // control index.
            QCOMPARE(indices[n].size(), 1);
            // No click handler is what makes the clicks on Form28's texts and arrows in
            // navigation() leave it open.
            QVERIFY(!d.handler(n, Event::Click));
        }
        for (const QString& w : kWindows)
            QVERIFY2(!reg.definition(w).appIcon, qPrintable(w));
    }

    // The whole section from its menu leaf: each window passes the layout
    // audit, has its artwork, and renders at 1x and 2x (written to PNG for
    // looking at when OUVRIX_RENDER_DIR is set).
    void sectionRendersComplete()
    {
        // Nine clicks open the nine windows in the order of kWindows. Their order matters because
        // a link can be clicked only once its page is open: Form24 has to come before Form27, and
        // Form26 before its three pop-ups.
        oxtest::expectRenders({"Rdp", "Form23.Label3", "Form24.Command2", "Form23.Label5", "Form25.Label2",
                               "Form23.Label6", "Form26.Label2", "Form26.Label3", "Form26.Label5"},
                              kWindows);
        Registry reg;
        for (const QString& name : kWindows)
            QCOMPARE(reg.definition(name).kind, kPopUps.contains(name) ? WindowKind::PopUp : WindowKind::GuidePage);
    }
};

// The include below brings in the meta-object code that Qt's moc generates; it is needed because a
// class with Q_OBJECT is defined in this source file and not in a header.
OX_TEST_MAIN(WallFirstCourse)
#include "test_wall_first_course.moc"
