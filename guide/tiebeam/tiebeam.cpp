// The tie beam on the top course, in three steps, each its own entry page:
// laying the reinforcement, Form46 with its close-up Form47; the formwork,
// Form48 with its levelling pop-up Form49; pouring, Form50. The pages do not
// lead to one another, carry no menu and are never printed. Every label is
// bold 9.75 pt unless it says otherwise.
//
// Long texts are joined from their sentences and runs of blanks; each run
// that acts as a line break was tuned with the program's own layout at its
// label's width, so that the next sentence opens a new line at the left edge.
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

constexpr ArtFolder art{"tiebeam"};

// Form46.Label2, 693 characters: 134 + 22 blanks + 114 + 63 blanks + 179 +
// 89 blanks + 92. The 63 and 89 blanks also leave an empty line between the
// paragraphs.
QString form46Text()
{
    return QStringLiteral("Déposer le ferraillage sur la rangée de parpaings. Faites chevaucher les longueurs "
                          "sur 60 cm, puis liez-les bien au fil de fer recuit.") +
           blanks(22) +
           QStringLiteral("Mettez dans les angles des équerres en barre de 10 mm de 1 m de long pliées à 90°, "
                          "et attachez-les au ferraillage.") +
           blanks(63) +
           QStringLiteral("Pour un mur plus haut, le ferraillage du chaînage doit être de 4 barres de 10 mm de "
                          "diamètre, d'une section de 15 cm sur 10 cm, et chaque angle aura 4 équerres en "
                          "barres de 10 mm.") +
           blanks(89) +
           QStringLiteral("Comme d'habitude, ces ferraillages se vendent tout faits chez les fournisseurs de "
                          "matériaux.");
}

// Form48.Label1, 322 characters: 186 + 26 blanks + "Ensuite, réglez leur" +
// 15 blanks + 75. The 26 blanks end the line, and the link "niveau" covers
// the 15 blanks.
QString form48Text()
{
    return QStringLiteral("Pour réaliser votre coffrage, il vous suffit de prendre des planches de 20, de les "
                          "laisser dépasser de 10 cm au-dessus des parpaings, puis de les serrer à chaque "
                          "bout par un serre-joint.") +
           blanks(26) + QStringLiteral("Ensuite, réglez leur") + blanks(15) +
           QStringLiteral("et finissez de les serrer. Pour une longueur de 4 m, prenez 5 serre-joints.");
}

// Form50.Label1, 426 characters: 177 + 2 blanks + 247.
QString form50Text()
{
    return QStringLiteral("Lors du coulage des poteaux et du chaînage, réalisez un béton plutôt crémeux que trop "
                          "liquide. Pour que le dessus du chaînage soit bien lisse, il vous suffit de procéder "
                          "ainsi :") +
           blanks(2) +
           QStringLiteral("laissez le béton du chaînage à 3 cm sous le haut des planches, puis remplissez ces 3 "
                          "cm de mortier, que vous talocherez en appuyant la taloche sur les deux planches, pour "
                          "que la surface soit bien plane. Enfin, lissez toute la surface à la truelle.");
}

// Step 1: the reinforcement cage on the top course; owner of Form47.
PageDef makeForm46()
{
    PageDef d{
        .name = "Form46",
        .caption = "Ferraillage du chaînage",
        .client = {225, 1365, 11505, 6465},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 6000, 1335, 375}, 0),
            // A note box over the top of the picture.
            text("Label3", {3840, 120, 4335, 735},
                 "Si vous voulez mettre du grillage, scellez les piquets dans les parpaings avant de réaliser "
                 "cette opération.",
                 975)
                .bg(colors::buttonFace),
            // Main text, over the left part of the picture.
            text("Label2", {120, 120, 3255, 5415}, form46Text(), 975),
            underline("Line1", 10200, 360, 10800, 2),
            link("Label1", {10200, 120, 615, 255}, "Zoom", CursorKind::Mouse),
            // The wall's top course with the cage, the corner brackets and the post bars;
            // its top 240 twips lie above the client area.
            picture("Image1", {600, -240, 10500, 6660}, art("form46_image1.svg"), 700, 444),
        },
    };

    opens(d, "Label1", "Form47");
    // The page goes first, then its pop-up.
    d.onClick("Command1", steps({unloadSelf(), unload("Form47")}));
    unloadsOn(d, {"Form", "Image1", "Label2"}, {"Form47"});
    return d;
}

