// The small windows of the shell: the under-construction notice, the quit
// dialog and the about window.
#include "engine/closeall.h"
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

PageDef makeForm12()
{
    PageDef d{
        .name = "Form12",
        .client = {3750, 3870, 4455, 930},
        .background = colors::buttonFace,
        .appIcon = true,
        .elements = {
            label("Label1", {240, 0, 3975, 855}, "En construction").pt(2400),
        },
    };
    d.menus = {menu("Fichier", "")};
    closesOn(d, {"Form", "Label1"});
    return d;
}

PageDef makeForm20()
{
    PageDef d{
        .name = "Form20",
        .client = {3150, 3690, 4680, 1665},
        .background = colors::grey,
        .elements = {
            button("Command2", {720, 1080, 1095, 375}, "OK").pt(975).tabPos(2),
            button("Command1", {2880, 1080, 1095, 375}, "Annuler").pt(975).tabPos(1),
            picture("Image1", {120, 0, 480, 480}, ":/icons/question.svg", 32, 32),
            label("Label1", {360, 480, 4335, 375}, "Voulez-vous réellement quitter Ouvrix ?").pt(975).clear(),
        },
    };
    // "OK": every other window goes (this dialog too, while its handler
    // runs), then the main window, then the program ends.
    d.onClick("Command2", [](Call& c) {
        closeAll(c.registry());
        c.unload(kMainWindow);
        c.registry().endProgram();
    });
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

PageDef makeForm54()
{
    PageDef d{
        .name = "Form54",
        .caption = "A propos",
        .client = {1935, 2190, 6645, 4650},
        .elements = {
            button("Command1", {5160, 4080, 1095, 375}, "Fermer").pt(975).normalWeight().tabPos(0),
            picture("Image3", {2400, 3000, 1620, 1500}, ":/art/shell/hammer.svg", 108, 100),
            picture("Image1", {840, 840, 480, 480}, ":/icons/app.svg", 32, 32),
            // The framed box: the runs of blanks set the contact line (30
            // characters) a few lines down inside it.
            label("Label1", {720, 240, 5175, 2175}, blanks(366) + "Renseignements : votre vendeur" + blanks(109))
                .bg(colors::buttonFace)
                .framed()
                .tabPos(2),
            label("Label3", {600, 2520, 5055, 495}, "TOUS DROITS RÉSERVÉS" + blanks(22))
                .pt(1800)
                .italic()
                .fg(colors::red)
                .clear()
                .tabPos(1),
        },
    };
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

const PageRegistration r12(makeForm12);
const PageRegistration r20(makeForm20);
const PageRegistration r54(makeForm54);

}  // namespace
}  // namespace ox
