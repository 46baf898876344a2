// Laying the first course of blocks: the chapter page Form23 "1ère rangée de
// parpaing" and its three steps. Step 1 is the bond, Form24 (staggered
// joints) followed by Form27 (aligned joints, crossed out); step 2 is the
// corner blocks, Form25 with its pop-up Form28 (where to tap the block);
// step 3 is the course itself, Form26 with its pop-ups Form29 and Form30 (the
// two corners close up) and Form31 (the 3 mm gap to the string). Form31 is
// also shown and unloaded by Form35 of the following courses: one window for
// both pages.
//
// Long texts are joined from their sentences and runs of blanks, tuned with
// the program's own layout at their labels' widths: each long run ends its
// line, and the gaps under "plombez" and "espace" lie where those links are.
#include "engine/registry.h"
#include "kit/chapter.h"

namespace ox {
namespace {

constexpr ArtFolder art{"wall"};

// Form24.Label4, 177 characters: 94 + 28 blanks + 55; the run ends the line,
// so that the last sentence opens a new one.
QString form24Text()
{
    return QStringLiteral("Voici comment les parpaings doivent être assemblés. Les joints verticaux doivent être "
                          "décalés.") +
           blanks(28) + QStringLiteral("Les parpaings doivent être posés, alvéoles vers le bas.");
}

// Form25.Label1, 656 characters: 200 + 49 blanks + 87 + 15 blanks + 305. The
// 49 blanks end their line, so that "Prenez" opens the next one; "plombez"
// covers the 15 at the end of the tenth line.
QString form25Text()
{
    return QStringLiteral("Il faut tout d'abord mettre du mortier (ép 2cm) sur la fondation, en prenant grand "
                          "soin de ne pas effacer le traçage au cordeau : c'est lui qui guide la pose de la "
                          "première rangée de parpaings du mur.") +
           blanks(49) +
           QStringLiteral("Prenez ensuite un parpaing d'angle, posez-le sur le traçage (bleu) ; quand il est "
                          "calé,") +
           blanks(15) +
           QStringLiteral("bien ses deux faces. Une fois ceci fait, posez contre lui un parpaing normal, "
                          "alignez-le sur le parpaing d'angle et remplissez le joint pour bloquer les deux "
                          "parpaings, de sorte qu'ils ne bougent pas au moment où vous tendrez les ficelles "
                          "d'un angle à l'autre. Faites de même à chacun des angles des murs.");
}

// Form26.Label4, 498 characters: 221 + 4 blanks + 131 + 2 blanks + 10 + 16
// blanks + 114. The 4 blanks end the fifth line; "Laissez un" opens the
// ninth and "espace" covers the 16 blanks after it.
QString form26Text()
{
    return QStringLiteral("Tendez une ficelle en partie haute et basse des parpaings, cela facilitera le travail. "
                          "La partie arrière des parpaings d'angle ne doit pas toucher la ficelle, car elle "
                          "risque de fausser l'alignement des parpaings normaux.") +
           blanks(4) +
           QStringLiteral("Pour aligner les parpaings normaux sur la ficelle, posez-les un par un en vous "
                          "guidant sur la ficelle et sur le parpaing précédent.") +
           QStringLiteral("  Laissez un") + blanks(16) +
           QStringLiteral("d'environ 3mm entre les parpaings normaux et leur ficelle : ces parpaings-là ne "
                          "doivent jamais toucher la ficelle.");
}

// Chapter page: three step sentences to the right of the picture, each with
// its link.
PageDef makeForm23()
{
    PageDef d{
        .name = "Form23",
        .caption = "1ère rangée de parpaing",
        .client = {210, 1650, 11490, 6150},
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            // A corner of the first course with its strings: the only member of an array.
            picture("Image1", {0, 0, 7275, 6180}, art("form23_image1.svg"), 481, 408).at(0).stretch(),
            underline("Line3", 9240, 1440, 10560),
            underline("Line2", 9360, 960, 11160),  // from the first letter, after the leading blank
            underline("Line1", 8160, 480, 9720),
            link("Label6", {9240, 1200, 1335, 255}, "1ère rangée", CursorKind::Mouse),
            link("Label5", {9240, 720, 2055, 255}, " parpaings d'angle.", CursorKind::Mouse),
            // Step 3, two lines: "1ère rangée" over the 24 blanks, the 20 blanks
            // push "parpaing." onto the second line.
            text("Label4", {7680, 1200, 3855, 495}, "=>" + blanks(4) + "Monter la" + blanks(24) + "de" + blanks(20) +
                                                        "parpaing.",
                 975),
            link("Label3", {8160, 240, 1695, 255}, "Bon et mauvais ", CursorKind::Mouse),
            // Step 2 runs on into its link " parpaings d'angle.".
            text("Label2", {7680, 720, 1575, 255}, "=>" + blanks(4) + "Monter les", 975),
            // Step 1: "Bon et mauvais " over the 31 blanks.
            text("Label1", {7680, 240, 3735, 375}, "=>" + blanks(31) + "assemblage.", 975),
        },
    };
    fileMenuWithPrintSubmenu(
        d, "Fichier", "Imprimer",
        {{"rubriquecomplète", "Rubrique complète",
          {"Form23", "Form24", "Form27", "Form25", "Form28", "Form26", "Form29", "Form30", "Form31"}},
         {"Bonetmauvais", "Bon et mauvais...", {"Form23", "Form24", "Form27"}},
         {"parpaingsdangle", "Parpaings d'angle", {"Form25", "Form28"}},
         {"rangée", "1ère rangée", {"Form26", "Form29", "Form30", "Form31"}}},
        "sep", "f");

