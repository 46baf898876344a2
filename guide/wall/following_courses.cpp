// Raising the courses after the first one: the chapter page Form32 "Monter
// les rangées suivantes" and its three steps. Step 1 is the corner blocks,
// Form33 (plumbing the block on itself) followed by Form34 (aligning it on
// the block below); step 2 is the ordinary blocks between the corners,
// Form35, whose link shows the pop-up Form31 "Espace"; step 3 is checking the
// level of the courses, Form36.
//
// Form31 is defined with the first course pages, which own it too: it is one
// window, and Form35 unloads it whichever page showed it.
//
// Long texts are joined from their sentences and runs of blanks; each run
// that breaks a line was tuned with the program's own layout at its label's
// width (tests/test_wall_following_courses.cpp checks it again).
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

constexpr ArtFolder art{"wall"};

// Form33.Label1, 201 characters, no run of blanks.
QString form33Text()
{
    return QStringLiteral("Etalez du mortier sur les parpaings, puis posez le parpaing d'angle, plombez-le sur "
                          "lui même sur la 1ère face, puis sur la 2ème face, et revenez sur la 1ère face pour "
                          "voir s'il n'est pas hors d'aplomb.");
}

// Form34.Label2, 397 characters: 94 + 16 blanks + 287. The run ends the
// second line, so that "Posez" opens the third.
QString form34Text()
{
    return QStringLiteral("Une fois que le parpaing est plombé sur lui même, alignez-le bien sur celui de la "
                          "1ère rangée.") +
           blanks(16) +
           QStringLiteral("Posez le fil à plomb sur la 1ère face, descendez le fil jusqu'à ce qu'il pende à 2 cm "
                          "environ sous le joint, puis alignez le parpaing sur la 2ème face. Revenez sur la 1ère "
                          "face pour la contrôler encore. Cette opération et la précédente valent pour tous les "
                          "parpaings d'angle qui suivent.");
}

// Form35.Label1, 374 characters: 156 + 10 blanks + 157 + 16 blanks + 35.
// The 10 blanks end the fifth line; "de" ends the tenth one blank short of
// the link "l'espace", which covers the 16 blanks, and "entre" opens the
// eleventh.
QString form35Text()
{
    return QStringLiteral("Etalez du mortier sur toute la rangée (ép 1,5cm environ), puis tendez fortement la "
                          "ficelle d'un angle à l'autre du mur, afin qu'elle ne fasse pas de ventre.") +
           blanks(10) +
           QStringLiteral("Prenez ensuite un parpaing et posez-le sur le mortier en alignant d'abord le bas sur "
                          "la rangée du dessous, ensuite le haut sur la ficelle tout en laissant de") +
           blanks(16) + QStringLiteral("entre votre parpaing et la ficelle.");
}

// Form36.Label1, 310 characters, no run of blanks.
QString form36Text()
{
    return QStringLiteral("Il faut contrôler le niveau de vos rangées de parpaings pour que votre mur soit beau. "
                          "Si le béton de la fondation est bien de niveau, mesurez la hauteur depuis la "
                          "fondation toutes les deux ou trois rangées, d'abord aux angles puis au milieu du "
                          "mur. Sur les murs longs, mesurez également tous les 4 ou 5 mètres.");
}

// Chapter page: three step sentences, each with its link over its gap.
PageDef makeForm32()
{
    PageDef d{
        .name = "Form32",
        .caption = "Monter les rangées suivantes",
        .client = {225, 1680, 11520, 6135},
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            underline("Line3", 9480, 2040, 10200),
            underline("Line2", 10200, 1320, 11280),
            underline("Line1", 10080, 600, 11160),
            link("Label6", {9480, 1800, 735, 255}, "niveau", CursorKind::Mouse),
            link("Label5", {10200, 1080, 1095, 255}, "parpaings", CursorKind::Mouse),
            link("Label4", {10080, 360, 1095, 255}, "parpaings", CursorKind::Mouse),
            // Step 3: "niveau" over the 15 blanks; the 20 after "des" end the first line.
            text("Label3", {7680, 1800, 3615, 495},
                 "=>" + blanks(4) + "Contrôler le" + blanks(15) + "des" + blanks(20) + "rangées de parpaings.", 975),
            // Step 2: the ordinary blocks, "parpaings" over the 29 blanks.
            text("Label2", {7680, 1080, 3735, 495},
                 "=>" + blanks(4) + "Monter le reste des" + blanks(29) + "normaux entre les angles. ", 975),
            // Step 1: the corner blocks, "parpaings" over the 30 blanks.
            text("Label1", {7680, 360, 3615, 495}, "=>" + blanks(4) + "Monter les autres" + blanks(30) + "d'angle.",
                 975),
            // A wall corner several courses high, starter bars in the corner cores.
            picture("Image1", {0, 0, 7470, 6210}, art("form32_image1.svg"), 494, 410).stretch(),
        },
    };
    fileMenuWithPrintSubmenu(
        d, "Fichier", "Imprimer",
        {{"rubriquecomplète", "Rubrique complète", {"Form32", "Form33", "Form34", "Form35", "Form31", "Form36"}},
         {"parpaingsdangle", "Parpaings d'angle...", {"Form33", "Form34"}},
         {"parpaingsnormaux", "Parpaings normaux...", {"Form35", "Form31"}},
         {"niveau", "Niveau...", {"Form36"}}},
        "sep", "f");

    opens(d, "Label4", "Form33");
    opens(d, "Label5", "Form35");
    opens(d, "Label6", "Form36");
    // Leaving the chapter page leaves its step pages open.
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

