/*
 * Builds calculator pages and their print sheets from element lists, and attaches the handlers
 * that compute quantities, costs and totals. A page function makes its elements, adjusts label
 * rectangles and rooms, sorts them into drawing order and then binds the calculator, which walks
 * the finished list. At run time Enter in a text box reads the boxes through a cached reader,
 * evaluates the row formulas and writes captions, while Change handlers copy texts and captions to
 * the sheet. The handlers of one definition share a record of which costs have been written.
 * Mismatched names in a definition throw while the page is being built.
 */
#include "calculators/framework.h"

#include "calculators/numbers.h"
#include "kit/chapter.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

#include <stdexcept>

namespace ox::calc {

namespace {

// Being noreturn, it can stand as the last statement of the row lookups below, which have no value
// to return when nothing matches.
[[noreturn]] void fail(const QString& what) { throw std::logic_error(what.toStdString()); }

// The cost and total labels that a price box's Enter has written, for each
// live calculator window: a dimension box's Enter writes these again, so that
// the costs and total shown (and printed) follow the new quantities. A record
// belongs to one live instance of its window and is dropped once that window
// is unloaded, so a window shown again starts with none.
class WrittenCosts {
public:
    // The labels written in the window that the handler runs on.
    QSet<QString>& of(const Call& c)
    {
        // Stale records go first, so neither the search below nor the list itself ever carries
        // windows that are destroyed or no longer alive.
        std::erase_if(records_, [](const Record& r) {
            const std::shared_ptr<LiveWindow> w = r.window.lock();
            return !w || !w->isAlive();
        });
        for (Record& r : records_)
            if (r.window.lock().get() == &c.self())
                return r.labels;
        // The handler has a plain reference to its window; the registry supplies the shared
        // pointer that a weak one can be made from.
        std::shared_ptr<LiveWindow> self = c.registry().liveShared(c.selfName());
        if (self.get() != &c.self()) {
            // Not the live window of its name (already unloaded): nothing to keep.
            scratch_.clear();
            return scratch_;
        }
        // The returned reference points into the vector, so a later call, which may erase or
        // append records, can invalidate it. Callers copy the set or use it at once.
        records_.push_back({self, {}});
        return records_.back().labels;
    }

private:
    // The pointer is weak so that remembering a window's labels does not keep the window itself
    // alive.
    struct Record {
        std::weak_ptr<LiveWindow> window;
        QSet<QString> labels;
    };
    std::vector<Record> records_;
    QSet<QString> scratch_;
};

// A row's cost and the total: what Enter in a price box writes, and what a
// dimension box's Enter writes again.
void writeCost(LiveWindow& w, const Row& row, const BoxReader& boxes)
{
    writeTwoDecimals(w, row.cost, cost(row, boxes));
}

void writeTotal(LiveWindow& w, const CalculatorDef& desc, const BoxReader& boxes)
{
    writeTwoDecimals(w, desc.total, total(desc, boxes));
}

}  // namespace

Element box(const QString& name, int left, int top, int tab)
{
    return textBox(name, {left, top, 855, 285}).tabPos(tab);
}

// The centring and the empty caption matter beyond looks: applyRooms accepts a label as a result
// by exactly these two properties.
Element result(const QString& name, int left, int top)
{
    return label(name, {left, top, 855, 255}).clear().centered();
}

Element fixed(const QString& name, TwipRect r, const QString& caption) { return label(name, r, caption).clear(); }

Element heading(const QString& name, TwipRect r, const QString& caption)
{
    return fixed(name, r, caption).pt(1200);
}

Element frame(const QString& name, int x1, int y1, int x2, int y2)
{
    return line(name, x1, y1, x2, y2).fg(colors::blue);
}

Element closeButton(const QString& name, int left, int top, int tab)
{
    return button(name, {left, top, 1095, 375}, QStringLiteral("Fermer")).tabPos(tab);
}

// The order must be a permutation of the elements: an unknown name, a name listed more often than
// it occurs, or an element left out throws. Names match without regard to case.
std::vector<Element> inDrawingOrder(std::vector<Element> elements, const QStringList& order)
{
    std::vector<Element> out;
    out.reserve(elements.size());
    std::vector<bool> used(elements.size(), false);
    for (const QString& name : order) {
        bool found = false;
        for (size_t i = 0; i < elements.size(); ++i) {
            // The used flag is tested first because a taken element has been moved from, and its
            // name can no longer be relied on.
            if (!used[i] && elements[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                used[i] = true;
                out.push_back(std::move(elements[i]));
                found = true;
                break;
            }
        }
        if (!found)
            fail(QStringLiteral("drawing order names %1, which is not an element (or is named twice)").arg(name));
    }
    for (size_t i = 0; i < elements.size(); ++i)
        if (!used[i])
            fail(QStringLiteral("element %1 is missing from the drawing order").arg(elements[i].name));
    return out;
}

// A fit replaces the whole rectangle, so left and top must be given even where just the width
// changes.
void applyFits(std::vector<Element>& elements, const std::vector<Fit>& fits)
{
    for (const Fit& f : fits) {
        bool found = false;
        for (Element& e : elements) {
            if (e.kind == Kind::Label && e.name.compare(f.name, Qt::CaseInsensitive) == 0) {
                e.rect = f.rect;
                found = true;
            }
        }
        if (!found)
            fail(QStringLiteral("fit for %1, which is not a text label").arg(f.name));
    }
}

void applyRooms(std::vector<Element>& elements, const std::vector<Room>& rooms)
{
    for (const Room& r : rooms) {
        bool found = false;
        for (Element& e : elements) {
            if (e.kind == Kind::Label && e.align == Align::Center && e.caption.isEmpty() &&
                e.name.compare(r.name, Qt::CaseInsensitive) == 0) {
                // The bounds are absolute positions, not a width: Label20 of the foundation page
                // gets 3600 to 4980, a span of 1380 twips around its 855 wide label.
                if (r.left >= r.right)
                    fail(QStringLiteral("room of %1 is empty").arg(r.name));
                e.room(r.left, r.right);
                found = true;
            }
        }
        if (!found)
            fail(QStringLiteral("room for %1, which is not a result label").arg(r.name));
    }
}

// Counts up or down with both ends included: 28 to 1 gives 28 names, the highest first. Numbers in
// the exception list are skipped.
QStringList numbered(const QString& prefix, int first, int last, const std::vector<int>& except)
{
    QStringList out;
    const int step = first <= last ? 1 : -1;
    for (int n = first;; n += step) {
        if (std::find(except.begin(), except.end(), n) == except.end())
            out << prefix + QString::number(n);
        // Tested after the append, so the last number is included and equal ends give one name. It
        // stands outside the exception test, so the loop also ends when the last number is
        // excepted.
        if (n == last)
            break;
    }
    return out;
}

PageDef deriveSheet(const PageDef& window, const SheetLayout& desc)
{
    PageDef d;
    d.name = desc.name;
    d.caption = desc.name;
    d.client = desc.client;
    d.background = colors::white;
    d.kind = WindowKind::PrintSheet;
    std::vector<Element> elements;
    QSet<QString> placedUsed;
    for (const Element& w : window.elements) {
        if (w.kind == Kind::Button)
            continue;
        // Works on a copy, leaving the window's definition as it was.
        Element e = w;
        // Renames and offsets are looked up by the window's name, whereas placed elements are
        // matched by the new name.
        e.name = desc.renamed.value(w.name, w.name);
        // An element's own offset takes precedence over the general one. With the foundation
        // sheet's 720, a label at top 2520 lands at 3240.
        const int dy = desc.offsetOf.value(w.name, desc.offset);
        if (e.kind == Kind::Line) {
            e.y1 += dy;
            e.y2 += dy;
        } else {
            e.rect.top += dy;
        }
        if (e.kind == Kind::TextBox)
            e.noBorder();
        for (const Element& p : desc.placed) {
            if (p.name.compare(e.name, Qt::CaseInsensitive) == 0) {
                if (p.kind != e.kind)
                    fail(QStringLiteral("%1.%2 changes its kind").arg(desc.name, p.name));
                // The placed element replaces the copy entirely, after the shift, so its
                // coordinates are final and the border removal above does not carry over to it.
                e = p;
                placedUsed.insert(p.name);
            }
        }
        elements.push_back(e);
    }
    for (const Element& p : desc.placed)
        if (!placedUsed.contains(p.name))
            fail(QStringLiteral("%1.%2 is placed but has no twin on the window").arg(desc.name, p.name));
    // Added after the loop, so the title is not shifted; it still has to be named in the drawing
    // order.
    elements.push_back(desc.title);
    d.elements = inDrawingOrder(std::move(elements), desc.order);
    return d;
}

const Row& CalculatorDef::rowOfQuantity(const QString& label) const
{
    for (const Row& r : rows)
        if (r.quantity == label)
            return r;
    fail(QStringLiteral("%1: no row with the quantity %2").arg(window, label));
}

const Row& CalculatorDef::rowOfPrice(const QString& boxName) const
{
    for (const Row& r : rows)
        if (r.price == boxName)
            return r;
    fail(QStringLiteral("%1: no row with the price box %2").arg(window, boxName));
}

QStringList CalculatorDef::resultLabels() const
{
    QStringList out;
    for (const Row& r : rows)
        out << r.quantity;
    for (const Row& r : rows)
        out << r.cost;
    out << total;
    return out;
}

// Uses the unrounded quantity, not the caption shown. A foundation 10 m long, 50 cm high and 40 cm
// wide is 2 cubic metres, so 2 x 7 x 1.1 = 15.4 sacks; at a price of 10 the cost is 154.
double cost(const Row& row, const BoxReader& box) { return row.formula(box) * box(row.price); }

// Recomputes each row from the boxes, whether or not its cost is on display. One row without a
// finite value leaves the total without one too.
double total(const CalculatorDef& desc, const BoxReader& box)
{
    double sum = 0;
    bool first = true;
    for (const Row& r : desc.rows) {
        const double c = cost(r, box);
        sum = first ? c : sum + c;
        first = false;
    }
    return sum;
}

// The reader holds the window by reference and must not outlive it. It keeps the first reading of
// a box, so a fresh reader is needed for each Enter; copies of the reader share one cache.
BoxReader boxesOf(const LiveWindow& w)
{
    // Each box is read once per reader: the formulas of one Enter read the
    // same boxes many times, and a box may hold a long text.
    return [&w, sep = systemDecimalSeparator(), read = std::make_shared<QHash<QString, double>>()](
               const QString& name) {
        auto it = read->constFind(name);
        if (it == read->cend())
            it = read->insert(name, readNumber(w.text(name), sep));
        return it.value();
    };
}

// This reader owns a copy of the texts and can outlive the caller's map. A name not in the map
// reads as an empty text.
BoxReader boxesOf(const QMap<QString, QString>& texts)
{
    return [texts, sep = systemDecimalSeparator()](const QString& name) {
        return readNumber(texts.value(name), sep);
    };
}

void writeTwoDecimals(LiveWindow& w, const QString& label, double x)
{
    const auto [numberText, shown] = twoDecimalTexts(x, systemDecimalSeparator());
    w.setCaption(label, numberText);
    // The displayed form has to come second, since the later caption is the one that stays.
    w.setCaption(label, shown);
}

// Needs the page's elements in place, because handlers are attached by walking them. The handlers
// capture the definition by value and so do not depend on the caller's object.
void bindCalculator(PageDef& d, const CalculatorDef& desc)
{
    const QString sheet = desc.sheet;
    const QStringList results = desc.resultLabels();
    QStringList prices;
    for (const Row& r : desc.rows)
        prices << r.price;
    // Shared by the handlers of this window's definition, one record per live window.
    const auto written = std::make_shared<WrittenCosts>();

    for (const Element& e : d.elements) {
        const QString name = e.name;
        if (e.kind == Kind::TextBox) {
            // Mirror handler of a text box.
            d.on(name, Event::Change, [sheet, name](Call& c) {
                const QString text = c.self().text(name);
                c.window(sheet).setText(name, text);
            });
            // Tested before the prices, so a name in both lists would act as a dimension box.
            if (desc.dimensionBoxes.contains(name)) {
                // Enter in a dimension box: every quantity, in the fixed order;
                // then the costs already shown, in row order, and the total.
                d.on(name, Event::KeyPress, [desc, written](Call& c) {
                    if (c.key() != 13)
                        return;
                    LiveWindow& w = c.self();
                    const BoxReader boxes = boxesOf(w);
                    for (const QString& q : desc.quantityOrder)
                        writeTwoDecimals(w, q, desc.rowOfQuantity(q).formula(boxes));
                    // Empty until a price box's Enter has run in this window; until then new
                    // dimensions update the quantities alone.
                    const QSet<QString> shown = written->of(c);
                    for (const Row& r : desc.rows)
                        if (shown.contains(r.cost))
                            writeCost(w, r, boxes);
                    if (shown.contains(desc.total))
                        writeTotal(w, desc, boxes);
                });
            } else if (prices.contains(name)) {
                // Enter in a price box: that row's cost, then the total.
                d.on(name, Event::KeyPress, [desc, name, written](Call& c) {
                    if (c.key() != 13)
                        return;
                    LiveWindow& w = c.self();
                    const BoxReader boxes = boxesOf(w);
                    const Row& row = desc.rowOfPrice(name);
                    writeCost(w, row, boxes);
                    writeTotal(w, desc, boxes);
                    QSet<QString>& shown = written->of(c);
                    // Recorded per row: after Enter in the cement price box, a dimension change
                    // rewrites the cement cost and the total but leaves the other cost labels
                    // alone.
                    shown.insert(row.cost);
                    shown.insert(desc.total);
                });
            } else {
                fail(QStringLiteral("%1.%2 is neither a dimension box nor a price box").arg(d.name, name));
            }
        } else if (e.kind == Kind::Label && results.contains(name)) {
            // Mirror handler of a result label.
            d.on(name, Event::Change, [sheet, name](Call& c) {
                const QString caption = c.self().caption(name);
                c.window(sheet).setCaption(name, caption);
            });
        }
    }
    // Catches a missing quantity, cost or total label while the page is built, instead of leaving
    // it to the first Enter.
    for (const QString& r : results)
        if (!d.find(r))
            fail(QStringLiteral("%1 has no result label %2").arg(d.name, r));

    d.onClick(desc.button, steps({unload(desc.window)}));
    d.onClick(desc.closeItem, steps({unload(desc.window)}));
    d.onClick(desc.printItem, steps({print({desc.sheet})}));
}

}  // namespace ox::calc
