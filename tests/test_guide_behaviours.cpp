// The behaviours that the guide pages share, on a small fixture built with
// the guide helpers: hyperlink labels, back and next buttons, pop-ups and the
// parts that close them, owning pages and the events on which they unload
// their pop-ups, "Fermer", print entries and the four "Fichier" menus.
#include "tests/support/testenv.h"

#include "kit/chapter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace ox;

namespace {

const char* kArt = ":/icons/app.svg";

// Form90: an owning page with two pop-ups (Form91, Form92), a link to a step
// page (Form93) and the "Fichier" menu with an "Imprimer" submenu.
// Form91: a pop-up that closes on its background or its picture, with an
// annotation label and a leader line over the picture.
// Form92: a pop-up that closes on its picture only, with a strip of
// background under it, and "Fichier" > "Imprimer", "-", "Fermer".
// Form93: a step page with a next button to Form94; its back button shows
// Form90 first. Form94: a page without next button, "Fichier" with its print
// entry alone. Form95: a page that unloads its pop-up Form96 when created.
void addFixture(Registry& reg)
{
    PageDef p;
    p.name = "Form90";
    p.caption = "Page d'essai";
    p.client = {200, 1500, 10500, 6200};
    p.background = colors::white;
    p.kind = WindowKind::GuidePage;
    p.elements = {
        link("Label5", {6000, 600, 1500, 255}, "Vue de dessus", CursorKind::Aeroplane),
        link("Label6", {6000, 1200, 1500, 255}, "Zoom", CursorKind::Magnifier),
        link("Label7", {6000, 1800, 1000, 255}, "suite", CursorKind::Mouse),
        underline("Line1", 6000, 840, 7400),
        underline("Line2", 6000, 1440, 6600),
        underline("Line3", 6000, 2040, 6500),
        backButton("Command1", {9000, 5700, 1335, 375}, 0),
        text("Label2", {1000, 3000, 1200, 255}, "annotation", 975),
        picture("Image1", {600, 600, 3000, 3000}, kArt, 200, 200).stretch(),
        text("Label1", {600, 4000, 7000, 1200}, "Le texte principal de la page." + blanks(40) + "Suite.", 975),
    };
    opens(p, "Label5", "Form91");
    opens(p, "Label6", "Form92");
    opens(p, "Label7", "Form93");
    p.onClick("Command1", steps({{unloadSelf()}, unloadEach({"Form91", "Form92"})}));
    unloadsOn(p, {"Form", "Image1", "Label1"}, {"Form91", "Form92"});
    fileMenuWithPrintSubmenu(p, "Fichier", "Imprimer",
                             {{"rc", "Rubrique complète", {"Form90", "Form91", "Form93", "Form92"}},
                              {"pp", "La suite", {"Form93"}}},
                             "sep", "f");
    reg.addDefinition(p);

    PageDef a;
    a.name = "Form91";
    a.caption = "Vue de dessus";
    a.client = {300, 1000, 6000, 5400};
    a.background = colors::white;
    a.kind = WindowKind::PopUp;
    a.elements = {
        text("Label1", {600, 600, 1500, 255}, "10cm"),
        line("Line1", 300, 2000, 4000, 2000).fg(colors::red),
        picture("Image1", {0, 0, 6000, 4500}, kArt, 400, 300).stretch(),
    };
    closesOn(a, {"Form", "Image1"});
    reg.addDefinition(a);

    PageDef b;
    b.name = "Form92";
    b.caption = "Zoom";
    b.client = {300, 1000, 6000, 5400};
    b.background = colors::white;
    b.kind = WindowKind::PopUp;
    b.elements = {picture("Image1", {0, 0, 6000, 5100}, kArt, 400, 340).stretch()};
    closesOn(b, {"Image1"});
    fileMenuWithPrintEntry(b, "Fichier", {"i", "Imprimer", {"Form92"}}, "sep", "f");
    reg.addDefinition(b);

    PageDef s;
    s.name = "Form93";
    s.caption = "Étape";
    s.client = {250, 1550, 10500, 6200};
    s.kind = WindowKind::GuidePage;
    s.elements = {
        nextButton("Command2", {9000, 5700, 1335, 375}, 0),
        backButton("Command1", {7560, 5700, 1335, 375}, 1),
        text("Label1", {600, 600, 6000, 600}, "Une étape."),
    };
    s.onClick("Command2", steps({show("Form94")}));
    s.onClick("Command1", steps({show("Form90"), unloadSelf()}));
    reg.addDefinition(s);

    PageDef t;
    t.name = "Form94";
    t.caption = "Étape suivante";
    t.client = {250, 1550, 10500, 6200};
    t.kind = WindowKind::GuidePage;
    t.elements = {backButton("Command1", {9000, 5700, 1335, 375}, 0)};
    t.onClick("Command1", steps({unloadSelf()}));
    fileMenuPrintOnly(t, "Fichier", {"Imprimerrubric", "Imprimer rubrique", {"Form94", "Form93"}});
    reg.addDefinition(t);

    PageDef e;
    e.name = "Form95";
    e.caption = "Page d'entrée";
    e.client = {200, 1500, 10500, 6200};
    e.kind = WindowKind::GuidePage;
    e.elements = {
        link("Label1", {600, 600, 1500, 255}, "Vue de dessus", CursorKind::Aeroplane),
        backButton("Command1", {9000, 5700, 1335, 375}, 0),
    };
    opens(e, "Label1", "Form96");
    unloadsOnLoad(e, {"Form96"});
    e.onClick("Command1", steps({unloadSelf(), unload("Form96")}));
    fileMenuWithPrintEntry(e, "Fichier", {"Imprimerrubric", "Imprimer rubrique", {"Form95", "Form96"}}, "sep", "f");
    reg.addDefinition(e);

    PageDef f;
    f.name = "Form96";
    f.caption = "Vue de dessus";
    f.client = {300, 1000, 6000, 4500};
    f.kind = WindowKind::PopUp;
    f.elements = {picture("Image1", {0, 0, 6000, 4500}, kArt, 400, 300).stretch()};
    closesOn(f, {"Image1"});
    reg.addDefinition(f);
}

struct Guide : oxtest::Program {
    Guide()
    {
        addFixture(reg);
        start();
    }
    int instances(const QString& name) const { return int(live().count(name)); }
};

// The menu bar as the user sees it: "Fichier[Imprimer[a,b],-,Fermer]".
QString describe(const QList<QAction*>& actions)
{
    QStringList parts;
    for (QAction* a : actions) {
        if (a->isSeparator())
            parts << "-";
        else if (a->menu())
            parts << a->text() + "[" + describe(a->menu()->actions()) + "]";
        else
            parts << a->text();
    }
    return parts.join(',');
}

}  // namespace

