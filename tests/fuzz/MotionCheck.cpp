/*
 * Compares what the game is doing with which of the clock's timers run, and reports each
 * disagreement; it changes nothing in the game. The question of whether something moves is static,
 * so that the pace and pause checks can ask it too.
 */
#include "fuzz/MotionCheck.h"

#include "app/KelvoGUI.h"
#include "play/PlayScreen.h"
#include "screens/ScreenId.h"
#include "support/ManualClock.h"

namespace kelvo::test {

bool MotionCheck::somethingMoves(KelvoGUI& gui) {
    const auto* play = static_cast<const PlayScreen*>(gui.getScreen(playScreen));
    return gui.getCurrentScreen() == play && !gui.isPaused() &&
           (play->getAnimation() != PlayAnimation::Idle || play->isReplaying());
}

void MotionCheck::check(Violations& found) const {
    // An alarm for one frame is not enough here, since a move needs a timer that goes on ticking.
    if (somethingMoves(gui) && !clock.frames) {
        found.push_back({"frames-asleep", std::string("something moves on the screen, but the drawing timer ") +
                                              (clock.frameAlarm ? "waits for one frame" : "sleeps")});
    }
    const GameSession& session = gui.getSession();
    if (session.inStartSequence() != clock.animation) {
        found.push_back({"animation-timer", session.inStartSequence()
                                                ? "the animation timer stands during the start sequence"
                                                : "the animation timer runs outside the start sequence"});
    }
    // Judged one way: a playing session without the alarm passes.
    if (clock.alarm && session.phase() != GameSession::Phase::Playing) {
        found.push_back({"play-timer", "the play timer's alarm is set, though no game's clock runs"});
    }
}

}  // namespace kelvo::test
