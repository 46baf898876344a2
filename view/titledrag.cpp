/*
 * Turns mouse events on a title strip into a move of its window. TitleMover passes positions and
 * button state to TitleDrag, which only decides the next step; on Start the move goes to the
 * window manager, with a timer polling for the release, or is made here.
 */
#include "view/titledrag.h"

#include "view/stacking.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ox {

void TitleDrag::press(QPoint pointer, QPoint window, int distance)
{
    state_ = State::Pressed;
    origin_ = pointer_ = pointer;
    // Pressed at (110, 205) on a window at (100, 200), this is (10, 5); a pointer at (150, 225)
    // then targets (140, 220).
    grab_ = pointer - window;
    distance_ = distance;
}

TitleDrag::Step TitleDrag::move(QPoint pointer, bool held)
{
    if (state_ == State::Idle || state_ == State::BySystem)
        return Step::Nothing;
    if (!held) {  // the release went elsewhere
        state_ = State::Idle;
        return Step::Nothing;
    }
    pointer_ = pointer;
    if (state_ == State::ByHand)
        return Step::Follow;
    // The state stays Pressed here, so until the caller picks bySystem, byHand or release, further
    // moves beyond the distance return Start again.
    return (pointer - origin_).manhattanLength() >= distance_ ? Step::Start : Step::Nothing;
}

TitleMover::TitleMover(QWidget* strip) : strip_(strip)
{
    watch_.setInterval(30);
    connect(&watch_, &QTimer::timeout, this, &TitleMover::watchRelease);
}

void TitleMover::press(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    watch_.stop();
    drag_.press(e->globalPosition().toPoint(), strip_->window()->pos(), QApplication::startDragDistance());
}

void TitleMover::move(QMouseEvent* e)
{
    QWidget* w = strip_->window();
    const TitleDrag::Step step = drag_.move(e->globalPosition().toPoint(), e->buttons() & Qt::LeftButton);
    if (step == TitleDrag::Step::Nothing)
        return;
    if (step == TitleDrag::Step::Start) {
        // The window manager moves the window where one runs.
        switch (startSystemMove(w, drag_.origin())) {
        case MoveStart::BySystem:
            drag_.bySystem();
            watch_.start();
            return;
        case MoveStart::Released:
            drag_.release();
            return;
        case MoveStart::ByHand:
            drag_.byHand();
            break;
        }
    }
    // Start by hand falls through to here too, so the first step already covers the whole way
    // since the press.
    w->move(drag_.target());
}

void TitleMover::release(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        reset();
}

void TitleMover::reset()
{
    watch_.stop();
    drag_.release();
}

void TitleMover::watchRelease()
{
    if (leftButtonHeld())
        return;
    // The button is up: the move is over, whether or not the window
    // manager saw the release.
    endSystemMove(strip_->window());
    // Stops the poll as well, so the cancel goes out once.
    reset();
}

}  // namespace ox
