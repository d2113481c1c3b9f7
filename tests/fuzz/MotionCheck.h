#pragma once

#include "fuzz/Violation.h"

namespace kelvo {
class KelvoGUI;
}

namespace kelvo::test {

class ManualClock;

// Whatever moves keeps moving until it stands: the timers sleep on a still
// screen, and a sleeping timer must never freeze an animation.
//
//   frames-asleep     the crane, a wagon or a replay is on its way on the
//                     play screen, and no pause holds it, but the drawing
//                     timer does not tick at the frame rate;
//   animation-timer   the animation timer does not run through a start
//                     sequence, or runs outside one;
//   play-timer        the play timer's alarm is set outside a game whose
//                     clock runs.
class MotionCheck {
public:
    MotionCheck(KelvoGUI& gui, const ManualClock& clock) : gui(gui), clock(clock) {}

    void check(Violations& found) const;
    // The crane, a wagon or a replay is on its way on the play screen, and
    // no pause holds it: judged by what the play screen is doing, not by
    // what it says of itself.
    static bool somethingMoves(KelvoGUI& gui);

private:
    KelvoGUI& gui;
    const ManualClock& clock;
};

}  // namespace kelvo::test