class GuideBehavioursTest : public QObject {
    Q_OBJECT

private slots:
    void secondClickOnALinkBringsTheSameWindowForward()
    {
        Guide g;
        g.reg.show("Form90");
        g.click("Form90", "Label5");
        LiveWindow* popUp = g.reg.live("Form91");
        QVERIFY(popUp && popUp->isVisible());
        g.reg.show("Form90");  // the page in front again, the pop-up behind it
        g.click("Form90", "Label5");
        QCOMPARE(g.reg.live("Form91"), popUp);
        QCOMPARE(g.instances("Form91"), 1);
        QVERIFY(g.visible("Form90"));  // the page stays live beneath

        // A pop-up that a print entry made live hidden is shown, not made anew.
        Guide h;
        h.reg.show("Form90");
        h.choose("Form90", "rc");
        QCOMPARE(h.printer.printed, QStringList({"Form90", "Form91", "Form93", "Form92"}));
        LiveWindow* hidden = h.reg.live("Form91");
        QVERIFY(hidden && !hidden->isVisible());
        h.click("Form90", "Label5");
        QCOMPARE(h.reg.live("Form91"), hidden);
        QVERIFY(hidden->isVisible());
        QCOMPARE(h.live(), QStringList({"Form1", "Form90", "Form91", "Form93", "Form92"}));
    }

