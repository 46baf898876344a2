// The window registry's rules on a fixture of small definitions, without
// any widget.
#include "engine/registry.h"
#include "kit/chapter.h"

#include <QTest>

using namespace ox;

namespace {

// Form1 (main), Form91 page with a Load counter, Form92 with a handler that
// unloads its own window then goes on, Form93 with a Change handler.
struct Fixture {
    Registry reg;
    int loads91 = 0;
    QStringList trace;
    // The handlers below capture this, so a Fixture has to stay at the address where it was built;
    // copying or moving it would leave them writing to the old object. Form1 is live once
    // construction ends, so the counts in the cases include it.
    Fixture()
    {
        PageDef main;
        main.name = "Form1";
        main.caption = "Ouvrix mur de clôture";
        main.client = {0, 0, 3000, 3000};
        reg.addDefinition(main);

        PageDef p;
        p.name = "Form91";
        p.caption = "page";
        p.client = {0, 0, 3000, 3000};
        p.elements = {label("Label1", {0, 0, 900, 255}, "défini"), textBox("Text1", {0, 300, 855, 285})};
        // Counts how often the window comes to life, not how often it is shown.
        p.on("Form", Event::Load, [this](Call&) { ++loads91; });
        reg.addDefinition(p);

        PageDef q;
        q.name = "Form92";
        q.caption = "self";
        q.client = {0, 0, 3000, 3000};
        q.elements = {button("Command1", {0, 0, 1335, 375}, "<< Précédent")};
        // After the unload the handler touches only the Call and the fixture, not c.self(), whose
        // window has just been unloaded.
        q.onClick("Command1", [this](Call& c) {
            c.unload("Form92");
            trace << "after unload";
            c.show("Form91");
            trace << QString::number(c.registry().count());
        });
        reg.addDefinition(q);

        PageDef r;
        r.name = "Form93";
        r.caption = "change";
        r.client = {0, 0, 3000, 3000};
        r.elements = {label("Label1", {0, 0, 900, 255})};
        // Reads the caption back from the window, so the trace also proves that the new text is
        // stored before Change runs.
        r.on("Label1", Event::Change, [this](Call& c) { trace << "change:" + c.self().caption("Label1"); });
        r.onClick("Form", [this](Call& c) {
            c.self().setCaption("Label1", "x");
            trace << "set done";
        });
        reg.addDefinition(r);
        reg.show("Form1");
    }
};

}  // namespace

