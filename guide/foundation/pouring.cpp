// Levelling, reinforcing and pouring the foundations: the chapter page Form10
// "Ferraillage et coulage des fondations" and its two steps. Step 1 is the
// level pegs, Form13 (perspective view) with its sections on Form2; step 2 is
// reinforcing and pouring, Form3 with its pop-up Form15 (the overlap of the
// reinforcement), followed by Form16 (screeding the concrete level).
//
// Long texts are joined from their sentences and runs of blanks; every run
// that acts as a line break was tuned with the program's own layout at its
// label's width, so that the next sentence starts at the left edge of a new
// line (tests/test_foundation_pouring.cpp checks it again).
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

constexpr ArtFolder art{"foundation"};

// Form2.Label1, 434 characters: 167 + 9 blanks + 258.
QString form2Text()
{
    return QStringLiteral("Prenez des barres de ferraille de 6mm de diamètre, coupez-les à 50 ou 60 cm de "
                          "longueur, puis plantez-en une dans l'axe de la fouille en la laissant dépasser de "
                          "40 cm.") +
           blanks(9) +
           QStringLiteral("Enfoncez une seconde barre à 3 m de la première (intervalle fixé par la longueur de "
                          "la règle dont vous disposez). Posez sur ces deux barres une règle et un niveau à "
                          "bulle, réglez la seconde barre sur la première, et ainsi de suite tout le long de "
                          "la fouille.");
}

// Form3.Label1, 220 characters: 95 + 34 blanks + "Faites" + 22 blanks + 63.
// The 34 blanks end the second line, so that "Faites" opens the third and the
// link "chevaucher" covers the 22 blanks after it.
QString form3Text()
{
    return QStringLiteral("Coulez du béton sur une dizaine de cm d'épaisseur, puis placez-y le ferraillage "
                          "(voir croquis).") +
           blanks(34) + QStringLiteral("Faites") + blanks(22) +
           QStringLiteral("les armatures sur 60 cm puis attachez-les au fil de fer recuit.");
}

// Form16.Label1, 464 characters: 131 + 21 blanks + 86 + 20 blanks + 206.
QString form16Text()
{
    return QStringLiteral("Pour mettre la surface du béton de niveau, retrouvez les barres de 6mm dans le béton "
                          "frais et posez-y la règle, de l'une à l'autre.") +
           blanks(21) +
           QStringLiteral("Faites glisser la règle de gauche à droite pour bien l'asseoir sur le haut des "
                          "barres.") +
           blanks(20) +
           QStringLiteral("Cela fait, continuez le même mouvement en tirant la règle vers vous (voir dessin), "
                          "et lorsque le résultat vous paraît satisfaisant, faites la même chose sur l'autre "
                          "moitié de la fondation et ainsi de suite.");
}

// Chapter page: two step sentences, each with its link over its gap.
PageDef makeForm10()
{
    PageDef d{
        .name = "Form10",
        .caption = "Ferraillage et coulage des fondations",
        .client = {210, 1635, 11520, 6120},
        .appIcon = true,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 1),
            underline("Line2", 7680, 960, 9480),
            underline("Line1", 8520, 480, 9240),
            link("Label4", {7680, 720, 1935, 255}, "Ferrailler et couler", CursorKind::Mouse),
            link("Label3", {8520, 240, 735, 255}, "niveau", CursorKind::Mouse),
            // Step 2: "Ferrailler et couler" over the gap of 35 blanks.
            text("Label2", {7320, 720, 4095, 255}, "=>" + blanks(35) + "les fondations.", 975),
            // Step 1: "niveau" over the gap of 14 blanks.
            text("Label1", {7320, 240, 4095, 255}, "=>  Tirer le" + blanks(14) + "dans les fouilles.", 975),
            // The cut end of an empty trench.
            picture("Image1", {0, 0, 6915, 6105}, art("form10_image1.svg"), 457, 403).stretch(),
        },
    };
    // The pop-up Form15 and the page Form16 are printed by no entry.
    fileMenuWithPrintSubmenu(d, "Fichier", "Imprimer",
                             {{"Rubriccomplète", "Rubrique complète", {"Form10", "Form13", "Form2", "Form3"}},
                              {"Tirerleniveau", "Tirer le niveau", {"Form13", "Form2"}},
                              {"Ferrailleretcouler", "Ferrailler et couler", {"Form3"}}},
                             "sep", "f");

    opens(d, "Label3", "Form13");
    opens(d, "Label4", "Form3");
    // Leaving the chapter page leaves its step pages open.
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

