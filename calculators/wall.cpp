// The block wall calculator, Form39 "Quantité Mur parpaing", and
// its print sheet Form40.
#include "calculators/framework.h"

namespace ox::calc {

namespace {

// Literal fractions, taken at double precision. A course is a block's height;
// the posts are cast inside the blocks, 0.1 m square.
constexpr double kWaste = 11.0 / 10;        // the waste allowance of one tenth
constexpr double kCourseHeight = 2.0 / 10;  // m
constexpr double kPostSide = 1.0 / 10;      // m
// Per square metre of face: the laying mortar's cement (in sacks of 50 kg) and sand.
constexpr double kMortarCementKg = 715.0 / 100;
constexpr double kMortarSandKg = 3572.0 / 100;
// Per cubic metre of post concrete, beside its 7 sacks of cement.
constexpr double kConcreteSandTonnes = 630.0 / 1000;
constexpr double kConcreteGravelTonnes = 1232.0 / 1000;

// The post concrete, m3: a post's section over the height of the wall, for
// each post (evaluated afresh).
double postConcrete(const BoxReader& b) { return b("txtrang") * kCourseHeight * kPostSide * kPostSide * b("txtpot"); }
// The face area, m2: the length of the wall times its height.
double faceArea(const BoxReader& b) { return b("txtlong") * (b("txtrang") * kCourseHeight); }

CalculatorDef makeDesc()
{
    CalculatorDef s;
    s.window = QStringLiteral("Form39");
    s.sheet = QStringLiteral("Form40");
    s.dimensionBoxes = {"txtlong", "txtrang", "txtpot"};
    s.rows = {
        {"Label20", "txtpc", "Label38",
         [](const BoxReader& b) {
             return postConcrete(b) * 7 * kWaste + faceArea(b) * kMortarCementKg / 50 * kWaste;
         }},
        {"Label21", "txtps", "Label39",
         [](const BoxReader& b) {
             return postConcrete(b) * kConcreteSandTonnes * kWaste + faceArea(b) * kMortarSandKg / 1000 * kWaste;
         }},
        {"Label22", "txtpg", "Label40",
         [](const BoxReader& b) { return postConcrete(b) * kConcreteGravelTonnes * kWaste; }},
        {"Label28", "txtpf", "Label46",
         [](const BoxReader& b) { return b("txtrang") * kCourseHeight * b("txtpot") / 6 * kWaste; }},
        {"Label8", "txtp", "Label25",
         [](const BoxReader& b) { return (faceArea(b) * 10 - b("txtpot") * b("txtrang")) * kWaste; }},
        {"Label9", "txtpa", "Label26", [](const BoxReader& b) { return b("txtpot") * b("txtrang") * kWaste; }},
    };
    s.quantityOrder = {"Label20", "Label21", "Label22", "Label28", "Label8", "Label9"};
    s.closeItem = QStringLiteral("Fermer");
    s.printItem = QStringLiteral("Imprimer");
    return s;
}

PageDef makeForm39()
{
    PageDef d{
        .name = "Form39",
        .caption = "Quantité Mur parpaing",
        .client = {315, 660, 11115, 7800},
        .background = Rgb{255, 255, 192},
        .kind = WindowKind::Calculator,
    };

    std::vector<Element> e = {
        // Dimensions frame.
        heading("Label15", {3720, 240, 3975, 375}, "Données à entrer par l'utilisateur"),
        box("txtlong", 4560, 720, 0),
        fixed("Label2", {1920, 720, 2655, 255}, "Longueur total mur de clôture"),
        fixed("Label19", {5520, 720, 375, 255}, "ML"),
        box("txtrang", 8880, 720, 1),
        fixed("Label3", {6120, 720, 2775, 255}, "Nombre de rangée de parpaing "),
        fixed("Label18", {9840, 720, 375, 255}, "R"),
        box("txtpot", 6240, 1200, 2),
        fixed("Label59", {4200, 1200, 1935, 255}, "Nombre de poteaux"),
        fixed("Label61", {7200, 1200, 375, 255}, "U"),

        // Material rows: caption, quantity (4080), unit (5160), price box (7320),
        // cost (9120), "FF" (10200), all on the row's top.
        fixed("Label4", {720, 2520, 1215, 255}, "Ciment"),
        result("Label20", 4080, 2520),
        fixed("Label29", {5160, 2520, 495, 255}, "Sacs"),
        box("txtpc", 7320, 2520, 3),
        result("Label38", 9120, 2520),
        fixed("Label48", {10200, 2520, 255, 255}, "FF"),

        fixed("Label5", {720, 2880, 1215, 255}, "Sable"),
        result("Label21", 4080, 2880),
        fixed("Label30", {5160, 2880, 375, 255}, "T"),
        box("txtps", 7320, 2880, 4),
        result("Label39", 9120, 2880),
        fixed("Label49", {10200, 2880, 375, 255}, "FF"),

        fixed("Label6", {720, 3240, 1215, 255}, "Gravillon"),
        result("Label22", 4080, 3240),
        fixed("Label31", {5160, 3240, 375, 255}, "T"),
        box("txtpg", 7320, 3240, 5),
        result("Label40", 9120, 3240),
        fixed("Label50", {10200, 3240, 375, 255}, "FF"),

        fixed("Label11", {600, 4440, 2415, 375}, "Ferraillage pour poteaux"),
        result("Label28", 4080, 4440),
        fixed("Label37", {5160, 4440, 735, 255}, "U ( 6 ml )"),
        box("txtpf", 7320, 4440, 6),
        result("Label46", 9120, 4440),
        fixed("Label56", {10200, 4440, 375, 255}, "FF"),

        fixed("Label10", {600, 5640, 2055, 255}, "Parpaing 20x20x50cm"),
        result("Label8", 4080, 5640),
        fixed("Label17", {5160, 5640, 735, 255}, "U"),
        box("txtp", 7320, 5640, 7),
        result("Label25", 9120, 5640),
        fixed("Label27", {10200, 5640, 375, 255}, "FF"),

        fixed("Label12", {600, 6000, 2775, 255}, "Parpaing d'angle 20x20x50cm"),
        result("Label9", 4080, 6000),
        fixed("Label1", {5160, 6000, 735, 255}, "U"),
        box("txtpa", 7320, 6000, 8),
        result("Label26", 9120, 6000),
        fixed("Label33", {10200, 6000, 375, 375}, "FF"),

        // Total row.
        heading("Label16", {6840, 6840, 2055, 375}, "Prix de revient"),
        result("Label47", 9240, 6840),
        fixed("Label57", {10320, 6840, 375, 255}, "FF"),

        // Headings of the blocks.
        heading("Label14", {2280, 2040, 1815, 375}, "Mortier  béton"),
        heading("Label13", {2640, 3960, 1455, 375}, "Ferraillage"),
        heading("Label24", {2760, 5160, 1215, 375}, "Parpaing"),
        heading("Label58", {8520, 2040, 735, 255}, "Coût"),

        closeButton("Command1", 9840, 7320, 9),

        // Dimensions frame; the gap in its top edge ends 120 twips further
        // right than drawn, as on the foundation calculator.
        frame("Line1", 3600, 480, 1800, 480),
        frame("Line5", 10080, 480, 7800, 480),
        frame("Line3", 1800, 480, 1800, 1800),
        frame("Line4", 10080, 1800, 10080, 480),
        frame("Line2", 1800, 1800, 10080, 1800),
        // Mortar and concrete frame.
        frame("Line10", 480, 2280, 2040, 2280),
        frame("Line6", 4200, 2280, 5880, 2280),
        frame("Line8", 480, 2280, 480, 3720),
        frame("Line7", 5880, 3720, 5880, 2280),
        frame("Line9", 5880, 3720, 480, 3720),
        // Reinforcement frame.
        frame("Line15", 2520, 4200, 480, 4200),
        frame("Line14", 5880, 4200, 3960, 4200),
        frame("Line12", 480, 4200, 480, 4920),
        frame("Line11", 5880, 4920, 5880, 4200),
        frame("Line13", 5880, 4920, 480, 4920),
        // Blocks frame.
        frame("Line36", 2640, 5400, 480, 5400),
        frame("Line34", 3960, 5400, 5880, 5400),
        frame("Line32", 480, 5400, 480, 6480),
        frame("Line31", 5880, 5400, 5880, 6480),
        frame("Line41", 480, 6480, 5880, 6480),
        // Costs frame.
        frame("Line19", 8400, 2280, 7080, 2280),
        frame("Line20", 10560, 2280, 9240, 2280),
        frame("Line16", 7080, 2280, 7080, 6480),
        frame("Line18", 10560, 2280, 10560, 6480),
        frame("Line17", 10560, 6480, 7080, 6480),
        // Total frame.
        frame("Line21", 6720, 6720, 10680, 6720),
        frame("Line22", 6720, 7200, 10680, 7200),
        frame("Line23", 10680, 6720, 10680, 7200),
        frame("Line24", 6720, 6720, 6720, 7200),
    };

    // Layout fit (see applyFits): "U ( 6 ml )" needs 780 twips; at 5160 its ")"
    // would stand on the frame's right edge (5880), so it starts 90 twips left.
    // "Coût" was drawn 255 high, and a 12 pt line takes 300.
    applyFits(e, {{"Label37", {5070, 4440, 780, 255}}, {"Label58", {8520, 2040, 735, 300}}});
    // Room for long results (see applyRooms): every span ends 60 twips (4 pixels) short
    // of the unit or "FF" text on its right (5160, 5070 for "U ( 6 ml )",
    // 10200, 10320 for the total); the price boxes end at 8175 and "Prix de
    // revient" at 8535.
    applyRooms(e, {
                      {"Label20", 3720, 5100}, {"Label21", 3720, 5100}, {"Label22", 3720, 5100},
                      {"Label28", 3720, 5010}, {"Label8", 3720, 5100}, {"Label9", 3720, 5100},
                      {"Label38", 8280, 10140}, {"Label39", 8280, 10140}, {"Label40", 8280, 10140},
                      {"Label46", 8280, 10140}, {"Label25", 8280, 10140}, {"Label26", 8280, 10140},
                      {"Label47", 8580, 10260},
                  });

    QStringList order = {"txtpa",   "txtp",    "Command1", "txtrang", "txtlong", "txtpot",  "txtpc",   "txtps",
                         "txtpg",   "txtpf",   "Line41",   "Line36",  "Line34",  "Line32",  "Line31",  "Label33",
                         "Label27", "Label26", "Label25",  "Label24", "Label17", "Label12", "Label10", "Label9",
                         "Label8",  "Label1",  "Label2",   "Label3",  "Label4",  "Label5",  "Label6",  "Label11",
                         "Label13", "Label14", "Label15",  "Label16", "Label18", "Label19", "Label20", "Label21",
                         "Label22", "Label28", "Label29",  "Label30", "Label31", "Label37", "Label38", "Label39",
                         "Label40", "Label46", "Label47",  "Label48", "Label49", "Label50", "Label56", "Label57",
                         "Label58", "Label59", "Label61"};
    order << numbered("Line", 1, 24);
    d.elements = inDrawingOrder(std::move(e), order);

    d.menus = {menu("Fichier", "Fichier",
                    {menu("Imprimer", "Imprimer"), menu("sépar", "-"), menu("Fermer", "Fermer")})};
    bindCalculator(d, wallCalculator());
    return d;
}

// Lists the sheet's differences from Form39: another size, two vertical shifts, a title and its
// own drawing order. No element has to be renamed or placed anew, as happens on the tie-beam
// sheet.
PageDef makeForm40()
{
    SheetLayout s;
    s.name = "Form40";
    s.client = {330, 405, 11115, 8070};
    // The general shift, which makes room for the title. The foot of the costs frame goes from
    // 6480 to 7080, while the total frame, moved by 720, starts at 7440 instead of 6720; the gap
    // between them thus grows from 240 to 360. The lowest line ends at 7920, within the sheet's
    // height of 8070.
    s.offset = 600;
    // The total row and the total frame lie 720 twips lower instead.
    for (const char* n : {"Label16", "Label47", "Label57", "Line21", "Line22", "Line23", "Line24"})
        s.offsetOf.insert(QString::fromLatin1(n), 720);
    // Title: drawn 4095 wide, 105 twips wider so that its last letter fits.
    s.title = label("Label7", {3240, 120, 4200, 495}, "Quantité matériaux mur").pt(1800);
    // Label7 is the title, a name that Form39 leaves free. The boxes keep their window names.
    s.order = {"txtpf", "txtpg", "txtps", "txtpc", "txtpot", "txtlong", "txtrang", "txtp", "txtpa", "Label7"};
    // The bounds are given from 24 down to 1, the reverse of the window's list. The lines of the
    // blocks frame again follow by name, and Command1 is left out.
    s.order << numbered("Line", 24, 1)
            << QStringList{"Label61", "Label59", "Label58", "Label57", "Label56", "Label50", "Label49", "Label48",
                           "Label47", "Label46", "Label40", "Label39", "Label38", "Label37", "Label31", "Label30",
                           "Label29", "Label28", "Label22", "Label21", "Label20", "Label19", "Label18", "Label16",
                           "Label15", "Label14", "Label13", "Label11", "Label6",  "Label5",  "Label4",  "Label3",
                           "Label2",  "Label1",  "Label8",  "Label9",  "Label10", "Label12", "Label17", "Label24",
                           "Label25", "Label26", "Label27", "Label33", "Line31",  "Line32",  "Line34",  "Line36",
                           "Line41"};
    // The window page is built anew for this call and passed as a temporary, so deriving the sheet
    // cannot alter a Form39 built elsewhere.
    return deriveSheet(makeForm39(), s);
}

// Registration happens through the constructors, before the pages are asked for; the objects are
// otherwise unused, but removing one would drop its page.
const PageRegistration r39(makeForm39);
const PageRegistration r40(makeForm40);

}  // namespace

// The one function of this calculator visible to other files; makeDesc and the page builders stay
// private, so the same name makeDesc can be used for the tie beam without a clash.
const CalculatorDef& wallCalculator()
{
    // A local static avoids depending on the order in which files initialise their globals:
    // whoever asks first gets a complete definition, and later calls return the same object.
    static const CalculatorDef desc = makeDesc();
    return desc;
}

}  // namespace ox::calc