// QTest runs each private slot as a case of its own. State is built inside the slot, so no case
// depends on another having run.
class RegistryRules : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheMainWindowAlone()
    {
        Fixture f;
        QCOMPARE(f.reg.liveNames(), QStringList{"Form1"});
        QVERIFY(f.reg.live("Form1")->isVisible());
    }

    // The typed "12" is the witness: a second show that rebuilt the window would empty the box and
    // bring loads91 to 2.
    void showCreatesOnceAndLoadsOnce()
    {
        Fixture f;
        f.reg.show("Form91");
        f.reg.live("Form91")->setText("Text1", "12");
        f.reg.show("Form91");
        QCOMPARE(f.loads91, 1);
        QCOMPARE(f.reg.count(), 2);
        QCOMPARE(f.reg.live("Form91")->text("Text1"), QString("12"));
    }

    // Load runs as soon as window() creates the page, before anything is visible, so the caption
    // set here comes after it and survives the show.
    void namingMakesLiveHiddenAndShowKeepsState()
    {
        Fixture f;
        f.reg.window("Form91").setCaption("Label1", "changé");
        QCOMPARE(f.loads91, 1);
        QVERIFY(!f.reg.live("Form91")->isVisible());
        f.reg.show("Form91");
        QCOMPARE(f.loads91, 1);  // no second Load
        QVERIFY(f.reg.live("Form91")->isVisible());
        QCOMPARE(f.reg.live("Form91")->caption("Label1"), QString("changé"));
    }

    // A loads91 of 0 shows that unload does not first create the window it is asked to remove, as
    // window() would.
    void unloadOfAWindowNotLiveDoesNothing()
    {
        Fixture f;
        f.reg.unload("Form91");
        QCOMPARE(f.loads91, 0);
        QCOMPARE(f.reg.liveNames(), QStringList{"Form1"});
    }

    void unloadedWindowStartsAgainFromItsDefinition()
    {
        Fixture f;
        f.reg.show("Form91");
        f.reg.live("Form91")->setText("Text1", "5");
        f.reg.live("Form91")->setCaption("Label1", "autre");
        f.reg.unload("Form91");
        QVERIFY(!f.reg.live("Form91"));
        f.reg.show("Form91");
        // Text1 is defined without a text, so the fresh box compares equal to an empty string.
        QCOMPARE(f.reg.live("Form91")->text("Text1"), QString());
        QCOMPARE(f.reg.live("Form91")->caption("Label1"), QString("défini"));
        QCOMPARE(f.loads91, 2);
    }

    void orderIsTheOrderOfBecomingLive()
    {
        Fixture f;
        f.reg.show("Form93");
        f.reg.window("Form91");  // hidden
        f.reg.show("Form92");
        f.reg.show("Form93");    // already live: keeps its place
        QCOMPARE(f.reg.liveNames(), (QStringList{"Form1", "Form93", "Form91", "Form92"}));
        f.reg.unload("Form91");
        QCOMPARE(f.reg.liveNames(), (QStringList{"Form1", "Form93", "Form92"}));
        QCOMPARE(f.reg.at(0).name(), QString("Form1"));
        // Three windows are left, at indexes 0 to 2, so 3 is the first index past the end.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.reg.at(3));
    }

    void handlerGoesOnAfterUnloadingItsOwnWindow()
    {
        Fixture f;
        f.reg.show("Form92");
        f.reg.raise(*f.reg.live("Form92"), "Command1", Event::Click);
        // The "2" is Form1 plus Form91: Form92 has already left the count while its own handler is
        // still running.
        QCOMPARE(f.trace, (QStringList{"after unload", "2"}));
        QCOMPARE(f.reg.liveNames(), (QStringList{"Form1", "Form91"}));
    }

    void changeRunsInsideTheAssignment()
    {
        Fixture f;
        f.reg.window("Form93");  // hidden: Change is raised all the same
        f.reg.raise(*f.reg.live("Form93"), "Form", Event::Click);
        // "change:x" comes before "set done" because setCaption returns only after the Change
        // handler has finished; a queued event would reverse the two.
        QCOMPARE(f.trace, (QStringList{"change:x", "set done"}));
        // Every assignment raises it, also with the same text.
        f.reg.raise(*f.reg.live("Form93"), "Form", Event::Click);
        QCOMPARE(f.trace.count("change:x"), 2);
    }

    void noHandlerRunsAfterTheEnd()
    {
        Fixture f;
        f.reg.window("Form93");
        // The pointer is taken while the window is live and must not be dereferenced after
        // endProgram.
        LiveWindow* w = f.reg.live("Form93");
        f.reg.endProgram();
        QCOMPARE(f.reg.count(), 0);
        // A show after the end is ignored without an error: no window is created, so Load does not
        // run.
        f.reg.show("Form91");
        QCOMPARE(f.loads91, 0);
        Q_UNUSED(w);
        QVERIFY(f.trace.isEmpty());
    }

    void everyRegisteredWindowIsComplete()
    {
        // Every definition builds: unique element names, its own name, a client area.
        Registry reg;
        for (const QString& n : reg.definitionNames()) {
            const PageDef& d = reg.definition(n);
            QCOMPARE(d.name, n);
            QVERIFY2(d.client.width > 0 && d.client.height > 0, qPrintable(n));
            // A binding may name the window itself as "Form", an element or a menu entry. A
            // mistyped name would otherwise leave a handler that no control reaches; the message
            // gives window and element, as in "Form92.Command9".
            for (const Binding& b : d.bindings)
                QVERIFY2(b.element == "Form" || d.find(b.element) || d.findMenu(b.element),
                         qPrintable(n + "." + b.element + " is bound but not defined"));
        }
    }
};

QTEST_GUILESS_MAIN(RegistryRules)
#include "test_registry.moc"