// Step 1: the level pegs in perspective.
PageDef makeForm13()
{
    PageDef d{
        .name = "Form13",
        .caption = "Tirer le niveau dans les fouilles",
        .client = {225, 1350, 11505, 6120},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 1),
            line("Line5", 1080, 2640, 3240, 3600).fg(colors::grey),  // to the straightedge
            line("Line4", 8760, 1320, 7920, 3960),                   // to the far bar
            line("Line3", 7920, 3960, 2760, 4560),                   // to the near bar
            line("Line2", 2880, 1680, 5160, 2280).fg(colors::red),   // to the spirit level
            text("Label4", {360, 2400, 735, 255}, "Règle", 975).fg(colors::grey),
            text("Label3", {2160, 1440, 855, 255}, "Niveau", 975).fg(colors::red),
            text("Label2", {8040, 3840, 3015, 255}, "Barres de 6mm de diamètre", 975),
            underline("Line1", 1800, 480, 2520, 2),
            link("Label1", {1800, 240, 855, 255}, "Coupe", CursorKind::Scissors),
            // Two bars on the trench's axis, the straightedge and the level on them.
            picture("Image1", {1080, 0, 8535, 6120}, art("form13_image1.svg"), 569, 408),
        },
    };

    opens(d, "Label1", "Form2");
    d.onClick("Command1", steps({unloadSelf()}));
    // Like a pop-up, the page also closes when its picture is clicked.
    d.onClick("Image1", steps({unloadSelf()}));
    return d;
}

// Step 1, continued: the longitudinal section and the cross-section.
PageDef makeForm2()
{
    PageDef d{
        .name = "Form2",
        .caption = "Tirer le niveau dans les fouilles",
        .client = {210, 1350, 11520, 6105},
        .background = colors::buttonFace,
        .appIcon = true,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9840, 5520, 1335, 375}, 0),
            line("Line9", 4080, 4800, 3960, 5040),                   // turns the "o" of Label5 into a diameter sign
            line("Line8", 2280, 4560, 3000, 4920),                   // to the bar in Image2
            line("Line7", 2280, 4080, 3120, 4440).fg(colors::grey),  // to the straightedge in Image2
            line("Line6", 2280, 3720, 3120, 4080).fg(colors::red),   // to the spirit level in Image2
            text("Label7", {3240, 3960, 855, 255}, "Niveau", 975).fg(colors::red),
            text("Label6", {3240, 4320, 735, 255}, "Règle", 975).fg(colors::grey),
            text("Label5", {3000, 4800, 1455, 255}, "Barre de o 6", 975),
            line("Line5", 10080, 2400, 6480, 2640),                  // to the right-hand bar in Image1
            line("Line4", 1680, 2400, 5040, 2640),                   // to the left-hand bar in Image1
            line("Line3", 9120, 480, 8160, 840).fg(colors::grey),    // to the straightedge in Image1
            line("Line2", 5640, 720, 3600, 480).fg(colors::red),     // to the spirit level in Image1
            line("Line1", 6240, 2520, 6120, 2760),                   // turns the "o" of Label4 into a diameter sign
            text("Label4", {5160, 2520, 1335, 255}, "Barre de o 6", 975),
            text("Label3", {2880, 240, 855, 255}, "Niveau", 975).fg(colors::red),
            text("Label2", {9120, 240, 735, 255}, "Règle", 975).fg(colors::grey),
            text("Label1", {5520, 3240, 4815, 2655}, form2Text(), 975),
            // Cross-section of the trench with one bar, the straightedge and the level end-on.
            picture("Image2", {240, 3000, 3975, 3135}, art("form2_image2.svg"), 261, 205).stretch(),
            // Longitudinal section: two bars 3 m apart under the straightedge and the level.
            picture("Image1", {240, 120, 10365, 2895}, art("form2_image1.svg"), 687, 189).stretch(),
        },
    };

    d.onClick("Command1", steps({unloadSelf(), show("Form13")}));
    return d;
}

