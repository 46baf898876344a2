// The close-all routine, the quit dialog, the under-construction notice and
// the about window, driven as the user drives them.
#include "engine/closeall.h"
#include "engine/fonts.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

namespace {

// A guide page of the tests' own (no window bears the number 53), so that
// the routine meets a captioned window besides the shell's.
void addTestPage(ox::Registry& reg)
{
    ox::PageDef d;
    d.name = "Form53";
    d.caption = "Page d'essai";
    d.client = {0, 0, 3000, 2000};
    d.elements = {ox::label("Label1", {0, 0, 1500, 300}, "essai")};
    reg.addDefinition(std::move(d));
}

// Brings windows up for a case: "Name" is shown, "~Name" made live hidden.
void bringUp(oxtest::Program& prog, const QStringList& windows)
{
    for (const QString& w : windows) {
        if (w.startsWith('~'))
            prog.reg.window(w.mid(1));
        else
            prog.reg.show(w);
    }
}

QStringList names(const QStringList& windows)
{
    QStringList out;
    for (const QString& w : windows)
        out << (w.startsWith('~') ? w.mid(1) : w);
    return out;
}

// The main window's four close-all targets, clicked where each takes the
// pointer: its background, the title picture, and the two letterings (the
// blue one only shows right of the yellow one, over the last pixels).
void clickCloseAllTarget(oxtest::Program& prog, const QString& target)
{
    if (target == "Form")
        prog.clickAt("Form1", 100, 100);
    else if (target == "Label19")
        prog.clickAt("Form1", 11210, 3000);
    else
        prog.click("Form1", target);
}

QWidget* focusIn(oxtest::Program& prog, const QString& window)
{
    ox::PageWindow* p = prog.page(window);
    return p ? p->focusWidget() : nullptr;
}

}  // namespace

class ShellWindows : public QObject {
    Q_OBJECT
private slots:
    // Whatever is open, shown or hidden, one click on the main window leaves
    // the main window alone, shown.
    void closeAllFromMainWindow_data()
    {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("target");
        const QList<QPair<const char*, QStringList>> setups = {
            {"main only", {}},
            {"hidden notice", {"~Form12"}},
            {"quit dialog", {"Form20"}},
            {"hidden first, then shown", {"~Form12", "Form53", "Form54", "Form20"}},
            {"shown, then hidden", {"Form54", "~Form53", "Form20", "~Form12"}},
        };
        for (const char* target : {"Form", "Image1", "Label1", "Label19"})
            for (const auto& [name, open] : setups)
                QTest::newRow(qPrintable(QString("%1 / %2").arg(target, name))) << open << QString(target);
    }
    void closeAllFromMainWindow()
    {
        QFETCH(QStringList, open);
        QFETCH(QString, target);
        oxtest::Program prog;
        addTestPage(prog.reg);
        prog.start();
        bringUp(prog, open);
        QCOMPARE(prog.live(), QStringList{"Form1"} + names(open));

        std::vector<QPointer<ox::PageWindow>> views;
        for (const QString& w : names(open))
            views.emplace_back(prog.page(w));
        clickCloseAllTarget(prog, target);

        QCOMPARE(prog.live(), QStringList{"Form1"});
        QVERIFY(prog.visible("Form1"));
        QCOMPARE(prog.host.quits, 0);
        for (const auto& v : views)
            QVERIFY(!v || !v->isVisible());
        // What went comes back fresh: the notice is hidden no more once shown.
        prog.choose("Form1", "mn");
        QVERIFY(prog.visible("Form12"));
    }

