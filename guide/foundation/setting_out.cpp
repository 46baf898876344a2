// Setting-out section of the foundation guide: the chapter page
// Form4 "Tracer les fondations" and its three steps, each a guide page that
// its step link shows: Form5 (profile boards) with its top view Form7, Form6
// (strings) with its top view Form8, and Form9 (trenches).
//
// Long texts join their sentences and runs of blanks; every run that acts as
// a line break was tuned with the program's own layout, so that the next
// sentence starts at the left edge of a new line
// (tests/test_foundation_setting_out.cpp checks it again).
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

constexpr ArtFolder art{"foundation"};

// Form5.Label2, 297 characters: 129 + 31 blanks + 137.
QString form5Text()
{
    return QStringLiteral("Pour mettre les chaises en place, il vous suffit d'enfoncer en terre des chevrons "
                          "de 80 cm de long, à environ 80 cm d'intervalle.") +
           blanks(31) +
           QStringLiteral("Prenez alors des planches longues d'environ 1 m et clouez-les de niveau sur les "
                          "chevrons, à vingt ou trente centimètres au-dessus du sol.");
}

// Form6.Label2, 500 characters: 199 + 36 blanks + 265.
QString form6MainText()
{
    return QStringLiteral("Pour déterminer l'emplacement de vos fondations, il faut tendre des ficelles suivant "
                          "l'axe des bornes qui délimitent le terrain, en plantant dans les planches des clous "
                          "sur lesquels vous les nouerez.") +
           blanks(36) +
           QStringLiteral("Prenez ensuite un mètre et, à l'aide d'un crayon, marquez sur les planches la largeur "
                          "de vos fondations (largeur minimale des fondations : 40 cm), puis plantez des clous à "
                          "ces repères pour y tendre et y attacher les ficelles qui donneront la largeur des "
                          "fondations.");
}

// Form6.Label3, 168 characters, no long run of blanks.
QString form6PartyWallText()
{
    return QStringLiteral("Si vos murs de clôture sont destinés à être mitoyen. Les bornes qui fixent les limites "
                          "de votre terrain vous donnent l'axe des fondations, et donc aussi l'axe des murs.");
}

// Form9.Label1, 206 characters: the question (59) + 55 blanks + the answer (92).
QString form9QuestionText()
{
    return QStringLiteral("Pourquoi faut-il des fondations pour toutes constructions ?") + blanks(55) +
           QStringLiteral("Elles résistent à la poussée et empêchent ainsi les constructions de s'enfoncer "
                          "dans le sol.");
}

// Form9.Label2, 436 characters: 148 + 44 blanks + 112 + 43 blanks + 89.
QString form9MainText()
{
    return QStringLiteral("Les fondations doivent être hors gel, c'est-à-dire descendre sous la profondeur du "
                          "gel ; le service géologique de la région vous dira la profondeur.") +
           blanks(44) +
           QStringLiteral("Creusez des fouilles d'une largeur de 40 cm ; pour un mur de clôture, une profondeur "
                          "de 40 cm suffit en général.") +
           blanks(43) +
           QStringLiteral("Nettoyez bien vos fouilles et ne laissez pas de mottes de terre sur le fond de "
                          "celles-ci.");
}

