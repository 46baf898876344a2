// The calculator framework: element builders for the calculator
// windows and their print sheets, the derivation of a sheet from its window,
// the mirror handlers, the Enter-to-compute handlers, "Fermer" and
// "Imprimer". Each calculator (foundation.cpp, wall.cpp, tiebeam.cpp) gives
// its definitions, its rows and its formulas as a CalculatorDef.
#pragma once

#include "engine/model.h"
#include "engine/registry.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ox::calc {

// ---- Element builders -------------------------------------------------

// A dimension or price box: 855 x 285, centred, with border, empty.
Element box(const QString& name, int left, int top, int tab);
// A result label (quantity, cost, total): 855 x 255, transparent, centred, empty.
Element result(const QString& name, int left, int top);
// A fixed label: transparent, MS Sans Serif 8.25 pt bold, left-aligned.
Element fixed(const QString& name, TwipRect r, const QString& caption);
// A heading: a fixed label in 12 pt bold.
Element heading(const QString& name, TwipRect r, const QString& caption);
// A frame line: blue, one pixel.
Element frame(const QString& name, int x1, int y1, int x2, int y2);
// "Fermer", 1095 x 375, MS Sans Serif 8.25 pt bold.
Element closeButton(const QString& name, int left, int top, int tab);

// The elements in the drawing order given by their names (first on top).
// Every element must be named exactly once; anything else is a logic error.
std::vector<Element> inDrawingOrder(std::vector<Element> elements, const QStringList& order);

// Layout fits: new rectangles for fixed labels whose caption, laid out with
// the program's bold MS Sans Serif advances, would break
// or be cut inside the rectangle it was drawn for. Each named element must
// exist and be a text label; only its rectangle changes.
struct Fit {
    QString name;
    TwipRect rect;
};
void applyFits(std::vector<Element>& elements, const std::vector<Fit>& fits);

// Room for long results: the span of its row (client twips) that a result
// label's caption may take when it is wider than the label, up to the text of
// the unit or "FF" label on its right and the caption, box or heading on its
// left (see Element::room). Each named element must be a result label.
struct Room {
    QString name;
    int left;
    int right;
};
void applyRooms(std::vector<Element>& elements, const std::vector<Room>& rooms);

// Names "Label62", "Label61" ... "Label1": from `first` to `last` by one,
// up or down, leaving out the numbers in `except`.
QStringList numbered(const QString& prefix, int first, int last, const std::vector<int>& except = {});

// ---- The print sheet derived from its window --------------------------

struct SheetLayout {
    QString name;                     // its caption too
    TwipRect client;
    int offset = 0;                   // every element this much lower than on the window ...
    QMap<QString, int> offsetOf;      // ... but these (window names), by their own amounts
    QMap<QString, QString> renamed;   // window name -> name on the sheet
    std::vector<Element> placed;      // elements placed anew on the sheet: they replace
                                      // the derived element of the same (sheet) name
    Element title;                    // the title label at the top
    QStringList order;                // drawing order of the sheet, first on top
};

// Every element of the window but its push buttons, moved down, renamed and
// replaced as the desc says, text boxes without border; plus the title; on a
// white background, without menu, icon or push button.
PageDef deriveSheet(const PageDef& window, const SheetLayout& desc);

// ---- Rows, formulas and handlers ---------------------------------------

// The number reading of a box, by name, taken at each call.
using BoxReader = std::function<double(const QString&)>;
using Formula = std::function<double(const BoxReader&)>;

// One material row: quantity label, price box, cost label and the formula of
// the quantity, waste allowance included.
struct Row {
    QString quantity;
    QString price;
    QString cost;
    Formula formula;
};

struct CalculatorDef {
    QString window;                  // Form21
    QString sheet;                   // Form22
    QStringList dimensionBoxes;      // their Enter writes every quantity
    std::vector<Row> rows;           // in the order the total adds them
    QStringList quantityOrder;       // the order in which a dimension box's Enter writes
    QString total = QStringLiteral("Label47");
    QString button = QStringLiteral("Command1");
    QString closeItem;               // "Fermer" / "fermer"
    QString printItem;               // "Imprimer" / "imprimer"

    const Row& rowOfQuantity(const QString& label) const;
    const Row& rowOfPrice(const QString& box) const;
    QStringList resultLabels() const;  // quantities, costs, total
};

// A row's cost: its quantity, recomputed unrounded from the boxes, times its price.
double cost(const Row& row, const BoxReader& box);
// The total: every row's cost recomputed, added left to right in row order.
double total(const CalculatorDef& desc, const BoxReader& box);

// The reader over a live window's boxes.
BoxReader boxesOf(const LiveWindow& w);
// A reader over fixed texts (for tests and checks): a name not in the map reads "".
BoxReader boxesOf(const QMap<QString, QString>& texts);

// Two-decimal output: two writes of the label's caption, the number text and
// then "#0.00", with the system's decimal separator. A value that is not a
// finite number is written as the empty caption (both writes).
void writeTwoDecimals(LiveWindow& w, const QString& label, double x);

// Binds the calculator's handlers to its window: a mirror handler on Change
// of every text box and result label, the Enter-to-compute handlers on
// KeyPress of every box, "Fermer" on the push button and the menu item, and
// the print entry over the sheet alone. Enter in a price box writes its cost
// and the total; Enter in a dimension box writes every quantity, then again
// each cost (in row order) and the total that a price box's Enter has written
// since the window was shown, so the costs shown follow the boxes.
void bindCalculator(PageDef& window, const CalculatorDef& desc);

// The three calculators, for the definitions and for tests.
const CalculatorDef& foundationCalculator();
const CalculatorDef& wallCalculator();
const CalculatorDef& tieBeamCalculator();

}  // namespace ox::calc
