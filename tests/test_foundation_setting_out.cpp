// The setting-out section: the chapter page Form4 and its steps
// Form5 (with its top view Form7), Form6 (with Form8) and Form9.
// - navigation: scripts of real clicks, with the windows live (in the order
//   they became live) and those of them shown;
// - the order of the back buttons' steps;
// - the four print entries and the windows that they leave hidden;
// - the definitions: places, looks, cursors and tab positions;
// - the long texts: lengths, sentences, runs of blanks that end their lines;
//   the step sentences with their link words over the gaps;
// - the artwork: sizes, every leader line's end on its detail, the texts laid
//   over the pictures on a light ground; and a render of the six windows.
#include "tests/support/audit.h"
#include "tests/support/chapter.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>

Q_DECLARE_METATYPE(ox::TwipRect)

using namespace ox;

using oxtest::longRuns;
using oxtest::Runs;

namespace {

const QStringList kWindows = {"Form4", "Form5", "Form7", "Form6", "Form8", "Form9"};
const QString kPrintMessage = QStringLiteral("Impossible d'imprimer la feuille.");

// Points of the client areas that no element covers, and points on elements
// that a click at an element's centre would not reach.
const char* kForm4Background = "Form4@8000,3000";     // below the step sentences
const char* kForm4Sentence1 = "Form4@8000,240";       // "Mettre les" of step 1
const char* kForm4Sentence2 = "Form4@8000,600";       // "Mettre les" of step 2
const char* kForm5Background = "Form5@9000,4500";     // right of the picture, below the text
const char* kForm6Background = "Form6@7300,3000";     // between the picture and the texts
const char* kForm7Picture = "Form7@6000,5000";        // the picture, away from the labels
const char* kForm7OnLeader = "Form7@3120,3540";       // on Line1: the picture beneath it
const char* kForm8Strip = "Form8@3000,6080";          // the strip below the picture
const char* kForm9Background = "Form9@600,3000";      // left of the picture

LabelLayout layoutOf(const Element& e)
{
    return layoutCaption(e.caption, e.font, pixelRect(e.rect).width(), e.align);
}

using oxtest::artwork;
using oxtest::inPicture;
using oxtest::isDetail;

}  // namespace

