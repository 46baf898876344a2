// Form1: the title page; its menu bar is the table of contents.
#include "engine/closeall.h"
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {


PageDef makeForm1()
{
    PageDef d{
        .name = kMainWindow,
        .caption = "Ouvrix mur de clôture",
        .client = {330, 1620, 11250, 6240},
        .background = colors::white,
        .appIcon = true,
        .elements = {
            button("Command1", {8040, 5760, 1215, 375}, "Quitter").pt(1350).tabPos(0),
            picture("Image1", {240, 240, 9240, 5745}, ":/art/shell/title.svg", 616, 383),
            label("Label1", {9480, 0, 1695, 6255},
                  " m" + blanks(15) + "u" + blanks(16) + "r" + blanks(34) + "de" + blanks(35) + "c" + blanks(13) + "l" +
                      blanks(14) + "ô" + blanks(12) + "t" + blanks(14) + "u" + blanks(13) + "r" + blanks(13) + "e")
                .clear()
                .fg(colors::yellow)
                // The yellow letters cross the blue ones: a dark outline keeps
                // both letterings readable where they meet.
                .outlined(Rgb{64, 64, 0})
                .pt(1950)
                .tabPos(2),
            label("Label19", {9480, 0, 1815, 7455}, "  O     U     V     R     I     X")
                .bg(colors::olive)
                .fg(colors::blue)
                .arial()
                .pt(4500)
                .italic()
                .framed()
                .tabPos(1)
                .cutOff(),
        },
    };
    MenuItem mur = menu("mlp", "Mur parpaing",
                        {menu("Rdp", "1ère rangée de parpaing"), menu("Mrs", "Monter les rangées suivantes"),
                         menu("Pdp", "Poteaux dans parpaing"), separator("sep2"),
                         menu("Cmangle", "Comment monter un angle à + ou à - de 90 degrés",
                              {menu("mp", "Monter les parpaings"), menu("c", "Coffrage")})});
    mur.arrayIndex = 1;
    d.menus = {
        menu("mn", "Matériel nécessaire"),
        menu("Fondation", "Fondation",
             {menu("Tlc", "Tracer les fondations"), menu("Clf", "Couler les fondations"),
              menu("Tldm", "Tracer l'emplacement du mur"), menu("App", "Attente pour poteaux")}),
        mur,
        menu("pb", "Poteaux BA "),
        menu("Csp", "Chaînage sur parpaing",
             {menu("f", "Ferraillage"), menu("Cof", "Coffrage"), menu("Cou", "Coulage")}),
        menu("Cadette", "Cadette",
             {menu("Cp", "Cadette préfa", {menu("Cof2", "Coffrage et coulage")}),
              menu("mepc", "Mise en place des cadettes")}),
        menu("pg", "Pose grillage"),
        menu("Quantité", "Quantité",
             {menu("Qfondation", "Fondation"), menu("Qparpaing", "Mur parpaing"),
              menu("Qchaînagesurparpaing", "Chaînage sur parpaing"), menu("Qcadette", "Cadette")}),
        menu("a", "?", {menu("Aide", "Aide"), menu("Apropos", "A propos de......")}),
    };

    const std::pair<const char*, const char*> leaves[] = {
        {"mn", "Form12"},   {"Tlc", "Form4"},        {"Clf", "Form10"},    {"Tldm", "Form11"},
        {"App", "Form17"},  {"Rdp", "Form23"},       {"Mrs", "Form32"},    {"Pdp", "Form37"},
        {"mp", "Form44"},   {"c", "Form43"},         {"pb", "Form12"},     {"f", "Form46"},
        {"Cof", "Form48"},  {"Cou", "Form50"},       {"Cof2", "Form55"},   {"mepc", "Form12"},
        {"pg", "Form12"},   {"Qfondation", "Form21"}, {"Qparpaing", "Form39"}, {"Qchaînagesurparpaing", "Form51"},
        {"Qcadette", "Form12"}, {"Aide", "Form12"},  {"Apropos", "Form54"},
    };
    for (auto [item, window] : leaves)
        opens(d, QString::fromUtf8(item), QString::fromUtf8(window));

    // The background, the title picture and both letterings clear the screen.
    for (const char* part : {"Form", "Image1", "Label1", "Label19"})
        d.onClick(part, [](Call& c) { closeAll(c.registry()); });
    opens(d, "Command1", "Form20");
    // A close asked by the window manager (where it offers one) asks first too.
    d.on("Form", Event::Close, steps({show("Form20")}));
    return d;
}

const PageRegistration reg(makeForm1);

}  // namespace
}  // namespace ox
