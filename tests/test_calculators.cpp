// The three quantity calculators, driven through their
// widgets as the user drives them: typing into the boxes, Enter, "Fermer",
// "Imprimer", the main window's "Quantité" leaves and the close-all routine.
#include "calculators/framework.h"
#include "calculators/numbers.h"
#include "engine/closeall.h"
#include "engine/fonts.h"
#include "engine/pagepainter.h"
#include "tests/support/testenv.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>

#include <map>
#include <optional>

using namespace ox;

namespace {

// "name=text" pairs, in the order they are typed or checked.
using Pairs = QStringList;

QString nameOf(const QString& pair) { return pair.section('=', 0, 0); }
// Takes everything after the first "=", so a value may itself contain one. "Label20=" gives an
// empty text, which is how the tables below say that a caption must be empty.
QString valueOf(const QString& pair) { return pair.section('=', 1); }

// The tables hold the French form once, and the rows for a point system derive theirs from it:
// "1940,40" becomes "1940.40". This works because the shown numbers have no thousands separator.
QString toPoint(QString s)
{
    s.replace(',', '.');
    return s;
}

// The names that differ from one calculator to the next. leaf is an item of Form1's menu, while
// closeItem and printItem belong to the calculator's own menu. The first entry of dimensions has
// to be the box of tab position 0, because quantityLeaves expects the focus there; sheetLifecycle
// types into the first two.
struct Calc {
    QString window, sheet, leaf, closeItem, printItem;
    QStringList dimensions;  // dimension boxes
};

const std::map<QString, Calc>& calcs()
{
    static const std::map<QString, Calc> m = {
        {"Form21",
         {"Form21", "Form22", "Qfondation", "Fermer", "Imprimer", {"txtint", "txtpot", "txtlong", "txthaut", "txtlarg"}}},
        {"Form39", {"Form39", "Form40", "Qparpaing", "Fermer", "Imprimer", {"txtlong", "txtrang", "txtpot"}}},
        {"Form51",
         {"Form51", "Form52", "Qchaînagesurparpaing", "fermer", "imprimer", {"txtlong", "txtna", "txthbc", "txthmc"}}},
    };
    return m;
}

// A program with the main window, one calculator opened from "Quantité".
struct Session {
    oxtest::Program prog;
    Calc calc;
    // start() has to come before open(), because the calculator is chosen from the menu of Form1,
    // which must be live by then. A window name that is not in calcs() makes at() throw.
    explicit Session(const QString& window) : calc(calcs().at(window))
    {
        prog.start();
        open();
    }
    // Also called later in a test: after "Fermer" it gives a new, empty window, and while the
    // window is live it leaves the typed texts as they are.
    void open() { prog.choose("Form1", calc.leaf); }
    // Looked up at each call instead of being kept, because "Fermer" unloads the window and a
    // later open() makes another one. The result is null while the window is not live.
    LiveWindow* win() const { return prog.reg.live(calc.window); }
    // Null until the first character is typed or the first print is asked for; from then on the
    // sheet outlives the calculator window.
    LiveWindow* sheet() const { return prog.reg.live(calc.sheet); }
    QLineEdit* edit(const QString& box) const
    {
        // Gives null when the window is not live, when it has no such element, or when the element
        // is not a line edit; type() and enter() turn that into a test failure.
        PageWindow* p = prog.page(calc.window);
        return p ? qobject_cast<QLineEdit*>(p->widgetFor(box)) : nullptr;
    }
    // Types into a box, as the user does (the box is emptied first by keys).
    void type(const QString& box, const QString& text)
    {
        QLineEdit* e = edit(box);
        QVERIFY2(e, qPrintable("no box " + box));
        e->setFocus();
        e->selectAll();
        // The old text is selected and deleted by key, so the change handlers run as they do for a
        // user. With an empty new text nothing more is typed, and the call simply clears the box.
        if (!e->text().isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        // Compares with the live window's own text, not the widget's, so it proves that the typing
        // reached the state from which the results are computed.
        QCOMPARE(win()->text(box), text);
    }
    void enter(const QString& box)
    {
        QLineEdit* e = edit(box);
        QVERIFY2(e, qPrintable("no box " + box));
        QTest::keyClick(e, Qt::Key_Return);
    }
    void typeAll(const Pairs& pairs)
    {
        for (const QString& p : pairs)
            type(nameOf(p), valueOf(p));
    }
    // The window has to be live for this call, and the sheet for the next one: neither checks for
    // null. A test that has typed nothing yet can ask for a window caption but not for a sheet
    // caption.
    QString caption(const QString& label) const { return win()->caption(label); }
    QString sheetCaption(const QString& label) const { return sheet()->caption(label); }
};

// Compares "Label=shown" pairs with the window's and the sheet's captions.
#define CHECK_CAPTIONS(s, pairs, point)                                                 \
    for (const QString& p_ : (pairs)) {                                                 \
        const QString want_ = (point) ? toPoint(valueOf(p_)) : valueOf(p_);             \
        QCOMPARE((s).caption(nameOf(p_)), want_);                                       \
        QCOMPARE((s).sheetCaption(nameOf(p_)), want_);                                  \
    }

// One calculation worked through by hand. costs[i] must be the cost that belongs to prices[i],
// since the tests take both by the same index; the quantities are looked up by label and need no
// matching order.
struct Example {
    const char* name;
    QString window;
    Pairs dimensions, prices, quantities, costs;  // costs in the order of the prices
    QString total;
};

// In the foundation, 0.5 x 0.4 x 30 x 7 x 1.1 gives 46.2 of cement, and at 42 each that costs
// 1940,40. The block wall shows that costs use the unrounded quantity: Label28 reads 1,47, but its
// cost at 60 is 88,00 and not 88,20. The tests pick examples by index, and foundationTotals and
// intervalOfZero rely on the foundation being first.
const std::vector<Example>& examples()
{
    static const std::vector<Example> e = {
        {"foundation",
         "Form21",
         {"txtint=3", "txtpot=6", "txtlong=30", "txthaut=40", "txtlarg=50"},
         {"txtpc=42", "txtps=155", "txtpg=165", "txtpb=520", "txtp6=18", "txtp10=32", "txtp14=58", "txtpf=72"},
         {"Label20=46,20", "Label21=4,16", "Label22=8,13", "Label24=6,60", "Label25=1,10", "Label26=4,40",
          "Label27=2,20", "Label28=6,05"},
         {"Label38=1940,40", "Label39=644,49", "Label40=1341,65", "Label42=3432,00", "Label43=19,80",
          "Label44=140,80", "Label45=127,60", "Label46=435,60"},
         "8082,34"},
        {"block wall",
         "Form39",
         {"txtlong=30", "txtrang=10", "txtpot=4"},
         {"txtpc=45", "txtps=150", "txtpg=160", "txtpf=60", "txtp=5", "txtpa=7"},
         {"Label20=10,05", "Label21=2,41", "Label22=0,11", "Label28=1,47", "Label8=616,00", "Label9=44,00"},
         {"Label38=452,43", "Label39=361,94", "Label40=17,35", "Label46=88,00", "Label25=3080,00", "Label26=308,00"},
         "4307,72"},
        {"tie beam",
         "Form51",
         {"txtlong=25", "txthbc=20", "txtna=4", "txthmc=2"},
         {"txtpc=45", "txtps=150", "txtpg=160", "txtpf=60", "txtpb=25"},
         {"Label20=8,47", "Label21=0,86", "Label22=1,36", "Label7=1,47", "Label28=5,04"},
         {"Label38=381,15", "Label39=128,70", "Label40=216,83", "Label25=302,50", "Label26=36,67"},
         "1065,85"},
    };
    return e;
}

// Any name other than the first two gives the tie beam, so a test table has to use one of the
// three calculator window names, never a sheet's.
const calc::CalculatorDef& defOf(const QString& window)
{
    if (window == "Form21")
        return calc::foundationCalculator();
    if (window == "Form39")
        return calc::wallCalculator();
    return calc::tieBeamCalculator();
}

int countKind(const PageDef& d, Kind k)
{
    int n = 0;
    for (const Element& e : d.elements)
        n += e.kind == k;
    return n;
}

int countMenus(const std::vector<MenuItem>& items)
{
    // Counts an item and everything below it, so a submenu adds one for itself plus its entries; a
    // separator is an item too.
    int n = 0;
    for (const MenuItem& m : items)
        n += 1 + countMenus(m.children);
    return n;
}

// The client area as the screen or the sheet draws it, at device pixel ratio 1.
QImage rendered(const LiveWindow& w, PaintTarget target)
{
    const PageDef& d = w.def();
    QImage img(int(toPixels(d.client.width)), int(toPixels(d.client.height)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    SvgRendererCache cache;
    paintPage(p, d, &w, target, cache);
    return img;
}

// The pixels that differ between two images, inside `within`.
QRect changedPixels(const QImage& a, const QImage& b, QRect within)
{
    // Clipped to the first image, so a caller may ask for an area that reaches past the edge. The
    // second image must be at least as large, since it is read at the same points.
    within &= a.rect();
    QRect out;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out |= QRect(x, y, 1, 1);
    // The smallest rectangle around all the differences, empty when there are none. Differences at
    // (3, 5) and (9, 5) alone give a rectangle 7 wide and 1 high.
    return out;
}

}  // namespace

class Calculators : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each row, including one that failed half-way. The default locale
    // belongs to the whole process, so without the reset a row that switched to the decimal point
    // would change the expected texts of the rows after it.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // ---- The worked examples ---------------------------

    void workedExamples_data()
    {
        QTest::addColumn<int>("example");
        QTest::addColumn<bool>("point");
        // Two rows for each example, one for each decimal separator. The row carries the index,
        // not the example itself, so that its columns stay plain types.
        for (size_t i = 0; i < examples().size(); ++i) {
            QTest::newRow(qPrintable(QString("%1, comma").arg(examples()[i].name))) << int(i) << false;
            QTest::newRow(qPrintable(QString("%1, point").arg(examples()[i].name))) << int(i) << true;
        }
    }
    void workedExamples()
    {
        QFETCH(int, example);
        QFETCH(bool, point);
        // Switched before the session opens, so that all reading and writing in the row uses the
        // point. The inputs of the examples are whole numbers and can be typed unchanged; only the
        // expected texts are converted.
        if (point)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const Example& ex = examples()[size_t(example)];
        Session s(ex.window);
        QVERIFY(s.prog.visible(ex.window));
        s.typeAll(ex.dimensions);
        // Enter in each dimension box in turn writes the same quantities.
        const calc::CalculatorDef& desc = defOf(ex.window);
        // All boxes are filled before the first Enter, so every pass must give the full set of
        // quantities, whichever box the Enter was in.
        for (const QString& box : desc.dimensionBoxes) {
            s.enter(box);
            CHECK_CAPTIONS(s, ex.quantities, point);
        }
        // No cost and no total yet.
        for (const calc::Row& r : desc.rows)
            QCOMPARE(s.caption(r.cost), QString());
        QCOMPARE(s.caption("Label47"), QString());
        // Every price typed first, then Enter in each price box.
        s.typeAll(ex.prices);
        // After Enter number i, the costs 0 to i are written and the later ones are still empty.
        // The total is complete from the first pass, because it reads every typed price: Enter in
        // "txtpc" alone shows 1940,40 in Label38 but already 8082,34 in Label47.
        for (int i = 0; i < ex.prices.size(); ++i) {
            s.enter(nameOf(ex.prices[i]));
            CHECK_CAPTIONS(s, ex.costs.mid(0, i + 1), point);
            for (const QString& later : ex.costs.mid(i + 1))
                QCOMPARE(s.caption(nameOf(later)), QString());
            const QString total = point ? toPoint(ex.total) : ex.total;
            QCOMPARE(s.caption("Label47"), total);
            QCOMPARE(s.sheetCaption("Label47"), total);
        }
        // The sheet holds the boxes' texts too.
        for (const QString& p : ex.dimensions + ex.prices)
            QCOMPARE(s.sheet()->text(nameOf(p)), valueOf(p));
    }

    // The formulas alone, over the same boxes: the unrounded values.
    void formulasUnrounded_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("value");
        // The inputs are those of the worked examples, but the values here are not rounded: the
        // foundation's sand is 4.158, which its label shows as 4,16. A formula that rounded too
        // early would pass the caption checks and fail here.
        QTest::newRow("foundation cement") << "Form21" << "Label20" << 46.2;
        QTest::newRow("foundation sand") << "Form21" << "Label21" << 4.158;
        QTest::newRow("foundation gravel") << "Form21" << "Label22" << 8.1312;
        QTest::newRow("foundation 6 mm") << "Form21" << "Label25" << 1.1;
        QTest::newRow("foundation cages") << "Form21" << "Label28" << 6.05;
        QTest::newRow("wall cement") << "Form39" << "Label20" << 10.054;
        QTest::newRow("wall sand") << "Form39" << "Label21" << 2.41296;
        QTest::newRow("wall gravel") << "Form39" << "Label22" << 0.108416;
        QTest::newRow("wall blocks") << "Form39" << "Label8" << 616.0;
        QTest::newRow("tie cement") << "Form51" << "Label20" << 8.47;
        QTest::newRow("tie sand") << "Form51" << "Label21" << 0.858;
        QTest::newRow("tie gravel") << "Form51" << "Label22" << 1.3552;
        QTest::newRow("tie cages") << "Form51" << "Label28" << 5.041666666666667;
    }
    void formulasUnrounded()
    {
        QFETCH(QString, window);
        QFETCH(QString, label);
        QFETCH(double, value);
        QMap<QString, QString> boxes;
        // Gathers the dimension boxes of the example with this window into a plain map, so the
        // formula runs with no window at all.
        for (const Example& ex : examples())
            if (ex.window == window)
                for (const QString& p : ex.dimensions)
                    boxes[nameOf(p)] = valueOf(p);
        const double got = defOf(window).rowOfQuantity(label).formula(calc::boxesOf(boxes));
        // The tolerance is relative above 1 and absolute below: about 6e-10 for the 616 blocks,
        // 1e-12 for the 0.108416 of gravel. Seventeen digits in the message are enough to tell any
        // two doubles apart.
        QVERIFY2(std::fabs(got - value) < 1e-12 * std::max(1.0, value), qPrintable(QString::number(got, 'g', 17)));
    }

