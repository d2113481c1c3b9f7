#include "fuzz/GameRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <utility>

#include "draw/IDrawing.h"
#include "draw/Letterbox.h"
#include "fuzz/PointerCheck.h"
#include "screens/Screen.h"
#include "screens/ScreenId.h"
#include "support/AppEvents.h"
#include "support/WindowPicture.h"

namespace kelvo::test {

namespace {

// Any number does; one for every script keeps their deals alike.
constexpr std::uint32_t dealSeed = 1;

// The classic deals its order from the second a game starts: the second of
// the runner's own clock, which the script alone moves on.
const ManualClock* dealingClock = nullptr;
std::time_t dealingSecond() {
    return std::chrono::duration_cast<std::chrono::seconds>(dealingClock->moment.time_since_epoch()).count();
}

// The window system answers a change of the window within milliseconds;
// once it has been silent this long, the change is over.
constexpr double quietSeconds = 0.1;
// Room for the window manager's frame at the right and bottom, so that a
// resized window stays whole on the screen, where it can be read back.
constexpr int frameRoom = 10;

// Lent the menu's place while the start-up's own events are taken from the
// queue, to tell when a redraw has really happened.
class RedrawCounter : public Screen {
public:
    using Screen::Screen;
    void draw() override { ++draws; }
    int draws = 0;
};

// What the window system sends as the window changes: the window uncovered
// or grown, its new size, the focus coming and going.
bool comesWithWindowChanges(const ALLEGRO_EVENT& event) {
    switch (event.type) {
        case ALLEGRO_EVENT_DISPLAY_EXPOSE:
        case ALLEGRO_EVENT_DISPLAY_RESIZE:
        case ALLEGRO_EVENT_DISPLAY_SWITCH_IN:
        case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool GameRunner::WindowState::operator!=(const WindowState& other) const {
    return position != other.position || width != other.width || height != other.height ||
           fullscreen != other.fullscreen;
}

GameRunner::GameRunner(std::set<std::string> ignored, bool checkFrames)
    : ignored(std::move(ignored)), checkFrames(checkFrames) {}

GameRunner::~GameRunner() {
    if (started) {
        gui.shutdown();
    }
}

// The pointer starts just off the window's top left corner. The deals
// follow the script alone, so that it deals the same orders every time it
// is played, shrunk or replayed.
bool GameRunner::start(std::string& problem) {
    gui.setClock(&clock);
    dealingClock = &clock;
    gui.setDealClock(dealingSecond);
    gui.seedDeals(dealSeed);
    try {
        gui.init();
    } catch (const std::runtime_error& failure) {
        problem = std::string("the game did not start: ") + failure.what();
        return false;
    }
    started = true;
    emptyQueue();
    handleWindowEvents(true);
    if (!found.empty()) {
        problem = found.front().detail;
        return false;
    }
    const WindowState window = windowState();
    pointer = Point(window.position.x - 1, window.position.y - 1);
    return true;
}

// A redraw happens only when no event waits, so the ticks and window events
// of the start-up are handled first, by a screen that only counts.
void GameRunner::emptyQueue() {
    RedrawCounter counter(&gui);
    Screen* menu = gui.getScreens().lendPlace(menuScreen, &counter);
    gui.showScreen(menuScreen);
    for (;;) {
        gui.dispatch(timerTick(gui.getDrawTimer()));
        gui.redrawIfDue();
        if (counter.draws > 0) {
            break;
        }
        gui.runOnce();
    }
    gui.getScreens().lendPlace(menuScreen, menu);
    gui.showScreen(menuScreen);
}

int GameRunner::play(const std::vector<Step>& steps, const std::function<void(int)>& onStep) {
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        onStep(i);
        const WindowState before = windowState();
        playStep(steps[i]);
        if (found.empty()) {
            handleWindowEvents(windowState() != before);
        }
        if (checkFrames && found.empty() && steps[i].kind() == Step::Kind::Frames && lastFrameKept) {
            checkShownFrame();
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
        case Step::Kind::Wait:
            passTime(step.timePassed());
            break;
        case Step::Kind::Draw:
            send(timerTick(gui.getDrawTimer()));
            break;
        case Step::Kind::Frames:
            for (int i = 0; i < step.count() && found.empty(); ++i) {
                frame(step.frameTime());
            }
            break;
        case Step::Kind::Rest:
            lastFrameKept = redrawIfDue();
            break;
        case Step::Kind::KeyChar:
        case Step::Kind::KeyDown:
        case Step::Kind::KeyUp: {
            const ALLEGRO_EVENT_TYPE type = step.kind() == Step::Kind::KeyChar   ? ALLEGRO_EVENT_KEY_CHAR
                                            : step.kind() == Step::Kind::KeyDown ? ALLEGRO_EVENT_KEY_DOWN
                                                                                 : ALLEGRO_EVENT_KEY_UP;
            ALLEGRO_EVENT event = appKeyEvent(gui, type, step.keycode());
            event.keyboard.modifiers = step.modifiers();
            send(event);
            break;
        }
        case Step::Kind::MoveTo:
            movePointer(centreOf(step.drawing()));
            break;
        case Step::Kind::MoveAt:
            movePointer(Point(step.x(), step.y()));
            break;
        case Step::Kind::Press:
            sendPointer(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN);
            break;
        case Step::Kind::Release:
            sendPointer(ALLEGRO_EVENT_MOUSE_BUTTON_UP);
            break;
        case Step::Kind::Resize:
            resize(step.width(), step.height());
            break;
        case Step::Kind::SwitchOut:
            send(appFocusEvent(gui, ALLEGRO_EVENT_DISPLAY_SWITCH_OUT));
            break;
        case Step::Kind::SwitchIn:
            send(appFocusEvent(gui, ALLEGRO_EVENT_DISPLAY_SWITCH_IN));
            break;
        case Step::Kind::StopFrames:
            clock.stopFrames();
            break;
        case Step::Kind::OneTickPerFrame:
            oneTickPerFrame = true;
            break;
    }
}

// Time goes on, and the play timer ticks at every moment the game set it
// for on the way. The checks hear of each piece of time between two ticks
// before it passes, while the game is as the last event left it.
void GameRunner::passTime(GameClock::Span span) {
    const GameClock::Moment until = clock.moment + span;
    while (found.empty() && clock.alarm && *clock.alarm <= until) {
        const GameClock::Moment due = std::max(clock.moment, *clock.alarm);
        checker.timePasses(due - clock.moment);
        clock.moment = due;
        clock.alarm.reset();
        send(timerTick(gui.getPlayTimer()));
    }
    if (found.empty()) {
        checker.timePasses(until - clock.moment);
        clock.moment = until;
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

// The checks hear of the event, the game does not.
void GameRunner::withhold(const ALLEGRO_EVENT& event) {
    checker.beforeEvent(event);
    Violations seen;
    checker.afterEvent(event, seen);
    report(seen);
}

void GameRunner::sendFromWindowSystem(const ALLEGRO_EVENT& event) {
    checker.beforeEvent(event);
    gui.dispatch(event);
    Violations seen;
    checker.afterWindowEvent(event, seen);
    report(seen);
    playTally.observe();
}

void GameRunner::movePointer(Point inWindow) {
    const Point window = windowState().position;
    pointer = Point(window.x + inWindow.x, window.y + inWindow.y);
    send(appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_AXES, inWindow.x, inWindow.y));
}

// A button event happens where the pointer is, which after a change of the
// window is another place of the window.
void GameRunner::sendPointer(ALLEGRO_EVENT_TYPE type) {
    const Point window = windowState().position;
    send(appMouseEvent(gui, type, pointer.x - window.x, pointer.y - window.y));
}

// The player drags the window's edge: the window really takes the new size,
// kept whole on the screen, and the application hears of it by the resize
// event the window manager would send. The library posts none for a resize
// it makes itself.
void GameRunner::resize(int width, int height) {
    ALLEGRO_DISPLAY* display = gui.getDisplay();
    if (al_get_display_flags(display) & ALLEGRO_FULLSCREEN_WINDOW) {
        return;
    }
    const Point at = windowState().position;
    ALLEGRO_MONITOR_INFO screen;
    if (al_get_monitor_info(0, &screen)) {
        width = std::max(1, std::min(width, screen.x2 - at.x - frameRoom));
        height = std::max(1, std::min(height, screen.y2 - at.y - frameRoom));
    }
    if (!al_resize_display(display, width, height)) {
        return;
    }
    ALLEGRO_EVENT event{};
    event.display.type = ALLEGRO_EVENT_DISPLAY_RESIZE;
    event.display.source = display;
    event.display.timestamp = al_get_time();
    event.display.x = at.x;
    event.display.y = at.y;
    event.display.width = al_get_display_width(display);
    event.display.height = al_get_display_height(display);
    send(event);
    redrawIfDue();
}

// The window system's events, handled as the main loop handles them: each
// in turn, then the redraw if no other waits. With untilQuiet, after a
// change of the window, it waits for them until the window system falls
// silent. The X server's own pointer stands still wherever it is and is no
// player's; the crossings it reports as the window moves and grows under it
// are taken away unheard, since the script's pointer is the only one the
// game may hear of. Any other event from outside leaves the run unjudged.
void GameRunner::handleWindowEvents(bool untilQuiet) {
    ALLEGRO_EVENT_QUEUE* queue = gui.getEventQueue();
    ALLEGRO_EVENT event;
    while (found.empty() &&
           (untilQuiet ? al_wait_for_event_timed(queue, &event, quietSeconds) : al_get_next_event(queue, &event))) {
        if (event.any.source == al_get_mouse_event_source()) {
            continue;
        }
        if (!comesWithWindowChanges(event)) {
            found.push_back({"environment", "the window system sent event type " + std::to_string(event.type) +
                                                ", which no change of the window brings"});
            return;
        }
        sendFromWindowSystem(event);
        redrawIfDue();
        lastFrameKept = false;
    }
}

// One frame as the main loop lives it: while the frame is drawn and its
// flip waits for the screen, or the frame is held up, its time passes, and
// the drawing timer's ticks come as they fall due, if the game's drawing
// timer ticks or its one frame falls due; the play timer's too. Then the
// redraw, which finds the queue empty once the window system's events are
// handled. A drawing timer that sleeps sends no tick.
void GameRunner::frame(GameClock::Span length) {
    const GameClock::Moment end = clock.moment + length;
    GameClock::Moment from = clock.moment;
    int ticks = 0;
    for (std::optional<GameClock::Moment> tick = drawingTimer.nextTick(from); found.empty() && tick && *tick <= end;
         tick = drawingTimer.nextTick(from)) {
        passTime(*tick - clock.moment);
        // A play tick on the way may have stopped the drawing timer or set it anew.
        if (found.empty() && drawingTimer.nextTick(from) == tick) {
            drawingTimer.ticked();
            const ALLEGRO_EVENT event = timerTick(gui.getDrawTimer());
            if (oneTickPerFrame && ticks > 0) {
                withhold(event);
            } else {
                send(event);
            }
            ++ticks;
        }
        from = clock.moment;
    }
    if (found.empty()) {
        passTime(end - clock.moment);
    }
    if (found.empty()) {
        handleWindowEvents(false);
    }
    if (found.empty()) {
        lastFrameKept = redrawIfDue();
    }
}

// Whether the window kept the frame it showed.
bool GameRunner::redrawIfDue() {
    const std::uint64_t drawn = gui.getFramesDrawn();
    checker.beforeRedraw();
    gui.redrawIfDue();
    Violations seen;
    checker.afterRedraw(seen);
    report(seen);
    return gui.getFramesDrawn() == drawn;
}

// A frame that was not drawn must not have hidden a change: the window
// shows what a full redraw would. Reading the full redraw back from the back
// buffer makes the software renderer draw the first frame after the
// window's next change of size at the old size, which the game, reading
// nothing back, never meets; showing the redraw, which is what the window
// shows already, sets the renderer straight.
void GameRunner::checkShownFrame() {
    const std::string difference = pictureDifference(shownInWindow(gui), freshRedraw(gui));
    if (!difference.empty()) {
        report({{"stale-frame", "the frame was not drawn, but " + difference}});
        return;
    }
    al_flip_display();
}

PlayTally::Reach GameRunner::reach() const {
    PlayTally::Reach reach = playTally.reach();
    reach.catchUps = checker.catchUps();
    return reach;
}

void GameRunner::report(const Violations& seen) {
    for (const Violation& violation : seen) {
        if (!ignored.count(violation.invariant)) {
            found.push_back(violation);
        }
    }
}

// Where the window shows the centre of a drawing, whatever its size. A name
// the application does not know stands for the picture's corner.
Point GameRunner::centreOf(const std::string& name) {
    Point centre(0, 0);
    if (IDrawing* drawing = gui.getDrawing(name)) {
        const Point p = drawing->getPosition();
        centre = Point(p.x + drawing->getWidth() / 2, p.y + drawing->getHeight() / 2);
    }
    const WindowState window = windowState();
    const Letterbox fit(pictureWidth, pictureHeight, window.width, window.height);
    return Point(static_cast<int>(std::floor(fit.left() + (centre.x + 0.5f) * fit.scale())),
                 static_cast<int>(std::floor(fit.top() + (centre.y + 0.5f) * fit.scale())));
}

GameRunner::WindowState GameRunner::windowState() const {
    ALLEGRO_DISPLAY* display = gui.getDisplay();
    WindowState state;
    al_get_window_position(display, &state.position.x, &state.position.y);
    state.width = al_get_display_width(display);
    state.height = al_get_display_height(display);
    state.fullscreen = (al_get_display_flags(display) & ALLEGRO_FULLSCREEN_WINDOW) != 0;
    return state;
}

}  // namespace kelvo::test
