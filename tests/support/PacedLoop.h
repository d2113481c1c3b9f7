#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "draw/Point.h"
#include "play/PlayAnimation.h"
#include "puzzle/GameClock.h"

namespace kelvo {
class IDrawing;
class KelvoGUI;
}  // namespace kelvo

namespace kelvo::test {

class ManualClock;

// The crane and every wagon, as one step of the game leaves them.
struct Scene {
    Point crane;
    const IDrawing* hanging = nullptr;
    std::vector<Point> wagons;
    PlayAnimation animation = PlayAnimation::Idle;
    bool replaying = false;

    bool operator==(const Scene& other) const {
        return crane == other.crane && hanging == other.hanging && wagons == other.wagons &&
               animation == other.animation && replaying == other.replaying;
    }
    bool operator!=(const Scene& other) const { return !(*this == other); }
};
std::ostream& operator<<(std::ostream& out, const Scene& scene);

// The main loop of the real application on a screen whose flip waits, with
// time kept by the test. The drawing timer ticks at the frame rate from the
// moment the game starts it; every frame drawn takes the flip's time; the
// ticks and the clock's alarms that fall due meanwhile wait in the queue
// and are taken one after the other before the next redraw, as the library
// queues them and the loop takes them. Each step the game is due to take is
// noted with the moment it fell due: one for every tick, at most the loop's
// catch-up in one frame, and one at once for what starts to move on a still
// screen. What the steps did is read after each frame.
class PacedLoop {
public:
    PacedLoop(KelvoGUI& gui, ManualClock& clock) : gui(gui), clock(clock) {}

    // How long a drawn frame's flip takes: none, as on a virtual display, or
    // until the next refresh of a screen. Every slowEvery-th frame drawn
    // takes slow instead, as a machine that now and then drops a frame.
    void setFlip(GameClock::Span each, int slowEvery = 0, GameClock::Span slow = GameClock::Span::zero());

    // Redraws what is due and runs the loop until its drawing timer sleeps,
    // as on a screen that stands still; false when it still ticks after
    // the limit.
    bool settle(GameClock::Span limit);
    // The player presses a key now, after the ticks that came while the
    // last flip waited, and the loop handles it and redraws.
    void press(int keycode);
    // The loop's turns until nothing moves on the screen; false when it
    // still moves after the limit.
    bool runUntilStill(GameClock::Span limit);

    // The steps the game was due to take since the last press, in order:
    // when each fell due, and the scene after the frame that took it as its
    // frame's last step.
    struct Step {
        GameClock::Moment due;
        bool lastOfFrame = false;
        Scene after;
    };
    const std::vector<Step>& stepsSincePress() const { return steps; }
    GameClock::Moment pressedAt() const { return pressMoment; }
    std::uint64_t framesDrawn() const { return frames; }

    Scene scene() const;

private:
    void turn();
    void dispatchDue();
    void redraw();
    GameClock::Moment nextTick() const;
    void followDrawingTimer();

    KelvoGUI& gui;
    ManualClock& clock;
    GameClock::Span flip = GameClock::Span::zero();
    int slowEvery = 0;
    GameClock::Span slow = GameClock::Span::zero();

    // The drawing timer as the game last started it, and its ticks sent since.
    GameClock::Moment timerFrom{};
    bool timerTicking = false;
    std::int64_t ticksSent = 0;
    // The moments of the steps due and not yet taken.
    std::vector<GameClock::Moment> pending;

    std::vector<Step> steps;
    GameClock::Moment pressMoment{};
    std::uint64_t frames = 0;
};

}  // namespace kelvo::test