    opens(d, "Label3", "Form24");
    opens(d, "Label5", "Form25");
    opens(d, "Label6", "Form26");
    // Leaving the chapter page leaves its step pages open.
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

// Step 1: the right bond, joints staggered. Its next button comes first in
// the tab order, so that Enter on a fresh page goes on to Form27.
PageDef makeForm24()
{
    PageDef d{
        .name = "Form24",
        .caption = "Bon assemblage",
        .client = {240, 1335, 11475, 6210},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            nextButton("Command2", {9960, 5640, 1335, 375}, 0),
            backButton("Command1", {8520, 5640, 1335, 375}, 1),
            line("Line14", 5160, 4200, 1680, 3360),  // to a vertical joint of the lower course
            text("Label6", {480, 3120, 1215, 495}, "Joint vertical"),
            text("Label4", {120, 4440, 3855, 1335}, form24Text(), 975),
            line("Line8", 2520, 2760, 1320, 720),    // to the front face of the left-hand blocks
            line("Line7", 1320, 720, 3720, 1920),    // to the top of the block behind them
            text("Label3", {360, 480, 1215, 495}, "Parpaings"),
            line("Line6", 6600, 840, 9000, 360),     // to the tops of the four starter bars
            line("Line5", 6840, 1200, 9000, 360),
            line("Line4", 6240, 1200, 9000, 360),
            line("Line3", 9000, 360, 6000, 840),
            line("Line2", 11160, 240, 11040, 480),   // turns the first "0" of "010" into a diameter sign
            text("Label2", {9120, 240, 2415, 735}, "Amorces en barres de  010  ancrées dans le béton de fondation."),
            line("Line1", 10200, 2640, 9720, 3840),  // to the blue traced line
            text("Label1", {10200, 2160, 1215, 495}, "Traçage sur fondation"),
            // Two courses at a corner on the traced lines, joints staggered.
            picture("Image1", {600, 120, 10215, 6120}, art("form24_image1.svg"), 681, 408),
        },
    };
    // The following page opens over this one, which stays open.
    opens(d, "Command2", "Form27");
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

// Step 1, continued: the wrong bond, joints aligned, the picture crossed out.
PageDef makeForm27()
{
    PageDef d{
        .name = "Form27",
        .caption = "Mauvais assemblage",
        .client = {240, 1350, 11460, 6195},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            line("Line4", 2160, 4800, 9000, 480).fg(colors::red).width(4),  // the cross over the picture
            line("Line3", 1680, 240, 8520, 5760).fg(colors::red).width(4),
            line("Line2", 5040, 4440, 3360, 3120),  // to the joint of the lower course
            line("Line1", 5040, 3120, 3360, 3120),  // to the joint of the upper course above it
            text("Label2", {2040, 3000, 1815, 495}, "Joints verticaux"),
            text("Label1", {240, 4920, 4095, 975},
                 "Voici ce qu'il ne faut surtout pas faire. Les joints verticaux s'alignent, ce qui nuira à la "
                 "solidité de l'ensemble.",
                 975),
            picture("Image1", {720, 120, 10305, 6120}, art("form27_image1.svg"), 687, 408),
        },
    };
    d.onClick("Command1", steps({unloadSelf()}));
    return d;
}

// Step 2: the corner block set on the traced line and plumbed, a normal block
// against it; owner of the pop-up Form28.
PageDef makeForm25()
{
    PageDef d{
        .name = "Form25",
        .caption = "Monter les parpaings d'angle",
        .client = {195, 1350, 11490, 6090},
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            line("Line6", 3240, 4080, 1680, 4800),  // to the joint between the two blocks
            text("Label6", {360, 4680, 1335, 255}, "Joint à remplir"),
            line("Line5", 1560, 1440, 2520, 480),   // to the normal block
            line("Line4", 5040, 2400, 6000, 840),   // to the corner block
            line("Line3", 5280, 4080, 3720, 5640),  // to the right-hand outer face of the corner block
            line("Line2", 3600, 4080, 3720, 5640),  // to its left-hand outer face
            text("Label5", {5640, 600, 1695, 255}, "Parpaing d'angle"),
            text("Label4", {2400, 240, 1695, 255}, "Parpaing normal"),
            text("Label3", {3240, 5640, 1815, 255}, "Faces à plomber"),
            underline("Line1", 10440, 2520, 11280),
            link("Label2", {10440, 2280, 975, 255}, "plombez", CursorKind::Mouse),
            text("Label1", {7800, 120, 3615, 5055}, form25Text(), 975),
            // Starts 120 twips left of the client area.
            picture("Image1", {-120, 0, 7830, 6150}, art("form25_image1.svg"), 518, 406).stretch(),
        },
    };
    opens(d, "Label2", "Form28");
    d.onClick("Command1", steps({unload("Form28"), unloadSelf()}));
    unloadsOn(d, {"Form", "Image1", "Label1"}, {"Form28"});
    return d;
}