// Step 1: the corner block plumbed on its two faces.
PageDef makeForm33()
{
    PageDef d{
        .name = "Form33",
        .caption = "Monter les autres parpaings d'angles",
        .client = {225, 1395, 11520, 6150},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            // First in the tab order: Enter on the fresh page shows Form34.
            nextButton("Command2", {9960, 5640, 1335, 375}, 0),
            backButton("Command1", {8520, 5640, 1335, 375}, 1),
            line("Line2", 1080, 1320, 5760, 2760),  // Label2 -> the long front face of the upper block
            line("Line1", 8280, 840, 7200, 2880),   // Label3 -> its short end face, by the plumb line
            text("Label3", {8400, 600, 1215, 495}, "1ère face"),
            text("Label2", {120, 1080, 1215, 495}, "2ème face"),
            text("Label1", {120, 4680, 4575, 1335}, form33Text(), 975),
            // The corner of the first course, the next corner block on it and the plumb line.
            picture("Image1", {480, 0, 10335, 6135}, art("form33_image1.svg"), 689, 409),
        },
    };

    d.onClick("Command2", steps({show("Form34")}));
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

// Step 1, continued: aligning the corner block on the block below. The four
// arrow icons, each a picture of its own, point from their labels at the block.
PageDef makeForm34()
{
    const QString touches = "Quand le fil à plomb touche le parpaing" + blanks(27) + "tapez ici";
    const QString farOff = "Quand le fil à plomb est loin du parpaing" + blanks(27) + "tapez ici";
    PageDef d{
        .name = "Form34",
        .caption = "Monter les autres parpaings d'angle, Suite",
        .client = {255, 1395, 11490, 6150},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            label("Label6", {8400, 720, 2895, 495}, "Pour aligner les parpaings, tapez toujours sur la partie basse.")
                .fg(colors::blue)
                .bg(colors::buttonFace),
            picture("Image5", {2520, 960, 480, 480}, art("form34_image5.svg"), 32, 32),  // under Label4, down right
            picture("Image4", {6960, 3720, 480, 480}, art("form34_image4.svg"), 32, 32),  // over Label5, up left
            picture("Image3", {3960, 2880, 480, 480}, art("form34_image3.svg"), 32, 32),  // over Label1, up right
            picture("Image2", {6360, 600, 480, 480}, art("form34_image2.svg"), 32, 32),   // under Label3, down left
            // Where to tap: the 27 blanks put "tapez ici" on the second line.
            text("Label5", {6240, 4320, 3615, 495}, farOff).fg(colors::blue),
            text("Label1", {1920, 3360, 3615, 495}, farOff).fg(colors::blue),
            text("Label4", {840, 480, 3495, 495}, touches).fg(colors::blue),
            text("Label3", {5280, 120, 3735, 495}, touches).fg(colors::blue),
            text("Label2", {120, 4200, 5535, 1935}, form34Text(), 975),
            // The same corner, the plumb bob let down below the bed joint.
            picture("Image1", {840, 0, 10380, 6135}, art("form34_image1.svg"), 692, 409),
        },
    };

    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

// Step 2: the ordinary blocks along the string; second owner of Form31.
PageDef makeForm35()
{
    PageDef d{
        .name = "Form35",
        .caption = " Monter le reste des parpaings normaux entre les angles",
        .client = {240, 1410, 11490, 6165},
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            underline("Line1", 10440, 2520, 11400),
            link("Label2", {10440, 2280, 975, 255}, "l'espace", CursorKind::Mouse),
            text("Label1", {7800, 120, 3495, 3015}, form35Text(), 975),
            // The corner with the string tied to a stick, along the course being laid.
            picture("Image1", {0, 0, 7545, 6210}, art("form35_image1.svg"), 499, 410).stretch(),
        },
    };

    opens(d, "Label2", "Form31");
    d.onClick("Command1", steps({unload("Form31"), unloadSelf()}));
    unloadsOn(d, {"Form", "Image1", "Label1"}, {"Form31"});
    return d;
}

// Step 3: the heights to check along the wall.
PageDef makeForm36()
{
    PageDef d{
        .name = "Form36",
        .caption = "Contrôler le niveau des rangées de parpaings",
        .client = {240, 1410, 11505, 6120},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            // From one point left of Label2 to the six height marks.
            line("Line6", 3960, 5040, 8400, 4200),  // near corner
            line("Line5", 4440, 4440, 8400, 4200),  // near corner
            line("Line4", 6120, 3840, 8400, 4200),  // middle
            line("Line3", 6840, 3360, 8400, 4200),  // middle
            line("Line2", 8880, 1920, 8400, 4200),  // far corner
            line("Line1", 9360, 1800, 8400, 4200),  // far corner
            text("Label2", {8520, 4080, 1815, 375}, "Hauteur à contrôler"),
            text("Label1", {480, 480, 4575, 1935}, form36Text(), 975),
            // The long wall between its two corners, with its six height marks.
            picture("Image1", {360, 0, 10095, 6150}, art("form36_image1.svg"), 673, 410),
        },
    };

    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

const PageRegistration r32(makeForm32);
const PageRegistration r33(makeForm33);
const PageRegistration r34(makeForm34);
const PageRegistration r35(makeForm35);
const PageRegistration r36(makeForm36);

}  // namespace
}  // namespace ox
