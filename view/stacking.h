// What the program does for its windows where no window manager does it:
// a press on a window brings it to the front and makes it active, and when
// a window goes away the frontmost one left becomes active. Also the X
// window name of an untitled window, which is left empty.
#pragma once

#include <QObject>
#include <QPoint>

#include <vector>

class QWidget;

namespace ox {

// On X11 with no window manager running: the program stacks and activates
// its windows itself.
bool programStacksWindows();
// Whether the left button is down now (asked of the X server on X11: a
// window manager that moves a window holds the pointer's events).
bool leftButtonHeld();
// Hands the move of this window to the window manager, for a drag whose
// press was at `pressed` (global). ByHand: no window manager runs that can
// move it; Released: the button is up already, there is nothing to move.
enum class MoveStart { BySystem, ByHand, Released };
MoveStart startSystemMove(QWidget* window, QPoint pressed);
// Ends the window manager's move of this window.
void endSystemMove(QWidget* window);

// The one of `candidates` that stands highest in `bottomToTop`; 0 if none.
unsigned frontmost(const std::vector<unsigned>& bottomToTop, const std::vector<unsigned>& candidates);

// Watches the program's top-level windows (installed on the application).
class WindowStacking : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void activateFrontmost();
    bool pending_ = false;
};

}  // namespace ox