// Pop-up of Form25: where to tap the block. The blue texts and the arrows are
// element arrays; none of them takes a click, only the picture and the bare
// strip at the right close the window.
PageDef makeForm28()
{
    const QString far = "Quand le fil à plomb est loin du parpaing" + blanks(27) + "tapez ici";
    const QString touching = "Quand le fil à plomb touche le parpaing" + blanks(27) + "tapez ici";
    const QString arrow = art("form28_image2.svg");
    PageDef d{
        .name = "Form28",
        .caption = "Plombez",
        .client = {180, 1350, 7650, 6090},
        .kind = WindowKind::PopUp,
        .elements = {
            line("Line2", 3120, 5520, 5520, 5160),  // to the bob
            line("Line1", 3240, 4320, 5520, 5160),  // to the spacer on the block's top edge
            text("Label3", {5640, 5040, 1215, 375}, "Fil à plomb").fg(colors::red),
            // Each arrow stands just below its text and points at the spot to tap.
            picture("Image2", {4320, 2400, 480, 480}, arrow, 32, 32).at(3),  // under Label2(0)
            picture("Image2", {3120, 1440, 480, 480}, arrow, 32, 32).at(2),  // under Label1(0)
            picture("Image2", {5760, 720, 480, 480}, arrow, 32, 32).at(1),   // under Label1(1)
            picture("Image2", {1800, 3120, 480, 480}, arrow, 32, 32).at(0),  // under Label2(1)
            // The 27 blanks put "tapez ici" on the second line.
            text("Label1", {4080, 240, 3735, 495}, far).fg(colors::blue).at(1),
            text("Label2", {360, 2640, 3615, 495}, touching).fg(colors::blue).at(1),
            text("Label2", {2760, 1920, 3615, 495}, touching).fg(colors::blue).at(0),
            text("Label1", {1440, 960, 3735, 495}, far).fg(colors::blue).at(0),
            // The block from above with the plumb line against its corner edge.
            picture("Image1", {0, 0, 7635, 6120}, art("form28_image1.svg"), 509, 408),
        },
    };
    closesOn(d, {"Form", "Image1"});
    return d;
}

