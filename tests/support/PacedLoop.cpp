#include "support/PacedLoop.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "app/KelvoGUI.h"
#include "draw/ComposedDrawing.h"
#include "play/PlayScreen.h"
#include "screens/ScreenId.h"
#include "support/AppEvents.h"
#include "support/ManualClock.h"

namespace kelvo::test {

namespace {

GameClock::Span tickPeriod() {
    return std::chrono::duration_cast<GameClock::Span>(std::chrono::duration<double>(1.0 / KelvoGUI::frameRate));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Scene& scene) {
    out << "crane (" << scene.crane.x << ", " << scene.crane.y << ")" << (scene.hanging ? " carrying" : "")
        << ", wagons";
    for (const Point& wagon : scene.wagons) {
        out << " (" << wagon.x << ", " << wagon.y << ")";
    }
    return out << ", animation " << static_cast<int>(scene.animation) << (scene.replaying ? ", replaying" : "");
}

void PacedLoop::setFlip(GameClock::Span each, int slowEvery_, GameClock::Span slow_) {
    flip = each;
    slowEvery = slowEvery_;
    slow = slow_;
}

Scene PacedLoop::scene() const {
    Scene now;
    const auto* crane = static_cast<const ComposedDrawing*>(gui.getDrawing("craneComposing"));
    now.crane = crane->getPosition();
    now.hanging = crane->getSecond();
    for (int wagon = 0; wagon < gui.getPuzzle().getWagonCount(); ++wagon) {
        now.wagons.push_back(gui.getDrawing("wagon" + std::to_string(wagon))->getPosition());
    }
    const auto* play = static_cast<const PlayScreen*>(gui.getScreen(playScreen));
    now.animation = play->getAnimation();
    now.replaying = play->isReplaying();
    return now;
}

// The ticks that came while the last flip waited are in the queue before
// the key, and their steps come before it.
void PacedLoop::press(int keycode) {
    dispatchDue();
    pending.clear();
    steps.clear();
    pressMoment = clock.moment;
    for (ALLEGRO_EVENT_TYPE type : {ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_EVENT_KEY_UP}) {
        gui.dispatch(appKeyEvent(gui, type, keycode));
    }
    followDrawingTimer();
    redraw();
}

bool PacedLoop::settle(GameClock::Span limit) {
    const GameClock::Moment deadline = clock.moment + limit;
    redraw();
    while (clock.frames || clock.frameAlarm) {
        if (clock.moment > deadline) {
            return false;
        }
        turn();
    }
    steps.clear();
    return true;
}

bool PacedLoop::runUntilStill(GameClock::Span limit) {
    const GameClock::Moment deadline = clock.moment + limit;
    while (gui.getCurrentScreen()->isMoving() || !pending.empty()) {
        const bool timerWakes = clock.frames || clock.frameAlarm || clock.alarm;
        if (clock.moment > deadline || !timerWakes) {
            return false;
        }
        turn();
    }
    return true;
}

// The loop waits for the next event, takes every one that is due by the
// time it looks, and redraws once no event waits.
void PacedLoop::turn() {
    GameClock::Moment next = GameClock::Moment::max();
    if (clock.frames) {
        next = std::min(next, nextTick());
    }
    if (clock.frameAlarm) {
        next = std::min(next, *clock.frameAlarm);
    }
    if (clock.alarm) {
        next = std::min(next, *clock.alarm);
    }
    clock.moment = std::max(clock.moment, next);
    dispatchDue();
    redraw();
}

GameClock::Moment PacedLoop::nextTick() const { return timerFrom + (ticksSent + 1) * tickPeriod(); }

// The events due by now, in the order they fell due: the drawing timer's
// ticks, its one frame, and the clock's alarm.
void PacedLoop::dispatchDue() {
    for (;;) {
        followDrawingTimer();
        const bool tickDue = clock.frames && nextTick() <= clock.moment;
        const bool frameDue = clock.frameAlarm && *clock.frameAlarm <= clock.moment;
        const bool alarmDue = clock.alarm && *clock.alarm <= clock.moment;
        if (alarmDue && (!tickDue || *clock.alarm < nextTick()) && (!frameDue || *clock.alarm < *clock.frameAlarm)) {
            clock.alarm.reset();
            gui.dispatch(timerTick(gui.getPlayTimer()));
        } else if (tickDue) {
            pending.push_back(nextTick());
            ++ticksSent;
            gui.dispatch(timerTick(gui.getDrawTimer()));
        } else if (frameDue) {
            pending.push_back(*clock.frameAlarm);
            clock.frameAlarm.reset();
            gui.dispatch(timerTick(gui.getDrawTimer()));
        } else {
            return;
        }
    }
}

void PacedLoop::redraw() {
    const std::size_t taken = std::min<std::size_t>(pending.size(), KelvoGUI::maxStepsPerFrame);
    const std::uint64_t drawnBefore = gui.getFramesDrawn();
    gui.redrawIfDue();
    const Scene after = scene();
    for (std::size_t step = 0; step < taken; ++step) {
        steps.push_back({pending[step], step + 1 == taken, after});
    }
    pending.clear();
    if (gui.getFramesDrawn() != drawnBefore) {
        ++frames;
        clock.moment += slowEvery > 0 && frames % slowEvery == 0 ? slow : flip;
    }
    followDrawingTimer();
}

// The game restarts its drawing timer when something starts to move on a
// still screen, or a frame has just been drawn; the ticks count from then.
// Had it slept while something started to move, that takes its first step
// at once.
void PacedLoop::followDrawingTimer() {
    const bool started = clock.frames && (!timerTicking || clock.framesFrom != timerFrom);
    if (started) {
        if (!timerTicking && gui.getCurrentScreen()->isMoving() && pending.empty()) {
            pending.push_back(clock.moment);
        }
        timerFrom = clock.framesFrom;
        ticksSent = 0;
    }
    timerTicking = clock.frames;
}

}  // namespace kelvo::test