class FoundationSettingOut : public QObject {
    Q_OBJECT
private slots:
    void tableOfContentsShowsTheChapterPage()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Tlc"});
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form4"}));
        QVERIFY(prog.visible("Form4"));
        QCOMPARE(prog.page("Form4")->windowTitle(), QString("Tracer les fondations"));
    }

    // Each row: a script of clicks from a started program, then the live
    // windows in the order they became live, then those of them shown.
    void navigation_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        using L = QStringList;
        const L f14 = {"Form1", "Form4"};
        const L f145 = {"Form1", "Form4", "Form5"};
        const L f1457 = {"Form1", "Form4", "Form5", "Form7"};
        const L f1468 = {"Form1", "Form4", "Form6", "Form8"};

        // Form4: its step links, each shown once however often it is clicked.
        QTest::newRow("chaises shows Form5") << L{"Tlc", "Form4.Label6"} << f145 << f145;
        QTest::newRow("ficelles shows Form6") << L{"Tlc", "Form4.Label7"} << L{"Form1", "Form4", "Form6"}
                                              << L{"Form1", "Form4", "Form6"};
        QTest::newRow("fouilles. shows Form9") << L{"Tlc", "Form4.Label8"} << L{"Form1", "Form4", "Form9"}
                                               << L{"Form1", "Form4", "Form9"};
        QTest::newRow("the three links twice: one window each")
            << L{"Tlc", "Form4.Label6", "Form4.Label7", "Form4.Label8", "Form4.Label6", "Form4.Label7", "Form4.Label8"}
            << L{"Form1", "Form4", "Form5", "Form6", "Form9"} << L{"Form1", "Form4", "Form5", "Form6", "Form9"};
        QTest::newRow("Form4's picture and step sentences do nothing")
            << L{"Tlc", "Form4.Image1", kForm4Sentence1, kForm4Sentence2, "Form4.Label3"} << f14 << f14;

        // Form4 and the notice Form12, which it treats as its pop-up.
        QTest::newRow("background unloads the notice")
            << L{"mn", "Tlc", kForm4Background} << f14 << f14;
        QTest::newRow("background without the notice does nothing") << L{"Tlc", kForm4Background} << f14 << f14;
        QTest::newRow("picture leaves the notice") << L{"mn", "Tlc", "Form4.Image1"}
                                                   << L{"Form1", "Form12", "Form4"} << L{"Form1", "Form12", "Form4"};
        QTest::newRow("back unloads Form4 and the notice") << L{"mn", "Tlc", "Form4.Command1"} << L{"Form1"}
                                                           << L{"Form1"};
        QTest::newRow("Fermer unloads Form4 only") << L{"mn", "Tlc", "Form4>f"} << L{"Form1", "Form12"}
                                                   << L{"Form1", "Form12"};
        QTest::newRow("back leaves the step pages and their pop-ups")
            << L{"Tlc", "Form4.Label6", "Form5.Label3", "Form4.Label7", "Form6.Label1", "Form4.Label8", "mn",
                 "Form4.Command1"}
            << L{"Form1", "Form5", "Form7", "Form6", "Form8", "Form9"}
            << L{"Form1", "Form5", "Form7", "Form6", "Form8", "Form9"};
        QTest::newRow("Fermer leaves the step pages")
            << L{"Tlc", "Form4.Label6", "Form4.Label8", "Form4>f"} << L{"Form1", "Form5", "Form9"}
            << L{"Form1", "Form5", "Form9"};

        // Form5 and its top view Form7.
        QTest::newRow("Vue de dessus shows Form7, once") << L{"Tlc", "Form4.Label6", "Form5.Label3", "Form5.Label3"}
                                                         << f1457 << f1457;
        QTest::newRow("Form5 back with Form7 open") << L{"Tlc", "Form4.Label6", "Form5.Label3", "Form5.Command1"}
                                                    << f14 << f14;
        QTest::newRow("Form5 back, Form7 never opened") << L{"Tlc", "Form4.Label6", "Form5.Command1"} << f14 << f14;
        QTest::newRow("Form5 back brings a closed Form4 back")
            << L{"Tlc", "Form4.Label6", "Form5.Label3", "Form4.Command1", "Form5.Command1"} << f14 << f14;
        QTest::newRow("Form5's picture, text and 30cm leave Form7")
            << L{"Tlc", "Form4.Label6", "Form5.Label3", "Form5.Image1", "Form5.Label2", "Form5.Label1"} << f1457
            << f1457;
        QTest::newRow("Form5's background unloads Form7")
            << L{"Tlc", "Form4.Label6", "Form5.Label3", kForm5Background} << f145 << f145;
        QTest::newRow("Form7's annotation labels leave it open")
            << L{"Tlc", "Form4.Label6", "Form5.Label3", "Form7.Label1", "Form7.Label2", "Form7.Label3"} << f1457
            << f1457;
        QTest::newRow("Form7 closes on its picture") << L{"Tlc", "Form4.Label6", "Form5.Label3", kForm7Picture}
                                                     << f145 << f145;
        QTest::newRow("a click on Form7's leader line reaches the picture")
            << L{"Tlc", "Form4.Label6", "Form5.Label3", kForm7OnLeader} << f145 << f145;

        // Form6 and its top view Form8.
        QTest::newRow("Vue de dessus shows Form8, once") << L{"Tlc", "Form4.Label7", "Form6.Label1", "Form6.Label1"}
                                                         << f1468 << f1468;
        QTest::newRow("Form6 back with Form8 open") << L{"Tlc", "Form4.Label7", "Form6.Label1", "Form6.Command2"}
                                                    << f14 << f14;
        QTest::newRow("Form6 back brings a closed Form4 back")
            << L{"Tlc", "Form4.Label7", "Form4>f", "Form6.Command2"} << f14 << f14;
        QTest::newRow("Form6's picture and texts leave Form8")
            << L{"Tlc", "Form4.Label7", "Form6.Label1", "Form6.Image1", "Form6.Label2", "Form6.Label3"} << f1468
            << f1468;
        QTest::newRow("Form6's background unloads Form8")
            << L{"Tlc", "Form4.Label7", "Form6.Label1", kForm6Background} << L{"Form1", "Form4", "Form6"}
            << L{"Form1", "Form4", "Form6"};
        QTest::newRow("Form8's labels and bottom strip leave it open")
            << L{"Tlc", "Form4.Label7", "Form6.Label1", "Form8.Label1", "Form8.Label2", "Form8.Label3", "Form8.Label4",
                 kForm8Strip}
            << f1468 << f1468;
        QTest::newRow("Form8 closes on its picture") << L{"Tlc", "Form4.Label7", "Form6.Label1", "Form8.Image1"}
                                                     << L{"Form1", "Form4", "Form6"} << L{"Form1", "Form4", "Form6"};
        QTest::newRow("one page's pop-up is not the other's")
            << L{"Tlc", "Form4.Label6", "Form5.Label3", "Form4.Label7", "Form6.Label1", kForm6Background,
                 "Form6.Command2"}
            << L{"Form1", "Form4", "Form5", "Form7"} << L{"Form1", "Form4", "Form5", "Form7"};

        // Form9: only its back button does anything.
        QTest::newRow("Form9's elements and background do nothing")
            << L{"Tlc", "Form4.Label8", "Form9.Label1", "Form9.Label2", "Form9.Label3", "Form9.Image1",
                 kForm9Background}
            << L{"Form1", "Form4", "Form9"} << L{"Form1", "Form4", "Form9"};
        QTest::newRow("Form9 back") << L{"Tlc", "Form4.Label8", "Form9.Command1"} << f14 << f14;
        QTest::newRow("Form9 back brings a closed Form4 back")
            << L{"Tlc", "Form4.Label8", "Form4.Command1", "Form9.Command1"} << f14 << f14;
        QTest::newRow("each step page's back brings a new Form4")
            << L{"Tlc", "Form4.Label6", "Form4.Label7", "Form4.Command1", "Form5.Command1", "Form4.Command1",
                 "Form6.Command2"}
            << f14 << f14;
    }
    void navigation()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectScript(script, live, shown);
    }

    // The back buttons' steps in their order, also after the page has
    // unloaded itself.
    void backButtonStepOrders_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("trace");
        using L = QStringList;
        QTest::newRow("Form4: unloads itself, then the notice") << L{"mn", "Tlc"} << "Form4.Command1"
                                                                << L{"unload Form4", "unload Form12"};
        QTest::newRow("Form5: shows Form4, unloads itself, then Form7")
            << L{"Tlc", "Form4.Label6", "Form5.Label3", "Form4>f"} << "Form5.Command1"
            << L{"show Form4", "raise Form4", "unload Form5", "unload Form7"};
        QTest::newRow("Form6: shows Form4, unloads itself, then Form8")
            << L{"Tlc", "Form4.Label7", "Form6.Label1", "Form4>f"} << "Form6.Command2"
            << L{"show Form4", "raise Form4", "unload Form6", "unload Form8"};
        QTest::newRow("Form9: shows Form4, then unloads itself")
            << L{"Tlc", "Form4.Label8", "Form4>f"} << "Form9.Command1"
            << L{"show Form4", "raise Form4", "unload Form9"};
    }
    void backButtonStepOrders()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, click);
        QFETCH(QStringList, trace);
        oxtest::expectStepOrder(before, click, trace);
    }

    // A step page's back button brings the chapter page, still open behind
    // other windows, to the front before it goes.
    void stepPageBackBringsForm4ToTheFront()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Tlc", "Form4.Label6", "Form4.Label8", "Form5.Label3"});
        QPointer<PageWindow> form4 = prog.page("Form4");
        prog.run({"Form5.Command1"});
        QCOMPARE(prog.page("Form4"), form4.data());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form4.data()));
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form4", "Form9"}));
    }

    // A second click on a link brings the same window to the front.
    void linksMakeNoSecondInstance_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("window");
        QTest::newRow("chaises") << QStringList{"Tlc"} << "Form4.Label6" << "Form5";
        QTest::newRow("ficelles") << QStringList{"Tlc"} << "Form4.Label7" << "Form6";
        QTest::newRow("fouilles.") << QStringList{"Tlc"} << "Form4.Label8" << "Form9";
        QTest::newRow("Form5 Vue de dessus") << QStringList{"Tlc", "Form4.Label6"} << "Form5.Label3" << "Form7";
        QTest::newRow("Form6 Vue de dessus") << QStringList{"Tlc", "Form4.Label7"} << "Form6.Label1" << "Form8";
    }
    void linksMakeNoSecondInstance()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, link);
        QFETCH(QString, window);
        oxtest::Program prog;
        prog.start();
        prog.run(before);
        prog.run({link});
        QPointer<PageWindow> first = prog.page(window);
        QVERIFY(first);
        // Another window comes in front, then the link is clicked again.
        prog.run({"mn", link});
        QCOMPARE(prog.page(window), first.data());
        QCOMPARE(prog.live().count(window), 1);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(first.data()));
    }

    // The four print entries print their lists in order, creating what is not
    // live as hidden windows and leaving shown windows as they are.
    void printEntries_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        using L = QStringList;
        const L section = {"Form4", "Form5", "Form7", "Form6", "Form8", "Form9", "Form12"};
        QTest::newRow("Rubrique complète, only Form4 live")
            << L{"Tlc"} << "Rubriccomplète" << section
            << L{"Form1", "Form4", "Form5", "Form7", "Form6", "Form8", "Form9", "Form12"} << L{"Form1", "Form4"};
        QTest::newRow("Rubrique complète with the notice open leaves it open")
            << L{"mn", "Tlc"} << "Rubriccomplète" << section
            << L{"Form1", "Form12", "Form4", "Form5", "Form7", "Form6", "Form8", "Form9"}
            << L{"Form1", "Form12", "Form4"};
        QTest::newRow("Mettre les chaises, Form5 open and Form7 not live")
            << L{"Tlc", "Form4.Label6"} << "Mettreleschaises" << L{"Form5", "Form7"}
            << L{"Form1", "Form4", "Form5", "Form7"} << L{"Form1", "Form4", "Form5"};
        QTest::newRow("Mettre les chaises from Form4 alone")
            << L{"Tlc"} << "Mettreleschaises" << L{"Form5", "Form7"} << L{"Form1", "Form4", "Form5", "Form7"}
            << L{"Form1", "Form4"};
        QTest::newRow("Mettre les ficelles, both open")
            << L{"Tlc", "Form4.Label7", "Form6.Label1"} << "Mettrelesficelles" << L{"Form6", "Form8"}
            << L{"Form1", "Form4", "Form6", "Form8"} << L{"Form1", "Form4", "Form6", "Form8"};
        QTest::newRow("Terrasser les fouilles") << L{"Tlc"} << "Terrasselesfouilles" << L{"Form9"}
                                                << L{"Form1", "Form4", "Form9"} << L{"Form1", "Form4"};
    }
    void printEntries()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, entry);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectPrint(before, "Form4", entry, printed, live, shown);
    }

    // After "Rubrique complète", the links show the hidden windows themselves:
    // "chaises" shows Form5 while Form7 stays hidden until "Vue de dessus".
    void printedWindowsAreShownLaterWithoutASecondInstance()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Tlc", "Form4>Rubriccomplète"});
        QMap<QString, PageWindow*> made;
        for (const QString& n : {"Form5", "Form7", "Form6", "Form8", "Form9", "Form12"}) {
            QVERIFY2(!prog.visible(n), qPrintable(n));
            made[n] = prog.page(n);
        }
        prog.run({"Form4.Label6"});
        QVERIFY(prog.visible("Form5"));
        QVERIFY(!prog.visible("Form7"));
        prog.run({"Form5.Label3", "Form4.Label7", "Form6.Label1", "Form4.Label8", "mn"});
        for (const QString& n : made.keys()) {
            QVERIFY2(prog.visible(n), qPrintable(n));
            QCOMPARE(prog.page(n), made[n]);
        }
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form4", "Form5", "Form7", "Form6", "Form8", "Form9", "Form12"}));
    }

    // Hidden windows that a print made are unloaded like shown ones.
    void hiddenWindowsGoWithTheirOwners_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("shown");
        using L = QStringList;
        QTest::newRow("Form5's back unloads the hidden Form7")
            << L{"Tlc", "Form4>Mettreleschaises", "Form4.Label6", "Form5.Command1"} << L{"Form1", "Form4"}
            << L{"Form1", "Form4"};
        QTest::newRow("Form6's background unloads the hidden Form8")
            << L{"Tlc", "Form4>Mettrelesficelles", "Form4.Label7", kForm6Background} << L{"Form1", "Form4", "Form6"}
            << L{"Form1", "Form4", "Form6"};
        QTest::newRow("Form4's background unloads the hidden notice")
            << L{"Tlc", "Form4>Rubriccomplète", kForm4Background}
            << L{"Form1", "Form4", "Form5", "Form7", "Form6", "Form8", "Form9"} << L{"Form1", "Form4"};
        QTest::newRow("Form4's back unloads the hidden notice, not the hidden steps")
            << L{"Tlc", "Form4>Rubriccomplète", "Form4.Command1"}
            << L{"Form1", "Form5", "Form7", "Form6", "Form8", "Form9"} << L{"Form1"};
        QTest::newRow("the hidden notice waits for a leaf")
            << L{"Tlc", "Form4>Rubriccomplète", "Form4>f", "pg"}
            << L{"Form1", "Form5", "Form7", "Form6", "Form8", "Form9", "Form12"} << L{"Form1", "Form12"};
    }
    void hiddenWindowsGoWithTheirOwners()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::Program prog;
        prog.start();
        prog.run(script);
        QCOMPARE(prog.live(), live);
        QCOMPARE(prog.shown(), shown);
    }

    // With no printer, "Rubrique complète" reports each of its seven sheets
    // once and leaves every window of its list live.
    void failedSheetsAreReportedOneByOne()
    {
        oxtest::Program prog;
        prog.printer.failAll = true;
        prog.start();
        prog.run({"Tlc", "Form4>Rubriccomplète"});
        QCOMPARE(prog.printer.attempted, (QStringList{"Form4", "Form5", "Form7", "Form6", "Form8", "Form9", "Form12"}));
        QCOMPARE(prog.host.messages, QStringList(7, kPrintMessage));
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form4", "Form5", "Form7", "Form6", "Form8", "Form9", "Form12"}));
    }

    // A failure on one sheet does not stop the next one.
    void aFailedSheetDoesNotStopTheList()
    {
        oxtest::Program prog;
        prog.printer.failFor = {"Form5"};
        prog.start();
        prog.run({"Tlc", "Form4>Mettreleschaises"});
        QCOMPARE(prog.printer.printed, QStringList{"Form7"});
        QCOMPARE(prog.host.messages, QStringList{kPrintMessage});
    }

    // The six definitions: places, looks, cursors and tab positions.
    void definitions_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<TwipRect>("client");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QStringList>("elements");
        const int page = int(WindowKind::GuidePage), popUp = int(WindowKind::PopUp);
        QTest::newRow("Form4") << "Form4" << "Tracer les fondations" << TwipRect{210, 1635, 11490, 6120} << page
                               << "#c0c0c0"
                               << QStringList{"Command1", "Image1", "Line3", "Line2", "Line1", "Label8", "Label7",
                                              "Label6", "Label3", "Label2", "Label1"};
        QTest::newRow("Form5") << "Form5" << "Mettre les chaises en place" << TwipRect{195, 1365, 11475, 6090} << page
                               << "#c0c0c0"
                               << QStringList{"Command1", "Line1", "Label3", "Label2", "Label1", "Image1"};
        QTest::newRow("Form7") << "Form7" << "Vue de dessus" << TwipRect{255, 1350, 7005, 6090} << popUp << "#ffffff"
                               << QStringList{"Label3", "Label2", "Label1", "Line3", "Line2", "Line1", "Image1"};
        QTest::newRow("Form6") << "Form6" << "Mettre les ficelles" << TwipRect{195, 1350, 11475, 6105} << page
                               << "#c0c0c0"
                               << QStringList{"Command2", "Line1", "Label3", "Label2", "Label1", "Image1"};
        QTest::newRow("Form8") << "Form8" << "Vue de dessus" << TwipRect{240, 1335, 7200, 6105} << popUp << "#ffffff"
                               << QStringList{"Label4", "Line13", "Line12", "Line11", "Line10", "Line9", "Line8",
                                              "Line7", "Line6", "Line5", "Label3", "Label2", "Label1", "Line4",
                                              "Line3", "Line2", "Line1", "Image1"};
        QTest::newRow("Form9") << "Form9" << "Terrasser les fouilles" << TwipRect{225, 1350, 11475, 6120} << page
                               << "#ffffff"
                               << QStringList{"Command1", "Line3", "Line2", "Line1", "Label3", "Label1", "Label2",
                                              "Image1"};
    }
    void definitions()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(TwipRect, client);
        QFETCH(int, kind);
        QFETCH(QString, background);
        QFETCH(QStringList, elements);
        Registry reg;
        const PageDef& d = reg.definition(window);
        QCOMPARE(d.caption, caption);
        QVERIFY(d.client == client);
        QCOMPARE(int(d.kind), kind);
        QCOMPARE(toQColor(d.backgroundColor()).name(), background);
        QVERIFY(d.appIcon);
        QStringList names;
        for (const Element& e : d.elements) {
            names << e.name;
            QCOMPARE(e.controlIndex, int(names.size()));
            if (e.kind == Kind::Label) {
                QVERIFY2(e.transparent && e.font.bold && e.font.face == Face::MsSansSerif, qPrintable(e.name));
                QVERIFY(e.font.centiPoints == 825 || e.font.centiPoints == 975);
            }
            if (e.kind == Kind::Line && e.color != colors::blue)
                QVERIFY2(e.color == colors::black && e.lineWidth == 1, qPrintable(e.name));
        }
        QCOMPARE(names, elements);
        // Only Form4 has a menu.
        QCOMPARE(d.menus.empty(), window != "Form4");
    }

    // Form4's "Fichier" menu: the "Imprimer" submenu of four print entries,
    // a separator and "Fermer", numbered after the elements.
    void form4Menu()
    {
        Registry reg;
        const PageDef& d = reg.definition("Form4");
        QCOMPARE(int(d.menus.size()), 1);
        const MenuItem& file = d.menus[0];
        QCOMPARE(file.name, QString("Fichier"));
        QCOMPARE(file.caption, QString("Fichier"));
        QStringList items;
        for (const MenuItem& m : file.children)
            items << m.name + "=" + m.caption;
        QCOMPARE(items, (QStringList{"Imprimer=Imprimer", "sep=-", "f=Fermer"}));
        QStringList entries;
        for (const MenuItem& m : file.children[0].children) {
            entries << m.name + "=" + m.caption;
            QVERIFY(m.children.empty());
        }
        QCOMPARE(entries, (QStringList{"Rubriccomplète=Rubrique complète", "Mettreleschaises=Mettre les chaises",
                                       "Mettrelesficelles=Mettre les ficelles",
                                       "Terrasselesfouilles=Terrasser les fouilles"}));
        QCOMPARE(file.controlIndex, 12);
        QCOMPARE(d.findMenu("f")->controlIndex, 19);
        // The submenu and the separator have no handler.
        QVERIFY(!d.handler("Imprimer", Event::Click));
        QVERIFY(!d.handler("sep", Event::Click));
    }

    // The hyperlink labels: blue 9.75 pt, their cursor kinds, a blue
    // underline 240 twips below each one's top edge from its left edge.
    void hyperlinks_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("underline");
        QTest::addColumn<int>("underlineWidth");
        QTest::newRow("chaises") << "Form4" << "Label6" << "chaises" << int(CursorKind::Mouse) << "Line1" << 1;
        QTest::newRow("ficelles") << "Form4" << "Label7" << "ficelles" << int(CursorKind::Mouse) << "Line2" << 1;
        QTest::newRow("fouilles.") << "Form4" << "Label8" << "fouilles." << int(CursorKind::Mouse) << "Line3" << 1;
        QTest::newRow("Form5 Vue de dessus") << "Form5" << "Label3" << "Vue de dessus" << int(CursorKind::Aeroplane)
                                             << "Line1" << 2;
        QTest::newRow("Form6 Vue de dessus") << "Form6" << "Label1" << "Vue de dessus" << int(CursorKind::Aeroplane)
                                             << "Line1" << 2;
    }
    void hyperlinks()
    {
        QFETCH(QString, window);
        QFETCH(QString, link);
        QFETCH(QString, caption);
        QFETCH(int, cursor);
        QFETCH(QString, underline);
        QFETCH(int, underlineWidth);
        Registry reg;
        const PageDef& d = reg.definition(window);
        const Element* l = d.find(link);
        const Element* u = d.find(underline);
        QCOMPARE(l->caption, caption);
        QVERIFY(l->color == colors::blue && l->transparent && l->font.centiPoints == 975);
        QCOMPARE(int(l->cursor), cursor);
        QCOMPARE(l->rect.height, 255);
        QVERIFY(u->color == colors::blue);
        QCOMPARE(u->lineWidth, underlineWidth);
        QCOMPARE(u->y1, l->rect.top + 240);
        QCOMPARE(u->y2, u->y1);
        QCOMPARE(u->x1, l->rect.left);
        // Each link comes before everything it overlaps.
        const int at = d.indexOf(link);
        for (int i = 0; i < at; ++i) {
            const Element& e = d.elements[size_t(i)];
            QVERIFY2(e.kind == Kind::Line || !e.rect.contains(l->rect.left + 1, l->rect.top + 1), qPrintable(e.name));
        }
    }

    // The pointer over a link shows its cursor picture, elsewhere the arrow.
    // Each window is shown alone, so that the pointer reaches it and no other.
    void linkCursors_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("cursor");
        QTest::newRow("chaises") << "Form4" << 9200 << 240 << int(CursorKind::Mouse);
        QTest::newRow("ficelles") << "Form4" << 9200 << 600 << int(CursorKind::Mouse);
        QTest::newRow("fouilles.") << "Form4" << 9700 << 960 << int(CursorKind::Mouse);
        QTest::newRow("Form4 step sentence") << "Form4" << 8000 << 960 << int(CursorKind::Arrow);
        QTest::newRow("Form4 picture") << "Form4" << 3000 << 3000 << int(CursorKind::Arrow);
        QTest::newRow("Form5 Vue de dessus") << "Form5" << 600 << 360 << int(CursorKind::Aeroplane);
        QTest::newRow("Form5 picture") << "Form5" << 3000 << 3000 << int(CursorKind::Arrow);
        QTest::newRow("Form6 Vue de dessus") << "Form6" << 600 << 360 << int(CursorKind::Aeroplane);
        QTest::newRow("Form6 main text") << "Form6" << 9000 << 1000 << int(CursorKind::Arrow);
    }
    void linkCursors()
    {
        QFETCH(QString, window);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, cursor);
        oxtest::Program prog;
        prog.reg.show(window);
        QWidget* canvas = prog.page(window)->canvas();
        // From a point of the picture, then onto the point looked at.
        QTest::mouseMove(canvas, QPoint(20, 300));
        QTest::mouseMove(canvas, QPoint(x / kTwipsPerPixel, y / kTwipsPerPixel));
        const auto kind = CursorKind(cursor);
        if (kind == CursorKind::Arrow) {
            QCOMPARE(canvas->cursor().shape(), Qt::ArrowCursor);
        } else {
            QCOMPARE(canvas->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(canvas->cursor().pixmap().cacheKey(), cursorFor(kind).pixmap().cacheKey());
        }
    }

    // Each step sentence reads as one line with its link word over its gap:
    // no glyph of the sentence under the word, and the words on either side
    // close to it (the last step ends with its word).
    void stepSentencesReadAsOneLine_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("step 1") << "Label1" << "Label6" << "=>    Mettre les" << "en place.";
        QTest::newRow("step 2") << "Label2" << "Label7" << "=>    Mettre les" << "sur les chaises.";
        QTest::newRow("step 3") << "Label3" << "Label8" << "=>    Terrasser les" << "";
    }
    void stepSentencesReadAsOneLine()
    {
        QFETCH(QString, sentence);
        QFETCH(QString, link);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Registry reg;
        const PageDef& d = reg.definition("Form4");
        const Element* s = d.find(sentence);
        const Element* l = d.find(link);
        QVERIFY(d.indexOf(link) < d.indexOf(sentence));
        QCOMPARE(s->caption.trimmed().section(QRegularExpression(" {3,}"), 0, 0), QString("=>"));
        // The sentence and the word stand on the same line (one line of 16 px).
        QCOMPARE(s->rect.top, l->rect.top);
        const LabelLayout lay = layoutOf(*s);
        const QString line0 = s->caption.mid(lay.lines[0].begin, lay.lines[0].end - lay.lines[0].begin).trimmed();
        QVERIFY2(line0.startsWith(before) && line0.endsWith(after), qPrintable(line0));
        for (const oxtest::GlyphBox& g : oxtest::glyphBoxes(*s, s->caption))
            QCOMPARE(g.line, 0);
        oxtest::expectLinkOverGap("Form4", link, sentence, !after.isEmpty());
    }

    // The long texts: their lengths, their sentences and runs of blanks as
    // they are given, each run ending its line so that the next sentence
    // starts at the left edge, and the whole text inside its label.
    void longTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("opening");
        // Sentence and run lengths in order: sentence, run, sentence...
        QTest::addColumn<QList<int>>("pieces");
        QTest::newRow("Form5 Label2") << "Form5" << "Label2"
                                      << "Pour mettre les chaises en place, il vous suffit d'enfoncer"
                                      << QList<int>{129, 31, 137};
        QTest::newRow("Form6 Label2") << "Form6" << "Label2" << "Pour déterminer l'emplacement de vos fondations,"
                                      << QList<int>{199, 36, 265};
        QTest::newRow("Form6 Label3") << "Form6" << "Label3"
                                      << "Si vos murs de clôture sont destinés à être mitoyen." << QList<int>{168};
        QTest::newRow("Form9 Label1") << "Form9" << "Label1"
                                      << "Pourquoi faut-il des fondations pour toutes constructions ?"
                                      << QList<int>{59, 55, 92};
        QTest::newRow("Form9 Label2") << "Form9" << "Label2" << "Les fondations doivent être hors gel,"
                                      << QList<int>{148, 44, 112, 43, 89};
    }
    void longTexts()
    {
        QFETCH(QString, window);
        QFETCH(QString, label);
        QFETCH(QString, opening);
        QFETCH(QList<int>, pieces);
        Registry reg;
        const Element* e = reg.definition(window).find(label);
        QVERIFY(e);
        const QString& c = e->caption;
        QVERIFY2(c.startsWith(opening), qPrintable(c));
        int total = 0;
        Runs runs;
        QList<int> sentenceStarts;
        for (int i = 0; i < pieces.size(); ++i) {
            if (i % 2)
                runs.append({total, pieces[i]});
            else
                sentenceStarts << total;
            total += pieces[i];
        }
        QCOMPARE(int(c.size()), total);
        QCOMPARE(longRuns(c), runs);
        // No sentence begins or ends with a blank; no blank is doubled in it.
        for (int i = 0; i < pieces.size(); i += 2) {
            const QString s = c.mid(sentenceStarts[i / 2], pieces[i]);
            QVERIFY2(s == s.trimmed() && !s.contains("  "), qPrintable(s));
            QVERIFY2(s.endsWith('.') || s.endsWith('?'), qPrintable(s));
        }
        const LabelLayout lay = layoutOf(*e);
        const QRectF area = pixelRect(e->rect);
        QVERIFY2(lay.lines.size() * lay.lineHeight <= area.height() + 0.5,
                 qPrintable(QString("%1 lines of %2 px in %3 px")
                                .arg(lay.lines.size())
                                .arg(lay.lineHeight)
                                .arg(area.height())));
        for (int k = 1; k < sentenceStarts.size(); ++k) {
            const LabelLayout::Place p = lay.placeOf(sentenceStarts[k]);
            QVERIFY2(p.line >= 0 && p.x == 0, qPrintable(QString("sentence %1 starts at x = %2 on line %3")
                                                             .arg(k + 1)
                                                             .arg(p.x)
                                                             .arg(p.line + 1)));
            // The run fills the rest of its line: no empty line before the sentence.
            const LabelLayout::Place end = lay.placeOf(sentenceStarts[k] - runs[k - 1].second - 1);
            QCOMPARE(p.line, end.line + 1);
        }
        // No word is cut at the right edge.
        for (const LaidLine& ln : lay.lines)
            QVERIFY(ln.end == c.size() || c[ln.end - 1] == ' ' || c[ln.end] == ' ');
    }

    // Every picture: its artwork compiled in and drawn at its bitmap size;
    // stretched pictures are 4 pixels larger than their bitmaps.
    void artworkSizes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("stretched");
        QTest::newRow("Form4") << "Form4" << 486 << 404 << true;
        QTest::newRow("Form5") << "Form5" << 464 << 409 << true;
        QTest::newRow("Form7") << "Form7" << 534 << 406 << false;
        QTest::newRow("Form6") << "Form6" << 481 << 410 << true;
        QTest::newRow("Form8") << "Form8" << 560 << 402 << false;
        QTest::newRow("Form9") << "Form9" << 672 << 409 << false;
    }
    void artworkSizes()
    {
        QFETCH(QString, window);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, stretched);
        Registry reg;
        const Element* pic = reg.definition(window).find("Image1");
        QCOMPARE(pic->image, QString(":/art/foundation/%1_image1.svg").arg(window.toLower()));
        QCOMPARE(pic->imageWidth, width);
        QCOMPARE(pic->imageHeight, height);
        QCOMPARE(pic->stretched, stretched);
        if (stretched)
            QVERIFY(pic->rect.width == (width + 4) * kTwipsPerPixel && pic->rect.height == (height + 4) * kTwipsPerPixel);
        else
            QVERIFY(pic->rect.width == width * kTwipsPerPixel && pic->rect.height == height * kTwipsPerPixel);
        QSvgRenderer svg(pic->image);
        QVERIFY2(svg.isValid(), qPrintable(pic->image));
        QCOMPARE(svg.defaultSize(), QSize(width, height));
        QCOMPARE(svg.viewBoxF(), QRectF(0, 0, width, height));
        // An opaque picture, as a 24-bit bitmap is.
        QImage none(width, height, QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        {
            QPainter p(&none);
            svg.render(&p, QRectF(0, 0, width, height));
        }
        for (QPoint q : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1), QPoint(width - 1, height - 1)})
            QCOMPARE(none.pixelColor(q).alpha(), 255);
    }

    // Each leader line (and each end of a dimension line) ends on the detail
    // it names, in the picture's own pixels.
    void leaderLinesEndOnTheirDetails_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("firstEnd");
        QTest::addColumn<QString>("detail");
        QTest::newRow("Form7 vertical board") << "Form7" << "Line3" << true << "board";
        QTest::newRow("Form7 upper stake") << "Form7" << "Line2" << true << "stake";
        QTest::newRow("Form7 boundary marker") << "Form7" << "Line1" << true << "marker";
        QTest::newRow("Form8 upper horizontal string") << "Form8" << "Line4" << false << "string";
        QTest::newRow("Form8 right-hand vertical string") << "Form8" << "Line3" << false << "string";
        QTest::newRow("Form8 lower horizontal string") << "Form8" << "Line2" << false << "string";
        QTest::newRow("Form8 left-hand vertical string") << "Form8" << "Line1" << false << "string";
        QTest::newRow("Form8 nail") << "Form8" << "Line13" << true << "nail";
        QTest::newRow("Form8 dimension: upper string") << "Form8" << "Line5" << true << "string";
        QTest::newRow("Form8 dimension: lower string") << "Form8" << "Line6" << false << "string";
        QTest::newRow("Form8 dimension: left-hand string") << "Form8" << "Line7" << false << "string";
        QTest::newRow("Form8 dimension: right-hand string") << "Form8" << "Line8" << false << "string";
        QTest::newRow("Form9 trench bottom") << "Form9" << "Line1" << true << "bottom";
    }
    void leaderLinesEndOnTheirDetails()
    {
        QFETCH(QString, window);
        QFETCH(QString, line);
        QFETCH(bool, firstEnd);
        QFETCH(QString, detail);
        oxtest::expectLeaderEnd(window, line, firstEnd, "Image1", detail);
    }

    // Form5's "30cm" stands beside the bracket: a dark vertical stroke just
    // right of the label, over the label's whole height.
    void bracketBesideItsLabel()
    {
        Registry reg;
        const PageDef& d = reg.definition("Form5");
        const Element* pic = d.find("Image1");
        const Element* lab = d.find("Label1");
        const QImage img = artwork(*pic);
        const double textRight = pixelRect(lab->rect).left() + FontMetrics(lab->font).textWidth(lab->caption);
        const int x0 = int(std::ceil(inPicture(*pic, textRight * kTwipsPerPixel, 0).x()));
        const int y0 = int(std::ceil(inPicture(*pic, 0, lab->rect.top).y()));
        const int y1 = int(inPicture(*pic, 0, lab->rect.bottom()).y());
        int column = -1;
        for (int x = x0; x < x0 + 16 && column < 0; ++x) {
            bool stroke = true;
            for (int y = y0; y < y1; ++y)
                stroke = stroke && qGray(img.pixel(x, y)) < 128;
            if (stroke)
                column = x;
        }
        QVERIFY2(column >= 0, "no bracket within 16 px right of \"30cm\"");
    }

    // The texts laid over a picture stand on a light part of it.
    void textsOverPicturesStandOnALightGround()
    {
        for (const QString& window : kWindows)
            oxtest::expectTextsOnLightGround(window);
    }

    // The whole section on the screen: every window shown, passing the
    // layout audit, with its artwork, rendered at 1x and 2x (written to PNG
    // for looking at when OUVRIX_RENDER_DIR is set).
    void sectionRendersComplete()
    {
        oxtest::expectRenders({"Tlc", "Form4.Label6", "Form5.Label3", "Form4.Label7", "Form6.Label1", "Form4.Label8"},
                              kWindows);
    }
};

OX_TEST_MAIN(FoundationSettingOut)
#include "test_foundation_setting_out.moc"
