#include "app/TimerClock.h"

#include <algorithm>
#include <chrono>

namespace kelvo {

namespace {

// A tick that comes a hair early finds the second not yet due and sets the
// alarm again; this keeps that alarm from being one of no time at all.
constexpr double shortestWait = 0.001;

}  // namespace

// Restarting a timer starts its period afresh, so its first tick comes
// after the wait. Should the loop miss that tick, the timer goes on ticking
// at the same period, and the next look at the clock sets it anew.
void TimerClock::tickAfter(ALLEGRO_TIMER* timer, double seconds) {
    al_stop_timer(timer);
    al_set_timer_speed(timer, std::max(seconds, shortestWait));
    al_start_timer(timer);
}

double TimerClock::secondsUntil(GameClock::Moment when) const {
    return std::chrono::duration<double>(when - now()).count();
}

void TimerClock::wakeAt(GameClock::Moment when) { tickAfter(playTimer, secondsUntil(when)); }

void TimerClock::stopWaking() { al_stop_timer(playTimer); }

void TimerClock::tickFrames() { tickAfter(drawTimer, framePeriod); }

void TimerClock::frameAt(GameClock::Moment when) { tickAfter(drawTimer, secondsUntil(when)); }

void TimerClock::stopFrames() { al_stop_timer(drawTimer); }

void TimerClock::runAnimation(bool running) {
    if (running) {
        al_start_timer(animTimer);
    } else {
        al_stop_timer(animTimer);
    }
}

}  // namespace kelvo
