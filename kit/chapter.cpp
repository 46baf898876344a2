#include "kit/chapter.h"

namespace ox {

Element link(const QString& name, TwipRect r, const QString& caption, CursorKind cursor)
{
    return label(name, r, caption).clear().fg(colors::blue).pt(975).cursorKind(cursor);
}

Element underline(const QString& name, int x1, int y, int x2, int widthPx)
{
    return line(name, x1, y, x2, y).fg(colors::blue).width(widthPx);
}

Element backButton(const QString& name, TwipRect r, int tab)
{
    return button(name, r, QStringLiteral("<< Précédent")).tabPos(tab);
}

Element nextButton(const QString& name, TwipRect r, int tab)
{
    return button(name, r, QStringLiteral("Suivant >>")).tabPos(tab);
}

Element text(const QString& name, TwipRect r, const QString& caption, int centiPoints)
{
    return label(name, r, caption).clear().pt(centiPoints);
}

std::vector<Step> unloadEach(const QStringList& windows)
{
    std::vector<Step> out;
    for (const QString& w : windows)
        out.push_back(unload(w));
    return out;
}

Handler steps(std::vector<Step> s) { return Handler(std::move(s)); }

Handler steps(std::initializer_list<std::vector<Step>> runs)
{
    std::vector<Step> all;
    for (const auto& r : runs)
        all.insert(all.end(), r.begin(), r.end());
    return steps(std::move(all));
}

void opens(PageDef& d, const QString& element, const QString& window)
{
    d.onClick(element, steps({show(window)}));
}

void closesOn(PageDef& popUp, const QStringList& parts)
{
    for (const QString& part : parts)
        popUp.onClick(part, steps({unloadSelf()}));
}

void unloadsOn(PageDef& page, const QStringList& parts, const QStringList& popUps)
{
    for (const QString& part : parts)
        page.onClick(part, steps(unloadEach(popUps)));
}

void unloadsOnLoad(PageDef& page, const QStringList& popUps)
{
    page.on(QStringLiteral("Form"), Event::Load, steps(unloadEach(popUps)));
}

MenuItem separator(const QString& name) { return menu(name, QStringLiteral("-")); }

MenuItem printEntry(PageDef& d, const PrintEntry& e)
{
    d.onClick(e.name, steps({print(e.list)}));
    return menu(e.name, e.caption);
}

MenuItem closeItem(PageDef& d, const QString& name)
{
    d.onClick(name, steps({unloadSelf()}));
    return menu(name, QStringLiteral("Fermer"));
}

void fileMenuWithPrintSubmenu(PageDef& d, const QString& fileName, const QString& printName,
                              const std::vector<PrintEntry>& entries, const QString& separatorName,
                              const QString& closeName)
{
    std::vector<MenuItem> items;
    for (const PrintEntry& e : entries)
        items.push_back(printEntry(d, e));
    d.menus.push_back(menu(fileName, QStringLiteral("Fichier"),
                           {menu(printName, QStringLiteral("Imprimer"), std::move(items)),
                            separator(separatorName), closeItem(d, closeName)}));
}

void fileMenuWithPrintEntry(PageDef& d, const QString& fileName, const PrintEntry& entry,
                            const QString& separatorName, const QString& closeName)
{
    d.menus.push_back(menu(fileName, QStringLiteral("Fichier"),
                           {printEntry(d, entry), separator(separatorName), closeItem(d, closeName)}));
}

void fileMenuPrintOnly(PageDef& d, const QString& fileName, const PrintEntry& entry)
{
    d.menus.push_back(menu(fileName, QStringLiteral("Fichier"), {printEntry(d, entry)}));
}

}  // namespace ox
