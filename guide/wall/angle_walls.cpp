// Corners at more or less than 90 degrees, from the corner submenu of
// "Mur parpaing": laying the blocks, Form44 with its continuation Form42
// (the corner stays open around the starter bars), and the formwork that
// closes such a corner, Form43 with its comment pop-up Form45.
//
// Form44's next button comes first in the tab order, so that Enter on a
// freshly shown Form44 opens Form42. Form43 unloads itself before its pop-up
// on its back button.
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

constexpr ArtFolder art{"wall"};

// Form42.Label4, 177 characters, without runs of blanks.
QString form42Text()
{
    return QStringLiteral("Posez un demi parpaing à environ 5cm des attentes et plombez-le sur lui-même. "
                          "Prenez un parpaing entier, posez-le à sa suite et garnissez le joint pour qu'ils "
                          "tiennent ensemble.");
}

// Form45.Label1, 691 characters: three steps, each opened by "_ ".
// 128 + 2 blanks + 57 + 30 blanks + 118 + 85 blanks + 89 + 130 blanks + 52.
// The 30 blanks end the line of the second sentence; the 85 and the 130 each
// leave an empty line before the next step. 15 lines of the label's 16.
QString form45Text()
{
    return QStringLiteral("_ Mettez en place la 1ère planche en la laissant dépasser de l'angle, clouez-la dans "
                          "les joints pour qu'elle tienne toute seule.") +
           blanks(2) + QStringLiteral("Placez la planche qui ferme la partie arrière de l'angle.") + blanks(30) +
           QStringLiteral("Percez les parpaings d'une face à l'autre pour passer les tiges des serre joints, puis "
                          "serrez-les contre les planches.") +
           blanks(85) +
           QStringLiteral("_ Posez la 2ème planche et procédez de même. Clouez ensuite les planches l'une à "
                          "l'autre.") +
           blanks(130) + QStringLiteral("_ Enfin, bloquez l'angle avec de longs serre joints.");
}

// Entry page: the two walls with the open corner.
PageDef makeForm44()
{
    PageDef d{
        .name = "Form44",
        .caption = "Monter les parpaings",
        .client = {270, 1725, 11475, 6360},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command2", {8400, 5760, 1335, 375}, 1),
            nextButton("Command1", {9960, 5760, 1335, 375}, 0),
            // Over the blank top left corner of the picture.
            text("Label4", {120, 240, 3975, 1095},
                 "Les angles supérieurs ou inférieurs à 90 degrés doivent rester ouvert pour pouvoir les réaliser "
                 "en béton armé.",
                 975),
            line("Line8", 5160, 1800, 6000, 480),  // to the top course of the left wall
            line("Line7", 6000, 480, 7080, 1440),  // to the top course of the right wall
            text("Label3", {5520, 240, 1215, 255}, "Parpaings", 975),
            line("Line6", 6120, 4080, 8880, 4920),  // to a starter bar
            line("Line5", 6240, 3960, 8880, 4920),  // to a starter bar
            line("Line4", 6120, 4560, 8880, 4920),  // to a starter bar
            line("Line3", 6360, 4440, 8880, 4920),  // to a starter bar
            line("Line2", 6120, 4800, 4200, 5640),  // to a blue marking line at the corner
            line("Line1", 5880, 4680, 4200, 5640),  // to the other marking line
            text("Label2", {6720, 4920, 4695, 495}, "Attentes ancrées dans le béton de fondation", 975),
            text("Label1", {3000, 5640, 3255, 375}, "Traçage bleu sur fondation", 975),
            // Two walls stopping short of the corner around four starter bars.
            picture("Image1", {480, 600, 10350, 4575}, art("form44_image1.svg"), 690, 305),
        },
    };
    fileMenuWithPrintSubmenu(d, "f", "i",
                             {{"rc", "Rubrique complète", {"Form44", "Form42"}},
                              {"mp", "Monter les parpaings", {"Form44"}},
                              {"mps", "Monter les parpaings suite", {"Form42"}}},
                             "sep", "fe");

    // Form44 stays open beneath the following page.
    opens(d, "Command1", "Form42");
    // Leaving the page leaves Form42 open.
    d.onClick("Command2", steps({unloadSelf()}));
    return d;
}