    // ---- The foundation's totals with one concrete or both ---------------

    void foundationTotals_data()
    {
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("total");
        // The emptied boxes are prices that are never typed, and each one drops its cost from the
        // total. Without the ready-mixed 3432,00 the total 8082,34 falls to 4650,34; without
        // cement, sand and gravel, 3926,538 unrounded, it falls to 4155,80.
        QTest::newRow("site-mixed only") << QStringList{"txtpb"} << "4650,34";
        QTest::newRow("ready-mixed only") << QStringList{"txtpc", "txtps", "txtpg"} << "4155,80";
        QTest::newRow("both") << QStringList{} << "8082,34";
    }
    void foundationTotals()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QString, total);
        const Example& ex = examples()[0];
        Session s("Form21");
        s.typeAll(ex.dimensions);
        for (const QString& p : ex.prices)
            if (!emptied.contains(nameOf(p)))
                s.type(nameOf(p), valueOf(p));
        // This is the only Enter of the test. No dimension box had one, so the total has to be
        // computed from the boxes and not from quantity labels, which are still empty.
        s.enter("txtp14");
        QCOMPARE(s.caption("Label47"), total);
    }

    // ---- Number reading through the boxes --------------------------------

    // The boxes read with the system's separator: "," is a decimal mark on
    // a French system and ends the number on an English one.
    void readingInBoxes_data()
    {
        QTest::addColumn<bool>("point");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("bars");
        // With these dimensions the bars come to 3.3 divided by the interval: 6,60 for 0.5, 1,32
        // for 2.5, and 1.65 where "2,5" is cut off at the comma and reads 2. The first row shows
        // that a point is also accepted as the decimal mark on a comma system.
        QTest::newRow("0.5") << false << "0.5" << "6,60";
        QTest::newRow("2,5 on a comma system") << false << "2,5" << "1,32";
        QTest::newRow("2,5 on a point system reads 2") << true << "2,5" << "1.65";
        QTest::newRow("2.5 on a point system") << true << "2.5" << "1.32";
        QTest::newRow(" 3 reads 3") << false << " 3" << "1,10";
        QTest::newRow("3 m reads 3") << false << "3 m" << "1,10";
        QTest::newRow("3e0") << false << "3e0" << "1,10";
        QTest::newRow("-3") << false << "-3" << "-1,10";
    }
    void readingInBoxes()
    {
        QFETCH(bool, point);
        QFETCH(QString, interval);
        QFETCH(QString, bars);
        if (point)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Session s("Form21");
        s.typeAll({"txtpot=6", "txtlong=30", "txthaut=40", "txtlarg=50"});
        // Typed after the other boxes and followed by Enter in the same box, so the result depends
        // on nothing but how this text is read.
        s.type("txtint", interval);
        s.enter("txtint");
        QCOMPARE(s.caption("Label25"), bars);
        QCOMPARE(s.sheetCaption("Label25"), bars);
    }

    // "abc" and an empty box read 0.
    void textReadsZero()
    {
        Session s("Form39");
        s.typeAll({"txtlong=abc", "txtrang=10", "txtpot=2"});
        s.enter("txtrang");
        // The length reads 0, so there are no blocks to take the corner blocks from: 2 posts x 10
        // rows x 1.1 = 22 leaves -22,00. The result is shown with its sign and is not held at
        // zero.
        QCOMPARE(s.caption("Label8"), QString("-22,00"));
        // An emptied box has to read 0 as well, even though it held a number before: the corner
        // blocks fall from 22 to 0,00.
        s.type("txtpot", "");
        s.enter("txtlong");
        QCOMPARE(s.caption("Label9"), QString("0,00"));
    }

    // ---- Edge cases ----------------------------------

    // Enter in a dimension box, after the prices were entered, writes the
    // quantities and then the costs and the total again from the boxes: the
    // window and the sheet show those of the new dimensions.
    void dimensionEnterRewritesCosts_data()
    {
        QTest::addColumn<int>("example");
        for (size_t i = 0; i < examples().size(); ++i)
            QTest::newRow(examples()[i].name) << int(i);
    }
    void dimensionEnterRewritesCosts()
    {
        QFETCH(int, example);
        const Example& ex = examples()[size_t(example)];
        Session s(ex.window);
        s.typeAll(ex.dimensions);
        s.type("txtlong", "60");  // another length first
        s.enter(nameOf(ex.dimensions[0]));
        s.typeAll(ex.prices);
        for (const QString& p : ex.prices)
            s.enter(nameOf(p));
        // Both checks make sure that the labels hold the results of the length 60 at this point.
        // Without them the comparisons at the end could pass on texts that were right from the
        // start.
        QVERIFY(s.caption(nameOf(ex.costs[0])) != valueOf(ex.costs[0]));
        QVERIFY(s.caption("Label47") != ex.total);
        // The example's length, Enter in the last dimension box: its
        // quantities, costs and total, with no Enter in a price box.
        s.type("txtlong", valueOf(ex.dimensions.filter(QRegularExpression("^txtlong=")).first()));
        // The first calculation was started from the first dimension box and this one from the
        // last, so the rewriting is seen to work from both ends of the list.
        s.enter(nameOf(ex.dimensions.last()));
        CHECK_CAPTIONS(s, ex.quantities, false);
        CHECK_CAPTIONS(s, ex.costs, false);
        QCOMPARE(s.caption("Label47"), ex.total);
        QCOMPARE(s.sheetCaption("Label47"), ex.total);
    }

    // A cost that no price box's Enter has written stays empty when a
    // dimension box's Enter rewrites the others; so do all of them in a
    // window shown again after "Fermer", whose prices were never entered.
    void unwrittenCostsStayEmpty_data()
    {
        QTest::addColumn<int>("example");
        for (size_t i = 0; i < examples().size(); ++i)
            QTest::newRow(examples()[i].name) << int(i);
    }
    void unwrittenCostsStayEmpty()
    {
        QFETCH(int, example);
        const Example& ex = examples()[size_t(example)];
        Session s(ex.window);
        s.typeAll(ex.dimensions);
        s.type("txtlong", "60");
        s.typeAll(ex.prices);
        // The second price, so that the row that gets a cost has unwritten rows on both sides of
        // it. The expected cost is then the entry at index 1 of the example's costs.
        const QString priced = nameOf(ex.prices[1]);  // Enter in the second price box only
        s.enter(priced);
        s.type("txtlong", valueOf(ex.dimensions.filter(QRegularExpression("^txtlong=")).first()));
        s.enter(nameOf(ex.dimensions[0]));
        CHECK_CAPTIONS(s, ex.costs.mid(1, 1), false);
        // Every price typed counts in the total, as in a price box's Enter.
        QCOMPARE(s.caption("Label47"), ex.total);
        QCOMPARE(s.sheetCaption("Label47"), ex.total);
        // The total counts all the prices while only one cost is on show, so the visible costs do
        // not add up to it. The empty ones are checked on the sheet as well, which must not
        // receive a cost that the window never showed.
        for (int i = 0; i < ex.costs.size(); ++i) {
            if (i == 1)
                continue;
            QCOMPARE(s.caption(nameOf(ex.costs[i])), QString());
            QCOMPARE(s.sheetCaption(nameOf(ex.costs[i])), QString());
        }
        // Closed and shown again: the new window has written no cost yet.
        s.prog.click(ex.window, "Command1");
        s.open();
        s.typeAll(ex.dimensions + ex.prices);
        s.enter(nameOf(ex.dimensions[0]));
        CHECK_CAPTIONS(s, ex.quantities, false);
        // Only the window is looked at here. The sheet was not unloaded by "Fermer" and still
        // holds the cost written before, so a comparison with empty texts would be wrong for it.
        for (const QString& c : ex.costs)
            QCOMPARE(s.caption(nameOf(c)), QString());
        QCOMPARE(s.caption("Label47"), QString());
    }

    // A dimension changed without Enter counts in the next cost; its quantity
    // label still shows the old quantity.
    void changedDimensionWithoutEnter()
    {
        Session s("Form51");
        s.typeAll({"txtlong=25", "txthbc=20", "txtna=4", "txthmc=2"});
        s.enter("txtlong");
        s.type("txtna", "8");  // no Enter
        s.type("txtpb", "25");
        s.enter("txtpb");
        // The label keeps the result for 4 corners, 4 x 2 / 6 x 1.1 = 1,47, while the cost is
        // worked out again from the box, which now says 8. Had the cost been taken from the label,
        // 1,47 x 25 would have given 36,75.
        QCOMPARE(s.caption("Label7"), QString("1,47"));
        QCOMPARE(s.caption("Label26"), QString("73,33"));  // 8 x 2 / 6 x 1.1 x 25
    }

    void priceWithoutEnterCountsInNextTotal()
    {
        Session s("Form21");
        s.typeAll({"txtint=3", "txtpot=6", "txtlong=30", "txthaut=40", "txtlarg=50"});
        s.enter("txtint");
        s.type("txtpc", "42");
        s.enter("txtpc");
        QCOMPARE(s.caption("Label47"), QString("1940,40"));
        s.type("txtps", "155");  // no Enter
        s.type("txtpg", "165");
        s.enter("txtpg");
        // A cost label is written by the Enter in its own price box, so the sand's stays empty
        // although its price is already in the total.
        QCOMPARE(s.caption("Label39"), QString());
        QCOMPARE(s.caption("Label40"), QString("1341,65"));
        QCOMPARE(s.caption("Label47"), QString("3926,54"));  // 1940.4 + 644.49 + 1341.648
    }

    // 2.5 corners: 0.91666... bars, shown 0,92; at 20 they cost 18,33, not 18,40.
    void quantityEntersCostUnrounded()
    {
        Session s("Form51");
        // Nothing else is typed before the quantity is read: the bars depend on this box alone.
        // The prices left empty count as 0, so the total further down equals the one cost.
        s.type("txtna", "2.5");
        s.enter("txtna");
        QCOMPARE(s.caption("Label7"), QString("0,92"));
        s.type("txtpb", "20");
        s.enter("txtpb");
        QCOMPARE(s.caption("Label26"), QString("18,33"));
        QCOMPARE(s.caption("Label47"), QString("18,33"));
    }

    void negativeInputs_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("enterIn");
        QTest::addColumn<QStringList>("shown");
        // Half of the example's six posts with the sign turned: 4,40 and 2,20 become -2,20 and
        // -1,10. The cement is 0,00 because length, height and width are empty.
        QTest::newRow("foundation posts -3") << "Form21" << QStringList{"txtint=3", "txtpot=-3"} << "txtpot"
                                             << QStringList{"Label26=-2,20", "Label27=-1,10", "Label20=0,00"};
        // The blocks come to (1 x 10 x 2 - 3 x 10) x 1.1 = -11, which at 5 each costs -55,00. It
        // is the only price typed, so the total is the same.
        QTest::newRow("wall with more corner blocks than blocks")
            << "Form39" << QStringList{"txtlong=1", "txtrang=10", "txtpot=3", "txtp=5"} << "txtp"
            << QStringList{"Label25=-55,00", "Label47=-55,00"};
        // The tie beam's example length with the sign turned, so cement and cages keep their size
        // and change sign. Label7 depends on the number of corners, which is not typed, and stays
        // 0,00.
        QTest::newRow("negative length")
            << "Form51" << QStringList{"txtlong=-25", "txthbc=20", "txthmc=2"} << "txthmc"
            << QStringList{"Label20=-8,47", "Label28=-5,04", "Label7=0,00"};
    }
    void negativeInputs()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, boxes);
        QFETCH(QString, enterIn);
        QFETCH(QStringList, shown);
        Session s(window);
        s.typeAll(boxes);
        s.enter(enterIn);
        CHECK_CAPTIONS(s, shown, false);
    }

    void wallBlocksBelowZero()
    {
        Session s("Form39");
        s.typeAll({"txtlong=1", "txtrang=10", "txtpot=3"});
        s.enter("txtpot");
        // A wall of length 1 and 10 rows has 1 x 10 x 2 = 20 blocks, and three posts take 30 of
        // them; with the factor 1.1 that leaves -11,00. The corner blocks themselves are 3 x 10 x
        // 1.1 = 33,00.
        QCOMPARE(s.caption("Label8"), QString("-11,00"));
        QCOMPARE(s.caption("Label9"), QString("33,00"));
    }

    void postsWithoutAWall()
    {
        Session s("Form39");
        s.typeAll({"txtrang=10", "txtpot=2"});
        s.enter("txtrang");
        // The length is never typed and reads 0, yet cement, sand, gravel and Label28 are above
        // zero: the posts bring a share of their own that does not depend on the length.
        CHECK_CAPTIONS(s,
                       (Pairs{"Label8=-22,00", "Label9=22,00", "Label20=0,31", "Label21=0,03", "Label22=0,05",
                              "Label28=0,73"}),
                       false);
    }

    // Empty boxes: Enter in a dimension box gives zeros (the foundation's
    // 6 mm bars aside), Enter in a price box a zero cost and total.
    void emptyBoxes_data()
    {
        QTest::addColumn<QString>("window");
        for (const auto& [w, c] : calcs())
            QTest::newRow(qPrintable(w)) << w;
    }
    void emptyBoxes()
    {
        QFETCH(QString, window);
        Session s(window);
        const calc::CalculatorDef& desc = defOf(window);
        // One Enter with every box empty. It must fill all the quantities but write no cost and no
        // total, since no price box has had an Enter yet.
        s.enter(desc.dimensionBoxes.last());
        for (const calc::Row& r : desc.rows) {
            if (window == "Form21" && r.quantity == "Label25")
                QCOMPARE(s.caption(r.quantity), QString());  // divides by the empty interval
            else
                QCOMPARE(s.caption(r.quantity), QString("0,00"));
            QCOMPARE(s.caption(r.cost), QString());
        }
        QCOMPARE(s.caption("Label47"), QString());
        const calc::Row& first = desc.rows.front();
        s.enter(first.price);
        QCOMPARE(s.caption(first.cost), QString("0,00"));
        // In Form21 the bars have no result without an interval, and one undefined row leaves the
        // whole total empty, although the cost written just before is a plain 0,00. The other two
        // calculators have no division by a box and show a zero total.
        QCOMPARE(s.caption("Label47"), window == "Form21" ? QString() : QString("0,00"));
    }

    // Enter in any dimension box writes every quantity, in the fixed order,
    // each as two writes that the sheet receives in turn.
    void writesInOrder_data()
    {
        QTest::addColumn<QString>("window");
        for (const auto& [w, c] : calcs())
            QTest::newRow(qPrintable(w)) << w;
    }
    void writesInOrder()
    {
        QFETCH(QString, window);
        const Example* ex = nullptr;
        for (const Example& e : examples())
            if (e.window == window)
                ex = &e;
        QVERIFY(ex);
        const calc::CalculatorDef& desc = defOf(window);
        oxtest::Program prog;
        // The sheet, with a recorder of every caption it receives.
        QStringList received;
        // A copy of the sheet's definition gets one more handler for each result label and is
        // registered under the same name. This has to happen before any window is live, because
        // the sheet made later is built from what is registered then.
        PageDef sheet = prog.reg.definition(desc.sheet);
        for (const QString& l : desc.resultLabels())
            sheet.on(l, Event::Change, [&received, l](Call& c) { received << l + "=" + c.self().caption(l); });
        prog.reg.addDefinition(sheet);
        prog.start();
        prog.choose("Form1", calcs().at(window).leaf);
        auto* page = prog.page(window);
        // Typing changes only the boxes, so nothing is recorded until the Enter below. The list
        // must still be empty at that point, because the comparison takes all of it.
        for (const QString& p : ex->dimensions) {
            auto* e = qobject_cast<QLineEdit*>(page->widgetFor(nameOf(p)));
            QTest::keyClicks(e, valueOf(p));
        }
        QTest::keyClick(page->widgetFor(desc.dimensionBoxes.last()), Qt::Key_Return);
        QStringList expected;
        for (const QString& q : desc.quantityOrder) {
            const double x = desc.rowOfQuantity(q).formula(calc::boxesOf(*prog.reg.live(window)));
            // Each result reaches its label as two texts in turn, and the sheet is told of both.
            // The expected list is built from the same formula and the same pair of texts, so this
            // checks the order and the number of writes, not the arithmetic.
            const auto [first, second] = calc::twoDecimalTexts(x, ",");
            expected << q + "=" + first << q + "=" + second;
        }
        QCOMPARE(received, expected);
        // A price's Enter: its cost, then the total.
        received.clear();
        // The last row is priced first and the first row only later, so that the order in which
        // costs were entered differs from the order of the rows. The final check can then tell the
        // two apart.
        const calc::Row& r = desc.rows.back();
        auto* priceBox = qobject_cast<QLineEdit*>(page->widgetFor(r.price));
        QTest::keyClicks(priceBox, "10");
        QTest::keyClick(priceBox, Qt::Key_Return);
        // Two writes for the cost and two for the total. The quantities are not written again by a
        // price box, or there would be more.
        QCOMPARE(received.size(), 4);
        QVERIFY(received[0].startsWith(r.cost + "=") && received[1].startsWith(r.cost + "="));
        QVERIFY(received[2].startsWith("Label47=") && received[3].startsWith("Label47="));
        // One row priced: the total shows what its cost shows.
        QCOMPARE(received[1].section('=', 1), received[3].section('=', 1));
        // The first row priced after the last: a dimension box's Enter then
        // writes the quantities, the two costs in row order, then the total.
        const calc::Row& f = desc.rows.front();
        auto* firstPrice = qobject_cast<QLineEdit*>(page->widgetFor(f.price));
        QTest::keyClicks(firstPrice, "10");
        QTest::keyClick(firstPrice, Qt::Key_Return);
        received.clear();
        QTest::keyClick(page->widgetFor(desc.dimensionBoxes.first()), Qt::Key_Return);
        // Only the label names are compared here, as the question is the order. The two priced
        // rows must come back with their costs, and the rows never priced must not appear at all.
        QStringList names;
        for (const QString& r : received)
            names << r.section('=', 0, 0);
        QStringList want;
        for (const QString& q : desc.quantityOrder)
            want << q << q;
        want << f.cost << f.cost << r.cost << r.cost << "Label47" << "Label47";
        QCOMPARE(names, want);
    }

    // A key other than Enter computes nothing and reaches the box; Enter does
    // not change the text.
    void otherKeysComputeNothing()
    {
        Session s("Form39");
        s.type("txtlong", "30");
        s.type("txtrang", "10");
        // Typing digits is already a series of keys other than Enter, so the quantities have to be
        // empty before Backspace is tried.
        for (const calc::Row& r : calc::wallCalculator().rows)
            QCOMPARE(s.caption(r.quantity), QString());
        // Turns "10" into "1". The sheet must follow at once, though no quantity is computed:
        // copying the text and calculating are separate steps.
        QTest::keyClick(s.edit("txtrang"), Qt::Key_Backspace);
        QCOMPARE(s.win()->text("txtrang"), QString("1"));
        QCOMPARE(s.sheet()->text("txtrang"), QString("1"));
        QCOMPARE(s.caption("Label20"), QString());
        s.enter("txtrang");
        QCOMPARE(s.win()->text("txtrang"), QString("1"));
        QVERIFY(!s.caption("Label20").isEmpty());
    }

    // ---- The interval of 0 (the mended fault) --------------------------

    void intervalOfZero_data()
    {
        // Five ways for the interval to read as zero. "-0" reads as a negative zero, which equals
        // 0 in a comparison but would give a negative infinity as a divisor.
        QTest::addColumn<QString>("interval");
        QTest::newRow("empty") << "";
        QTest::newRow("0") << "0";
        QTest::newRow("0,0") << "0,0";
        QTest::newRow("text that reads 0") << "m";
        QTest::newRow("-0") << "-0";
    }
    void intervalOfZero()
    {
        QFETCH(QString, interval);
        const Example& ex = examples()[0];
        Session s("Form21");
        s.typeAll(ex.dimensions);
        s.typeAll(ex.prices);
        // These two Enters put real texts in the bars, their cost and the total. Empty captions
        // further down then prove that old results were removed, not merely that nothing had been
        // written.
        s.enter("txtint");  // with the interval 3 first: every label written
        s.enter("txtp6");
        QCOMPARE(s.caption("Label25"), QString("1,10"));
        QCOMPARE(s.caption("Label43"), QString("19,80"));
        QCOMPARE(s.caption("Label47"), QString("8082,34"));
        s.type("txtint", interval);
        s.enter("txtlong");
        // The bars of 6 have no defined result: an empty caption, on the
        // sheet too; every other quantity is written as usual. The costs
        // written again follow: the bars' cost and the total are empty, the
        // cost of the cement (never priced) stays empty.
        QCOMPARE(s.caption("Label25"), QString());
        QCOMPARE(s.sheetCaption("Label25"), QString());
        // The pattern leaves out Label25 alone and keeps the other quantities from Label20 to
        // Label28. They do not use the interval, so they must still match the example.
        CHECK_CAPTIONS(s, ex.quantities.filter(QRegularExpression("^Label2[^5]")), false);
        CHECK_CAPTIONS(s, (Pairs{"Label43=", "Label47=", "Label38="}), false);
        // Their cost and any total are empty; the other costs are written.
        s.enter("txtp6");
        QCOMPARE(s.caption("Label43"), QString());
        QCOMPARE(s.caption("Label47"), QString());
        QCOMPARE(s.sheetCaption("Label47"), QString());
        // The cement has its own defined quantity, so its cost is written even while the total has
        // to stay empty. Because this cost is now on show, the last check of the test expects it
        // to be kept when the interval is mended.
        s.enter("txtpc");
        QCOMPARE(s.caption("Label38"), QString("1940,40"));
        QCOMPARE(s.caption("Label47"), QString());
        // Nothing reads "inf" or "nan" anywhere.
        for (const QString& l : calc::foundationCalculator().resultLabels()) {
            // An infinite or undefined double turned into text would contain one of these words,
            // so the search covers every result label, including those not compared one by one
            // above.
            QVERIFY(!s.caption(l).contains("inf", Qt::CaseInsensitive));
            QVERIFY(!s.caption(l).contains("nan", Qt::CaseInsensitive));
        }
        // A non-zero interval again, Enter in a dimension box: the bars, their
        // cost and the total come back, on the sheet too.
        s.type("txtint", "3");
        s.enter("txtpot");
        CHECK_CAPTIONS(s, (Pairs{"Label25=1,10", "Label43=19,80", "Label38=1940,40", "Label47=8082,34"}), false);
    }

    // Results that leave the double range are written empty too.
    void outOfRange_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("enterIn");
        QTest::addColumn<QStringList>("shown");
        // Three lengths of 1e200 multiply to far more than a double can hold, about 1.8e308, so
        // both concretes are empty. The interval is given as 1 so that it is not the cause, and
        // Label26 is 0,00 because no posts are typed.
        QTest::newRow("huge volume") << "Form21"
                                     << QStringList{"txtint=1", "txtlong=1e200", "txthaut=1e200", "txtlarg=1e200"}
                                     << "txtlong" << QStringList{"Label20=", "Label24=", "Label26=0,00"};
        // Here the typed number itself is too large for a double, before any formula runs. Label7
        // does not use the length and is written as usual.
        QTest::newRow("a number past the range") << "Form51" << QStringList{"txtlong=1e999", "txthbc=20"}
                                                 << "txtlong" << QStringList{"Label20=", "Label22=", "Label7=0,00"};
        // The quantity still fits, 1e300 x 10 x 2 x 1.1 = 2.2e301, but multiplied by a price of
        // 1e300 it does not. The cost and the total are then empty.
        QTest::newRow("a cost past the range")
            << "Form39" << QStringList{"txtlong=1e300", "txtrang=10", "txtp=1e300"} << "txtp"
            << QStringList{"Label25=", "Label47="};
    }
    void outOfRange()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, boxes);
        QFETCH(QString, enterIn);
        QFETCH(QStringList, shown);
        Session s(window);
        s.typeAll(boxes);
        // This Enter writes the quantities in every row. In the last row the Enter that follows is
        // in a price box, which adds the cost and the total.
        s.enter(defOf(window).dimensionBoxes.first());
        s.enter(enterIn);
        CHECK_CAPTIONS(s, shown, false);
    }

    // ---- The print sheet's lifecycle --------------------------------------

    void sheetLifecycle_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("closeByMenu");
        for (const auto& [w, c] : calcs()) {
            QTest::newRow(qPrintable(w + ", Fermer button")) << w << false;
            QTest::newRow(qPrintable(w + ", Fermer menu")) << w << true;
        }
    }
    void sheetLifecycle()
    {
        QFETCH(QString, window);
        QFETCH(bool, closeByMenu);
        Session s(window);
        const Calc& c = s.calc;
        QVERIFY(!s.sheet());
        // Form1 and the calculator. The sheet is not made when the calculator opens, which is why
        // the count goes to 3 only after the first character.
        QCOMPARE(s.prog.reg.count(), 2);
        // The first character makes the sheet live and hidden.
        const QString a = c.dimensions[0], b = c.dimensions[1];
        QTest::keyClicks(s.edit(a), "7");
        QVERIFY(s.sheet());
        QVERIFY(!s.sheet()->isVisible());
        QVERIFY(!s.prog.visible(c.sheet));
        QCOMPARE(s.prog.reg.count(), 3);
        QCOMPARE(s.sheet()->text(a), QString("7"));
        s.enter(a);
        const QString q = defOf(window).quantityOrder.first();
        const QString shown = s.caption(q);
        QCOMPARE(s.sheetCaption(q), shown);
        // "Fermer": the window goes, the sheet stays with its copies.
        if (closeByMenu)
            s.prog.choose(window, c.closeItem);
        else
            s.prog.click(window, "Command1");
        QVERIFY(!s.win());
        QVERIFY(s.sheet());
        // The sheet has its own copy of each text, so unloading the calculator must not empty it.
        QCOMPARE(s.sheet()->text(a), QString("7"));
        QCOMPARE(s.sheetCaption(q), shown);
        // Shown again: empty; the sheet keeps the old texts beside the new.
        s.open();
        QVERIFY(s.prog.visible(window));
        QCOMPARE(s.win()->text(a), QString());
        QCOMPARE(s.caption(q), QString());
        // Typed into the second box of the new window. The sheet now has the old "7" in the first
        // box and this "2" in the second: it is updated box by box and not refilled from the
        // window.
        QTest::keyClicks(s.edit(b), "2");
        QStringList printedTexts;
        // Runs while the sheet is being printed, so it records what stood on it at that moment.
        // The old quantity must still be there, as the new window has had no Enter.
        s.prog.printer.inspect = [&](const LiveWindow& w) {
            printedTexts << w.text(a) << w.text(b) << w.caption(q);
        };
        s.prog.choose(window, c.printItem);
        QCOMPARE(s.prog.printer.printed, QStringList{c.sheet});
        QCOMPARE(printedTexts, (QStringList{"7", "2", shown}));
        QVERIFY(!s.prog.visible(c.sheet));
        QVERIFY(s.prog.host.messages.isEmpty());
        // The close-all routine unloads both.
        closeAll(s.prog.reg);
        // The sheet was hidden and still live, so the closing routine must unload hidden windows
        // too and not only those on screen.
        QCOMPARE(s.prog.live(), QStringList{"Form1"});
    }

    // "Imprimer" before anything is typed prints the blank sheet.
    void printBlankSheet_data()
    {
        QTest::addColumn<QString>("window");
        for (const auto& [w, c] : calcs())
            QTest::newRow(qPrintable(w)) << w;
    }
    void printBlankSheet()
    {
        QFETCH(QString, window);
        Session s(window);
        bool blank = false;
        s.prog.printer.inspect = [&](const LiveWindow& w) {
            // Set to true inside the callback and not before, so that the check below also fails
            // if no sheet was printed at all.
            blank = true;
            for (size_t i = 0; i < w.def().elements.size(); ++i) {
                const Element& e = w.def().elements[i];
                // Only the boxes and the result labels have to be empty; the other labels are the
                // printed form's fixed texts. The loop counts by index because stateText() takes
                // the element's position and not its name.
                if (e.kind == Kind::TextBox || defOf(window).resultLabels().contains(e.name))
                    blank = blank && w.stateText(int(i)).isEmpty();
            }
        };
        s.prog.choose(window, s.calc.printItem);
        QCOMPARE(s.prog.printer.printed, QStringList{s.calc.sheet});
        QVERIFY(blank);
        // Printing made the sheet live without anything being typed, and it stays live and hidden
        // afterwards.
        QVERIFY(s.sheet() && !s.sheet()->isVisible());
        QVERIFY(s.prog.visible(window));
    }

    void printFailure()
    {
        Session s("Form21");
        s.type("txtlong", "30");
        // The recording printer now refuses each sheet, which must end in a single message. The
        // typed text and the sheet have to survive it, so that the user can try again.
        s.prog.printer.failAll = true;
        s.prog.choose("Form21", "Imprimer");
        QCOMPARE(s.prog.host.messages, QStringList{"Impossible d'imprimer la feuille."});
        QVERIFY(s.sheet());
        QCOMPARE(s.win()->text("txtlong"), QString("30"));
    }

    // ---- The "Quantité" leaves --------------------------------------------

    void quantityLeaves_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Fondation") << "Form21" << "Quantité fondation";
        QTest::newRow("Mur parpaing") << "Form39" << "Quantité Mur parpaing";
        QTest::newRow("Chaînage sur parpaing") << "Form51" << "Quantité chaînage";
    }
    void quantityLeaves()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        Session s(window);
        QVERIFY(s.prog.visible(window));
        QCOMPARE(s.prog.page(window)->windowTitle(), caption);
        QCOMPARE(s.prog.page(window)->def().kind, WindowKind::Calculator);
        // The focus starts in the box of tab position 0.
        QCOMPARE(s.prog.page(window)->focusWidget(), s.edit(s.calc.dimensions[0]));
        // Shown again while live: unchanged.
        s.type(s.calc.dimensions[0], "12");
        // Choosing the leaf again must find the live window and not build a new one. The three
        // windows counted are Form1, the calculator, and the sheet that typing "12" brought to
        // life.
        s.open();
        QCOMPARE(s.win()->text(s.calc.dimensions[0]), QString("12"));
        QCOMPARE(s.prog.reg.count(), 3);
    }

    // ---- The definitions -------------------------------------------------

    // Element counts over the three windows and the three sheets.
    void elementCounts()
    {
        // Definitions can be read without a view host or any live window, so a bare registry is
        // enough.
        Registry reg;
        int labels = 0, lines = 0, buttons = 0, boxes = 0, menus = 0;
        int sLabels = 0, sLines = 0, sButtons = 0, sBoxes = 0, sMenus = 0;
        for (const char* w : {"Form21", "Form39", "Form51"}) {
            const PageDef& d = reg.definition(w);
            labels += countKind(d, Kind::Label);
            lines += countKind(d, Kind::Line);
            buttons += countKind(d, Kind::Button);
            boxes += countKind(d, Kind::TextBox);
            menus += countMenus(d.menus);
            QCOMPARE(countKind(d, Kind::Picture), 0);
            QVERIFY(!d.appIcon);
        }
        for (const char* w : {"Form22", "Form40", "Form52"}) {
            const PageDef& d = reg.definition(w);
            QCOMPARE(d.kind, WindowKind::PrintSheet);
            QCOMPARE(d.caption, QString(w));
            QCOMPARE(d.backgroundColor(), colors::white);
            QVERIFY(!d.appIcon);
            QVERIFY(d.bindings.empty());
            sLabels += countKind(d, Kind::Label);
            sLines += countKind(d, Kind::Line);
            sButtons += countKind(d, Kind::Button);
            sBoxes += countKind(d, Kind::TextBox);
            sMenus += countMenus(d.menus);
            for (const Element& e : d.elements)
                if (e.kind == Kind::TextBox)
                    QVERIFY(!e.border);
        }
        // Totals over three windows at a time. The sheets have the same number of lines and boxes,
        // 146 labels instead of 143 for the three titles, and neither buttons nor menu items. An
        // element added to one calculator therefore changes both sets of numbers.
        QCOMPARE(labels, 143);
        QCOMPARE(lines, 93);
        QCOMPARE(buttons, 3);
        QCOMPARE(boxes, 31);
        QCOMPARE(menus, 11);
        QCOMPARE(sLabels, 146);
        QCOMPARE(sLines, 93);
        QCOMPARE(sButtons, 0);
        QCOMPARE(sBoxes, 31);
        QCOMPARE(sMenus, 0);
        // Form51 numbers 77 controls, its menu items last.
        const PageDef& d51 = reg.definition("Form51");
        // Controls are numbered from 1 through the elements and then the menu items, so the last
        // menu item carries the total, 77.
        QCOMPARE(int(d51.elements.size()) + countMenus(d51.menus), 77);
        QCOMPARE(d51.findMenu("fermer")->controlIndex, 77);
    }

    // The mirror handlers: one per text box and result label.
    void mirrorHandlers_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<int>("results");
        // In Form21 the 13 boxes are 5 dimensions and 8 prices, and the 17 results are 8
        // quantities, 8 costs and the total. Form39 has 3 + 6 boxes and 6 + 6 + 1 results, Form51
        // 4 + 5 and 5 + 5 + 1.
        QTest::newRow("Form21") << "Form21" << 13 << 17;
        QTest::newRow("Form39") << "Form39" << 9 << 13;
        QTest::newRow("Form51") << "Form51" << 9 << 11;
    }
    void mirrorHandlers()
    {
        QFETCH(QString, window);
        QFETCH(int, boxes);
        QFETCH(int, results);
        Registry reg;
        const PageDef& d = reg.definition(window);
        int onBoxes = 0, onLabels = 0, keys = 0;
        for (const Binding& b : d.bindings) {
            const Element* e = d.find(b.element);
            if (b.event == Event::Change && e && e->kind == Kind::TextBox)
                ++onBoxes;
            if (b.event == Event::Change && e && e->kind == Kind::Label)
                ++onLabels;
            if (b.event == Event::KeyPress)
                ++keys;
        }
        QCOMPARE(onBoxes, boxes);
        QCOMPARE(onLabels, results);
        // Key handlers are counted on any element, so equality with the number of boxes also rules
        // out one placed elsewhere.
        QCOMPARE(keys, boxes);
        // Every result label is transparent, centred, 855 x 255 and empty.
        for (const QString& l : defOf(window).resultLabels()) {
            const Element* e = d.find(l);
            QVERIFY(e);
            QVERIFY(e->transparent);
            QCOMPARE(e->align, Align::Center);
            QCOMPARE(e->rect.width, 855);
            QCOMPARE(e->rect.height, 255);
            QVERIFY(e->caption.isEmpty());
        }
    }

    // Tab order: dimension boxes, price boxes from the top row, "Fermer".
    void tabOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("Form21") << "Form21"
                                << QStringList{"txtint", "txtpot", "txtlong", "txthaut", "txtlarg", "txtpc", "txtps",
                                               "txtpg",  "txtpb",  "txtp6",   "txtp10",  "txtp14",  "txtpf", "Command1"};
        QTest::newRow("Form39") << "Form39"
                                << QStringList{"txtlong", "txtrang", "txtpot", "txtpc", "txtps",
                                               "txtpg",   "txtpf",   "txtp",   "txtpa", "Command1"};
        QTest::newRow("Form51") << "Form51"
                                << QStringList{"txtlong", "txtna", "txthbc", "txthmc", "txtpc",
                                               "txtps",   "txtpg", "txtpf",  "txtpb",  "Command1"};
    }
    void tabOrder()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        Registry reg;
        const PageDef& d = reg.definition(window);
        // The position in the list is the expected tab number, counted from 0 without gaps; a new
        // box has to be added at its place in the list above.
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(d.find(order[i])->tab, i);
        // And the real widgets follow it with Tab.
        oxtest::Program prog;
        prog.reg.show(window);
        PageWindow* p = prog.page(window);
        QCOMPARE(p->focusWidget(), p->widgetFor(order[0]));
        for (int i = 1; i < order.size(); ++i) {
            // The key goes to the widget that has the focus, as with a real keyboard, so each step
            // starts where the previous one ended. focusWidget() reports the window's own focus
            // child and does not need the window to be active.
            QTest::keyClick(p->focusWidget(), Qt::Key_Tab);
            QCOMPARE(p->focusWidget(), p->widgetFor(order[i]));
        }
    }

    // The sheets derived from their windows: the same names, sizes and texts,
    // lower by their offsets, with their own differences.
    void sheetsDerived_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("offset");
        QTest::newRow("Form22") << "Form21" << "Form22" << 720;
        QTest::newRow("Form40") << "Form39" << "Form40" << 600;
        QTest::newRow("Form52") << "Form51" << "Form52" << 840;
    }
    void sheetsDerived()
    {
        QFETCH(QString, window);
        QFETCH(QString, sheet);
        QFETCH(int, offset);
        Registry reg;
        const PageDef& w = reg.definition(window);
        const PageDef& s = reg.definition(sheet);
        // On this sheet the title has the name Label1, so two of the window's labels have other
        // names there: its Label1 is Label2 on the sheet and its Label2 is Label12. Without this
        // map the loop would compare a label with the wrong twin.
        const QMap<QString, QString> renamed =
            sheet == "Form52" ? QMap<QString, QString>{{"Label2", "Label12"}, {"Label1", "Label2"}}
                              : QMap<QString, QString>{};
        // These stand at places of their own on Form52, so the common offset does not hold for
        // them. Their texts, fonts and colours are still compared; some of their places are
        // checked one by one at the end.
        const QStringList placedOnSheet = sheet == "Form52"
                                              ? QStringList{"Label58", "Line16", "Line17", "Line18", "Line19", "Line20"}
                                              : QStringList{};
        int twins = 0;
        for (const Element& e : w.elements) {
            if (e.kind == Kind::Button)
                continue;
            const QString n = renamed.value(e.name, e.name);
            const Element* t = s.find(n);
            QVERIFY2(t, qPrintable(n));
            ++twins;
            QCOMPARE(t->kind, e.kind);
            QCOMPARE(t->caption, e.caption);
            QCOMPARE(t->font, e.font);
            QCOMPARE(t->color, e.color);
            QCOMPARE(t->align, e.align);
            if (placedOnSheet.contains(n))
                continue;
            int dy = offset;
            // These elements, the total's label among them, lie 120 twips lower on Form40 than the
            // common offset of 600 would put them.
            if (sheet == "Form40" && QStringList{"Label16", "Label47", "Label57", "Line21", "Line22", "Line23",
                                                 "Line24"}
                                         .contains(e.name))
                dy = 720;
            if (e.kind == Kind::Line) {
                QCOMPARE((QList<int>{t->x1, t->y1, t->x2, t->y2}), (QList<int>{e.x1, e.y1 + dy, e.x2, e.y2 + dy}));
                QCOMPARE(t->color, colors::blue);
            } else {
                QCOMPARE(t->rect, (TwipRect{e.rect.left, e.rect.top + dy, e.rect.width, e.rect.height}));
            }
        }
        // The loop finds a twin for each element of the window; this count closes the other
        // direction, so the sheet cannot hold anything extra beside its title.
        QCOMPARE(int(s.elements.size()), twins + 1);  // and the title
        // The places of the sheets' elements.
        if (sheet == "Form22") {
            // Fixed places, because the loop above compares only the sheet with the window: if
            // both moved together, it would still pass. The top 1320 is the window's 600 plus the
            // offset 720.
            QCOMPARE(s.find("txtint")->rect, (TwipRect{4080, 1320, 855, 285}));
            QCOMPARE(s.find("Label20")->rect, (TwipRect{3960, 3240, 855, 255}));
            QCOMPARE(s.find("Label47")->rect, (TwipRect{9120, 7440, 855, 255}));
            const Element* l1 = s.find("Line1");
            QCOMPARE((QList<int>{l1->x1, l1->y1, l1->x2, l1->y2}), (QList<int>{3600, 1080, 1800, 1080}));
            QCOMPARE(s.find("Label63")->caption, QString("Quantité matériaux fondation"));
            QCOMPARE(s.elements.back().name, QString("Label63"));
            QCOMPARE(s.elements.front().name, QString("txtlarg"));
        } else if (sheet == "Form40") {
            QCOMPARE(s.find("Label47")->rect.top, 7560);
            QCOMPARE(s.find("Line21")->y1, 7440);
            QCOMPARE(s.find("Line22")->y1, 7920);
            QCOMPARE(s.find("Label7")->caption, QString("Quantité matériaux mur"));
            QCOMPARE(s.elements[9].name, QString("Label7"));
            QCOMPARE(s.elements.back().name, QString("Line41"));
        } else {
            QCOMPARE(s.find("txtlong")->rect, (TwipRect{3960, 1560, 855, 285}));
            QCOMPARE(s.find("Label20")->rect, (TwipRect{3960, 3600, 855, 255}));
            QCOMPARE(s.find("Label47")->rect, (TwipRect{9000, 6600, 855, 255}));
            QCOMPARE(s.find("Label12")->caption, QString("Longueur total mur de clôture"));
            QCOMPARE(s.find("Label2")->caption, QString("Barres de  10"));
            const Element* title = s.find("Label1");
            QCOMPARE(title->caption, QString("Quantité matériaux mur"));
            QVERIFY(!title->transparent);
            QCOMPARE(title->background, colors::buttonFace);
            QCOMPARE(title->font.centiPoints, 1800);
            QCOMPARE(s.find("Label58")->rect.left, 8400);
            QCOMPARE(s.find("Label58")->rect.top, 3120);
            const Element* l18 = s.find("Line18");
            QCOMPARE((QList<int>{l18->x1, l18->y1, l18->x2, l18->y2}), (QList<int>{6840, 6240, 6840, 3360}));
            const Element* l16 = s.find("Line16");
            QCOMPARE((QList<int>{l16->x1, l16->y1, l16->x2, l16->y2}), (QList<int>{10440, 6240, 10440, 3360}));
            QCOMPARE(s.elements.front().name, QString("txthbc"));
            QCOMPARE(s.elements.back().name, QString("Label1"));
        }
    }

    // Drawing orders: a few fixed points of each window's list.
    void longPasteIsKeptWhole()
    {
        // 40,000 characters pasted into a box, past the toolkit's default
        // limit of 32,767: the box, its window and the sheet's twin hold
        // them all, and Enter reads the number they begin with.
        Session s("Form21");
        QString text = QStringLiteral("2.5");
        // Adds 11 characters at a time and then cuts to exactly 40,000. The "é" matters: it ends
        // the number after 2.50123456789, so Enter reads a short decimal and not thousands of
        // digits.
        while (text.size() < 40000)
            text += QStringLiteral("0123456789é");
        text.truncate(40000);
        QApplication::clipboard()->setText(text);
        QLineEdit* e = s.edit("txtlong");
        QVERIFY(e);
        e->setFocus();
        // Pasted by the keyboard shortcut, so the text takes the same way through the box and its
        // change handler as a user's paste.
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text().size(), qsizetype(40000));
        QCOMPARE(e->text(), text);
        QCOMPARE(s.win()->text("txtlong"), text);
        QCOMPARE(s.sheet()->text("txtlong"), text);
        // A second paste at the end adds to it.
        e->end(false);
        e->paste();
        QCOMPARE(s.win()->text("txtlong"), text + text);
        QCOMPARE(s.sheet()->text("txtlong"), text + text);
        s.type("txtlarg", "50");
        s.type("txthaut", "40");
        s.enter("txtlong");
        // 0,5 x 0,4 x 2,50123456789... x 7 x 1,1 sacks of cement.
        QCOMPARE(s.caption("Label20"), QStringLiteral("3,85"));
    }

    void longResultsStayWholeOnOneLine_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"Form21", "Form39", "Form51"})
            QTest::newRow(w) << QString(w);
    }

    void longResultsStayWholeOnOneLine()
    {
        // Results of 9 to 12 characters, costs and totals up to 99 999 999,99
        // and beyond, in every result label of the window and of its sheet:
        // each is drawn whole, on one line, readable, clear of the unit, "FF"
        // and caption texts around it and of the frame lines.
        QFETCH(QString, window);
        const QStringList captions = {"260733,48",   "1940000,40",   "-1234567,89", "99999999,99",
                                      "99999999.99", "999999999,99", "-99999999,99"};
        Registry reg;
        const calc::CalculatorDef& desc = defOf(window);
        // The results are set on the calculator in both passes of the loop below, also when the
        // sheet is the window drawn. The sheet gets them through the mirror handlers, so the
        // sheet's pass depends on those working.
        LiveWindow& win = reg.window(window);
        for (const auto& [target, name] : {std::pair{PaintTarget::Screen, window}, {PaintTarget::Sheet, desc.sheet}}) {
            LiveWindow& shown = reg.window(name);
            const PageDef& d = shown.def();
            // Drawn while every result label is empty. The difference between a later rendering
            // and this one is then the ink of the one caption under test.
            const QImage blank = rendered(shown, target);
            for (const QString& label : desc.resultLabels()) {
                const Element* e = d.find(label);
                QVERIFY(e);
                QVERIFY2(e->roomRight > e->roomLeft, qPrintable(name + "." + label + " has no room"));
                const QRectF rect = pixelRect(e->rect);
                const double roomLeft = toPixels(e->roomLeft), roomRight = toPixels(e->roomRight);
                const FontMetrics m(e->font);
                for (const QString& caption : captions) {
                    win.setCaption(label, caption);
                    QCOMPARE(shown.caption(label), caption);
                    // The area searched is larger than the area allowed, by 40 pixels on the left
                    // and right and some rows above and below. Text that spills out is therefore
                    // found and reported, not cut off by the search.
                    const QRect ink = changedPixels(blank, rendered(shown, target),
                                                    QRect(int(roomLeft) - 40, int(rect.top()) - 6,
                                                          int(roomRight - roomLeft) + 80, int(rect.height()) + 24));
                    // Emptied before the checks, so that the next caption is again compared with a
                    // blank page. Otherwise the ink of this one would count for the next label
                    // too.
                    win.setCaption(label, QString());
                    const QString where = QStringLiteral("%1.%2 \"%3\": drawn at %4,%5 %6x%7")
                                              .arg(name, label, caption)
                                              .arg(ink.x())
                                              .arg(ink.y())
                                              .arg(ink.width())
                                              .arg(ink.height());
                    QVERIFY2(!ink.isEmpty(), qPrintable(where));
                    // One line, inside the label's row.
                    QVERIFY2(ink.top() >= rect.top() && ink.bottom() < rect.top() + m.lineHeight(), qPrintable(where));
                    // Inside the room, and whole: as wide as the caption, or
                    // the whole room where it is drawn smaller, never below 3/4.
                    QVERIFY2(ink.left() >= roomLeft - 1 && ink.right() <= roomRight, qPrintable(where));
                    const double natural = m.textWidth(caption);
                    // Three pixels of slack for the width. With a natural width of 80 and a room
                    // of 70, the ink must be at least 67 wide; the next check asks for 57, so the
                    // caption may be drawn smaller. With a natural width of 100 it asks for 72,
                    // more than the room, and the row fails.
                    QVERIFY2(ink.width() >= std::min(natural, roomRight - roomLeft) - 3, qPrintable(where));
                    QVERIFY2(ink.width() >= 0.75 * natural - 3, qPrintable(where));
                    // Clear of every other text and of the frame lines.
                    const QRectF inner = QRectF(ink).adjusted(1, 1, -1, -1);
                    for (const Element& other : d.elements) {
                        // The result labels are passed over here, since their captions are empty
                        // in the definition. The glyph boxes of the other labels are a full line
                        // high, which makes this stricter than a comparison of ink.
                        if (other.kind == Kind::Label && !other.caption.isEmpty()) {
                            for (const oxtest::GlyphBox& g : oxtest::glyphBoxes(other, other.caption))
                                QVERIFY2(!g.box.intersects(inner),
                                         qPrintable(where + " over " + other.name + " '" + g.ch + "'"));
                        } else if (other.kind == Kind::Line && other.x1 == other.x2) {
                            const double x = toPixels(other.x1);
                            // The ends of a line may be stored in either order, as with Line18 of
                            // Form52, which runs from 6240 up to 3360; they are sorted before the
                            // comparison. Horizontal lines are not checked here.
                            const double top = toPixels(std::min(other.y1, other.y2));
                            const double bottom = toPixels(std::max(other.y1, other.y2));
                            QVERIFY2(x < inner.left() || x > inner.right() || bottom < inner.top() ||
                                         top > inner.bottom(),
                                     qPrintable(where + " over " + other.name));
                        }
                    }
                }
            }
        }
    }

    // No frame line runs through a heading's text, and the heading of the
    // data frame keeps at least a blank's width of clear ground between its
    // text and each end of the gap in the frame's top edge.
    void headingsClearOfTheirFrameGaps()
    {
        Registry reg;
        for (const char* window : {"Form21", "Form22", "Form39", "Form40", "Form51", "Form52"}) {
            const PageDef& d = reg.definition(window);
            for (const Element& heading : d.elements) {
                if (heading.kind != Kind::Label || heading.font.centiPoints != 1200 || heading.caption.isEmpty())
                    continue;
                const QRectF area = pixelRect(heading.rect);
                const LabelLayout lay = layoutCaption(heading.caption, heading.font, area.width(), heading.align);
                QCOMPARE(int(lay.lines.size()), 1);
                const FontMetrics m(heading.font);
                const double left = area.left() + lay.lines[0].x[0];
                const double right = area.left() + lay.lines[0].inkWidth - m.overhang();
                // The horizontal lines through the text's line, either side of it.
                std::optional<double> gapLeft, gapRight;
                for (const Element& ln : d.elements) {
                    const double y = toPixels(ln.y1);
                    if (ln.kind != Kind::Line || ln.y1 != ln.y2 || y <= area.top() ||
                        y >= area.top() + lay.lineHeight)
                        continue;
                    const double x1 = toPixels(std::min(ln.x1, ln.x2)), x2 = toPixels(std::max(ln.x1, ln.x2));
                    QVERIFY2(x2 <= left || x1 >= right,
                             qPrintable(QString("%1: %2 crosses \"%3\"").arg(window, ln.name, heading.caption)));
                    if (x2 <= left)
                        gapLeft = std::max(gapLeft.value_or(x2), x2);
                    else
                        gapRight = std::min(gapRight.value_or(x1), x1);
                }
                if (heading.name != "Label15")
                    continue;
                QVERIFY2(gapLeft && gapRight, window);
                const QString where = QString("%1: text %2 to %3, gap %4 to %5")
                                          .arg(window).arg(left).arg(right).arg(*gapLeft).arg(*gapRight);
                QVERIFY2(left - *gapLeft >= m.advance(' '), qPrintable(where));
                QVERIFY2(*gapRight - right >= m.advance(' '), qPrintable(where));
            }
        }
    }

    void drawingOrders()
    {
        Registry reg;
        const PageDef& f21 = reg.definition("Form21");
        // The positions are part of what is tested: an element inserted early in a definition
        // shifts all those after it and fails here, even if its own place on the page is right.
        QCOMPARE(f21.elements.front().name, QString("txtpf"));
        QCOMPARE(f21.elements[13].name, QString("Command1"));
        QCOMPARE(f21.elements[28].name, QString("Line28"));
        QCOMPARE(f21.elements.back().name, QString("Label1"));
        QCOMPARE(f21.backgroundColor(), (Rgb{192, 192, 0}));
        const PageDef& f39 = reg.definition("Form39");
        QCOMPARE(f39.elements[2].name, QString("Command1"));
        QCOMPARE(f39.elements.back().name, QString("Line24"));
        QCOMPARE(f39.backgroundColor(), (Rgb{255, 255, 192}));
        QVERIFY(f39.findMenu("sépar") && f39.findMenu("sépar")->separator());
        const PageDef& f51 = reg.definition("Form51");
        QCOMPARE(f51.elements.front().name, QString("txtna"));
        QCOMPARE(f51.elements.back().name, QString("Label2"));
        // Form51 sets no background of its own, unlike the two windows above, whose colours are
        // checked by value.
        QVERIFY(!f51.background.has_value());
        QCOMPARE(f51.menus.front().children.size(), size_t(2));
    }
};

// Builds the application only after the environment is pinned, then runs every slot of the class.
// The include that follows is needed because the class with Q_OBJECT is defined in a source file
// and not in a header.
OX_TEST_MAIN(Calculators)
#include "test_calculators.moc"
