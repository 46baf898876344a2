// The foundation calculator, Form21 "Quantité fondation", and its
// print sheet Form22.
#include "calculators/framework.h"

namespace ox::calc {

namespace {

// Literal fractions, taken at double precision.
constexpr double kWaste = 11.0 / 10;  // the waste allowance of one tenth
// A level bar is as long as the foundation is high, plus this (m).
constexpr double kLevelBarExtra = 2.0 / 10;
// The reinforcement cages overlap by this at each 6 m length (m).
constexpr double kCageOverlap = 6.0 / 10;
// Per cubic metre of site-mixed concrete, beside its 7 sacks of cement.
constexpr double kConcreteSandTonnes = 630.0 / 1000;
constexpr double kConcreteGravelTonnes = 1232.0 / 1000;

// Concrete volume V = txtlarg / 100 x (txthaut / 100) x txtlong, evaluated afresh.
double volume(const BoxReader& b) { return b("txtlarg") / 100 * (b("txthaut") / 100) * b("txtlong"); }

CalculatorDef makeDesc()
{
    CalculatorDef s;
    s.window = QStringLiteral("Form21");
    s.sheet = QStringLiteral("Form22");
    s.dimensionBoxes = {"txtint", "txtpot", "txtlong", "txthaut", "txtlarg"};
    s.rows = {
        {"Label20", "txtpc", "Label38", [](const BoxReader& b) { return volume(b) * 7 * kWaste; }},
        {"Label21", "txtps", "Label39", [](const BoxReader& b) { return volume(b) * kConcreteSandTonnes * kWaste; }},
        {"Label22", "txtpg", "Label40", [](const BoxReader& b) { return volume(b) * kConcreteGravelTonnes * kWaste; }},
        {"Label24", "txtpb", "Label42", [](const BoxReader& b) { return volume(b) * kWaste; }},
        // txtint is a divisor: a reading of 0 gives no finite number, written empty.
        {"Label25", "txtp6", "Label43",
         [](const BoxReader& b) {
             return b("txtlong") / b("txtint") * (b("txthaut") / 100 + kLevelBarExtra) / 6 * kWaste;
         }},
        {"Label26", "txtp10", "Label44", [](const BoxReader& b) { return b("txtpot") * 4 / 6 * kWaste; }},
        {"Label27", "txtp14", "Label45", [](const BoxReader& b) { return b("txtpot") * 2 / 6 * kWaste; }},
        {"Label28", "txtpf", "Label46",
         [](const BoxReader& b) { return (b("txtlong") + b("txtlong") / 6 * kCageOverlap) / 6 * kWaste; }},
    };
    s.quantityOrder = {"Label20", "Label21", "Label22", "Label24", "Label25", "Label26", "Label27", "Label28"};
    s.closeItem = QStringLiteral("Fermer");
    s.printItem = QStringLiteral("Imprimer");
    return s;
}

PageDef makeForm21()
{
    PageDef d{
        .name = "Form21",
        .caption = "Quantité fondation",
        .client = {345, 660, 11115, 7815},
        .background = Rgb{192, 192, 0},
        .kind = WindowKind::Calculator,
    };

    std::vector<Element> e = {
        // Dimensions frame: header, boxes with their caption and unit labels.
        heading("Label15", {3720, 120, 3975, 375}, "Données à entrer par l'utilisateur"),
        box("txtint", 4080, 600, 0),
        fixed("Label60", {1920, 600, 2175, 255}, "Intervalle entre barres de 6"),
        fixed("Label62", {5160, 600, 375, 255}, "ML"),
        box("txtpot", 4080, 960, 1),
        fixed("Label59", {1920, 960, 1575, 255}, "Nombre de poteaux"),
        fixed("Label61", {5160, 960, 375, 255}, "U"),
        box("txtlong", 8040, 600, 2),
        fixed("Label2", {5880, 480, 1695, 375}, "Longueur total Fondation"),
        fixed("Label19", {9120, 600, 375, 255}, "ML"),
        box("txthaut", 8040, 960, 3),
        fixed("Label3", {5880, 960, 1455, 255}, "Hauteur fondation"),
        fixed("Label18", {9120, 960, 375, 255}, "CM"),
        box("txtlarg", 8040, 1320, 4),
        fixed("Label1", {5880, 1320, 1455, 255}, "Largeur fondation"),
        fixed("Label17", {9120, 1320, 375, 255}, "CM"),

        // Material rows: caption, quantity (3960), unit (5040), price box (7320),
        // cost (9120), "FF" (10200).
        fixed("Label4", {600, 2520, 1215, 255}, "Ciment"),
        result("Label20", 3960, 2520),
        fixed("Label29", {5040, 2520, 495, 255}, "Sacs"),
        box("txtpc", 7320, 2400, 5),
        result("Label38", 9120, 2400),
        fixed("Label48", {10200, 2400, 255, 255}, "FF"),

        fixed("Label5", {600, 2760, 1215, 255}, "Sable"),
        result("Label21", 3960, 2760),
        fixed("Label30", {5040, 2760, 375, 255}, "T"),
        box("txtps", 7320, 2760, 6),
        result("Label39", 9120, 2760),
        fixed("Label49", {10200, 2760, 375, 255}, "FF"),

        fixed("Label6", {600, 3120, 1215, 255}, "Gravillon"),
        result("Label22", 3960, 3120),
        fixed("Label31", {5040, 3120, 375, 255}, "T"),
        box("txtpg", 7320, 3120, 7),
        result("Label40", 9120, 3120),
        fixed("Label50", {10200, 3120, 375, 255}, "FF"),

        fixed("Label8", {600, 3960, 3015, 255}, "Béton prêt à l'emploi (béton de centrale)"),
        result("Label24", 3960, 3960),
        fixed("Label33", {5040, 3960, 375, 255}, "M3"),
        box("txtpb", 7320, 3960, 8),
        result("Label42", 9120, 3960),
        fixed("Label52", {10200, 3960, 375, 255}, "FF"),

        fixed("Label12", {600, 4920, 1215, 255}, "Barre de 6"),
        result("Label25", 3960, 4920),
        fixed("Label34", {5040, 4920, 735, 255}, "U ( 6 ml )"),
        box("txtp6", 7320, 4920, 9),
        result("Label43", 9120, 4920),
        fixed("Label53", {10200, 4920, 375, 255}, "FF"),

        fixed("Label9", {600, 5280, 1215, 255}, "Barre de 10"),
        result("Label26", 3960, 5280),
        fixed("Label35", {5040, 5280, 735, 255}, "U ( 6 ml )"),
        box("txtp10", 7320, 5280, 10),
        result("Label44", 9120, 5280),
        fixed("Label54", {10200, 5280, 375, 255}, "FF"),

        fixed("Label10", {600, 5640, 1215, 255}, "Barre de 14"),
        result("Label27", 3960, 5640),
        fixed("Label36", {5040, 5640, 735, 255}, "U ( 6 ml )"),
        box("txtp14", 7320, 5640, 11),
        result("Label45", 9120, 5640),
        fixed("Label55", {10200, 5640, 375, 255}, "FF"),

        fixed("Label11", {600, 6000, 2055, 375}, "Ferraillage pour fondation"),
        result("Label28", 3960, 6000),
        fixed("Label37", {5040, 6000, 735, 255}, "U ( 6 ml )"),
        box("txtpf", 7320, 6000, 12),
        result("Label46", 9120, 6000),
        fixed("Label56", {10200, 6000, 375, 255}, "FF"),

        // Total row.
        heading("Label16", {6720, 6720, 2055, 375}, "Prix de revient"),
        result("Label47", 9120, 6720),
        fixed("Label57", {10200, 6720, 375, 255}, "FF"),

        // Headings and the two "ou".
        heading("Label14", {2760, 1920, 975, 375}, "Béton"),
        heading("Label13", {2520, 4560, 1455, 375}, "Ferraillage"),
        heading("Label58", {8520, 1920, 735, 255}, "Coût"),
        heading("Label7", {2880, 3480, 495, 375}, "ou").fg(colors::blue),
        heading("Label23", {8760, 3480, 615, 375}, "ou").fg(colors::blue),

        closeButton("Command1", 9840, 7320, 13),

        // Dimensions frame. The gap in its top edge ends 120 twips further
        // right than drawn (7680), so that the heading's last letter, at 510
        // pixels, keeps clear ground before the line as its first has after
        // the line on the left.
        frame("Line1", 3600, 360, 1800, 360),
        frame("Line5", 9480, 360, 7800, 360),
        frame("Line3", 1800, 360, 1800, 1680),
        frame("Line4", 9480, 1680, 9480, 360),
        frame("Line2", 1800, 1680, 9480, 1680),
        // Concrete frame.
        frame("Line10", 360, 2160, 2640, 2160),
        frame("Line6", 3600, 2160, 5760, 2160),
        frame("Line8", 360, 2160, 360, 4440),
        frame("Line7", 5760, 4440, 5760, 2160),
        frame("Line9", 5760, 4440, 360, 4440),
        // Site-mix quantities box.
        frame("Line27", 480, 2280, 5640, 2280),
        frame("Line25", 5640, 2280, 5640, 3480),
        frame("Line28", 480, 3480, 5640, 3480),
        frame("Line26", 480, 3480, 480, 2280),
        // Ready-mix quantities box.
        frame("Line32", 480, 3840, 5640, 3840),
        frame("Line34", 5640, 4320, 5640, 3840),
        frame("Line31", 480, 4320, 5640, 4320),
        frame("Line36", 480, 4320, 480, 3840),
        // Reinforcement frame.
        frame("Line15", 2400, 4800, 360, 4800),
        frame("Line14", 5760, 4800, 3840, 4800),
        frame("Line12", 360, 4800, 360, 6480),
        frame("Line11", 5760, 6480, 5760, 4800),
        frame("Line13", 5760, 6480, 360, 6480),
        // Costs frame.
        frame("Line19", 8400, 2160, 7080, 2160),
        frame("Line20", 10560, 2160, 9240, 2160),
        frame("Line16", 7080, 2160, 7080, 6480),
        frame("Line18", 10560, 2160, 10560, 6480),
        frame("Line17", 10560, 6480, 7080, 6480),
        // Site-mix costs box.
        frame("Line37", 7200, 2280, 10440, 2280),
        frame("Line40", 10440, 2280, 10440, 3480),
        frame("Line38", 7200, 3480, 10440, 3480),
        frame("Line39", 7200, 2280, 7200, 3480),
        // Ready-mix costs box.
        frame("Line29", 7200, 3840, 10440, 3840),
        frame("Line33", 10440, 3840, 10440, 4320),
        frame("Line35", 7200, 4320, 10440, 4320),
        frame("Line30", 7200, 4320, 7200, 3840),
        // Total frame.
        frame("Line21", 6600, 6600, 10560, 6600),
        frame("Line23", 10560, 6600, 10560, 7080),
        frame("Line22", 6600, 7080, 10560, 7080),
        frame("Line24", 6600, 6600, 6600, 7080),
    };

    // Layout fits (see applyFits): the drawn rectangles, laid out for narrower
    // bold advances, would break these captions or cut them off. Left and top
    // stay where they were drawn but where a caption has to take two lines
    // (Label60, like Label2 beside it) or keep clear of a frame line (the
    // "U ( 6 ml )" units, whose ")" would stand on the frame's right edge at
    // 5760). "Coût" and the two-line captions take whole 12 pt / 8.25 pt lines.
    applyFits(e, {
                     {"Label58", {8520, 1920, 735, 300}},  // a 12 pt line is 300 high
                     {"Label60", {1920, 480, 2100, 390}},  // "Intervalle entre barres" / "de 6"
                     {"Label59", {1920, 960, 1650, 255}},
                     {"Label2", {5880, 480, 1695, 390}},   // "Longueur total" / "Fondation"
                     {"Label3", {5880, 960, 1530, 255}},
                     {"Label1", {5880, 1320, 1500, 255}},
                     {"Label8", {600, 3960, 3420, 255}},   // its ")" ends just short of Label24's text
                     {"Label11", {600, 6000, 2175, 375}},
                     {"Label34", {4950, 4920, 780, 255}},
                     {"Label35", {4950, 5280, 780, 255}},
                     {"Label36", {4950, 5640, 780, 255}},
                     {"Label37", {4950, 6000, 780, 255}},
                 });

    // Room for long results (see applyRooms): every span ends 60 twips (4 pixels) short
    // of the unit or "FF" text on its right (5040, 4950 for "U ( 6 ml )",
    // 10200); the ready-mix concrete's caption ends at 4020, the price boxes
    // at 8175 and "Prix de revient" at 8415.
    applyRooms(e, {
                      {"Label20", 3600, 4980}, {"Label21", 3600, 4980}, {"Label22", 3600, 4980},
                      {"Label24", 4050, 4980}, {"Label25", 3600, 4890}, {"Label26", 3600, 4890},
                      {"Label27", 3600, 4890}, {"Label28", 3600, 4890}, {"Label38", 8280, 10140},
                      {"Label39", 8280, 10140}, {"Label40", 8280, 10140}, {"Label42", 8280, 10140},
                      {"Label43", 8280, 10140}, {"Label44", 8280, 10140}, {"Label45", 8280, 10140},
                      {"Label46", 8280, 10140}, {"Label47", 8460, 10140},
                  });

    QStringList order = {"txtpf",   "txtp14", "txtp10", "txtp6",  "txtpb",  "txtpg",  "txtps",
                         "txtpc",   "txtint", "txtpot", "txtlong", "txthaut", "txtlarg", "Command1",
                         "Label23", "Line35", "Line33", "Line30", "Line29", "Label7", "Line40",
                         "Line39",  "Line38", "Line37", "Line36", "Line34", "Line32", "Line31"};
    order << numbered("Line", 28, 1) << numbered("Label", 62, 1, {7, 23, 32, 41, 51});
    d.elements = inDrawingOrder(std::move(e), order);

    d.menus = {menu("Fichier", "Fichier",
                    {menu("Imprimer", "Imprimer"), menu("sep", "-"), menu("Fermer", "Fermer")})};
    bindCalculator(d, foundationCalculator());
    return d;
}

PageDef makeForm22()
{
    SheetLayout s;
    s.name = "Form22";
    s.client = {300, 360, 11145, 8085};
    s.offset = 720;  // every element 720 twips lower
    // Title: drawn 5175 wide, 75 twips wider so that its last letter fits.
    s.title = label("Label63", {2880, 120, 5250, 495}, "Quantité matériaux fondation").pt(1800);
    s.order = {"txtlarg", "txthaut", "txtlong", "txtpot", "txtint", "txtpc", "txtps",
               "txtpg",   "txtpb",   "txtp6",   "txtp10", "txtp14", "txtpf", "Label23",
               "Line35",  "Line33",  "Line30",  "Line29", "Label7"};
    s.order << numbered("Label", 1, 62, {7, 23, 32, 41, 51}) << numbered("Line", 1, 28)
            << QStringList{"Line31", "Line32", "Line34", "Line36", "Line37", "Line38", "Line39", "Line40", "Label63"};
    return deriveSheet(makeForm21(), s);
}

const PageRegistration r21(makeForm21);
const PageRegistration r22(makeForm22);

}  // namespace

const CalculatorDef& foundationCalculator()
{
    static const CalculatorDef desc = makeDesc();
    return desc;
}

}  // namespace ox::calc
