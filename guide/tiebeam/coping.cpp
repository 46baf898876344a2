// Pouring the tie beam under precast coping: the page Form55 "Cadette
// préfa" and its two pop-ups, Form56 (a close-up of the formwork at the
// corner) and the untitled Form38 (the raised middle in section). Each of the
// three prints itself from its own "Fichier" menu; the names of the menu
// items are each window's own.
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

constexpr ArtFolder art{"tiebeam"};

// Form55.Label2, 420 characters: 96 + 2 blanks + 199 + 12 blanks + "." + 4
// blanks + 106. "au" ends the sixth line one blank short of the link
// "milieu", which covers the 12 blanks; the 4 blanks after the full stop end
// that line, so that the last sentence opens the seventh.
QString form55Text()
{
    return QStringLiteral("Remplissez complètement votre chaînage à ras des planches avec du béton dosé à 350 "
                          "K/m3 de béton") +
           QStringLiteral("  sans oublier le ferraillage. Vibrez bien le béton en tapant sur les planches à coups "
                          "de marteau, tout le long du coffrage. Cela fait, dressez grossièrement le béton en le "
                          "laissant un peu plus haut au") +
           blanks(12) + QStringLiteral(".") + blanks(4) +
           QStringLiteral("Le béton a tendance à se tasser, et cette petite bosse permettra à la cadette de bien "
                          "adhérer au chaînage.");
}

PageDef makeForm55()
{
    PageDef d{
        .name = "Form55",
        .caption = "Cadette préfa",
        .client = {255, 1650, 10305, 6180},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            // Has the focus when the page opens.
            backButton("Command1", {8640, 5640, 1335, 375}, 0),
            // Over the gap of the main text, without an underline.
            link("Label4", {4080, 1200, 735, 255}, "milieu", CursorKind::Mouse),
            // Main text, over the top left part of the picture.
            text("Label2", {600, 240, 4575, 1815}, form55Text()),
            underline("Line1", 8520, 4320, 9120),
            link("Label1", {8520, 4080, 615, 255}, "Zoom", CursorKind::Mouse),
            // The corner after the pour: the concrete flush between the boards,
            // the clamps below; its bottom 75 twips lie below the client area.
            picture("Image1", {0, 120, 9960, 6135}, art("form55_image1.svg"), 664, 409),
        },
    };
    fileMenuWithPrintEntry(d, "f", {"i", "Imprimer", {"Form55"}}, "sep", "q");

    opens(d, "Label1", "Form56");
    opens(d, "Label4", "Form38");
    d.onClick("Command1", steps({unload("Form38"), unload("Form56"), unloadSelf()}));
    unloadsOn(d, {"Form", "Image1"}, {"Form38", "Form56"});
    return d;
}

// Pop-up of Form55: close-up of the formwork at the corner.
PageDef makeForm56()
{
    PageDef d{
        .name = "Form56",
        .caption = "Zoom",
        .client = {270, 1635, 10275, 6210},
        .background = colors::white,
        .kind = WindowKind::PopUp,
        .elements = {
            line("Line5", 7320, 3480, 5760, 1680),  // the clamp right of the corner -> Label2
            line("Line4", 5400, 1680, 4440, 3600),  // Label2 -> the clamp left of the corner
            line("Line3", 9480, 1560, 8280, 480),   // the face of the near board -> Label1
            line("Line2", 8280, 480, 9240, 600),    // Label1 -> the top edge of the far board
            line("Line1", 2280, 840, 3120, 480),    // the concrete -> Label3
            text("Label3", {3240, 360, 1935, 255}, "Béton de chaînage"),
            text("Label2", {4800, 1080, 1935, 495}, "Serre-joints à mettre en partie basse"),
            text("Label1", {6240, 360, 2055, 255}, "Planches de coffrage"),
            // Runs 15 twips past the right edge of the client area.
            picture("Image1", {0, 120, 10290, 6075}, art("form56_image1.svg"), 686, 405),
        },
    };
    fileMenuWithPrintEntry(d, "f", {"i", "Imprimer", {"Form56"}}, "sep", "q");

    closesOn(d, {"Form", "Image1"});
    return d;
}

// Pop-up of Form55 without a caption, so without a title bar: its menu bar is
// its top edge. The section of the raised middle and how to shape it.
PageDef makeForm38()
{
    PageDef d{
        .name = "Form38",
        .client = {1065, 1635, 7830, 6135},
        .background = colors::white,
        .kind = WindowKind::PopUp,
        .elements = {
            // Partly over the blank right part of the picture.
            text("Label1", {4320, 3240, 3375, 975},
                 "Pour la réaliser, utilisez une truelle en prenant appui sur l'une des planches  puis sur "
                 "l'autre."),
            picture("Image1", {0, 120, 6720, 5460}, art("form38_image1.svg"), 448, 364),
        },
    };
    fileMenuWithPrintEntry(d, "Fichier", {"Imprimer", "Imprimer", {"Form38"}}, "sépar", "Fermer");

    closesOn(d, {"Form", "Image1"});
    return d;
}

const PageRegistration r55(makeForm55);
const PageRegistration r56(makeForm56);
const PageRegistration r38(makeForm38);

}  // namespace
}  // namespace ox