// Continuation: the half block set and plumbed beside the starter bars.
PageDef makeForm42()
{
    PageDef d{
        .name = "Form42",
        .caption = "Monter les parpaings",
        .client = {225, 1425, 11505, 6405},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5880, 1335, 375}, 0),
            text("Label5", {120, 3960, 2895, 855}, "Réalisez la même opération de l'autre côté de l'angle.", 975),
            text("Label4", {120, 120, 2775, 1935}, form42Text(), 975),
            line("Line6", 4080, 960, 5520, 720),   // to a starter bar
            line("Line5", 3480, 720, 5520, 720),   // to a starter bar
            line("Line4", 3840, 360, 5520, 720),   // to a starter bar
            line("Line3", 3120, 360, 5520, 720),   // to a starter bar
            text("Label3", {5640, 480, 1215, 495}, "Attentes ", 975),
            line("Line2", 6480, 3480, 8760, 3960),  // from the joint to "Joint "
            line("Line1", 5040, 5520, 3840, 5400),  // to where the marking lines meet
            text("Label2", {8880, 3840, 615, 375}, "Joint ", 975),
            text("Label1", {5160, 5400, 3375, 375}, "Angle de plus de 90 degrés", 975),
            // The half block 5 cm from the bars, plumbed, and the whole block behind it.
            picture("Image1", {720, 0, 10335, 6150}, art("form42_image1.svg"), 689, 410),
        },
    };
    // Shows no other page.
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

// Entry page: the formwork of the open corner, owner of the pop-up Form45.
PageDef makeForm43()
{
    PageDef d{
        .name = "Form43",
        .caption = "Coffrage",
        .client = {240, 1710, 11490, 6405},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5880, 1335, 375}, 0),
            underline("Line6", 1560, 3000, 240, 2),
            // Partly over the left edge of the picture.
            link("Label6", {240, 2760, 1455, 255}, "Commentaire", CursorKind::Mouse),
            line("Line5", 5760, 2160, 10560, 1800),  // from "Clou" to the nails on the corner's edge
            text("Label5", {10680, 1680, 735, 375}, "Clou", 975).fg(colors::red),
            line("Line4", 9960, 4680, 7800, 5160),  // from "serre joint" to a clamp
            text("Label4", {10080, 4560, 1215, 375}, "serre joint", 975).fg(colors::magenta),
            line("Line3", 5280, 5880, 2520, 6000),  // to the left-hand board
            line("Line2", 7680, 6000, 6240, 5640),  // to the right-hand board
            line("Line1", 5520, 480, 4560, 240),    // from Label2's text to the back board
            // Each annotation in the colour of what it names.
            text("Label3", {840, 5760, 1815, 495}, "2ème planche à mettre en place", 975).fg(colors::lightOrange),
            text("Label2", {600, 0, 3975, 495},
                 "Planche pour boucher la partie arrière de l'angle serrée par les serre joints.", 975)
                .fg(colors::orange),
            text("Label1", {7920, 5760, 1815, 495}, "1ère planche à mettre en place", 975).fg(colors::lightOrange),
            // The open corner closed by boards, nails and clamps.
            picture("Image1", {480, 0, 10335, 6390}, art("form43_image1.svg"), 689, 426),
        },
    };
    fileMenuWithPrintSubmenu(d, "f", "i", {{"rc", "Rubrique complète", {"Form43"}}}, "sep", "fe");

    opens(d, "Label6", "Form45");
    // The page goes first, then its pop-up.
    d.onClick("Command1", steps({unloadSelf(), unload("Form45")}));
    unloadsOn(d, {"Form", "Image1"}, {"Form45"});
    return d;
}

// Pop-up of Form43: the steps of the formwork in words; any click inside it
// closes it.
PageDef makeForm45()
{
    PageDef d{
        .name = "Form45",
        .caption = "Commentaire",
        .client = {240, 1440, 4575, 6660},
        .kind = WindowKind::PopUp,
        .elements = {
            text("Label1", {120, 120, 4335, 3855}, form45Text(), 975),
        },
    };
    closesOn(d, {"Form", "Label1"});
    return d;
}

const PageRegistration r44(makeForm44);
const PageRegistration r42(makeForm42);
const PageRegistration r43(makeForm43);
const PageRegistration r45(makeForm45);

}  // namespace
}  // namespace ox