// Step 3: the course between two corners with its two strings; owner of the
// pop-ups Form29, Form30 and Form31.
PageDef makeForm26()
{
    PageDef d{
        .name = "Form26",
        .caption = "Monter la 1ère rangée de parpaing",
        .client = {225, 1395, 11475, 6240},
        .background = colors::white,
        .kind = WindowKind::GuidePage,
        .elements = {
            backButton("Command1", {9960, 5640, 1335, 375}, 0),
            underline("Line5", 1440, 2400, 2280),
            link("Label5", {1440, 2160, 855, 255}, "espace", CursorKind::Mouse),
            // Over the empty upper left part of the picture.
            text("Label4", {240, 240, 4815, 3015}, form26Text(), 975),
            underline("Line4", 6120, 840, 6840),
            underline("Line3", 6120, 360, 6840),
            link("Label3", {6120, 600, 855, 255}, "Zoom 2", CursorKind::Magnifier),
            link("Label2", {6120, 120, 855, 255}, "Zoom 1", CursorKind::Magnifier),
            line("Line2", 6240, 4200, 8160, 3960),  // to the lower string
            line("Line1", 8160, 3960, 6960, 3240),  // to the upper string
            text("Label1", {8280, 3840, 2895, 735}, "Ficelle à tendre entre les angles en partie haute et basse"),
            picture("Image1", {720, 0, 10305, 6120}, art("form26_image1.svg"), 687, 408),
        },
    };
    const QStringList popUps = {"Form29", "Form30", "Form31"};
    opens(d, "Label2", "Form29");
    opens(d, "Label3", "Form30");
    opens(d, "Label5", "Form31");
    // The pop-ups go first, the page last.
    d.onClick("Command1", steps({unloadEach(popUps), {unloadSelf()}}));
    // Its annotation Label1 does not close them.
    unloadsOn(d, {"Form", "Image1", "Label4"}, popUps);
    return d;
}

// Pop-up of Form26: the near corner close up.
PageDef makeForm29()
{
    PageDef d{
        .name = "Form29",
        .caption = "Zoom 1",
        .client = {3945, 1395, 7755, 6255},
        .background = colors::white,
        .kind = WindowKind::PopUp,
        .elements = {
            picture("Image1", {0, 0, 7725, 6150}, art("form29_image1.svg"), 515, 410),
        },
    };
    closesOn(d, {"Form", "Image1"});
    return d;
}

// Pop-up of Form26: the far corner close up.
PageDef makeForm30()
{
    PageDef d{
        .name = "Form30",
        .caption = "Zoom 2",
        .client = {225, 1380, 7350, 6270},
        .background = colors::white,
        .kind = WindowKind::PopUp,
        .elements = {
            picture("Image1", {0, 0, 7410, 6135}, art("form30_image1.svg"), 494, 409),
        },
    };
    closesOn(d, {"Form", "Image1"});
    return d;
}

// Pop-up of Form26 and of Form35: the 3 mm gap between the blocks and the
// string, from above.
PageDef makeForm31()
{
    PageDef d{
        .name = "Form31",
        .caption = "Espace",
        .client = {750, 1425, 10305, 6210},
        .background = colors::white,
        .kind = WindowKind::PopUp,
        .elements = {
            line("Line4", 6840, 4920, 7320, 5520),  // to the back face of the corner block
            text("Label4", {7320, 5640, 2895, 255}, "Partie arrière du parpaing d'angle"),
            line("Line3", 1920, 5520, 3000, 5040),  // to the string
            line("Line2", 4800, 3120, 3120, 840),   // to the normal block
            line("Line1", 7560, 2640, 3120, 840),   // to the corner block
            text("Label3", {2280, 600, 1215, 495}, "Parpaings"),
            text("Label2", {1200, 5400, 1215, 495}, "Ficelle").fg(colors::red),
            text("Label1", {4920, 5160, 495, 255}, "3mm"),  // beside the pair of arrows
            picture("Image1", {0, 0, 10335, 6150}, art("form31_image1.svg"), 689, 410),
        },
    };
    closesOn(d, {"Form", "Image1"});
    return d;
}

const PageRegistration r23(makeForm23);
const PageRegistration r24(makeForm24);
const PageRegistration r27(makeForm27);
const PageRegistration r25(makeForm25);
const PageRegistration r28(makeForm28);
const PageRegistration r26(makeForm26);
const PageRegistration r29(makeForm29);
const PageRegistration r30(makeForm30);
const PageRegistration r31(makeForm31);

}  // namespace
}  // namespace ox
