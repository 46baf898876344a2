// Posts inside the blocks: the entry page Form37 (a corner post and an
// intermediate post side by side) and its next page Form41, the post
// reinforcement over the starter bars. No links and no pop-ups; Form37's
// "Fichier" menu prints the section, either page alone, and closes the page.
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

constexpr ArtFolder art{"wall"};

// Form41.Label3, 261 characters: 117 + 20 blanks + 122 + 2 blanks at its end.
// The 20 blanks end the line of the first sentence.
QString form41Text()
{
    return QStringLiteral("Le ferraillage des poteaux doit être introduit dans les parpaings d'angle une fois "
                          "que tous les parpaings sont posés.") +
           blanks(20) +
           QStringLiteral("Coupez le ferraillage à la hauteur du mur plus 10 cm, pour qu'il soit aussi pris "
                          "dans le chaînage (voir l'étape suivante).") +
           blanks(2);
}

PageDef makeForm37()
{
    PageDef d{
        .name = "Form37",
        .caption = "Poteaux dans parpaings",
        .client = {240, 1695, 11505, 6120},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            // Over the bottom right corner of Image2; the next button takes the focus.
            nextButton("Command2", {10080, 5640, 1335, 375}, 0),
            backButton("Command1", {8640, 5640, 1335, 375}, 1),
            // The captions of the two pictures, in their top left corners.
            text("Label2", {5880, 120, 2055, 735}, "Dans les poteaux intermédiaires tous les 5m maximum.", 975)
                .fg(colors::magenta)
                .bg(colors::buttonFace),
            text("Label1", {360, 120, 1695, 255}, "Dans les angles", 975).fg(colors::magenta).bg(colors::buttonFace),
            // Intermediate post in a straight run; its right edge is cut off.
            picture("Image2", {5760, 0, 5835, 6210}, art("form37_image2.svg"), 385, 410).stretch(),
            // Corner post.
            picture("Image1", {0, 0, 5700, 6195}, art("form37_image1.svg"), 376, 409).stretch(),
        },
    };
    fileMenuWithPrintSubmenu(d, "Fichier", "Imprimer",
                             {{"rc", "Rubrique complète", {"Form37", "Form41"}},
                              {"pp", "Poteaux dans parpaings", {"Form37"}},
                              {"f", "Ferraillage", {"Form41"}}},
                             "sep", "fe");

    // The next page opens over this one, which stays open.
    d.onClick("Command2", steps({show("Form41")}));
    // Leaving the page leaves Form41 open.
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

// The post reinforcement cage over the starter bars. The two leader lines are
// drawn in the picture; each annotation stands just above the horizontal end
// of its own.
PageDef makeForm41()
{
    PageDef d{
        .name = "Form41",
        .caption = "Ferraillage",
        .client = {240, 1410, 11505, 6420},
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5880, 1335, 375}, 0),
            text("Label3", {7800, 240, 3615, 2175}, form41Text(), 975),
            line("Line1", 6240, 2640, 6360, 2520),  // turns the "o" of "o10" into a diameter sign
            text("Label2", {5160, 3000, 1935, 615}, "Attente pour poteaux ancrée dans le béton de fondation"),
            // The three blanks end the first line, so that "4 barres de  o10" stands on the second.
            text("Label1", {5160, 2280, 2295, 495}, "Ferraillage pour poteaux" + blanks(3) + "4 barres de  o10"),
            // Starts above and left of the client area, so that its top and left edges are cut off.
            picture("Image1", {-120, -120, 7575, 6540}, art("form41_image1.svg"), 501, 432).stretch(),
        },
    };
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

const PageRegistration r37(makeForm37);
const PageRegistration r41(makeForm41);

}  // namespace
}  // namespace ox
