/*
 * Turns a menu tree into Qt menus by recursion: an item with children becomes a submenu, a leaf an
 * action that passes its name to the callback. In lazy mode a submenu stays empty until it opens,
 * and its own submenus wait likewise, so the item vectors must neither move nor die while the
 * owner's connections last.
 */
#include "view/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ox {

namespace {

QString menuText(const QString& caption)
{
    QString t = caption;
    // Qt takes a single & as a shortcut mark; doubled, "A & B" shows as written.
    t.replace(QLatin1Char('&'), QLatin1String("&&"));
    return t;
}

void fillSubmenu(QWidget* owner, QMenu* sub, const std::vector<MenuItem>& children, bool lazy,
                 const MenuChoice& choose);

void addMenuItems(QWidget* owner, QMenu* parent, const std::vector<MenuItem>& items, bool lazy,
                  const MenuChoice& choose)
{
    for (const MenuItem& m : items) {
        if (m.separator()) {
            parent->addSeparator();
        } else if (!m.children.empty()) {
            fillSubmenu(owner, parent->addMenu(menuText(m.caption)), m.children, lazy, choose);
        } else {
            QAction* a = parent->addAction(menuText(m.caption));
            // The name and callback are copied into the connection, which ends with the owner.
            QObject::connect(a, &QAction::triggered, owner, [choose, name = m.name] { choose(name); });
        }
    }
}

// Fills a submenu now, or when it is first opened.
void fillSubmenu(QWidget* owner, QMenu* sub, const std::vector<MenuItem>& children, bool lazy,
                 const MenuChoice& choose)
{
    if (!lazy) {
        addMenuItems(owner, sub, children, false, choose);
        return;
    }
    // The definition outlives the window: its items stay where they are.
    const std::vector<MenuItem>* items = &children;
    QObject::connect(sub, &QMenu::aboutToShow, owner, [owner, sub, items, choose] {
        // The signal comes at every opening; without this test a second one would add the items
        // again.
        if (sub->actions().isEmpty())
            addMenuItems(owner, sub, *items, true, choose);
    });
}

}  // namespace

void fillMenuBar(QWidget* owner, QMenuBar* bar, const std::vector<MenuItem>& items, bool lazy,
                 const MenuChoice& choose)
{
    for (const MenuItem& m : items) {
        if (!m.children.empty()) {
            fillSubmenu(owner, bar->addMenu(menuText(m.caption)), m.children, lazy, choose);
        } else {
            QAction* a = bar->addAction(menuText(m.caption));
            QObject::connect(a, &QAction::triggered, owner, [choose, name = m.name] { choose(name); });
        }
    }
}

}  // namespace ox
