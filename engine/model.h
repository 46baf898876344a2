// The page model: every window of the program is a PageDef, a fixed
// description made of elements (drawn last to first, hit-tested first to
// last), an optional menu tree and the handlers bound to its events.
#pragma once

#include "engine/textlayout.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace ox {

// 24-bit colour.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colors {
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb buttonFace{192, 192, 192};  // default window and label background
inline constexpr Rgb grey{128, 128, 128};
inline constexpr Rgb blue{0, 0, 255};
inline constexpr Rgb red{255, 0, 0};
inline constexpr Rgb magenta{255, 0, 255};
inline constexpr Rgb yellow{255, 255, 0};
inline constexpr Rgb olive{128, 128, 0};
inline constexpr Rgb orange{255, 128, 0};
inline constexpr Rgb lightOrange{255, 192, 128};
}  // namespace colors

// Rectangle in twips (1/1440 inch, 15 twips per design pixel).
struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

inline constexpr int kTwipsPerPixel = 15;
// Twips to design pixels.
inline constexpr double toPixels(int twips) { return twips / double(kTwipsPerPixel); }

enum class Face { MsSansSerif, Arial };

// A font as the definitions name it: face, size in hundredths of a point.
struct FontSpec {
    Face face = Face::MsSansSerif;
    int centiPoints = 825;
    bool bold = true;
    bool italic = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class CursorKind { Arrow, Mouse, Aeroplane, Magnifier, Scissors };

enum class Kind { Label, Picture, Line, Button, TextBox };

// Close: the window manager asks to close the window (the windows have no
// close box, but a window manager may still send the request).
enum class Event { Click, Change, KeyPress, Load, Close };

// One element of a window. Fields that do not apply to a kind are ignored.
struct Element {
    Kind kind = Kind::Label;
    QString name;
    int arrayIndex = -1;    // member of an element array, else -1
    int controlIndex = 0;   // numbered when the definition is finished
    TwipRect rect;          // label, picture, button, text box
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line end points
    QString caption;        // label, button
    Rgb color = colors::black;           // label text or line colour
    Rgb background = colors::buttonFace; // opaque label background
    bool transparent = false;            // label
    FontSpec font;                       // label, button, text box
    Align align = Align::Left;
    bool border = false;                 // label frame; text box border (set by the builder)
    CursorKind cursor = CursorKind::Arrow;
    int tab = -1;                        // tab position; -1 where none
    int lineWidth = 1;                   // line, in pixels
    QString image;                       // picture: resource path of its SVG artwork
    bool stretched = false;              // picture
    int imageWidth = 0, imageHeight = 0; // picture: size of the image in pixels
    bool clipped = false;                // label whose caption is meant to be cut off
    bool haloed = false;                 // label drawn over other text: glyphs outlined in `halo`
    Rgb halo;
    // A centred label whose caption always stays on one line: a caption wider
    // than the label spreads into this span of the row (client twips, left to
    // right), centred on the label where it can be; wider than the span, it is
    // drawn smaller to fit it. Both 0 where the label has no such span.
    int roomLeft = 0, roomRight = 0;

    // Fluent setters, so that definitions read as tables.
    Element& at(int i) { arrayIndex = i; return *this; }
    Element& fg(Rgb c) { color = c; return *this; }
    Element& bg(Rgb c) { background = c; transparent = false; return *this; }
    Element& clear() { transparent = true; return *this; }
    Element& pt(int centi) { font.centiPoints = centi; return *this; }
    Element& normalWeight() { font.bold = false; return *this; }
    Element& italic() { font.italic = true; return *this; }
    Element& arial() { font.face = Face::Arial; return *this; }
    Element& centered() { align = Align::Center; return *this; }
    Element& framed() { border = true; return *this; }
    Element& noBorder() { border = false; return *this; }
    Element& cursorKind(CursorKind k) { cursor = k; return *this; }
    Element& tabPos(int t) { tab = t; return *this; }
    Element& width(int px) { lineWidth = px; return *this; }
    Element& stretch() { stretched = true; return *this; }
    Element& cutOff() { clipped = true; return *this; }
    Element& outlined(Rgb c) { haloed = true; halo = c; return *this; }
    Element& room(int left, int right) { roomLeft = left; roomRight = right; return *this; }