    void backButtonUnloadsThePopUpsShownOrHidden_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("never opened") << "";
        QTest::newRow("both shown") << "shown";
        QTest::newRow("made live hidden by a print") << "printed";
    }

    void backButtonUnloadsThePopUpsShownOrHidden()
    {
        QFETCH(QString, before);
        Guide g;
        g.reg.show("Form90");
        g.click("Form90", "Label7");  // a page it opened, which it never unloads
        g.reg.show("Form90");
        if (before == "shown") {
            g.click("Form90", "Label5");
            g.reg.show("Form90");
            g.click("Form90", "Label6");
            g.reg.show("Form90");
        } else if (before == "printed") {
            g.choose("Form90", "rc");
            QVERIFY(!g.visible("Form91") && !g.visible("Form92"));
        }
        g.click("Form90", "Command1");
        QCOMPARE(g.live(), QStringList({"Form1", "Form93"}));
        QVERIFY(g.visible("Form93"));
    }

    void owningPageUnloadsItsPopUpsOnItsOwnEvents_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("unloads");
        QTest::newRow("background") << "Form" << true;
        QTest::newRow("picture") << "Image1" << true;
        QTest::newRow("main text") << "Label1" << true;
        QTest::newRow("annotation on the picture") << "Label2" << false;
        QTest::newRow("underline: the link beneath") << "Line3" << false;
        QTest::newRow("link to the step page") << "Label7" << false;
    }

    void owningPageUnloadsItsPopUpsOnItsOwnEvents()
    {
        QFETCH(QString, part);
        QFETCH(bool, unloads);
        Guide g;
        g.reg.show("Form90");
        g.click("Form90", "Label5");
        g.reg.show("Form90");
        g.click("Form90", "Label6");
        g.reg.show("Form90");
        if (part == "Form")
            g.clickAt("Form90", 9000, 3000);
        else if (part == "Line3")
            g.clickAt("Form90", 6300, 2040);  // lies on the link "suite": its click shows Form93
        else
            g.click("Form90", part);
        QCOMPARE(g.reg.live("Form91") == nullptr, unloads);
        QCOMPARE(g.reg.live("Form92") == nullptr, unloads);
        QVERIFY(g.visible("Form90"));
    }

    void popUpClosesOnItsOwnPartsOnly_data()
    {
        QTest::addColumn<QString>("popUp");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QPoint>("at");  // twips, where no element is named
        QTest::addColumn<bool>("closes");
        QTest::newRow("picture") << "Form91" << "Image1" << QPoint() << true;
        QTest::newRow("background") << "Form91" << "" << QPoint(3000, 5000) << true;
        QTest::newRow("annotation label") << "Form91" << "Label1" << QPoint() << false;
        QTest::newRow("leader line: the picture beneath") << "Form91" << "" << QPoint(3500, 2000) << true;
        QTest::newRow("picture only: its picture") << "Form92" << "Image1" << QPoint() << true;
        QTest::newRow("picture only: the strip below") << "Form92" << "" << QPoint(3000, 5250) << false;
        QTest::newRow("Fermer") << "Form92" << "f" << QPoint() << true;
    }

    void popUpClosesOnItsOwnPartsOnly()
    {
        QFETCH(QString, popUp);
        QFETCH(QString, part);
        QFETCH(QPoint, at);
        QFETCH(bool, closes);
        Guide g;
        g.reg.show("Form90");
        g.click("Form90", popUp == "Form91" ? "Label5" : "Label6");
        QVERIFY(g.visible(popUp));
        if (part == "f")
            g.choose(popUp, "f");
        else if (!part.isEmpty())
            g.click(popUp, part);
        else
            g.clickAt(popUp, at.x(), at.y());
        QCOMPARE(g.reg.live(popUp) == nullptr, closes);
        QVERIFY(g.visible("Form90"));
    }

    void fermerUnloadsItsOwnWindowOnly()
    {
        Guide g;
        g.reg.show("Form90");
        g.click("Form90", "Label5");
        g.reg.show("Form90");
        g.click("Form90", "Label7");
        g.reg.show("Form90");
        g.choose("Form90", "f");
        QCOMPARE(g.live(), QStringList({"Form1", "Form91", "Form93"}));
        QVERIFY(g.visible("Form91") && g.visible("Form93"));
    }

    void stepPageShowsItsChapterBeforeUnloadingItself()
    {
        // The chapter page is gone; the step page's back button makes it anew
        // and still unloads itself afterwards.
        Guide g;
        g.reg.show("Form93");
        g.click("Form93", "Command1");
        QCOMPARE(g.live(), QStringList({"Form1", "Form90"}));
        QVERIFY(g.visible("Form90"));
    }

    void enterPressesNextButtonElseBackButtonOnAFreshPage()
    {
        Guide g;
        g.reg.show("Form93");
        QVERIFY(QTest::qWaitForWindowActive(g.page("Form93")));
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, g.page("Form93")->widgetFor("Command2"));
        QTest::keyClick(focus, Qt::Key_Return);
        QVERIFY(g.visible("Form94"));
        QVERIFY(g.visible("Form93"));  // stays live beneath the following page

        QVERIFY(QTest::qWaitForWindowActive(g.page("Form94")));
        focus = QApplication::focusWidget();
        QCOMPARE(focus, g.page("Form94")->widgetFor("Command1"));
        QTest::keyClick(focus, Qt::Key_Return);
        QVERIFY(!g.reg.live("Form94"));
        QVERIFY(g.visible("Form93"));
    }

    void pageUnloadsItsPopUpWhileItIsCreated()
    {
        Guide g;
        g.reg.show("Form95");
        g.click("Form95", "Label1");
        g.reg.show("Form95");
        g.choose("Form95", "f");  // leaves the pop-up open
        QVERIFY(g.visible("Form96"));
        g.reg.show("Form95");
        QCOMPARE(g.live(), QStringList({"Form1", "Form95"}));

        // Also when a print is what creates the page: the pop-up printed after
        // it is the one made anew, hidden.
        g.click("Form95", "Label1");
        g.choose("Form95", "f");
        g.reg.show("Form1");
        printList(g.reg, {"Form95", "Form96"});
        QCOMPARE(g.printer.printed, QStringList({"Form95", "Form96"}));
        QCOMPARE(g.live(), QStringList({"Form1", "Form95", "Form96"}));
        QVERIFY(!g.visible("Form95") && !g.visible("Form96"));
    }

    void fileMenusInTheirFourForms_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("bar");
        QTest::newRow("submenu of print entries") << "Form90" << "Fichier[Imprimer[Rubrique complète,La suite],-,Fermer]";
        QTest::newRow("print entry, Fermer") << "Form95" << "Fichier[Imprimer rubrique,-,Fermer]";
        QTest::newRow("print entry alone") << "Form94" << "Fichier[Imprimer rubrique]";
        QTest::newRow("pop-up: Imprimer, Fermer") << "Form92" << "Fichier[Imprimer,-,Fermer]";
    }

    void fileMenusInTheirFourForms()
    {
        QFETCH(QString, window);
        QFETCH(QString, bar);
        Guide g;
        g.reg.show(window);
        QVERIFY(g.page(window)->menuBar());
        QCOMPARE(describe(g.page(window)->menuBar()->actions()), bar);
    }

    void printEntriesPrintTheirListsAndNothingElse()
    {
        Guide g;
        g.reg.show("Form94");
        g.choose("Form94", "Imprimerrubric");
        QCOMPARE(g.printer.printed, QStringList({"Form94", "Form93"}));
        QVERIFY(g.visible("Form94"));
        QVERIFY(!g.visible("Form93"));
        g.reg.show("Form90");
        g.choose("Form90", "pp");
        QCOMPARE(g.printer.printed, QStringList({"Form94", "Form93", "Form93"}));
        QCOMPARE(g.live(), QStringList({"Form1", "Form94", "Form93", "Form90"}));
        QVERIFY(g.host.messages.isEmpty());
    }
};

OX_TEST_MAIN(GuideBehavioursTest)
#include "test_guide_behaviours.moc"