// Pop-up of Form46: the corner close up.
PageDef makeForm47()
{
    PageDef d{
        .name = "Form47",
        .caption = "Zoom",
        .client = {225, 1380, 7785, 6435},
        .background = colors::white,
        .kind = WindowKind::PopUp,
        .elements = {
            line("Line3", 6720, 1560, 6960, 3000),  // to a long bar of the cage
            line("Line2", 3600, 2280, 4560, 600),   // to the lower bracket
            line("Line1", 4560, 600, 3600, 960),    // to the upper bracket
            text("Label2", {5280, 1200, 2535, 495}, "Armature pour chaînage", 975),
            text("Label1", {4560, 360, 2895, 375}, "Equerres en barres de 10", 975),
            // Starts left of the client area and runs past its right and bottom edges.
            picture("Image1", {-720, 0, 8595, 6690}, art("form47_image1.svg"), 573, 446),
        },
    };
    // The annotation labels leave it open.
    closesOn(d, {"Form", "Image1"});
    return d;
}

// Step 2: the formwork of two boards and clamps; owner of Form49.
PageDef makeForm48()
{
    PageDef d{
        .name = "Form48",
        .caption = "Coffrage",
        .client = {240, 1380, 11445, 6435},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5880, 1335, 375}, 0),
            underline("Line1", 3120, 1560, 3840),
            // Over the gap of 15 blanks of the main text.
            link("Label4", {3120, 1320, 735, 255}, "niveau", CursorKind::Mouse).italic(),
            line("Line4", 2160, 4320, 1200, 3240),  // to a clamp
            line("Line3", 4680, 3840, 3360, 2520),  // to the near board
            line("Line2", 3360, 2520, 6360, 2160),  // to the far board
            text("Label3", {240, 3000, 1215, 255}, "Serre-joint", 975),
            text("Label2", {480, 2280, 2895, 255}, "Planches de 20 cm de large", 975),
            // Main text, over the top left part of the picture; a click on it leaves
            // the pop-up open.
            text("Label1", {1080, 120, 4335, 1935}, form48Text(), 975),
            picture("Image1", {360, 120, 10740, 6135}, art("form48_image1.svg"), 716, 409),
        },
    };

    opens(d, "Label4", "Form49");
    d.onClick("Command1", steps({unloadSelf(), unload("Form49")}));
    unloadsOn(d, {"Form", "Image1"}, {"Form49"});
    return d;
}

// Pop-up of Form48: levelling the two boards, in two sections. It opens
// higher and taller than its page and closes on any click.
PageDef makeForm49()
{
    PageDef d{
        .name = "Form49",
        .caption = "Niveau",
        .client = {210, 885, 11370, 7470},
        .background = colors::white,
        .kind = WindowKind::PopUp,
        .elements = {
            // Under the right section, then under the left one.
            text("Label2", {6840, 6480, 4095, 735},
                 "Mettez le niveau à chaque extrêmité de la planche et réglez la 2ème planche sur celle-ci.", 975),
            text("Label1", {1440, 6480, 3735, 615}, "Posez le niveau sur la 1ère planche et mettez-la de niveau.",
                 975),
            picture("Image1", {360, 0, 10590, 6030}, art("form49_image1.svg"), 706, 402),
        },
    };
    closesOn(d, {"Form", "Image1", "Label1", "Label2"});
    return d;
}

// Step 3: pouring the concrete and the mortar top. Only its back button acts.
PageDef makeForm50()
{
    PageDef d{
        .name = "Form50",
        .caption = "Coulage",
        .client = {270, 1350, 11460, 6960},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 6480, 1335, 375}, 0),
            // Its top part lies over the blank bottom of the picture.
            text("Label1", {360, 5280, 9495, 1575}, form50Text(), 975),
            picture("Image1", {360, 0, 10260, 6090}, art("form50_image1.svg"), 684, 406),
        },
    };
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

const PageRegistration r46(makeForm46);
const PageRegistration r47(makeForm47);
const PageRegistration r48(makeForm48);
const PageRegistration r49(makeForm49);
const PageRegistration r50(makeForm50);

}  // namespace
}  // namespace ox
