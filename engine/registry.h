// The window registry: at most one live window per definition, the list of
// live windows in the order they became live, show, unload, printing hooks
// and program end. It knows nothing of widgets: a ViewHost gives each live
// window its on-screen view.
#pragma once

#include "engine/model.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace ox {

class Registry;
class LiveWindow;

// What the registry needs of a window's on-screen view.
class WindowView {
public:
    virtual ~WindowView() = default;
    virtual void elementChanged(int index) = 0;  // a caption or text was set
    virtual void showWindow(bool firstTime) = 0; // make visible (focus on first time)
    virtual void raiseWindow() = 0;              // bring to the front, activate
    virtual void destroyWindow() = 0;            // off the screen now, freed later
};

class ViewHost {
public:
    virtual ~ViewHost() = default;
    virtual std::unique_ptr<WindowView> createView(LiveWindow& w) = 0;
    virtual void processPendingEvents() = 0;
    virtual void messageBox(const QString& text) = 0;  // modal, OK only
    virtual void quit() = 0;
    // The registry is going with its definitions: nothing made from them
    // may be kept.
    virtual void registryGone() {}
};

// Prints one window as one sheet; false when the sheet failed. A print list
// runs between beginList() and endList(), so that a backend can find its
// printer once for the whole list.
class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    virtual void beginList() {}
    virtual bool printSheet(const LiveWindow& w) = 0;
    virtual void endList() {}
};

// A live instance of one definition with its run-time state.
class LiveWindow {
public:
    LiveWindow(Registry& reg, const PageDef& def);
    ~LiveWindow();

    const PageDef& def() const { return *def_; }
    const QString& name() const { return def_->name; }
    QString caption() const { return def_->caption; }
    Registry& registry() const { return *reg_; }

    bool isVisible() const { return visible_; }
    bool isAlive() const { return alive_; }

    // Element state by name (letter case ignored).
    QString caption(const QString& element) const;
    void setCaption(const QString& element, const QString& text);  // raises Change
    QString text(const QString& element) const;
    void setText(const QString& element, const QString& text);     // raises Change

    // By element index, for views and painters.
    const QString& stateText(int index) const { return state_[size_t(index)]; }
    // The user typed or edited a text box: store the text, raise Change.
    void userEdited(int index, const QString& text);

    WindowView* view() const { return view_.get(); }

private:
    friend class Registry;
    int indexOrThrow(const QString& element, Kind kind) const;
    void assign(int index, const QString& text);

    Registry* reg_;
    const PageDef* def_;
    std::vector<QString> state_;  // caption of labels and buttons, text of text boxes
    std::unique_ptr<WindowView> view_;
    bool visible_ = false;
    bool shownOnce_ = false;
    bool alive_ = true;
};

// What a running handler sees: its own window and the registry.
class Call {
public:
    Call(Registry& reg, std::shared_ptr<LiveWindow> self, int* key = nullptr)
        : reg_(reg), self_(std::move(self)), key_(key) {}
    Registry& registry() const { return reg_; }
    LiveWindow& self() const { return *self_; }
    const QString& selfName() const { return self_->name(); }
    int key() const { return key_ ? *key_ : 0; }
    void setKey(int k) const { if (key_) *key_ = k; }

    void show(const QString& window) const;
    void unload(const QString& window) const;
    void print(const QStringList& list) const;
    LiveWindow& window(const QString& name) const;  // makes it live hidden if needed

private:
    Registry& reg_;
    std::shared_ptr<LiveWindow> self_;
    int* key_;
};

class Registry {
public:
    explicit Registry(ViewHost* host = nullptr);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Definitions: every registered page, plus any a test adds.
    void addDefinition(PageDef def);
    const PageDef& definition(const QString& name);
    bool hasDefinition(const QString& name) const;
    QStringList definitionNames() const;

    // Naming a window for anything but an unload makes it live (hidden).
    LiveWindow& window(const QString& name);
    LiveWindow* live(const QString& name) const;  // nullptr when not live
    std::shared_ptr<LiveWindow> liveShared(const QString& name) const;

    void show(const QString& name);
    void unload(const QString& name);  // nothing when not live

    int count() const { return int(list_.size()); }
    LiveWindow& at(int position) const;  // throws std::out_of_range past the end
    QStringList liveNames() const;

    // Raises an event on a live window; runs its handler when one is bound.
    void raise(LiveWindow& w, const QString& element, Event ev, int* key = nullptr);

    void processPendingEvents();
    void messageBox(const QString& text);
    void endProgram();
    bool ended() const { return ended_; }

    void setPrintBackend(PrintBackend* b) { printer_ = b; }
    PrintBackend* printBackend() const { return printer_; }
    ViewHost* host() const { return host_; }

private:
    ViewHost* host_;
    PrintBackend* printer_ = nullptr;
    std::map<QString, PageDef> defs_;
    std::map<QString, const PageDef*> registered_;
    std::vector<std::shared_ptr<LiveWindow>> list_;
    bool ended_ = false;
};

// The program's title: the main window's caption and the title of every
// message box.
inline const char* kAppTitle = "Ouvrix mur de clôture";

}  // namespace ox
