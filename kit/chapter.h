// The chapter kit: the pieces that every page of the program is written
// with, so that a definition reads as its element list and its bindings.
//
// How a page is written:
// - One source file per section, one factory per window returning a PageDef
//   with designated initialisers (name, caption, client rectangle, background,
//   kind, elements), its elements in drawing order, first on top, each with
//   its role in a short comment; `const PageRegistration r(makeFormN);`
//   registers it under its own name.
// - Pictures come from the chapter's artwork folder: `art("formN_image1.svg")`
//   with `constexpr ArtFolder art{"wall"};` once per file.
// - Behaviours are the pieces below: `link`, `underline`, `backButton`,
//   `nextButton`, `text`, `opens`, `closesOn`, `unloadsOn`, the `fileMenu...`
//   forms, and `steps({...})` for any other handler, its steps in their
//   order. Steps are data: a test checks that every window a step names is
//   defined.
// - Long texts are functions that join their sentences and `blanks(n)`, with
//   their lengths in a comment; tune the wording with
//   `build/tests/ouvrix_laydump FormN LabelM` until each run of blanks that
//   breaks a line ends its line, then check that `build/tests/ouvrix_audit
//   FormN` is silent.
// - The section's test is a set of tables on the helpers of tests/support/:
//   navigation scripts, print entries, leader-line ends, long-text gaps, and a
//   render of every window.
#pragma once

#include "engine/model.h"
#include "engine/registry.h"

#include <QStringList>

#include <vector>

namespace ox {

// Hyperlink look: bold 9.75 pt blue text, transparent, with a cursor picture.
Element link(const QString& name, TwipRect r, const QString& caption, CursorKind cursor);
// The blue line under a hyperlink label.
Element underline(const QString& name, int x1, int y, int x2, int widthPx = 1);
// "<< Précédent" and "Suivant >>", bold 8.25 pt.
Element backButton(const QString& name, TwipRect r, int tab);
Element nextButton(const QString& name, TwipRect r, int tab);
// A transparent label in bold MS Sans Serif of the given size (hundredths of a point).
Element text(const QString& name, TwipRect r, const QString& caption, int centiPoints = 825);

// The pictures of one chapter, compiled in under :/art/<chapter>/.
struct ArtFolder {
    const char* chapter;
    QString operator()(const char* file) const
    {
        return QStringLiteral(":/art/") + QLatin1String(chapter) + QLatin1Char('/') + QLatin1String(file);
    }
};

// Steps of a handler.
inline Step show(const QString& w) { return {Step::Show, {w}}; }
inline Step unload(const QString& w) { return {Step::Unload, {w}}; }
inline Step print(const QStringList& list) { return {Step::Print, list}; }
// Unloads the window that the handler runs on.
inline Step unloadSelf() { return {Step::UnloadSelf, {}}; }
// One unload per window, in the order given.
std::vector<Step> unloadEach(const QStringList& windows);

// A handler that carries out its steps in order, also after one of them has
// unloaded the handler's own window.
Handler steps(std::vector<Step> s);
// The same from several runs of steps, joined in order.
Handler steps(std::initializer_list<std::vector<Step>> runs);

// A hyperlink label (or any element) whose Click shows one window and does
// nothing else: created if not live, made visible if hidden, brought forward.
void opens(PageDef& d, const QString& element, const QString& window);

// A pop-up unloads itself on a click on each of these parts ("Form" is its
// background); a click anywhere else does nothing.
void closesOn(PageDef& popUp, const QStringList& parts);

// An owning page unloads its pop-ups, each in turn, on a click on each of
// these parts ("Form" is its background).
void unloadsOn(PageDef& page, const QStringList& parts, const QStringList& popUps);
// ... or while it is being created, before it is shown or printed.
void unloadsOnLoad(PageDef& page, const QStringList& popUps);

// Menu items of the "Fichier" menus.
MenuItem separator(const QString& name);

// A print entry: a menu item whose click runs the print routine over its
// list, one sheet per window in this order.
struct PrintEntry {
    QString name;
    QString caption;
    QStringList list;
};
// The menu item of a print entry, its Click bound on the page.
MenuItem printEntry(PageDef& d, const PrintEntry& e);
// "Fermer": unloads its own window only.
MenuItem closeItem(PageDef& d, const QString& name);

// The four forms of the "Fichier" menu; each appends the menu to d.menus and
// binds its entries. The names of the items are the window's own.
// "Fichier" > "Imprimer" (submenu) > entries, then "-", then "Fermer".
void fileMenuWithPrintSubmenu(PageDef& d, const QString& fileName, const QString& printName,
                              const std::vector<PrintEntry>& entries, const QString& separatorName,
                              const QString& closeName);
// "Fichier" > the print entry itself ("Imprimer rubrique", "Imprimer"), "-", "Fermer".
void fileMenuWithPrintEntry(PageDef& d, const QString& fileName, const PrintEntry& entry,
                            const QString& separatorName, const QString& closeName);
// "Fichier" > the print entry alone, with neither separator nor "Fermer".
void fileMenuPrintOnly(PageDef& d, const QString& fileName, const PrintEntry& entry);

}  // namespace ox