    // Events that wait in the queue run inside the routine, after the
    // unloads: a window such an event shows stays.
    void closeAllLetsPendingEventsRun()
    {
        oxtest::Program prog;
        prog.start();
        prog.reg.show("Form12");
        prog.reg.window("Form20");
        QStringList liveWhenRun;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                liveWhenRun = prog.live();
                prog.reg.show("Form54");
            },
            Qt::QueuedConnection);
        ox::closeAll(prog.reg);
        QCOMPARE(liveWhenRun, QStringList{"Form1"});
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form54"}));
    }

    // The main window is found by its caption, not by its place: a window
    // that became live before it is unloaded all the same.
    void closeAllKeepsOnlyTheMainCaption()
    {
        oxtest::Program prog;
        addTestPage(prog.reg);
        prog.reg.window("Form53");
        prog.start();
        prog.reg.show("Form12");
        QCOMPARE(prog.live(), (QStringList{"Form53", "Form1", "Form12"}));
        ox::closeAll(prog.reg);
        QCOMPARE(prog.live(), QStringList{"Form1"});
    }

    void quitDialogLooksAsDefined()
    {
        oxtest::Program prog;
        prog.start();
        prog.click("Form1", "Command1");
        ox::PageWindow* p = prog.page("Form20");
        QVERIFY(p);
        QVERIFY(prog.visible("Form20"));
        QVERIFY(p->windowTitle().isEmpty());
        QVERIFY(p->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(p->canvas()->size(), QSize(312, 111));
        QCOMPARE(focusIn(prog, "Form20"), p->widgetFor("Command1"));
        auto* annuler = qobject_cast<QPushButton*>(p->widgetFor("Command1"));
        auto* ok = qobject_cast<QPushButton*>(p->widgetFor("Command2"));
        QVERIFY(annuler && ok);
        QCOMPARE(annuler->text(), QString("Annuler"));
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(!ok->isDefault() && !ok->autoDefault() && !annuler->isDefault() && !annuler->autoDefault());
        // The question fits on its one line.
        const ox::Element* q = p->def().find("Label1");
        std::vector<oxtest::GlyphBox> boxes = oxtest::glyphBoxes(*q, q->caption);
        QCOMPARE(int(boxes.size()), int(q->caption.size() - q->caption.count(' ')));
        for (const auto& b : boxes)
            QCOMPARE(b.line, 0);
    }

    // "Quitter" twice: one dialog, the same one. The dialog blocks nothing.
    void quitterTwiceAndModeless()
    {
        oxtest::Program prog;
        prog.start();
        prog.click("Form1", "Command1");
        ox::LiveWindow* first = prog.reg.live("Form20");
        QVERIFY(first);
        prog.click("Form1", "Command1");
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form20"}));
        QCOMPARE(prog.reg.live("Form20"), first);
        QVERIFY(prog.visible("Form20"));
        // The main window stays usable while the dialog is open.
        prog.choose("Form1", "Apropos");
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form20", "Form54"}));
    }

    // Keys on a fresh dialog: the focus starts on "Annuler", Tab goes on to "OK".
    void keysOnFreshQuitDialog_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Return") << QList<int>{Qt::Key_Return} << false;
        QTest::newRow("Enter") << QList<int>{Qt::Key_Enter} << false;
        QTest::newRow("Space") << QList<int>{Qt::Key_Space} << false;
        QTest::newRow("Escape does nothing") << QList<int>{Qt::Key_Escape} << false;
        QTest::newRow("Tab, Return") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << true;
        QTest::newRow("Tab, Tab, Return") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << false;
    }
    void keysOnFreshQuitDialog()
    {
        QFETCH(QList<int>, keys);
        QFETCH(bool, ends);
        oxtest::Program prog;
        prog.start();
        prog.choose("Form1", "mn");
        prog.click("Form1", "Command1");
        for (int k : keys) {
            QWidget* f = focusIn(prog, "Form20");
            QVERIFY(f);
            QTest::keyClick(f, Qt::Key(k));
        }
        const bool escapeOnly = keys == QList<int>{Qt::Key_Escape};
        if (ends) {
            QCOMPARE(prog.host.quits, 1);
            QVERIFY(prog.live().isEmpty());
        } else {
            QCOMPARE(prog.host.quits, 0);
            const QStringList left = escapeOnly ? QStringList{"Form1", "Form12", "Form20"}
                                                : QStringList{"Form1", "Form12"};
            QCOMPARE(prog.live(), left);
        }
    }

    // "Annuler" closes the dialog and nothing else.
    void annulerLeavesEverythingOpen()
    {
        oxtest::Program prog;
        addTestPage(prog.reg);
        prog.start();
        bringUp(prog, {"Form53", "~Form12", "Form54"});
        prog.click("Form1", "Command1");
        prog.click("Form20", "Command1");
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form53", "Form12", "Form54"}));
        QVERIFY(prog.visible("Form53") && prog.visible("Form54"));
        QVERIFY(!prog.visible("Form12"));
        QCOMPARE(prog.host.quits, 0);
    }

    // "OK" ends the program with every window gone, whatever was open.
    void okEndsTheProgram_data()
    {
        QTest::addColumn<QStringList>("open");
        QTest::newRow("main only") << QStringList{};
        QTest::newRow("pages, notice, about, hidden") << QStringList{"Form53", "Form12", "Form54", "~Form12"};
        QTest::newRow("hidden only") << QStringList{"~Form53", "~Form12"};
    }
    void okEndsTheProgram()
    {
        QFETCH(QStringList, open);
        oxtest::Program prog;
        addTestPage(prog.reg);
        prog.start();
        bringUp(prog, open);
        prog.click("Form1", "Command1");
        std::vector<QPointer<ox::PageWindow>> views;
        for (const QString& w : prog.live())
            views.emplace_back(prog.page(w));

        // An event still in the queue runs inside the routine; what it
        // shows goes with the end of the program.
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                ran = true;
                prog.reg.show("Form54");
            },
            Qt::QueuedConnection);
        prog.click("Form20", "Command2");

        QVERIFY(ran);
        QCOMPARE(prog.host.quits, 1);
        QVERIFY(prog.reg.ended());
        QVERIFY(prog.live().isEmpty());
        for (const auto& v : views)
            QVERIFY(!v || !v->isVisible());
        // Nothing runs any more.
        prog.reg.show("Form12");
        QVERIFY(prog.live().isEmpty());
    }

    // Each leaf shows its window; however many are used, one notice and one
    // about window.
    void leavesShowOneWindowEach_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QString>("window");
        for (const char* leaf : {"mn", "pb", "mepc", "pg", "Qcadette", "Aide"})
            QTest::newRow(leaf) << QString(leaf) << QString("Form12");
        QTest::newRow("Apropos") << QString("Apropos") << QString("Form54");
    }
    void leavesShowOneWindowEach()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, window);
        oxtest::Program prog;
        prog.start();
        prog.choose("Form1", leaf);
        QCOMPARE(prog.live(), (QStringList{"Form1", window}));
        QVERIFY(prog.visible(window));
        ox::LiveWindow* first = prog.reg.live(window);
        prog.choose("Form1", leaf);
        QCOMPARE(prog.reg.live(window), first);
        QCOMPARE(prog.live(), (QStringList{"Form1", window}));
    }
    void allLeavesLeaveOneNoticeAndOneAbout()
    {
        oxtest::Program prog;
        prog.start();
        const QStringList leaves{"mn", "Apropos", "pb", "mepc", "pg", "Apropos", "Qcadette", "Aide", "mn"};
        for (const QString& leaf : leaves)
            prog.choose("Form1", leaf);
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form12", "Form54"}));
    }

    // A notice made live hidden (as a print does) stays hidden until a leaf
    // shows it, and then it is the same window.
    void hiddenNoticeShownByLeaf()
    {
        oxtest::Program prog;
        prog.start();
        ox::LiveWindow* hidden = &prog.reg.window("Form12");
        QVERIFY(!prog.visible("Form12"));
        QVERIFY(!prog.page("Form12")->isVisible());
        prog.choose("Form1", "pg");
        QCOMPARE(prog.reg.live("Form12"), hidden);
        QVERIFY(prog.visible("Form12"));
        QVERIFY(prog.page("Form12")->isVisible());
    }

    // Any click on the notice's client area closes it; its empty menu item does not.
    void noticeClicks_data()
    {
        QTest::addColumn<QPoint>("at");  // client point in twips; (-1,-1): the text's centre
        QTest::addColumn<bool>("closes");
        QTest::newRow("text") << QPoint(-1, -1) << true;
        QTest::newRow("text, first letter") << QPoint(400, 400) << true;
        QTest::newRow("left margin") << QPoint(100, 450) << true;
        QTest::newRow("right margin") << QPoint(4350, 450) << true;
        QTest::newRow("bottom margin") << QPoint(2000, 900) << true;
    }
    void noticeClicks()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, closes);
        oxtest::Program prog;
        prog.start();
        prog.choose("Form1", "mn");
        if (at.x() < 0)
            prog.click("Form12", "Label1");
        else
            prog.clickAt("Form12", at.x(), at.y());
        QCOMPARE(prog.reg.live("Form12") == nullptr, closes);
        QCOMPARE(prog.live(), QStringList{"Form1"});
    }
    void noticeMenuItemDoesNothing()
    {
        oxtest::Program prog;
        prog.start();
        prog.choose("Form1", "mn");
        ox::PageWindow* p = prog.page("Form12");
        QVERIFY(p->menuBar());
        QCOMPARE(p->menuBar()->actions().size(), 1);
        QVERIFY(p->menuBar()->actions().front()->text().isEmpty());
        QVERIFY(p->windowTitle().isEmpty());
        QVERIFY(p->windowFlags() & Qt::FramelessWindowHint);
        prog.choose("Form12", "Fichier");
        QTest::mouseClick(p->menuBar(), Qt::LeftButton, {}, QPoint(4, p->menuBar()->height() / 2));
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form12"}));
        QVERIFY(prog.visible("Form12"));
    }

    // "En construction" stands on one line inside the notice.
    void noticeTextFits()
    {
        ox::Registry reg;
        const ox::Element* e = reg.definition("Form12").find("Label1");
        QCOMPARE(e->font.centiPoints, 2400);
        QRectF area = ox::pixelRect(e->rect);
        for (const auto& b : oxtest::glyphBoxes(*e, e->caption)) {
            QCOMPARE(b.line, 0);
            QVERIFY(b.box.right() <= area.right());
        }
    }

    // The about window: "Fermer" has the focus; a click, Return or the space
    // bar closes it; its pictures and labels do nothing.
    void aboutWindowCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << QString("click");
        QTest::newRow("Return") << QString("Return");
        QTest::newRow("Space") << QString("Space");
    }
    void aboutWindowCloses()
    {
        QFETCH(QString, how);
        oxtest::Program prog;
        prog.start();
        prog.choose("Form1", "mn");
        prog.choose("Form1", "Apropos");
        ox::PageWindow* p = prog.page("Form54");
        QCOMPARE(p->windowTitle(), QString("A propos"));
        QCOMPARE(focusIn(prog, "Form54"), p->widgetFor("Command1"));
        for (const char* e : {"Image3", "Image1", "Label1", "Label3"})
            prog.click("Form54", e);
        prog.clickAt("Form54", 6500, 4500);
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form12", "Form54"}));

        if (how == "click")
            prog.click("Form54", "Command1");
        else
            QTest::keyClick(focusIn(prog, "Form54"), how == "Return" ? Qt::Key_Return : Qt::Key_Space);
        QCOMPARE(prog.live(), (QStringList{"Form1", "Form12"}));
    }

    // The framed box sets its contact line a few lines down, wholly inside
    // the frame; the red notice stands on one line within its label.
    void aboutTextsLaidOut()
    {
        ox::Registry reg;
        const ox::PageDef& d = reg.definition("Form54");

        const ox::Element* box = d.find("Label1");
        QVERIFY(box->border);
        const QString contact = box->caption.trimmed();
        QCOMPARE(contact.size(), 30);
        QCOMPARE(box->caption, ox::blanks(366) + contact + ox::blanks(109));
        QRectF inner = ox::pixelRect(box->rect).adjusted(2, 2, -2, -2);
        auto glyphs = oxtest::glyphBoxes(*box, box->caption);
        QCOMPARE(int(glyphs.size()), int(contact.size() - contact.count(' ')));
        const int line = glyphs.front().line;
        QVERIFY2(line >= 2 && line <= 6, qPrintable(QString("contact line on line %1").arg(line)));
        for (const auto& g : glyphs) {
            QCOMPARE(g.line, line);
            QVERIFY(inner.contains(g.box));
        }

        const ox::Element* rights = d.find("Label3");
        QCOMPARE(rights->color, ox::colors::red);
        QVERIFY(rights->transparent && rights->font.italic && rights->font.bold);
        QCOMPARE(rights->caption.size(), 42);
        QVERIFY(rights->caption.endsWith(ox::blanks(22)));
        const QString notice = rights->caption.left(20);
        QVERIFY(!notice.endsWith(' '));
        QCOMPARE(notice, notice.toUpper());
        QRectF area = ox::pixelRect(rights->rect);
        auto letters = oxtest::glyphBoxes(*rights, rights->caption);
        QCOMPARE(int(letters.size()), int(notice.size() - notice.count(' ')));
        for (const auto& g : letters) {
            QCOMPARE(g.line, 0);
            QVERIFY(g.box.right() <= area.right());
            QVERIFY(g.box.bottom() <= area.bottom() + 0.5);
        }

        const ox::Element* fermer = d.find("Command1");
        QCOMPARE(fermer->caption, QString("Fermer"));
        QVERIFY(!fermer->font.bold);
    }
};

OX_TEST_MAIN(ShellWindows)
#include "test_shell_windows.moc"
