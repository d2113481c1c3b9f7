#pragma once

#include <optional>
#include <vector>

#include <allegro5/allegro.h>

#include "draw/Point.h"
#include "fuzz/Violation.h"
#include "play/PlayAnimation.h"

namespace kelvo {
class KelvoGUI;
}

namespace kelvo::test {

class ManualClock;

// Whatever moves keeps the drawing timer's pace, however many of its ticks
// one frame shows. The game is given one step for each drawing tick, at
// most KelvoGUI::maxStepsPerFrame of them until it steps, and a move that
// starts while the drawing timer sleeps is given its first step at once.
// It takes the steps it was given at a redraw, and before it handles any
// other event than a drawing tick, so that a move a key starts goes on only
// with the ticks after the key. A step moves the crane, or the wagon on its
// way, PlayScreen::moveStep pixels until it stands; every branch tests
// before it moves, so a move stands one step after its last. In a replay a
// step is Replay::stepsPerFrame of them; a pause holds everything
// (PauseCheck's part). Judged from outside, by the ticks sent and where the
// crane and the wagons stand:
//
//   pace   on the play screen, a move that goes on through a redraw or an
//          event made as many steps in it as the game was given since it
//          last stepped, and one that came to stand made fewer; none goes
//          on at a drawing tick.
class PaceCheck {
public:
    PaceCheck(KelvoGUI& gui, const ManualClock& clock) : gui(gui), clock(clock) {}

    void beforeEvent(const ALLEGRO_EVENT& event);
    void afterEvent(Violations& found);
    void beforeRedraw();
    void afterRedraw(Violations& found);
    // Redraws in which a move went on two steps or more.
    int catchUps() const { return caughtUp; }

private:
    // The play screen's move, and where the things that move stand.
    struct Scene {
        bool onPlay = false;
        bool paused = false;
        bool replaying = false;
        PlayAnimation animation = PlayAnimation::Idle;
        int cranePosition = 0;
        bool craneLowered = false;
        bool craneCarries = false;
        int sidingCount = 0;
        int incoming = 0;
        int outgoing = 0;
        std::vector<Point> places;
        bool sameMove(const Scene& other) const;
    };

    Scene scene() const;
    // Judges what moved since before, where the game was to take that many
    // steps, if the check can tell.
    void judge(std::optional<int> taken, bool atRedraw, Violations& found);
    int pixelsMoved(const Scene& after) const;
    void followTimer();

    KelvoGUI& gui;
    const ManualClock& clock;
    // The steps the game was given and has not taken; unknown until it
    // first takes them where the check sees it.
    std::optional<int> due;
    Scene before;
    bool wasTicking = false;
    bool drawingTick = false;
    bool queueWasEmpty = false;
    int caughtUp = 0;
};

}  // namespace kelvo::test
