// Behaviours shared by the guide pages, as pieces that the chapter
// definitions use declaratively: the hyperlink look, underline lines, back
// and next buttons, and handlers written as ordered steps.
#pragma once

#include "shell/model.h"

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

// One step of a handler.
struct Step {
    enum Op { Show, Unload, Print } op;
    QStringList windows;
};
inline Step show(const QString& w) { return {Step::Show, {w}}; }
inline Step unload(const QString& w) { return {Step::Unload, {w}}; }
inline Step print(const QStringList& list) { return {Step::Print, list}; }

// A handler that carries out its steps in order, also after one of them has
// unloaded the handler's own window.
Handler steps(std::vector<Step> s);

// Menu items of the "Fichier" menus.
MenuItem separator(const QString& name);

}  // namespace ox
