// The following courses section: the chapter page Form32 and its steps
// Form33 and Form34 (the corner blocks), Form35 (the ordinary blocks, second
// owner of the pop-up Form31 "Espace") and Form36 (the level of the courses).
// - navigation under real clicks, and the order of the back buttons' steps;
// - the one Form31, shown by one owning page and unloaded by the other;
// - the four print entries and the windows that they leave hidden;
// - titles and menu captions as the user sees them, Enter on a fresh Form33;
// - the long texts and the links over their gaps, the leader lines and the
//   arrow icons on the artwork, and a render of the five pages.
#include "tests/support/audit.h"
#include "tests/support/chapter.h"

#include "engine/fonts.h"
#include "engine/pagepainter.h"

#include <QMenuBar>
#include <QMenu>

#include <cmath>

using namespace ox;

using oxtest::longRuns;
using oxtest::Runs;

namespace {

const QStringList kWindows = {"Form32", "Form33", "Form34", "Form35", "Form36"};
const QString kPrintMessage = QStringLiteral("Impossible d'imprimer la feuille.");

// Points that no element covers, and points on elements away from their centre.
const char* kForm32Background = "Form32@9000,4000";  // below the step sentences
const char* kForm32Words1 = "Form32@8400,480";       // "Monter les autres", outside the link
const char* kForm32Words3 = "Form32@10600,1920";     // "des" after the link "niveau"
const char* kForm33Margin = "Form33@200,3000";       // left of the picture
const char* kForm34Margin = "Form34@400,3000";       // left of the picture
const char* kForm35Background = "Form35@9000,4500";  // below the main text
const char* kForm36Margin = "Form36@200,3000";       // left of the picture

}  // namespace

class WallFollowingCourses : public QObject {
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
        const L f1_32 = {"Form1", "Form32"};

