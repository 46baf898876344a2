// What a press, the moves and the release of the left button on a title
// strip do with the window. A drag starts only once the pointer has gone
// beyond the drag distance with the button held, so that a press and
// release arriving together (a tap) moves nothing; the window manager's
// move, where one runs, ends with the release, or is ended here where the
// window manager missed it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QMouseEvent;
class QWidget;

namespace ox {

// The steps alone, without any window.
class TitleDrag {
public:
    enum class Step { Nothing, Start, Follow };
    enum class State { Idle, Pressed, ByHand, BySystem };

    // The button went down at `pointer` over a window whose top left corner
    // is at `window`; moves shorter than `distance` are not a drag.
    void press(QPoint pointer, QPoint window, int distance);
    // The pointer moved to `pointer`, with the button `held` or not. Start:
    // the drag begins now; the caller hands it to the window manager
    // (bySystem) or moves the window itself (byHand, then Follow). Follow:
    // the window goes to target().
    Step move(QPoint pointer, bool held);
    void byHand() { state_ = State::ByHand; }
    void bySystem() { state_ = State::BySystem; }
    void release() { state_ = State::Idle; }
    State state() const { return state_; }
    QPoint origin() const { return origin_; }
    // Where the window goes for the last move: it keeps the pointer at the
    // place of the strip where the button went down.
    QPoint target() const { return pointer_ - grab_; }

private:
    State state_ = State::Idle;
    QPoint origin_, pointer_, grab_;
    int distance_ = 0;
};

// The drag of one title strip's window.
class TitleMover : public QObject {
public:
    explicit TitleMover(QWidget* strip);
    void press(QMouseEvent* e);
    void move(QMouseEvent* e);
    void release(QMouseEvent* e);
    void reset();

private:
    void watchRelease();
    QWidget* strip_;
    TitleDrag drag_;
    QTimer watch_;  // polls the button while the window manager moves
};

}  // namespace ox
