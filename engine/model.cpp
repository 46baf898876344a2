/*
 * Turns the registered factories into the program's fixed list of window definitions and looks
 * things up in them. The builders fill only the fields their kind of element uses. Factories
 * gather in one table, and the first call of registeredPages() runs each of them, numbers the
 * result and sorts the list. The list is constant from then on, so a PageDef in it can be known by
 * its address, as LayerCache does. Name lookups are linear, ignore case and return the first
 * match.
 */
#include "engine/model.h"

#include <QMap>

#include <algorithm>
#include <future>
#include <stdexcept>

namespace ox {

Element label(const QString& name, TwipRect r, const QString& caption)
{
    Element e;
    e.kind = Kind::Label;
    e.name = name;
    e.rect = r;
    e.caption = caption;
    return e;
}

Element picture(const QString& name, TwipRect r, const QString& image, int imageW, int imageH)
{
    Element e;
    e.kind = Kind::Picture;
    e.name = name;
    e.rect = r;
    e.image = image;
    e.imageWidth = imageW;
    e.imageHeight = imageH;
    return e;
}

Element line(const QString& name, int x1, int y1, int x2, int y2)
{
    Element e;
    e.kind = Kind::Line;
    e.name = name;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    return e;
}

Element button(const QString& name, TwipRect r, const QString& caption)
{
    Element e;
    e.kind = Kind::Button;
    e.name = name;
    e.rect = r;
    e.caption = caption;
    return e;
}

Element textBox(const QString& name, TwipRect r)
{
    Element e;
    e.kind = Kind::TextBox;
    e.name = name;
    e.rect = r;
    e.align = Align::Center;
    e.border = true;
    e.background = colors::white;
    return e;
}

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

MenuItem menu(const QString& name, const QString& caption, std::vector<MenuItem> children)
{
    MenuItem m;
    m.name = name;
    m.caption = caption;
    m.children = std::move(children);
    return m;
}

// The first binding added for an element and event wins. The pointer goes into `bindings`, so a
// later on() may invalidate it.
const Handler* PageDef::handler(const QString& element, Event ev) const
{
    for (const Binding& b : bindings)
        if (b.event == ev && b.element.compare(element, Qt::CaseInsensitive) == 0)
            return &b.handler;
    return nullptr;
}

QStringList PageDef::shownByOneClick() const
{
    QStringList out;
    for (const Binding& b : bindings) {
        // find() looks through elements only, which is what leaves out menu items. Handlers made
        // of code have no steps and add nothing.
        if (b.event != Event::Click || !find(b.element))
            continue;
        for (const Step& s : b.handler.steps)
            if (s.op == Step::Show)
                for (const QString& w : s.windows)
                    if (w != name && !out.contains(w))
                        out << w;
    }
    return out;
}

const Element* PageDef::find(const QString& element) const
{
    int i = indexOf(element);
    return i < 0 ? nullptr : &elements[size_t(i)];
}

int PageDef::indexOf(const QString& element) const
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].name.compare(element, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Depth first: an item comes before its children, and its children before its next sibling.
static const MenuItem* findIn(const std::vector<MenuItem>& items, const QString& name)
{
    for (const MenuItem& m : items) {
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
        if (const MenuItem* c = findIn(m.children, name))
            return c;
    }
    return nullptr;
}

const MenuItem* PageDef::findMenu(const QString& name) const { return findIn(menus, name); }

// Unlike elements, a repeated name without an array index is accepted here and takes a new number.
static void numberMenus(std::vector<MenuItem>& items, int& next, QMap<QString, int>& seen)
{
    for (MenuItem& m : items) {
        QString key = m.name.toLower();
        if (m.arrayIndex >= 0 && seen.contains(key)) {
            m.controlIndex = seen[key];
        } else {
            m.controlIndex = next++;
            seen[key] = m.controlIndex;
        }
        numberMenus(m.children, next, seen);
    }
}

// Members of an array share one number: elements A, B(0), B(1), C get 1, 2, 2, 3, and the menus go
// on from 4.
void PageDef::finish()
{
    int next = 1;
    QMap<QString, int> seen;
    for (Element& e : elements) {
        QString key = e.name.toLower();
        if (seen.contains(key)) {
            // Thrown inside the initialiser of registeredPages(), this leaves the list unbuilt,
            // and the next call builds it again.
            if (e.arrayIndex < 0)
                throw std::logic_error(("duplicate element name " + name + "." + e.name).toStdString());
            e.controlIndex = seen[key];
        } else {
            e.controlIndex = next++;
            seen[key] = e.controlIndex;
        }
    }
    numberMenus(menus, next, seen);
}

// A static inside a function exists as soon as it is first used, whichever source file's
// registrations run first.
static std::vector<PageFactory>& factories()
{
    static std::vector<PageFactory> table;
    return table;
}

// The table has no lock, and a factory added after the list is built is not seen.
PageRegistration::PageRegistration(PageFactory factory) { factories().push_back(factory); }

const std::vector<PageDef>& registeredPages()
{
    // Built after every definition has registered itself, at the first call.
    static const std::vector<PageDef> pages = [] {
        std::vector<PageDef> out;
        for (PageFactory f : factories()) {
            out.push_back(f());
            out.back().finish();
        }
        // Registration order is not fixed across source files. Names without a window number count
        // as -1 and come first.
        std::sort(out.begin(), out.end(), [](const PageDef& a, const PageDef& b) {
            return windowNumber(a.name) < windowNumber(b.name);
        });
        return out;
    }();
    return pages;
}

void beginBuildingPages()
{
    // Kept static because the destructor of a future from std::async waits for its thread: a local
    // one would make this call block.
    static std::future<void> building;
    if (!building.valid())
        building = std::async(std::launch::async, [] { registeredPages(); });
}

// The prefix is case-sensitive, and "Form" alone or "Form1a" gives -1.
int windowNumber(const QString& name)
{
    if (!name.startsWith(QLatin1String("Form")))
        return -1;
    bool ok = false;
    int n = name.mid(4).toInt(&ok);
    return ok ? n : -1;
}

}  // namespace ox
