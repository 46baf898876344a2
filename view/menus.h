// The menu bar of a page window, built from its definition's menu tree.
#pragma once

#include "engine/model.h"

#include <functional>
#include <vector>

class QMenuBar;
class QWidget;

namespace ox {

// Called with the name of the menu command chosen.
using MenuChoice = std::function<void(const QString&)>;

// Fills `bar` with the top-level items and their submenus; `owner` holds
// the connections. Lazy: each submenu is filled when it is first opened
// (the table of contents: building it all up front costs the start-up more
// than the rest of the main window).
void fillMenuBar(QWidget* owner, QMenuBar* bar, const std::vector<MenuItem>& items, bool lazy,
                 const MenuChoice& choose);

}  // namespace ox
