#include "view/stacking.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace ox {

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// An atom by name, asked of the server once.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    if (auto it = known.constFind(key); it != known.constEnd())
        return *it;
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(key.size()), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    if (a != XCB_ATOM_NONE)
        known.insert(key, a);
    return a;
}

// The window that a window's _NET_SUPPORTING_WM_CHECK names; 0 if none.
xcb_window_t checkWindow(xcb_connection_t* c, xcb_window_t w, xcb_atom_t check)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t found = 0;
    if (r && r->type == XCB_ATOM_WINDOW && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        found = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
    free(r);
    return found;
}

bool isProgramWindow(const QWidget* w)
{
    return w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
           w->windowType() != Qt::Desktop;
}

// An untitled window carries an empty name, where Qt would give it the
// program's name.
void clearWindowName(xcb_connection_t* c, QWidget* w)
{
    const xcb_window_t id = xcb_window_t(w->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 8, 0, "");
}

}  // namespace

bool programStacksWindows()
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    // A running window manager names a window of its own on the root, and
    // that window names itself (a stale property left by one that ended
    // does not).
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t wm = checkWindow(c, rootOf(c), check);
    return !wm || checkWindow(c, wm, check) != wm;
}

bool leftButtonHeld()
{
    xcb_connection_t* c = connection();
    if (!c)
        return QGuiApplication::mouseButtons() & Qt::LeftButton;
    xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, rootOf(c)), nullptr);
    const bool held = r && (r->mask & XCB_BUTTON_MASK_1);
    free(r);
    return held;
}

namespace {

// Sends the window manager a _NET_WM_MOVERESIZE request for this window.
void sendMoveResize(xcb_connection_t* c, QWidget* window, QPoint pointer, uint32_t action)
{
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = xcb_window_t(window->winId());
    m.type = atom(c, "_NET_WM_MOVERESIZE");
    m.data.data32[0] = uint32_t(pointer.x());
    m.data.data32[1] = uint32_t(pointer.y());
    m.data.data32[2] = action;
    m.data.data32[3] = 1;  // the left button
    m.data.data32[4] = 1;  // asked by an application
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}

// Whether the running window manager lists this atom in _NET_SUPPORTED.
bool wmSupports(xcb_connection_t* c, xcb_atom_t a)
{
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (r && r->type == XCB_ATOM_ATOM && r->format == 32) {
        const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        const auto* last = first + xcb_get_property_value_length(r) / 4;
        found = std::find(first, last, a) != last;
    }
    free(r);
    return found;
}

}  // namespace

MoveStart startSystemMove(QWidget* window, QPoint pressed)
{
    xcb_connection_t* c = connection();
    if (!c || !window->windowHandle() || programStacksWindows() || !wmSupports(c, atom(c, "_NET_WM_MOVERESIZE")))
        return MoveStart::ByHand;
    xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c, xcb_query_pointer(c, rootOf(c)), nullptr);
    if (!p)
        return MoveStart::ByHand;
    const bool held = p->mask & XCB_BUTTON_MASK_1;
    // The place of the press in the screen's pixels: the pointer's way
    // since, in device-independent pixels, taken back from where it is.
    const QPointF way = QPointF(QCursor::pos() - pressed) * window->devicePixelRatioF();
    const QPoint press = QPoint(p->root_x, p->root_y) - way.toPoint();
    free(p);
    // A move the window manager starts after the release would never end.
    if (!held)
        return MoveStart::Released;
    // The pointer goes to the window manager. The request carries the place
    // of the press, so that the window moves by the pointer's whole way
    // from there.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    sendMoveResize(c, window, press, 8);  // _NET_WM_MOVERESIZE_MOVE
    return MoveStart::BySystem;
}

void endSystemMove(QWidget* window)
{
    if (xcb_connection_t* c = connection(); c && window->windowHandle())
        sendMoveResize(c, window, QPoint(), 11);  // _NET_WM_MOVERESIZE_CANCEL
}

unsigned frontmost(const std::vector<unsigned>& bottomToTop, const std::vector<unsigned>& candidates)
{
    for (auto it = bottomToTop.rbegin(); it != bottomToTop.rend(); ++it)
        if (std::find(candidates.begin(), candidates.end(), *it) != candidates.end())
            return *it;
    return 0;
}

bool WindowStacking::eventFilter(QObject* obj, QEvent* ev)
{
    if (!obj->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(obj);
    switch (ev->type()) {
    case QEvent::Show:
        if (isProgramWindow(w) && w->windowTitle().isEmpty())
            if (xcb_connection_t* c = connection())
                clearWindowName(c, w);
        break;
    case QEvent::MouseButtonPress: {
        QWidget* top = w->window();
        if (isProgramWindow(top) && top->windowHandle() && programStacksWindows()) {
            top->raise();
            if (!top->isActiveWindow())
                top->activateWindow();
        }
        break;
    }
    case QEvent::Hide:
        if (isProgramWindow(w) && !pending_ && programStacksWindows()) {
            // Once the handler that hid it is done: it may show another.
            pending_ = true;
            QTimer::singleShot(0, this, [this] { activateFrontmost(); });
        }
        break;
    default:
        break;
    }
    return false;
}

void WindowStacking::activateFrontmost()
{
    pending_ = false;
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return;
    xcb_connection_t* c = connection();
    if (!c)
        return;
    std::vector<unsigned> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isProgramWindow(w) && w->isVisible() && w->windowHandle())
            shown.push_back(unsigned(w->winId()));
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, rootOf(c)), nullptr);
    if (!r)
        return;
    const xcb_window_t* children = xcb_query_tree_children(r);
    const std::vector<unsigned> order(children, children + xcb_query_tree_children_length(r));
    free(r);
    if (const unsigned id = frontmost(order, shown))
        if (QWidget* w = QWidget::find(WId(id)))
            w->activateWindow();
}

}  // namespace ox
