// Marking the wall on the poured foundation: the page Form11 and its top
// view Form14. Form11 is the only window with a Load handler: a Form14 left
// over from an earlier visit (Form11 closed with "Fermer" while its top view
// was open, or a print that created it hidden) is unloaded as Form11 is made.
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

// Form11.Label2, 490 characters: 148 + 26 blanks + 120 + 34 blanks + 127 + 2
// blanks + 33. Each long run ends its line at the label's width, so that the
// next sentence opens a new line.
QString form11Text()
{
    return QStringLiteral("Tracez 2cm sur les planches, enfoncez des clous et tendez une autre ficelle. "
                          "Vérifiez bien qu'elle est parallèle à la ficelle dans l'axe des bornes.") +
           blanks(26) +
           QStringLiteral("Cette réserve de 2cm permettra d'enduire le mur fini, sans mordre sur le terrain du "
                          "voisin : il n'y aura pas de litiges.") +
           blanks(34) +
           QStringLiteral("Ceci fait, reportez l'alignement de la ficelle d'aplomb sur la fondation en plusieurs "
                          "points, avec un niveau ou un fil à plomb.") +
           QStringLiteral("  Tracez ensuite au cordeau (bleu).");
}

constexpr ArtFolder art{"foundation"};

PageDef makeForm11()
{
    PageDef d{
        .name = "Form11",
        .caption = "Tracer l'emplacement des murs et mise en place des attentes pour poteaux dans parpaings",
        .client = {135, 1620, 11490, 6165},
        .appIcon = true,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            // Main text, to the right of the picture.
            text("Label2", {7680, 360, 3495, 3975}, form11Text(), 975),
            underline("Line6", 480, 480, 2040, 2),
            // Over the empty upper left part of the picture.
            link("Label1", {480, 240, 1575, 255}, "Vue de dessus", CursorKind::Aeroplane),
            picture("Image1", {-120, 0, 7350, 6150}, art("form11_image1.svg"), 486, 406).stretch(),
        },
    };
    fileMenuWithPrintEntry(d, "Fichier", {"Imprimerrubric", "Imprimer rubrique", {"Form11", "Form14"}}, "sep", "f");

    // A top view still live from an earlier visit goes as the page is created,
    // before the page is shown; nothing else on the page but its back button
    // closes the top view.
    unloadsOnLoad(d, {"Form14"});
    opens(d, "Label1", "Form14");
    d.onClick("Command1", steps({unloadSelf(), unload("Form14")}));
    return d;
}

// Top view of the corner: closes on its picture only. The picture runs past
// the right edge and leaves a bare strip of background along the bottom.
PageDef makeForm14()
{
    PageDef d{
        .name = "Form14",
        .caption = "Vue de dessus",
        .client = {210, 1350, 7185, 6435},
        .background = colors::white,
        .kind = WindowKind::PopUp,
        .elements = {
            line("Line1", 3000, 3600, 3720, 3120).fg(colors::red),  // Label3 -> the spirit level
            text("Label3", {3840, 2880, 855, 255}, "Niveau", 975).fg(colors::red),
            // Beside the dimension marks under the bottom board and left of the left-hand board.
            text("Label2", {2640, 5640, 375, 255}, "2cm"),
            text("Label1", {360, 3720, 495, 255}, "2cm"),
            picture("Image1", {0, 0, 7305, 6120}, art("form14_image1.svg"), 487, 408),
        },
    };
    closesOn(d, {"Image1"});
    return d;
}

const PageRegistration r11(makeForm11);
const PageRegistration r14(makeForm14);

}  // namespace
}  // namespace ox
