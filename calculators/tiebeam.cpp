// The tie-beam calculator, Form51 "Quantité chaînage", and its
// print sheet Form52.
#include "calculators/framework.h"

namespace ox::calc {

namespace {

// Literal fractions, taken at double precision.
constexpr double kWaste = 11.0 / 10;  // the waste allowance of one tenth
constexpr double kBeamWidth = 2.0 / 10;  // m, the width of the blocks it stands on
// The reinforcement cages overlap by this at each 6 m length (m).
constexpr double kCageOverlap = 6.0 / 10;
// Per cubic metre: the concrete's sand and gravel (beside its 7 sacks of
// cement), the mortar's sand.
constexpr double kConcreteSandTonnes = 630.0 / 1000;
constexpr double kConcreteGravelTonnes = 1232.0 / 1000;
constexpr double kMortarSandTonnes = 1500.0 / 1000;

// concrete volume = txtlong x (txthbc / 100) x 2/10; mortar volume likewise with txthmc.
double concrete(const BoxReader& b) { return b("txtlong") * (b("txthbc") / 100) * kBeamWidth; }
double mortar(const BoxReader& b) { return b("txtlong") * (b("txthmc") / 100) * kBeamWidth; }

CalculatorDef makeDesc()
{
    CalculatorDef s;
    s.window = QStringLiteral("Form51");
    s.sheet = QStringLiteral("Form52");
    s.dimensionBoxes = {"txtlong", "txtna", "txthbc", "txthmc"};
    // In the order of the total: cement, sand, gravel, cages, bars.
    s.rows = {
        {"Label20", "txtpc", "Label38",
         [](const BoxReader& b) { return (concrete(b) + mortar(b)) * 7 * kWaste; }},
        {"Label21", "txtps", "Label39",
         [](const BoxReader& b) { return concrete(b) * kConcreteSandTonnes * kWaste + mortar(b) * kMortarSandTonnes * kWaste; }},
        {"Label22", "txtpg", "Label40", [](const BoxReader& b) { return concrete(b) * kConcreteGravelTonnes * kWaste; }},
        {"Label28", "txtpf", "Label25",
         [](const BoxReader& b) { return (b("txtlong") + b("txtlong") / 6 * kCageOverlap) / 6 * kWaste; }},
        {"Label7", "txtpb", "Label26", [](const BoxReader& b) { return b("txtna") * 2 / 6 * kWaste; }},
    };
    // A dimension box's Enter writes the bars before the cages.
    s.quantityOrder = {"Label20", "Label21", "Label22", "Label7", "Label28"};
    s.closeItem = QStringLiteral("fermer");
    s.printItem = QStringLiteral("imprimer");
    return s;
}

// Builds the page in a fixed sequence: collect the elements, adjust their boxes, sort them, then
// add menus and calculator. A new result row needs changes in several places: the elements here,
// its room, the drawing order, and the rows and quantityOrder of makeDesc.
PageDef makeForm51()
{
    // Designated initialisers must follow the order in which PageDef declares its fields; a field
    // left out keeps its default.
    PageDef d{
        .name = "Form51",
        .caption = "Quantité chaînage",
        .client = {330, 1155, 11070, 7095},
        .kind = WindowKind::Calculator,  // the default window background
    };

    // Positions are in twips, 15 to a pixel. The elements are grouped for reading, since the order
    // list below decides how they are drawn. A frame call gives the two ends of a line: Line1 and
    // Line5 leave the top edge open from 3240 to 7440, where the heading Label15 stands (3360 to
    // 7335).
    std::vector<Element> e = {
        // Input block: two rows of two columns.
        heading("Label15", {3360, 240, 3975, 375}, "Données à entrer par l'utilisateur"),
        fixed("Label2", {1320, 720, 2655, 255}, "Longueur total mur de clôture"),
        box("txtlong", 3960, 720, 0),
        fixed("Label19", {4920, 720, 375, 255}, "ML"),
        fixed("Label3", {5640, 720, 2775, 255}, "Hauteur du béton de chaînage"),
        box("txthbc", 8520, 720, 2),
        fixed("Label18", {9480, 720, 375, 255}, "CM"),
        fixed("Label9", {1320, 1200, 2655, 255}, "Nombre d'angles"),
        box("txtna", 3960, 1200, 1),
        fixed("Label10", {4920, 1200, 375, 255}, "U"),
        fixed("Label59", {5640, 1200, 2895, 255}, "Hauteur du mortier sur chaînage"),
        box("txthmc", 8520, 1200, 3),
        fixed("Label61", {9480, 1200, 375, 255}, "CM"),

        // Result rows: caption, quantity (3960), unit (5040), price box (7200),
        // cost (9000), "FF" (10080).
        fixed("Label4", {600, 2760, 1215, 255}, "Ciment"),
        result("Label20", 3960, 2760),
        fixed("Label29", {5040, 2760, 495, 255}, "Sacs"),
        box("txtpc", 7200, 2640, 4),
        result("Label38", 9000, 2640),
        fixed("Label48", {10080, 2640, 255, 255}, "FF"),

        fixed("Label5", {600, 3120, 1215, 255}, "Sable"),
        result("Label21", 3960, 3120),
        fixed("Label30", {5040, 3120, 375, 255}, "T"),
        box("txtps", 7200, 3000, 5),
        result("Label39", 9000, 3000),
        fixed("Label49", {10080, 3000, 375, 255}, "FF"),

        fixed("Label6", {600, 3480, 1215, 255}, "Gravillon"),
        result("Label22", 3960, 3480),
        fixed("Label31", {5040, 3480, 375, 255}, "T"),
        box("txtpg", 7200, 3360, 6),
        result("Label40", 9000, 3360),
        fixed("Label50", {10080, 3360, 375, 255}, "FF"),

        fixed("Label11", {480, 4560, 2415, 375}, "Ferraillage pour chaînage"),
        result("Label28", 3960, 4560),
        fixed("Label37", {5040, 4560, 735, 255}, "U ( 6 ml )"),
        box("txtpf", 7200, 4560, 7),
        result("Label25", 9000, 4560),
        fixed("Label27", {10080, 4560, 375, 255}, "FF"),

        fixed("Label1", {480, 4920, 2415, 375}, "Barres de  10"),
        result("Label7", 3960, 4920),
        fixed("Label8", {5040, 4920, 735, 255}, "U ( 6 ml )"),
        box("txtpb", 7200, 4920, 8),
        result("Label26", 9000, 4920),
        fixed("Label33", {10080, 4920, 375, 375}, "FF"),

        // Total row.
        heading("Label16", {6600, 5760, 2055, 375}, "Prix de revient"),
        result("Label47", 9000, 5760),
        fixed("Label57", {10080, 5760, 375, 255}, "FF"),

        // Heads.
        heading("Label14", {2160, 2280, 1815, 375}, "Mortier  béton"),
        heading("Label13", {2520, 4080, 1455, 375}, "Ferraillage"),
        heading("Label58", {8520, 2280, 735, 255}, "Coût"),

        closeButton("Command1", 9720, 6600, 9),

        // Input block.
        frame("Line1", 3240, 480, 1200, 480),
        frame("Line5", 9840, 480, 7440, 480),
        frame("Line3", 1200, 480, 1200, 1800),
        frame("Line4", 9840, 1800, 9840, 480),
        frame("Line2", 1200, 1800, 9840, 1800),
        // Mortar and concrete rows.
        frame("Line10", 360, 2520, 1920, 2520),
        frame("Line6", 4080, 2520, 5760, 2520),
        frame("Line8", 360, 2520, 360, 3960),
        frame("Line7", 5760, 3960, 5760, 2520),
        frame("Line9", 5760, 3960, 360, 3960),
        // Reinforcement rows.
        frame("Line15", 2400, 4320, 360, 4320),
        frame("Line14", 5760, 4320, 3840, 4320),
        frame("Line12", 360, 4320, 360, 5400),
        frame("Line11", 5760, 5400, 5760, 4320),
        frame("Line13", 5760, 5400, 360, 5400),
        // Costs.
        frame("Line16", 8400, 2520, 6960, 2520),
        frame("Line17", 9240, 2520, 10440, 2520),
        frame("Line18", 6960, 2520, 6960, 5400),
        frame("Line19", 10440, 2520, 10440, 5400),
        frame("Line20", 6960, 5400, 10440, 5400),
        // Total.
        frame("Line21", 6480, 5640, 10440, 5640),
        frame("Line24", 6480, 5640, 6480, 6120),
        frame("Line23", 10440, 5640, 10440, 6120),
        frame("Line22", 6480, 6120, 10440, 6120),
    };

    // Layout fits (see applyFits): "U ( 6 ml )" needs 780 twips; at 5040 its ")"
    // would stand on the frame's right edge (5760), so both start 90 twips left.
    // "Coût" was drawn 255 high, and a 12 pt line takes 300.
    applyFits(e, {{"Label37", {4950, 4560, 780, 255}},
                  {"Label8", {4950, 4920, 780, 255}},
                  {"Label58", {8520, 2280, 735, 300}}});
    // Room for long results (see applyRooms): every span ends 60 twips (4 pixels) short
    // of the unit or "FF" text on its right (5040, 4950 for "U ( 6 ml )",
    // 10080); the price boxes end at 8055 and "Prix de revient" at 8295.
    applyRooms(e, {
                      {"Label20", 3600, 4980}, {"Label21", 3600, 4980}, {"Label22", 3600, 4980},
                      {"Label28", 3600, 4890}, {"Label7", 3600, 4890}, {"Label38", 8160, 10020},
                      {"Label39", 8160, 10020}, {"Label40", 8160, 10020}, {"Label25", 8160, 10020},
                      {"Label26", 8160, 10020}, {"Label47", 8340, 10020},
                  });

    // Names all 74 elements once, the button and the 24 lines included. An element added above
    // needs its place here too.
    const QStringList order = {
        "txtna",   "Command1", "txtpf",   "txtpb",   "txtpg",   "txtps",   "txtpc",   "txthmc",  "txtlong", "txthbc",
        "Line20",  "Line19",   "Line18",  "Line17",  "Line16",  "Label10", "Label9",  "Label8",  "Label7",  "Label1",
        "Label58", "Line24",   "Line23",  "Line22",  "Line21",  "Label57", "Label47", "Label16", "Label25", "Label26",
        "Label27", "Label33",  "Label50", "Label49", "Label48", "Label40", "Label39", "Label38", "Line15",  "Line14",
        "Line13",  "Line12",   "Line11",  "Label37", "Label28", "Label13", "Label11", "Line10",  "Line9",   "Line8",
        "Line7",   "Line6",    "Label31", "Label30", "Label29", "Label22", "Label21", "Label20", "Label14", "Label6",
        "Label5",  "Label4",   "Line5",   "Line4",   "Line3",   "Line2",   "Line1",   "Label61", "Label59", "Label19",
        "Label18", "Label15",  "Label3",  "Label2"};
    // The vector is moved away here, so the fits and rooms must already have been applied to it; e
    // is not to be used afterwards.
    d.elements = inDrawingOrder(std::move(e), order);

    // The first string of an item is its name and the second the text shown. The names of the two
    // inner items are those that makeDesc gives as printItem and closeItem.
    d.menus = {menu("fichier", "Fichier", {menu("imprimer", "Imprimer"), menu("fermer", "Fermer")})};
    // Comes once elements and menus are in place, because the definition refers to both by name.
    bindCalculator(d, tieBeamCalculator());
    return d;
}

// Starts from a freshly built Form51 and states only what differs, so a changed caption or
// position in the window is the starting point for the sheet as well.
PageDef makeForm52()
{
    SheetLayout s;
    s.name = "Form52";
    s.client = {390, 1095, 11025, 7215};
    // The elements in placed already include this shift: "Coût" goes from 2280 to 3120 and the
    // foot of the cost frame from 5400 to 6240. If the offset changes, those figures must be
    // changed by hand.
    s.offset = 840;
    // Two fixed labels bear other names on the sheet.
    s.renamed = {{"Label2", "Label12"}, {"Label1", "Label2"}};
    // The cost frame and its head sit 120 twips further left; its lines are
    // named differently from the window's.
    s.placed = {
        heading("Label58", {8400, 3120, 735, 300}, "Coût"),  // 300 high: see the fits of Form51
        frame("Line18", 6840, 6240, 6840, 3360),
        frame("Line19", 8280, 3360, 6840, 3360),
        frame("Line17", 10440, 3360, 9120, 3360),
        frame("Line16", 10440, 6240, 10440, 3360),
        frame("Line20", 6840, 6240, 10440, 6240),
    };
    // The title can take the name Label1 only because the window's own Label1, the bars caption,
    // is renamed Label2 above. The size is in hundredths of a point, so 1800 is 18 points.
    s.title = label("Label1", {3360, 240, 4215, 495}, "Quantité matériaux mur").pt(1800).bg(colors::buttonFace);
    // Uses the names as they stand after renaming: Label12 is the window's Label2, Label2 the bars
    // caption and Label1 the title. Command1 is absent, as the sheet has no close button.
    s.order = {"txthbc",  "txtlong", "txthmc",  "txtpc",   "txtps",   "txtpg",   "txtpb",   "txtpf",   "txtna",
               "Line20",  "Line19",  "Line18",  "Line17",  "Line16",  "Label12", "Label3",  "Label15", "Label18",
               "Label19", "Label59", "Label61", "Line1",   "Line2",   "Line3",   "Line4",   "Line5",   "Label4",
               "Label5",  "Label6",  "Label14", "Label20", "Label21", "Label22", "Label29", "Label30", "Label31",
               "Line6",   "Line7",   "Line8",   "Line9",   "Line10",  "Label11", "Label13", "Label28", "Label37",
               "Line11",  "Line12",  "Line13",  "Line14",  "Line15",  "Label38", "Label39", "Label40", "Label48",
               "Label49", "Label50", "Label33", "Label27", "Label26", "Label25", "Label16", "Label47", "Label57",
               "Line21",  "Line22",  "Line23",  "Line24",  "Label58", "Label2",  "Label7",  "Label8",  "Label9",
               "Label10", "Label1"};
    return deriveSheet(makeForm51(), s);
}

// The constructors of these two objects hand over the page builders during static initialisation;
// nothing else here refers to them.
const PageRegistration r51(makeForm51);
const PageRegistration r52(makeForm52);

}  // namespace

// Stands outside the unnamed namespace so that other files can link to it. makeForm51 calls it
// further up, which relies on the declaration in the framework header.
const CalculatorDef& tieBeamCalculator()
{
    // Built on the first call and once only, even with several threads, so it is ready even when
    // asked for during static initialisation. The reference stays valid until the program ends,
    // and callers share the one object.
    static const CalculatorDef desc = makeDesc();
    return desc;
}

}  // namespace ox::calc
