#include "app/TimerClock.h"

#include <algorithm>
#include <chrono>

namespace kelvo {

namespace {

// A tick that comes a hair early finds the second not yet due and sets the
// alarm again; this keeps that alarm from being one of no time at all.
constexpr double shortestWait = 0.001;

}  // namespace

// Restarting the timer starts its period afresh, so its first tick comes
// after the wait. Should the loop miss that tick, the timer goes on ticking
// at the same period, and the next look at the clock sets it anew.
void TimerClock::wakeAt(GameClock::Moment when) {
    const std::chrono::duration<double> wait = when - now();
    al_stop_timer(timer);
    al_set_timer_speed(timer, std::max(wait.count(), shortestWait));
    al_start_timer(timer);
}

void TimerClock::stopWaking() { al_stop_timer(timer); }

}  // namespace kelvo
