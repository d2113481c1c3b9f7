/*
 * Calls the clock only when a timer's wanted state differs from the one remembered from the last
 * call.
 */
#include "app/LoopTimers.h"

#include "app/IClock.h"

namespace kelvo {

bool LoopTimers::follow(bool startSequence, bool moving, bool everyTick) {
    if (startSequence != animating) {
        clock->runAnimation(startSequence);
        animating = startSequence;
    }
    if (everyTick || moving || !settled) {
        if (drawing == Drawing::Ticking) {
            return false;
        }
        clock->tickFrames();
        drawing = Drawing::Ticking;
        // False if only everyTick or an unsettled frame woke the timer, whose first step then
        // waits for a tick.
        return moving;
    }
    if (soundFrame) {
        if (drawing != Drawing::Alarm || alarm != *soundFrame) {
            alarm = *soundFrame;
            clock->frameAt(alarm);
            drawing = Drawing::Alarm;
        }
    } else if (drawing != Drawing::Asleep) {
        clock->stopFrames();
        drawing = Drawing::Asleep;
    }
    return false;
}

// Touches no timer itself; the next follow acts on what is stored here.
void LoopTimers::frameMade(bool drawn, std::optional<GameClock::Moment> soundAgain) {
    settled = !drawn;
    soundFrame = soundAgain;
}

}  // namespace kelvo
