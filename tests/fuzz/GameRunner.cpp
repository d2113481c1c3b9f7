#include "fuzz/GameRunner.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "draw/IDrawing.h"
#include "screens/Screen.h"
#include "screens/ScreenId.h"
#include "support/AppEvents.h"
#include "support/WindowPicture.h"

namespace kelvo::test {

namespace {

// Lent the menu's place while the start-up's own events are taken from the
// queue, to tell when a redraw has really happened.
class RedrawCounter : public Screen {
public:
    using Screen::Screen;
    void draw() override { ++draws; }
    int draws = 0;
};

}  // namespace

GameRunner::GameRunner(std::set<std::string> ignored, bool checkFrames)
    : ignored(std::move(ignored)), checkFrames(checkFrames) {}

GameRunner::~GameRunner() {
    if (stray) {
        al_destroy_event_queue(stray);
    }
    if (started) {
        gui.shutdown();
    }
}

bool GameRunner::start(std::string& problem) {
    try {
        gui.init();
    } catch (const std::runtime_error& failure) {
        problem = std::string("the game did not start: ") + failure.what();
        return false;
    }
    started = true;
    al_stop_timer(gui.getDrawTimer());
    al_stop_timer(gui.getPlayTimer());
    al_stop_timer(gui.getAnimTimer());
    emptyQueue();
    stray = al_create_event_queue();
    al_register_event_source(stray, al_get_display_event_source(gui.getDisplay()));
    al_register_event_source(stray, al_get_keyboard_event_source());
    al_register_event_source(stray, al_get_mouse_event_source());
    return true;
}

// A redraw happens only when no event waits, so the ticks and window events
// of the start-up are handled first, by a screen that only counts.
void GameRunner::emptyQueue() {
    RedrawCounter counter(&gui);
    Screen* menu = gui.screens[menuScreen];
    gui.screens[menuScreen] = &counter;
    gui.showScreen(menuScreen);
    for (;;) {
        gui.dispatch(timerTick(gui.getDrawTimer()));
        gui.redrawIfDue();
        if (counter.draws > 0) {
            break;
        }
        gui.runOnce();
    }
    gui.screens[menuScreen] = menu;
    gui.showScreen(menuScreen);
}

int GameRunner::play(const std::vector<Step>& steps, const std::function<void(int)>& onStep) {
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        onStep(i);
        playStep(steps[i]);
        if (checkFrames && found.empty() && steps[i].kind() == Step::Kind::Frames && lastFrameKept) {
            checkShownFrame();
        }
        if (found.empty() && stray && !al_is_event_queue_empty(stray)) {
            ALLEGRO_EVENT event;
            al_get_next_event(stray, &event);
            found.push_back({"environment", "the window system sent event type " + std::to_string(event.type) +
                                                ", so redraws would wait for it"});
        }
        if (!found.empty()) {
            return i;
        }
    }
    return -1;
}

void GameRunner::playStep(const Step& step) {
    switch (step.kind()) {
        case Step::Kind::Anim:
            send(timerTick(gui.getAnimTimer()));
            break;
        case Step::Kind::Play:
            send(timerTick(gui.getPlayTimer()));
            break;
        case Step::Kind::Draw:
            send(timerTick(gui.getDrawTimer()));
            break;
        case Step::Kind::Frames:
            for (int i = 0; i < step.count() && found.empty(); ++i) {
                redraw();
            }
            break;
        case Step::Kind::Rest:
            redrawIfDue();
            break;
        case Step::Kind::KeyChar:
            send(appKeyEvent(gui, ALLEGRO_EVENT_KEY_CHAR, step.keycode()));
            break;
        case Step::Kind::KeyDown:
            send(appKeyEvent(gui, ALLEGRO_EVENT_KEY_DOWN, step.keycode()));
            break;
        case Step::Kind::KeyUp:
            send(appKeyEvent(gui, ALLEGRO_EVENT_KEY_UP, step.keycode()));
            break;
        case Step::Kind::MoveTo:
            pointer = centreOf(step.drawing());
            send(appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_AXES, pointer.x, pointer.y));
            break;
        case Step::Kind::MoveAt:
            pointer = Point(step.x(), step.y());
            send(appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_AXES, pointer.x, pointer.y));
            break;
        case Step::Kind::Press:
            send(appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, pointer.x, pointer.y));
            break;
        case Step::Kind::Release:
            send(appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_BUTTON_UP, pointer.x, pointer.y));
            break;
    }
}

void GameRunner::send(const ALLEGRO_EVENT& event) {
    checker.beforeEvent(event);
    gui.dispatch(event);
    Violations seen;
    checker.afterEvent(event, seen);
    report(seen);
    playTally.observe();
}

// One frame as the main loop makes it: the drawing tick, then the redraw,
// which finds the queue empty.
void GameRunner::redraw() {
    send(timerTick(gui.getDrawTimer()));
    if (found.empty()) {
        redrawIfDue();
    }
}

void GameRunner::redrawIfDue() {
    const std::uint64_t drawn = gui.getFramesDrawn();
    gui.redrawIfDue();
    lastFrameKept = gui.getFramesDrawn() == drawn;
    Violations seen;
    checker.afterRedraw(seen);
    report(seen);
}

// A frame that was not drawn must not have hidden a change: the window
// shows what a full redraw would.
void GameRunner::checkShownFrame() {
    const std::string difference = pictureDifference(shownInWindow(gui), freshRedraw(gui));
    if (!difference.empty()) {
        report({{"stale-frame", "the frame was not drawn, but " + difference}});
    }
}

void GameRunner::report(const Violations& seen) {
    for (const Violation& violation : seen) {
        if (!ignored.count(violation.invariant)) {
            found.push_back(violation);
        }
    }
}

// A name the application does not know stands for the window's corner.
Point GameRunner::centreOf(const std::string& name) {
    IDrawing* drawing = gui.getDrawing(name);
    if (!drawing) {
        return Point(0, 0);
    }
    const Point p = drawing->getPosition();
    return Point(p.x + drawing->getWidth() / 2, p.y + drawing->getHeight() / 2);
}

}  // namespace kelvo::test
