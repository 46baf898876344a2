// The program's window frames apart from a window manager: the steps of a
// drag on a title strip, which window is in front, the message in the
// program's own frame and the drop-down menus' face.
#include "tests/support/testenv.h"
#include "view/messagebox.h"
#include "view/stacking.h"
#include "view/style.h"
#include "view/titledrag.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

using namespace ox;

namespace {

using DragStep = TitleDrag::Step;
using DragState = TitleDrag::State;

}  // namespace

class FramesTest : public QObject {
    Q_OBJECT

private slots:
    // A press at (100, 100) on a window at (90, 80), drag distance 10; then
    // moves "x,y" (button held) or "x,y,up" (button up), and after a Start
    // the drag goes on by hand (h) or by the window manager (s).
    void titleDragSteps_data()
    {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<char>("mode");
        QTest::addColumn<QString>("steps");  // N nothing, S start, F follow
        QTest::addColumn<DragState>("after");
        QTest::addColumn<QPoint>("target");
        QTest::newRow("moves inside the drag distance") << "103,102 94,103 100,109" << 'h' << "NNN" << DragState::Pressed
                                                        << QPoint(90, 89);
        QTest::newRow("the drag distance, as Manhattan length") << "105,105" << 'h' << "S" << DragState::ByHand
                                                                << QPoint(95, 85);
        QTest::newRow("by hand the window follows") << "96,94 150,120 60,70" << 'h' << "SFF" << DragState::ByHand
                                                   << QPoint(50, 50);
        QTest::newRow("the window manager's move is its own") << "110,100 150,120" << 's' << "SN" << DragState::BySystem
                                                             << QPoint(100, 80);
        QTest::newRow("a release missed ends the drag") << "102,101 150,150,up 160,160" << 'h' << "NNN" << DragState::Idle
                                                       << QPoint(92, 81);
        QTest::newRow("a tap: no move while held") << "100,100,up 140,140" << 'h' << "NN" << DragState::Idle
                                                  << QPoint(90, 80);
    }
    void titleDragSteps()
    {
        QFETCH(QString, moves);
        QFETCH(char, mode);
        QFETCH(QString, steps);
        QFETCH(DragState, after);
        QFETCH(QPoint, target);
        TitleDrag d;
        d.press(QPoint(100, 100), QPoint(90, 80), 10);
        QString got;
        for (const QString& m : moves.split(' ')) {
            const QStringList f = m.split(',');
            const DragStep s = d.move(QPoint(f[0].toInt(), f[1].toInt()), f.size() < 3);
            got += s == DragStep::Nothing ? 'N' : s == DragStep::Start ? 'S' : 'F';
            if (s == DragStep::Start)
                mode == 'h' ? d.byHand() : d.bySystem();
        }
        QCOMPARE(got, steps);
        QCOMPARE(d.state(), after);
        QCOMPARE(d.target(), target);
    }

    void noDragBeforeAPress()
    {
        TitleDrag d;
        QCOMPARE(d.move(QPoint(500, 500), true), DragStep::Nothing);
        d.press(QPoint(0, 0), QPoint(0, 0), 4);
        d.release();
        QCOMPARE(d.move(QPoint(50, 50), true), DragStep::Nothing);
        QCOMPARE(d.state(), DragState::Idle);
    }

    void frontmostWindow_data()
    {
        QTest::addColumn<std::vector<unsigned>>("stack");  // bottom to top
        QTest::addColumn<std::vector<unsigned>>("ours");
        QTest::addColumn<unsigned>("front");
        QTest::newRow("the highest of ours") << std::vector<unsigned>{1, 7, 3, 9, 4} << std::vector<unsigned>{3, 7}
                                             << 3u;
        QTest::newRow("others above ours") << std::vector<unsigned>{5, 2, 8} << std::vector<unsigned>{5} << 5u;
        QTest::newRow("none of ours shown") << std::vector<unsigned>{5, 2} << std::vector<unsigned>{6} << 0u;
        QTest::newRow("no window at all") << std::vector<unsigned>{} << std::vector<unsigned>{1} << 0u;
    }
    void frontmostWindow()
    {
        QFETCH(std::vector<unsigned>, stack);
        QFETCH(std::vector<unsigned>, ours);
        QFETCH(unsigned, front);
        QCOMPARE(frontmost(stack, ours), front);
    }

    // The message in the program's frame: its title whole on the strip, the
    // prompt in the menu bar's face, one OK button without an icon, nothing
    // of the window manager's; application-modal.
    void messageInTheProgramsFrame()
    {
        const QString title = QString::fromUtf8(kAppTitle);
        PageMessageBox box(title, QStringLiteral("Impossible d'imprimer la feuille."));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const Qt::WindowFlags f = box.windowFlags();
        QVERIFY(f & Qt::FramelessWindowHint);
        QVERIFY(!(f & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                       Qt::WindowContextHelpButtonHint)));
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        QCOMPARE(box.windowTitle(), title);
        QVERIFY(box.windowIcon().isNull());

        auto* strip = box.findChild<PageTitleBar*>();
        QVERIFY(strip);
        QVERIFY(QFontMetrics(strip->font()).horizontalAdvance(title) + 6 <= strip->width());
        QCOMPARE(strip->y(), 2);  // inside the border

        const QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), QStringLiteral("OK"));
        QVERIFY(buttons[0]->icon().isNull());
        QVERIFY(buttons[0]->hasFocus());
        const QList<QLabel*> labels = box.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0]->text(), QStringLiteral("Impossible d'imprimer la feuille."));
        QCOMPARE(labels[0]->font(), menuBarFont());
        // The border's bottom right corner is the dark bevel's.
        const QImage img = box.grab().toImage();
        QCOMPARE(QColor(img.pixel(img.width() - 1, img.height() - 1)), QColor(Qt::black));
    }

    void keysAndClickCloseTheMessage_data()
    {
        QTest::addColumn<int>("key");  // 0: a click on OK
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("click") << 0;
    }
    void keysAndClickCloseTheMessage()
    {
        QFETCH(int, key);
        PageMessageBox box(QString::fromUtf8(kAppTitle), QStringLiteral("x"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QPushButton* ok = box.findChild<QPushButton*>();
        if (key)
            QTest::keyClick(ok, Qt::Key(key));
        else
            QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    // Drop-down menus, windows of their own, in the face of their bar.
    void dropDownMenusInTheBarsFace()
    {
        QMenuBar bar;
        bar.setFont(menuBarFont());
        QMenu* m = bar.addMenu(QStringLiteral("Fichier"));
        m->ensurePolished();  // as before it is first shown
        QCOMPARE(m->font(), menuBarFont());
        QMenu loose;  // a text box's context menu
        loose.ensurePolished();
        QCOMPARE(loose.font(), menuBarFont());
    }
};

OX_TEST_MAIN(FramesTest)
#include "test_frames.moc"