// Chapter page: three step sentences, each with its link word over its gap.
PageDef makeForm4()
{
    PageDef d{
        .name = "Form4",
        .caption = "Tracer les fondations",
        .client = {210, 1635, 11490, 6120},
        .background = colors::buttonFace,
        .appIcon = true,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5520, 1335, 375}, 6),
            // L-shaped strip set out with a corner profile board and two end boards.
            picture("Image1", {0, 0, 7350, 6120}, art("form4_image1.svg"), 486, 404).stretch(),
            underline("Line3", 9480, 1080, 10200),
            underline("Line2", 9120, 720, 9840),
            underline("Line1", 9120, 360, 9840),
            link("Label8", {9480, 840, 855, 255}, "fouilles.", CursorKind::Mouse),
            link("Label7", {9120, 480, 735, 255}, "ficelles", CursorKind::Mouse),
            link("Label6", {9120, 120, 855, 255}, "chaises", CursorKind::Mouse),
            // Step 3: "Terrasser les" runs on into "fouilles.".
            text("Label3", {7560, 840, 2055, 255}, "=>" + blanks(4) + "Terrasser les ", 975),
            // Step 2: "ficelles" over the gap of 14 blanks.
            text("Label2", {7560, 480, 3975, 375},
                 "=>" + blanks(4) + "Mettre les" + blanks(14) + "sur les chaises." + blanks(13), 975),
            // Step 1: "chaises" over the gap of 15 blanks.
            text("Label1", {7560, 120, 3375, 255}, "=>" + blanks(4) + "Mettre les" + blanks(15) + "en place.", 975),
        },
    };
    fileMenuWithPrintSubmenu(d, "Fichier", "Imprimer",
                             {{"Rubriccomplète", "Rubrique complète",
                               {"Form4", "Form5", "Form7", "Form6", "Form8", "Form9", "Form12"}},
                              {"Mettreleschaises", "Mettre les chaises", {"Form5", "Form7"}},
                              {"Mettrelesficelles", "Mettre les ficelles", {"Form6", "Form8"}},
                              {"Terrasselesfouilles", "Terrasser les fouilles", {"Form9"}}},
                             "sep", "f");

    opens(d, "Label6", "Form5");
    opens(d, "Label7", "Form6");
    opens(d, "Label8", "Form9");
    // The notice Form12 is treated as a pop-up of this page, without being shown by it.
    d.onClick("Command1", steps({unloadSelf(), unload("Form12")}));
    unloadsOn(d, {"Form"}, {"Form12"});
    return d;
}

// Step 1: the profile boards.
PageDef makeForm5()
{
    PageDef d{
        .name = "Form5",
        .caption = "Mettre les chaises en place",
        .client = {195, 1365, 11475, 6090},
        .appIcon = true,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 2),
            underline("Line1", 240, 480, 1800, 2),
            link("Label3", {240, 240, 1575, 255}, "Vue de dessus", CursorKind::Aeroplane),
            text("Label2", {7320, 240, 3975, 3255}, form5Text(), 975),
            // Beside the bracket that marks the height of the front board above the ground.
            text("Label1", {600, 3480, 495, 255}, "30cm"),
            picture("Image1", {0, 0, 7020, 6195}, art("form5_image1.svg"), 464, 409).stretch(),
        },
    };

    opens(d, "Label3", "Form7");
    d.onClick("Command1", steps({show("Form4"), unloadSelf(), unload("Form7")}));
    unloadsOn(d, {"Form"}, {"Form7"});
    return d;
}

// Top view of the corner profile board; closes on its picture only.
PageDef makeForm7()
{
    PageDef d{
        .name = "Form7",
        .caption = "Vue de dessus",
        .client = {255, 1350, 7005, 6090},
        .background = colors::white,
        .appIcon = true,
        .kind = WindowKind::PopUp,
        .elements = {
            text("Label3", {3480, 3000, 2295, 495}, "Borne délimitant le terrain"),
            text("Label2", {2640, 1800, 3975, 495}, "Planche à clouer de niveau sur les chevrons"),
            text("Label1", {3120, 360, 2895, 495}, "Chevrons à enfoncer dans le sol"),
            line("Line3", 1560, 2760, 2640, 2040),  // Label2 -> the vertical board
            line("Line2", 1920, 1200, 3120, 600),   // Label1 -> the upper stake
            line("Line1", 2760, 3840, 3480, 3240),  // Label3 -> the boundary marker
            picture("Image1", {-120, 0, 8010, 6090}, art("form7_image1.svg"), 534, 406),
        },
    };

    closesOn(d, {"Image1"});
    return d;
}

