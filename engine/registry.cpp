/*
 * Keeps the list of live windows and runs their event handlers. window() builds a window from its
 * definition, gives it a view and raises Load; raise() finds the handler for an event and runs it
 * with a Call, through which its steps come back to show, unload or print windows. Handlers run
 * synchronously inside these methods, so a window may be unloaded while its own code is still
 * running: alive_ then mutes it and shared pointers keep the object. Once ended_ is set, no
 * handler is started.
 */
#include "engine/registry.h"

#include <stdexcept>

namespace ox {

LiveWindow::LiveWindow(Registry& reg, const PageDef& def) : reg_(&reg), def_(&def)
{
    state_.reserve(def.elements.size());
    // One text per element, in the definition's order, so an element's index serves both lists.
    // Text boxes start empty whatever caption they have.
    for (const Element& e : def.elements)
        state_.push_back(e.kind == Kind::TextBox ? QString() : e.caption);
}

LiveWindow::~LiveWindow() = default;

int LiveWindow::indexOrThrow(const QString& element, Kind kind) const
{
    int i = def_->indexOf(element);
    // An element of another kind is refused like an unknown name: caption() on a text box throws.
    if (i < 0 || def_->elements[size_t(i)].kind != kind)
        throw std::logic_error(("no such element " + def_->name + "." + element).toStdString());
    return i;
}

QString LiveWindow::caption(const QString& element) const
{
    return state_[size_t(indexOrThrow(element, Kind::Label))];
}

QString LiveWindow::text(const QString& element) const
{
    return state_[size_t(indexOrThrow(element, Kind::TextBox))];
}

// The text is stored before the view and the handler are told, so both read the new value. Change
// is raised even when the text is the same, so a Change handler that sets its own element must
// have a condition to stop on.
void LiveWindow::assign(int index, const QString& text)
{
    if (!alive_)
        return;
    state_[size_t(index)] = text;
    if (view_)
        view_->elementChanged(index);
    reg_->raise(*this, def_->elements[size_t(index)].name, Event::Change);
}

void LiveWindow::setCaption(const QString& element, const QString& text)
{
    assign(indexOrThrow(element, Kind::Label), text);
}

void LiveWindow::setText(const QString& element, const QString& text)
{
    assign(indexOrThrow(element, Kind::TextBox), text);
}

void LiveWindow::userEdited(int index, const QString& text)
{
    // Unchanged text is dropped, so a view that reports back what assign() has just stored raises
    // no second Change. The view is not told, as the edit came from it.
    if (!alive_ || state_[size_t(index)] == text)
        return;
    state_[size_t(index)] = text;
    reg_->raise(*this, def_->elements[size_t(index)].name, Event::Change);
}

void Handler::operator()(Call& c) const
{
    // Code takes precedence: where it is set, the steps are not run.
    if (code) {
        code(c);
        return;
    }
    // The window's name is taken once: the steps after an unload of the
    // handler's own window still know which window that was.
    const QString self = c.selfName();
    for (const Step& st : steps) {
        switch (st.op) {
        case Step::Show:
            c.show(st.windows.front());
            break;
        case Step::Unload:
            c.unload(st.windows.front());
            break;
        case Step::UnloadSelf:
            c.unload(self);
            break;
        case Step::Print:
            c.print(st.windows);
            break;
        }
    }
}

void Call::show(const QString& window) const { reg_.show(window); }
void Call::unload(const QString& window) const { reg_.unload(window); }
LiveWindow& Call::window(const QString& name) const { return reg_.window(name); }

Registry::Registry(ViewHost* host) : host_(host)
{
    // Only pointers are kept, so the registered definitions must stay where they are as long as
    // the registry lives.
    for (const PageDef& d : registeredPages())
        registered_[d.name] = &d;
}

Registry::~Registry()
{
    // Views go before their windows; no event runs any more.
    ended_ = true;
    // After endProgram() the list is already empty, and only the host remains to be told.
    for (auto& w : list_) {
        w->alive_ = false;
        if (w->view_)
            w->view_->destroyWindow();
        w->view_.reset();
    }
    list_.clear();
    if (host_)
        host_->registryGone();
}

void Registry::addDefinition(PageDef def)
{
    def.finish();
    // The name is copied first because `def` is moved from in the next statement. A definition
    // added here hides a registered one of the same name, as definition() looks in defs_ first.
    QString n = def.name;
    defs_[n] = std::move(def);
}

bool Registry::hasDefinition(const QString& name) const
{
    return defs_.count(name) || registered_.count(name);
}

QStringList Registry::definitionNames() const
{
    // Keyed by windowNumber(), so the names come out in number order. Added definitions go in
    // second and replace a registered one with the same number.
    std::map<int, QString> byNumber;
    for (auto& [n, d] : registered_)
        byNumber[windowNumber(n)] = n;
    for (auto& [n, d] : defs_)
        byNumber[windowNumber(n)] = n;
    QStringList out;
    for (auto& [k, n] : byNumber)
        out << n;
    return out;
}

const PageDef& Registry::definition(const QString& name)
{
    auto it = defs_.find(name);
    if (it != defs_.end())
        return it->second;
    auto r = registered_.find(name);
    if (r == registered_.end())
        throw std::logic_error(("no window named " + name).toStdString());
    return *r->second;
}

LiveWindow* Registry::live(const QString& name) const
{
    for (auto& w : list_)
        if (w->name() == name)
            return w.get();
    return nullptr;
}

std::shared_ptr<LiveWindow> Registry::liveShared(const QString& name) const
{
    for (auto& w : list_)
        if (w->name() == name)
            return w;
    return nullptr;
}

// Finds the window or makes it live, hidden. If its Load unloads it again, the list no longer
// holds the object returned, so a caller that goes on using it must fetch it with liveShared(), as
// show() and printList() do.
LiveWindow& Registry::window(const QString& name)
{
    if (LiveWindow* w = live(name))
        return *w;
    const PageDef& def = definition(name);
    auto w = std::make_shared<LiveWindow>(*this, def);
    if (host_ && !ended_)
        w->view_ = host_->createView(*w);
    // Listed before Load is raised: raise() looks the window up by name and would run nothing, and
    // the handler could not reach its own window.
    list_.push_back(w);
    raise(*w, QStringLiteral("Form"), Event::Load);
    return *w;
}

void Registry::show(const QString& name)
{
    if (ended_)
        return;
    std::shared_ptr<LiveWindow> keep = liveShared(name);
    if (!keep) {
        window(name);
        keep = liveShared(name);
        if (!keep)  // its Load unloaded it
            return;
    }
    LiveWindow& w = *keep;
    if (!w.visible_) {
        // Both flags are set before the view is called, so a nested show() does not show the
        // window twice. `first` is true once per instance; a window loaded again starts afresh.
        w.visible_ = true;
        bool first = !w.shownOnce_;
        w.shownOnce_ = true;
        if (w.view_)
            w.view_->showWindow(first);
    }
    // Also brings forward a window that was already visible. view_ is tested again, since an
    // unload during showWindow() would have reset it.
    if (w.view_)
        w.view_->raiseWindow();
}

void Registry::unload(const QString& name)
{
    for (auto it = list_.begin(); it != list_.end(); ++it) {
        if ((*it)->name() != name)
            continue;
        std::shared_ptr<LiveWindow> w = *it;
        // Taken off the list and marked dead before its view is destroyed, so that events from the
        // teardown run no handler and a lookup by name no longer finds it. An unknown name does
        // nothing.
        list_.erase(it);
        w->alive_ = false;
        w->visible_ = false;
        if (w->view_)
            w->view_->destroyWindow();
        w->view_.reset();
        return;  // a handler still running on it keeps it alive through its Call
    }
}

// Positions follow the order of loading and close up after an unload: with A, B and C live,
// unloading A moves B to position 0.
LiveWindow& Registry::at(int position) const
{
    if (position < 0 || position >= int(list_.size()))
        throw std::out_of_range("live-window position");
    return *list_[size_t(position)];
}

QStringList Registry::liveNames() const
{
    QStringList out;
    for (auto& w : list_)
        out << w->name();
    return out;
}

void Registry::raise(LiveWindow& w, const QString& element, Event ev, int* key)
{
    if (ended_ || !w.alive_)
        return;
    const Handler* h = w.def().handler(element, ev);
    if (!h || !*h)
        return;
    // The Call needs shared ownership, which the reference passed in does not give, so that the
    // window outlasts its handler. `key` is passed on to the handler as it is.
    std::shared_ptr<LiveWindow> self = liveShared(w.name());
    if (!self)
        return;
    Call c(*this, self, key);
    (*h)(c);
}

void Registry::processPendingEvents()
{
    if (host_ && !ended_)
        host_->processPendingEvents();
}

// Silent once the program has ended, so a sheet that fails because its Load ended the program
// shows no message.
void Registry::messageBox(const QString& text)
{
    if (host_ && !ended_)
        host_->messageBox(text);
}

void Registry::endProgram()
{
    if (ended_)
        return;
    ended_ = true;
    // The windows are moved to a local list, so calls made while the views are destroyed find none
    // live. quit() comes last, when all views are gone.
    auto all = std::move(list_);
    list_.clear();
    for (auto& w : all) {
        w->alive_ = false;
        if (w->view_)
            w->view_->destroyWindow();
        w->view_.reset();
    }
    if (host_)
        host_->quit();
}

}  // namespace ox