// Step 2: reinforcing and pouring, owner of the pop-up Form15.
PageDef makeForm3()
{
    PageDef d{
        .name = "Form3",
        .caption = "Ferrailler et couler les fondations",
        .client = {180, 1350, 11535, 6105},
        .background = colors::white,
        .appIcon = true,
        .kind = WindowKind::GuidePage,
        .elements = {
            nextButton("Command2", {10080, 5640, 1335, 375}, 0),
            backButton("Command1", {8640, 5640, 1335, 375}, 1),
            underline("Line1", 960, 840, 2160, 2),
            link("Label2", {960, 600, 1215, 255}, "chevaucher", CursorKind::Magnifier),
            text("Label1", {240, 120, 6375, 1215}, form3Text(), 975),
            // The reinforcement cage on the first layer of concrete.
            picture("Image1", {960, 240, 9885, 5670}, art("form3_image1.svg"), 659, 378),
        },
    };

    opens(d, "Label2", "Form15");
    d.onClick("Command1", steps({unloadSelf(), unload("Form15"), show("Form10")}));
    // The next page opens over this one, which stays open; the pop-up goes.
    d.onClick("Command2", steps({unload("Form15"), show("Form16")}));
    unloadsOn(d, {"Form", "Image1"}, {"Form15"});
    return d;
}

// Pop-up of Form3: the 60 cm overlap of two lengths of reinforcement.
PageDef makeForm15()
{
    PageDef d{
        .name = "Form15",
        .caption = "Chevauchement des armatures",
        .client = {915, 1905, 9900, 5280},
        .background = colors::white,
        .kind = WindowKind::PopUp,
        .elements = {
            // Just above the dimension arrow; plain look, but it leads on to Form16.
            text("Label1", {3360, 1080, 735, 255}, "60cm", 975),
            picture("Image1", {840, 480, 8460, 4200}, art("form15_image1.svg"), 564, 280),
        },
    };

    opens(d, "Label1", "Form16");
    closesOn(d, {"Form", "Image1"});
    return d;
}

// Step 2, continued: screeding the concrete level on the bars.
PageDef makeForm16()
{
    PageDef d{
        .name = "Form16",
        .caption = "Mettre la surface de béton de niveau",
        .client = {180, 1365, 11535, 6105},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {10080, 5640, 1335, 375}, 0),
            line("Line4", 2880, 4320, 7320, 3840),                        // to the near bar
            line("Line3", 8640, 1440, 7320, 3840),                        // to the far bar
            line("Line2", 8640, 3720, 8520, 3960),                        // turns the "o" of Label3 into a diameter sign
            text("Label3", {7440, 3720, 1815, 495}, "Barres de o 6", 975),
            line("Line1", 7560, 1320, 10200, 1680).fg(colors::buttonFace), // to the straightedge
            text("Label2", {10320, 1560, 1215, 495}, "Règle", 975).fg(colors::grey),
            text("Label1", {360, 0, 5055, 2415}, form16Text(), 975),
            // The trench full of concrete, the straightedge on the two bars.
            picture("Image1", {840, 0, 10260, 6120}, art("form16_image1.svg"), 684, 408),
        },
    };

    d.onClick("Command1", steps({unloadSelf(), show("Form3")}));
    return d;
}

const PageRegistration r10(makeForm10);
const PageRegistration r13(makeForm13);
const PageRegistration r2(makeForm2);
const PageRegistration r3(makeForm3);
const PageRegistration r15(makeForm15);
const PageRegistration r16(makeForm16);

}  // namespace
}  // namespace ox