// Step 2: the strings.
PageDef makeForm6()
{
    PageDef d{
        .name = "Form6",
        .caption = "Mettre les ficelles",
        .client = {195, 1350, 11475, 6105},
        .appIcon = true,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command2", {10080, 5640, 1335, 375}, 3),
            underline("Line1", 240, 480, 1800, 2),
            text("Label3", {7440, 4080, 3855, 1335}, form6PartyWallText(), 975),
            text("Label2", {7440, 240, 3975, 3615}, form6MainText(), 975),
            link("Label1", {240, 240, 1695, 255}, "Vue de dessus", CursorKind::Aeroplane),
            picture("Image1", {-120, 0, 7275, 6210}, art("form6_image1.svg"), 481, 410).stretch(),
        },
    };

    opens(d, "Label1", "Form8");
    d.onClick("Command2", steps({show("Form4"), unloadSelf(), unload("Form8")}));
    unloadsOn(d, {"Form"}, {"Form8"});
    return d;
}

// Top view of the strings, 40 cm apart; closes on its picture only. The
// picture leaves a strip of background 75 twips high along the bottom.
PageDef makeForm8()
{
    PageDef d{
        .name = "Form8",
        .caption = "Vue de dessus",
        .client = {240, 1335, 7200, 6105},
        .background = colors::white,
        .appIcon = true,
        .kind = WindowKind::PopUp,
        .elements = {
            text("Label4", {3360, 5520, 1215, 255}, "Clou"),
            line("Line13", 2400, 5280, 3240, 5640),  // Label4 -> a nail on the lower board
            line("Line12", 1680, 3960, 1440, 4200),  // tick, lower end of the vertical dimension
            line("Line11", 1680, 1920, 1440, 2160),  // tick, upper end of the vertical dimension
            line("Line10", 2520, 4560, 2280, 4800),  // tick, left end of the horizontal dimension
            line("Line9", 4440, 4560, 4200, 4800),   // tick, right end of the horizontal dimension
            line("Line8", 3720, 4680, 4320, 4680),   // Label3 -> the right-hand vertical string
            line("Line7", 3000, 4680, 2400, 4680),   // Label3 -> the left-hand vertical string
            line("Line6", 1560, 3240, 1560, 4080),   // Label2 -> the lower horizontal string
            line("Line5", 1560, 2040, 1560, 2880),   // the upper horizontal string -> Label2
            text("Label3", {3120, 4560, 615, 255}, "40 cm"),
            text("Label2", {1320, 3000, 735, 255}, "40 cm"),
            text("Label1", {2520, 840, 1575, 495}, "Ficelle à tendre entre les chaises"),
            // The four leaders start at one point on the lower edge of Label1.
            line("Line4", 3120, 1320, 3360, 2040),  // -> the upper horizontal string
            line("Line3", 3120, 1320, 4320, 2760),  // -> the right-hand vertical string
            line("Line2", 3120, 1320, 3120, 4080),  // -> the lower horizontal string
            line("Line1", 3120, 1320, 2400, 2880),  // -> the left-hand vertical string
            picture("Image1", {-240, 0, 8400, 6030}, art("form8_image1.svg"), 560, 402),
        },
    };

    closesOn(d, {"Image1"});
    return d;
}

// Step 3: the trenches. Only the back button does anything.
PageDef makeForm9()
{
    PageDef d{
        .name = "Form9",
        .caption = "Terrasser les fouilles",
        .client = {225, 1350, 11475, 6120},
        .background = colors::white,
        .appIcon = true,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            line("Line3", 3120, 4920, 3000, 4920),  // arrowhead of Line1
            line("Line2", 3120, 4920, 3120, 5040),  // arrowhead of Line1
            line("Line1", 3120, 4920, 1680, 5520),  // Label3 -> the bottom of the trench
            text("Label3", {120, 5520, 3495, 255}, "Contrôler le niveau des fouilles.", 975),
            text("Label1", {120, 120, 5175, 1095}, form9QuestionText(), 975),
            text("Label2", {7320, 2760, 3855, 2895}, form9MainText(), 975),
            picture("Image1", {1440, 0, 10080, 6135}, art("form9_image1.svg"), 672, 409),
        },
    };

    d.onClick("Command1", steps({show("Form4"), unloadSelf()}));
    return d;
}

const PageRegistration r4(makeForm4);
const PageRegistration r5(makeForm5);
const PageRegistration r6(makeForm6);
const PageRegistration r7(makeForm7);
const PageRegistration r8(makeForm8);
const PageRegistration r9(makeForm9);

}  // namespace
}  // namespace ox
