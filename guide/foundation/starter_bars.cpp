// Starter bars for the posts: the page Form17 with its top view Form18 and
// the section page Form19. Form17 is left only by its back button (its
// "Fichier" menu holds the print entry alone); Form19 goes back to Form17.
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

// Form17.Label2, 222 characters: 214 + 8 blanks at its end.
QString form17Text()
{
    return QStringLiteral("Prenez des barres de 10mm de diamètre (4 barres par poteau) ou des barres de 14mm "
                          "(2 barres par poteau), ce qui revient au même. Coupez-les à 1m de long et "
                          "enfoncez-en 4 (ou 2) à chaque poteau, selon le choix fait.") +
           blanks(8);
}

// Form19.Label2, 155 characters: 81 + 20 blanks + 54; the run ends the line of
// the first sentence, so that the second one opens a new line.
QString form19Text()
{
    return QStringLiteral("Les attentes pour les poteaux doîvent être mises en place tous les 5m au maximum.") +
           blanks(20) + QStringLiteral("Les attentes doivent ressortir de 60cm des fondations.");
}

constexpr ArtFolder art{"foundation"};

PageDef makeForm17()
{
    PageDef d{
        .name = "Form17",
        .caption = "Attente pour poteaux",
        .client = {225, 1635, 11505, 6105},
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            // The two links stand one under the other over the picture's top left
            // corner, over no sentence.
            underline("Line1", 480, 1200, 1200, 2),
            link("Label5", {480, 960, 735, 255}, "Coupe", CursorKind::Scissors),
            // By the two dimension marks near the corner; no leader lines.
            text("Label4", {2280, 3840, 495, 255}, "10cm"),
            text("Label3", {2400, 2760, 615, 255}, "10cm"),
            // Main text, on the background to the right of the picture.
            text("Label2", {7440, 240, 3855, 1935}, form17Text(), 975),
            underline("Line6", 480, 600, 2040, 2),
            link("Label1", {480, 360, 1575, 255}, "Vue de dessus", CursorKind::Aeroplane),
            picture("Image1", {0, 0, 7065, 6180}, art("form17_image1.svg"), 467, 408).stretch(),
        },
    };
    // The print entry alone: no separator and no "Fermer".
    fileMenuPrintOnly(d, "Fichier", {"Imprimerrubric", "Imprimer rubrique", {"Form17", "Form18", "Form19"}});

    opens(d, "Label1", "Form18");
    opens(d, "Label5", "Form19");
    // The back button leaves Form19 live: only its own back button closes it.
    d.onClick("Command1", steps({unloadSelf(), unload("Form18")}));
    unloadsOn(d, {"Form"}, {"Form18"});
    return d;
}

// Top view of the corner: closes on its picture or its background, not on
// its "10cm" labels.
PageDef makeForm18()
{
    PageDef d{
        .name = "Form18",
        .caption = "Vue de dessus",
        .client = {225, 1365, 7395, 6375},
        .background = colors::white,
        .kind = WindowKind::PopUp,
        .elements = {
            // Just below the lower dimension line and just left of the left one.
            text("Label2", {2160, 4680, 615, 375}, "10cm"),
            text("Label1", {1080, 3720, 615, 495}, "10cm"),
            picture("Image1", {0, 0, 7425, 6150}, art("form18_image1.svg"), 495, 410),
        },
    };
    closesOn(d, {"Form", "Image1"});
    return d;
}

// The bars in section and along the wall; its back button returns to Form17.
PageDef makeForm19()
{
    PageDef d{
        .name = "Form19",
        .caption = "Attente pour poteaux",
        .client = {195, 1350, 11475, 6360},
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5880, 1335, 375}, 0),
            text("Label2", {5760, 3120, 5055, 975}, form19Text(), 975),
            // Above the middle of the dimension line between the two pairs of bars.
            text("Label1", {4680, 2280, 615, 255}, "500cm"),
            picture("Image2", {600, 3000, 4755, 3435}, art("form19_image2.svg"), 313, 225).stretch(),
            picture("Image1", {600, 0, 9255, 2745}, art("form19_image1.svg"), 613, 179).stretch(),
        },
    };
    d.onClick("Command1", steps({unloadSelf(), show("Form17")}));
    return d;
}

const PageRegistration r17(makeForm17);
const PageRegistration r18(makeForm18);
const PageRegistration r19(makeForm19);

}  // namespace
}  // namespace ox