    bool focusable() const { return kind == Kind::Button || kind == Kind::TextBox; }
    bool takesPointer() const { return kind != Kind::Line; }
};

// Builders for the five drawn kinds.
Element label(const QString& name, TwipRect r, const QString& caption = {});
// A picture at natural size: the rectangle is 15 twips per image pixel.
Element picture(const QString& name, TwipRect r, const QString& image, int imageW, int imageH);
Element line(const QString& name, int x1, int y1, int x2, int y2);
Element button(const QString& name, TwipRect r, const QString& caption);
Element textBox(const QString& name, TwipRect r);

// A run of n blanks, for captions written as "word" + blanks(15) + "word".
QString blanks(int n);

struct MenuItem {
    QString name;
    QString caption;
    std::vector<MenuItem> children;
    int arrayIndex = -1;
    int controlIndex = 0;
    bool separator() const { return caption == QLatin1String("-"); }
};

MenuItem menu(const QString& name, const QString& caption, std::vector<MenuItem> children = {});

class Call;

// One step of a handler, kept as data so that the windows it names can be
// checked against the definitions.
struct Step {
    enum Op {
        Show,           // creates the window if it is not live, shows it, brings it forward
        Unload,         // nothing where the window is not live
        UnloadSelf,     // the window the handler runs on
        Print           // the print routine over the list, one sheet per window
    } op;
    QStringList windows;
};

// What an event runs: steps carried out in order, also after one of them has
// unloaded the handler's own window; or code of its own (the calculators, the
// close-all routine, the quit dialog), which names no window as data.
struct Handler {
    std::vector<Step> steps;
    std::function<void(Call&)> code;

    Handler() = default;
    Handler(std::vector<Step> s) : steps(std::move(s)) {}
    template <class F>
        requires std::is_invocable_v<F&, Call&>
    Handler(F f) : code(std::move(f)) {}

    void operator()(Call& c) const;
    explicit operator bool() const { return code || !steps.empty(); }
};

// One handler bound to an event of (the window itself as "Form", or an
// element by name; event) -> handler.
struct Binding {
    QString element;
    Event event;
    Handler handler;
};

enum class WindowKind { Shell, GuidePage, PopUp, Calculator, PrintSheet };

// The main window: the first live window from start-up to the end.
inline const QString kMainWindow = QStringLiteral("Form1");

struct PageDef {
    QString name;                  // Form1 .. Form56
    QString caption;               // empty: no title bar
    TwipRect client;               // in screen coordinates
    std::optional<Rgb> background; // none: the button-face grey
    bool appIcon = false;
    WindowKind kind = WindowKind::Shell;
    std::vector<Element> elements; // drawing order, first on top
    std::vector<MenuItem> menus;   // top-level menu items
    std::vector<Binding> bindings;

    Rgb backgroundColor() const { return background.value_or(colors::buttonFace); }

    // Binding helpers.
    void on(const QString& element, Event ev, Handler h) { bindings.push_back({element, ev, std::move(h)}); }
    void onClick(const QString& element, Handler h) { on(element, Event::Click, std::move(h)); }
    const Handler* handler(const QString& element, Event ev) const;

    const Element* find(const QString& element) const;  // first member of that name
    // The windows that one click on an element of this window shows (its
    // hyperlink labels, its back and next buttons), each once; not those of
    // its menus.
    QStringList shownByOneClick() const;
    int indexOf(const QString& element) const;           // -1 when absent
    const MenuItem* findMenu(const QString& name) const;

    // Numbers elements and menu items (control indices) and checks names.
    void finish();
};

// Every definition registers its factory, and is built and finished once per
// process, the first time the registered pages are listed; its name is its
// own.
using PageFactory = PageDef (*)();
struct PageRegistration {
    explicit PageRegistration(PageFactory factory);
};
// The registered definitions, finished, sorted by window number.
const std::vector<PageDef>& registeredPages();
// Builds them on a thread of their own, from the program's start: they need
// no application object. registeredPages() waits for it where it is first.
void beginBuildingPages();
int windowNumber(const QString& name);                  // "Form12" -> 12

}  // namespace ox