        QTest::newRow("menu leaf opens the chapter page") << L{"Mrs"} << f1_32 << f1_32;
        QTest::newRow("each link shows its page once, clicked twice")
            << L{"Mrs", "Form32.Label4", "Form32.Label4", "Form32.Label5", "Form32.Label5", "Form32.Label6",
                 "Form32.Label6"}
            << L{"Form1", "Form32", "Form33", "Form35", "Form36"} << L{"Form1", "Form32", "Form33", "Form35", "Form36"};
        QTest::newRow("sentence words, picture and background do nothing")
            << L{"Mrs", kForm32Words1, kForm32Words3, "Form32.Image1", kForm32Background, "Form32.Label1",
                 "Form32.Label2", "Form32.Label3"}
            << f1_32 << f1_32;
        QTest::newRow("back leaves the step pages open")
            << L{"Mrs", "Form32.Label4", "Form32.Label5", "Form32.Label6", "Form32.Command1"}
            << L{"Form1", "Form33", "Form35", "Form36"} << L{"Form1", "Form33", "Form35", "Form36"};
        QTest::newRow("Fermer leaves the step pages open")
            << L{"Mrs", "Form32.Label4", "Form33.Command2", "Form32.Label5", "Form32>f"}
            << L{"Form1", "Form33", "Form34", "Form35"} << L{"Form1", "Form33", "Form34", "Form35"};
        QTest::newRow("next shows Form34 over Form33, twice makes one")
            << L{"Mrs", "Form32.Label4", "Form33.Command2", "Form33.Command2"}
            << L{"Form1", "Form32", "Form33", "Form34"} << L{"Form1", "Form32", "Form33", "Form34"};
        QTest::newRow("Form34 back uncovers Form33")
            << L{"Mrs", "Form32.Label4", "Form33.Command2", "Form34.Command1"} << L{"Form1", "Form32", "Form33"}
            << L{"Form1", "Form32", "Form33"};
        QTest::newRow("Form33 back leaves Form34 open")
            << L{"Mrs", "Form32.Label4", "Form33.Command2", "Form33.Command1"} << L{"Form1", "Form32", "Form34"}
            << L{"Form1", "Form32", "Form34"};
        QTest::newRow("Form33's labels, picture and margin do nothing")
            << L{"Mrs", "Form32.Label4", "Form33.Label1", "Form33.Label2", "Form33.Label3", "Form33.Image1",
                 kForm33Margin}
            << L{"Form1", "Form32", "Form33"} << L{"Form1", "Form32", "Form33"};
        QTest::newRow("Form34's labels, arrows, picture and margin do nothing")
            << L{"Mrs", "Form32.Label4", "Form33.Command2", "Form34.Label1", "Form34.Label2", "Form34.Label3",
                 "Form34.Label4", "Form34.Label5", "Form34.Label6", "Form34.Image2", "Form34.Image3",
                 "Form34.Image4", "Form34.Image5", "Form34.Image1", kForm34Margin}
            << L{"Form1", "Form32", "Form33", "Form34"} << L{"Form1", "Form32", "Form33", "Form34"};
        QTest::newRow("Form35's clicks with no Form31 live create nothing")
            << L{"Mrs", "Form32.Label5", "Form35.Image1", "Form35.Label1", kForm35Background}
            << L{"Form1", "Form32", "Form35"} << L{"Form1", "Form32", "Form35"};
        QTest::newRow("Form35 back") << L{"Mrs", "Form32.Label5", "Form35.Command1"} << f1_32 << f1_32;
        QTest::newRow("Form36's labels, picture and margin do nothing; back")
            << L{"Mrs", "Form32.Label6", "Form36.Label1", "Form36.Label2", "Form36.Image1", kForm36Margin}
            << L{"Form1", "Form32", "Form36"} << L{"Form1", "Form32", "Form36"};
        QTest::newRow("Form36 back") << L{"Mrs", "Form32.Label6", "Form36.Command1"} << f1_32 << f1_32;
        QTest::newRow("l'espace twice shows one Form31")
            << L{"Mrs", "Form32.Label5", "Form35.Label2", "Form35.Label2"} << L{"Form1", "Form32", "Form35", "Form31"}
            << L{"Form1", "Form32", "Form35", "Form31"};
        QTest::newRow("Form35's background unloads Form31")
            << L{"Mrs", "Form32.Label5", "Form35.Label2", kForm35Background} << L{"Form1", "Form32", "Form35"}
            << L{"Form1", "Form32", "Form35"};
        QTest::newRow("Form35's picture unloads Form31")
            << L{"Mrs", "Form32.Label5", "Form35.Label2", "Form35.Image1"} << L{"Form1", "Form32", "Form35"}
            << L{"Form1", "Form32", "Form35"};
        QTest::newRow("Form35's main text unloads Form31")
            << L{"Mrs", "Form32.Label5", "Form35.Label2", "Form35.Label1"} << L{"Form1", "Form32", "Form35"}
            << L{"Form1", "Form32", "Form35"};
        QTest::newRow("Form35 back unloads Form31 too")
            << L{"Mrs", "Form32.Label5", "Form35.Label2", "Form35.Command1"} << f1_32 << f1_32;
        QTest::newRow("Form32 closed leaves Form35 and Form31 open")
            << L{"Mrs", "Form32.Label5", "Form35.Label2", "Form32.Command1"} << L{"Form1", "Form35", "Form31"}
            << L{"Form1", "Form35", "Form31"};
    }
    void navigation()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectScript(script, live, shown);
    }

    // The back buttons' and the next button's steps in their order.
    void stepOrders_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("trace");
        using L = QStringList;
        QTest::newRow("Form32 back: itself only")
            << L{"Mrs", "Form32.Label4", "Form32.Label5"} << "Form32.Command1" << L{"unload Form32"};
        QTest::newRow("Form33 next: shows Form34")
            << L{"Mrs", "Form32.Label4"} << "Form33.Command2" << L{"show Form34", "raise Form34"};
        QTest::newRow("Form35 back without Form31: itself only")
            << L{"Mrs", "Form32.Label5"} << "Form35.Command1" << L{"unload Form35"};
        QTest::newRow("Form35 back: Form31, then itself")
            << L{"Mrs", "Form32.Label5", "Form35.Label2"} << "Form35.Command1" << L{"unload Form31", "unload Form35"};
        QTest::newRow("Form35 back takes a hidden Form31 first")
            << L{"Mrs", "Form32.Label5", "Form32>parpaingsnormaux"} << "Form35.Command1" << L{"unload Form31", "unload Form35"};
    }
    void stepOrders()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, click);
        QFETCH(QStringList, trace);
        oxtest::expectStepOrder(before, click, trace);
    }

    // One Form31 for both owning pages: whichever page showed it, the other
    // one's unloads take it away, and a second show brings the same window.
    void form31IsSharedWithTheFirstCoursePage_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("trace");
        using L = QStringList;
        const L both = {"Rdp", "Form23.Label6", "Mrs", "Form32.Label5"};
        QTest::newRow("shown by Form26, l'espace brings it forward") << both + L{"Form26.Label5"} << "Form35.Label2"
                                                                      << L{"raise Form31"};
        QTest::newRow("shown by Form26, Form35's background unloads it")
            << both + L{"Form26.Label5"} << "Form35.Form" << L{"unload Form31"};
        QTest::newRow("shown by Form26, Form35's main text unloads it")
            << both + L{"Form26.Label5"} << "Form35.Label1" << L{"unload Form31"};
        QTest::newRow("shown by Form26, Form35's back unloads it, then Form35")
            << both + L{"Form26.Label5"} << "Form35.Command1" << L{"unload Form31", "unload Form35"};
        QTest::newRow("shown by Form35, Form26's picture unloads it")
            << both + L{"Form35.Label2"} << "Form26.Image1" << L{"unload Form31"};
    }
    void form31IsSharedWithTheFirstCoursePage()
    {
        QFETCH(QStringList, script);
        QFETCH(QString, click);
        QFETCH(QStringList, trace);
        oxtest::StepRecorder rec;
        rec.run(script);
        rec.clear();
        if (click == "Form35.Form") {
            // The background: the window's own Click.
            Registry& reg = rec.registry();
            reg.raise(*reg.live("Form35"), "Form", Event::Click);
        } else {
            rec.run({click});
        }
        QCOMPARE(rec.log(), trace);
        QCOMPARE(rec.registry().liveNames().count("Form31"), trace.contains("raise Form31") ? 1 : 0);
    }

    // The same with real clicks: Form31 shown from Form26 and unloaded by a
    // click on Form35, the window of the other section.
    void form31FromTheFirstCourseGoesWithForm35()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Rdp", "Form23.Label6", "Form26.Label5", "Mrs", "Form32.Label5", "Form35.Label2"});
        QCOMPARE(prog.live().count("Form31"), 1);
        QVERIFY(prog.visible("Form31"));
        prog.run({kForm35Background});
        QVERIFY(!prog.reg.live("Form31"));
        QVERIFY(prog.visible("Form26") && prog.visible("Form35"));
        QCOMPARE(prog.host.messages, QStringList());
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
        using L = QStringList;
        QTest::newRow("whole section, only Form32 live")
            << L{"Mrs"} << "rubriquecomplète" << L{"Form32", "Form33", "Form34", "Form35", "Form31", "Form36"}
            << L{"Form1", "Form32", "Form33", "Form34", "Form35", "Form31", "Form36"} << L{"Form1", "Form32"};
        QTest::newRow("whole section with Form35 and Form31 open")
            << L{"Mrs", "Form32.Label5", "Form35.Label2"} << "rubriquecomplète"
            << L{"Form32", "Form33", "Form34", "Form35", "Form31", "Form36"}
            << L{"Form1", "Form32", "Form35", "Form31", "Form33", "Form34", "Form36"}
            << L{"Form1", "Form32", "Form35", "Form31"};
        QTest::newRow("corner blocks") << L{"Mrs"} << "parpaingsdangle" << L{"Form33", "Form34"}
                                       << L{"Form1", "Form32", "Form33", "Form34"} << L{"Form1", "Form32"};
        QTest::newRow("corner blocks with Form33 open")
            << L{"Mrs", "Form32.Label4"} << "parpaingsdangle" << L{"Form33", "Form34"}
            << L{"Form1", "Form32", "Form33", "Form34"} << L{"Form1", "Form32", "Form33"};
        QTest::newRow("ordinary blocks") << L{"Mrs"} << "parpaingsnormaux" << L{"Form35", "Form31"}
                                         << L{"Form1", "Form32", "Form35", "Form31"} << L{"Form1", "Form32"};
        QTest::newRow("level") << L{"Mrs"} << "niveau" << L{"Form36"} << L{"Form1", "Form32", "Form36"}
                               << L{"Form1", "Form32"};
    }
    void printLists()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, entry);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, live);
        QFETCH(QStringList, shown);
        oxtest::expectPrint(before, "Form32", entry, printed, live, shown);
    }

    // Windows printed hidden are shown later by their links and the next
    // button, the same instances; Form35's picture unloads a hidden Form31;
    // the close-all routine takes the hidden windows too.
    void hiddenAfterPrint()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Mrs", "Form32>parpaingsdangle", "Form32>niveau"});
        const LiveWindow* form34 = prog.reg.live("Form34");
        QVERIFY(form34 && !prog.visible("Form34"));
        prog.run({"Form32.Label4", "Form33.Command2"});
        QCOMPARE(prog.reg.live("Form34"), form34);
        QVERIFY(prog.visible("Form33") && prog.visible("Form34"));
        QVERIFY(!prog.visible("Form36"));
        prog.run({"Form1.Image1"});
        QCOMPARE(prog.live(), QStringList{"Form1"});

        prog.run({"Mrs", "Form32.Label5", "Form32>parpaingsnormaux"});
        QVERIFY(prog.reg.live("Form31") && !prog.visible("Form31"));
        prog.run({"Form35.Image1"});
        QVERIFY(!prog.reg.live("Form31"));
        prog.run({"Form32>rubriquecomplète", "Form1.Image1"});
        QCOMPARE(prog.live(), QStringList{"Form1"});
    }

    // With no printer, each sheet reports its failure once, in list order.
    void failedSheetsAreReportedOneByOne()
    {
        oxtest::Program prog;
        prog.printer.failAll = true;
        prog.start();
        prog.run({"Mrs", "Form32>rubriquecomplète"});
        QCOMPARE(prog.printer.attempted, (QStringList{"Form32", "Form33", "Form34", "Form35", "Form31", "Form36"}));
        QCOMPARE(prog.host.messages, QStringList(6, kPrintMessage));
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form32", "Form33", "Form34", "Form35", "Form31", "Form36"}));
    }

    // Titles as shown, Form35's with its leading blank; the print entries'
    // captions in the menu as the user sees them.
    void titlesAndMenuCaptions()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Mrs", "Form32.Label4", "Form33.Command2", "Form32.Label5", "Form32.Label6"});
        const std::pair<const char*, const char*> titles[] = {
            {"Form32", "Monter les rangées suivantes"},
            {"Form33", "Monter les autres parpaings d'angles"},
            {"Form34", "Monter les autres parpaings d'angle, Suite"},
            {"Form35", " Monter le reste des parpaings normaux entre les angles"},
            {"Form36", "Contrôler le niveau des rangées de parpaings"},
        };
        for (const auto& [window, title] : titles)
            QCOMPARE(prog.page(window)->windowTitle(), QString(title));
        for (const QString& w : {"Form33", "Form34", "Form35", "Form36"})
            QVERIFY2(!prog.page(w)->menuBar(), qPrintable(w));

        QMenuBar* bar = prog.page("Form32")->menuBar();
        QVERIFY(bar);
        QCOMPARE(bar->actions().size(), 1);
        QMenu* file = bar->actions().front()->menu();
        QCOMPARE(bar->actions().front()->text(), QString("Fichier"));
        QStringList items;
        for (QAction* a : file->actions())
            items << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(items, (QStringList{"Imprimer", "-", "Fermer"}));
        QStringList entries;
        for (QAction* a : file->actions().front()->menu()->actions())
            entries << a->text();
        QCOMPARE(entries, (QStringList{"Rubrique complète", "Parpaings d'angle...", "Parpaings normaux...", "Niveau..."}));
    }

    // On a fresh Form33 the next button has the focus: Enter shows Form34
    // and leaves Form33 open beneath it.
    void enterOnAFreshForm33ShowsForm34()
    {
        oxtest::Program prog;
        prog.start();
        prog.run({"Mrs", "Form32.Label4"});
        PageWindow* page = prog.page("Form33");
        QVERIFY(QTest::qWaitForWindowActive(page));
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, page->widgetFor("Command2"));
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form32", "Form33", "Form34"}));
        QVERIFY(prog.visible("Form33") && prog.visible("Form34"));
    }

    // The long texts: lengths, runs of blanks, and the words that open a
    // line after a run that breaks it.
    void longTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("length");
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<QStringList>("lineStarts");
        QTest::newRow("Form33") << "Form33" << "Label1" << 201 << Runs{} << QStringList{"Etalez"};
        QTest::newRow("Form34") << "Form34" << "Label2" << 397 << Runs{{94, 16}} << QStringList{"Une", "Posez"};
        QTest::newRow("Form35") << "Form35" << "Label1" << 374 << Runs{{156, 10}, {323, 16}}
                                << QStringList{"Etalez", "Prenez", "entre"};
        QTest::newRow("Form36") << "Form36" << "Label1" << 310 << Runs{} << QStringList{"Il"};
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

    // Each link lies over its gap, on the line of the words before it: the
    // last glyph before the gap ends at most three blanks left of the link's
    // word, and no glyph of the sentence lies under the word.
    void linksLieOverTheirGaps_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("before");
        QTest::newRow("parpaings d'angle") << "Form32" << "Label4" << "Label1" << "autres";
        QTest::newRow("parpaings normaux") << "Form32" << "Label5" << "Label2" << "des";
        QTest::newRow("niveau") << "Form32" << "Label6" << "Label3" << "le";
        QTest::newRow("l'espace") << "Form35" << "Label2" << "Label1" << "de";
    }
    void linksLieOverTheirGaps()
    {
        QFETCH(QString, window);
        QFETCH(QString, link);
        QFETCH(QString, sentence);
        QFETCH(QString, before);
        Registry reg;
        const PageDef& d = reg.definition(window);
        const Element* word = d.find(link);
        const Element* text = d.find(sentence);
        QVERIFY(d.indexOf(link) < d.indexOf(sentence));  // drawn over the sentence
        const QRectF box = pixelRect(word->rect);
        const double wordRight = box.left() + FontMetrics(word->font).textWidth(word->caption);
        const int gap = text->caption.indexOf(before + "   ") + before.size();
        QVERIFY(gap > before.size());
        double lastBefore = -1;
        int gapLine = -1;
        for (const oxtest::GlyphBox& g : oxtest::glyphBoxes(*text, text->caption)) {
            if (std::abs(g.box.center().y() - box.center().y()) > 6)
                continue;
            QVERIFY2(g.box.right() <= box.left() + 0.5 || g.box.left() >= wordRight - 0.5,
                     qPrintable(QString("glyph '%1' under the link").arg(g.ch)));
            if (g.box.right() <= box.left() + 0.5)
                lastBefore = std::max(lastBefore, g.box.right());
            gapLine = g.line;
        }
        QVERIFY2(gapLine >= 0, "the link is on no line of its sentence");
        const LabelLayout lay = layoutCaption(text->caption, text->font, pixelRect(text->rect).width(), text->align);
        QCOMPARE(lay.placeOf(gap - 1).line, gapLine);
        const double blank = FontMetrics(text->font).advance(' ');
        QVERIFY2(lastBefore > 0 && box.left() - lastBefore <= 3 * blank,
                 qPrintable(QString("%1 px between the words and the link").arg(box.left() - lastBefore)));
    }

    // Each leader line ends on the detail that its label names.
    void leaderLinesEndOnTheirDetails_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("lineName");
        QTest::addColumn<QString>("detail");
        QTest::newRow("Form33 2ème face") << "Form33" << "Line2" << "block";
        QTest::newRow("Form33 1ère face") << "Form33" << "Line1" << "block";
        for (const char* l : {"Line1", "Line2", "Line3", "Line4", "Line5", "Line6"})
            QTest::newRow(qPrintable(QString("Form36 height mark, %1").arg(l))) << "Form36" << l << "mark";
    }
    void leaderLinesEndOnTheirDetails()
    {
        QFETCH(QString, window);
        QFETCH(QString, lineName);
        QFETCH(QString, detail);
        // Form33's lines run from the label to the face; Form36's fan out
        // from the label to the marks.
        oxtest::expectLeaderEnd(window, lineName, window == "Form36", "Image1", detail);
    }

    // The four arrows of Form34 are four pictures of their own, each drawn
    // over the main picture and pointing from its label at the corner block:
    // a little beyond its tip, in its direction, lies the block.
    void arrowIconsPointAtTheBlock_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("Image5 down right") << "Image5" << 1 << 1;
        QTest::newRow("Image4 up left") << "Image4" << -1 << -1;
        QTest::newRow("Image3 up right") << "Image3" << 1 << -1;
        QTest::newRow("Image2 down left") << "Image2" << -1 << 1;
    }
    void arrowIconsPointAtTheBlock()
    {
        QFETCH(QString, icon);
        QFETCH(int, dx);
        QFETCH(int, dy);
        Registry reg;
        const PageDef& d = reg.definition("Form34");
        const Element* arrow = d.find(icon);
        const Element* pic = d.find("Image1");
        QVERIFY(d.indexOf(icon) < d.indexOf("Image1"));
        QSet<QString> images;
        for (const char* n : {"Image2", "Image3", "Image4", "Image5"})
            images << d.find(n)->image;
        QCOMPARE(images.size(), 4);

        // The tip: the arrow's farthest ink along its direction.
        const QImage art = oxtest::artwork(*arrow);
        QPointF tip(16, 16);
        double best = -1e9;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (art.pixelColor(x, y) != QColor(Qt::white) && dx * x + dy * y > best) {
                    best = dx * x + dy * y;
                    tip = QPointF(x, y);
                }
        const QImage under = oxtest::artwork(*pic);
        bool onBlock = false;
        for (int step = 3; step <= 30 && !onBlock; ++step) {
            const double xT = arrow->rect.left + (tip.x() + dx * step) * kTwipsPerPixel;
            const double yT = arrow->rect.top + (tip.y() + dy * step) * kTwipsPerPixel;
            const QPoint at = oxtest::inPicture(*pic, xT, yT).toPoint();
            onBlock = under.rect().contains(at) && oxtest::isDetail("block", under.pixelColor(at));
        }
        QVERIFY2(onBlock, qPrintable(icon + " points at no block"));
    }

    // The chapter from its menu leaf: each page passes the layout audit,
    // has its artwork and renders at 1x and 2x (written to PNG for looking
    // at when OUVRIX_RENDER_DIR is set).
    void sectionRendersComplete()
    {
        for (const QString& w : kWindows)
            oxtest::expectAuditClean(w);
        oxtest::expectRenders({"Mrs", "Form32.Label4", "Form33.Command2", "Form32.Label5", "Form32.Label6"}, kWindows);
        Registry reg;
        for (const QString& w : kWindows) {
            QVERIFY(reg.definition(w).kind == WindowKind::GuidePage);
            QVERIFY(!reg.definition(w).appIcon);
        }
    }
};

OX_TEST_MAIN(WallFollowingCourses)
#include "test_wall_following_courses.moc"
