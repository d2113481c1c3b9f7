#include "support/GameFixture.h"

#include <stdexcept>

#include "screens/ScreenId.h"
#include "support/Events.h"

namespace kelvo::test {

namespace {

// The start sequence: eight ticks on the transition screen, a flash of the
// play screen, one more tick of the transition screen, then the game.
constexpr int startSequenceTicks = 11;

}  // namespace

void startQuietly(KelvoGUI& gui) {
    gui.init();
    al_stop_timer(gui.getDrawTimer());
    al_stop_timer(gui.getPlayTimer());
    al_stop_timer(gui.getAnimTimer());
}

void GameFixture::SetUp() {
    try {
        startQuietly(gui);
    } catch (const std::runtime_error& failure) {
        // fatal has released everything already.
        shutDown = true;
        FAIL() << "the game did not start: " << failure.what() << " (exit code " << gui.getExitCode()
               << ")";
    }
    started = true;
}

void GameFixture::TearDown() {
    if (started && !shutDown) {
        gui.shutdown();
    }
}

ALLEGRO_EVENT GameFixture::timerEvent(ALLEGRO_TIMER* timer) {
    ALLEGRO_EVENT event{};
    event.timer.type = ALLEGRO_EVENT_TIMER;
    event.timer.source = timer;
    event.timer.timestamp = al_get_time();
    event.timer.count = al_get_timer_count(timer);
    return event;
}

ALLEGRO_EVENT GameFixture::keyEvent(ALLEGRO_EVENT_TYPE type, int keycode) {
    ALLEGRO_EVENT event = test::keyEvent(type, keycode);
    event.any.source = al_get_keyboard_event_source();
    event.keyboard.timestamp = al_get_time();
    event.keyboard.display = gui.getDisplay();
    return event;
}

ALLEGRO_EVENT GameFixture::mouseEvent(ALLEGRO_EVENT_TYPE type, int x, int y) {
    ALLEGRO_EVENT event = test::mouseEvent(type, x, y);
    event.any.source = al_get_mouse_event_source();
    event.mouse.timestamp = al_get_time();
    event.mouse.display = gui.getDisplay();
    return event;
}

void GameFixture::animTick(int count) {
    for (int i = 0; i < count; ++i) {
        gui.dispatch(timerEvent(gui.getAnimTimer()));
    }
}

void GameFixture::playTick(int count) {
    for (int i = 0; i < count; ++i) {
        gui.dispatch(timerEvent(gui.getPlayTimer()));
    }
}

void GameFixture::drawTick() { gui.dispatch(timerEvent(gui.getDrawTimer())); }

void GameFixture::frame(int count) {
    for (int i = 0; i < count; ++i) {
        while (!al_is_event_queue_empty(gui.getEventQueue())) {
            gui.runOnce();
        }
        drawTick();
        gui.redrawIfDue();
    }
}

void GameFixture::keyUp(int keycode) { gui.dispatch(keyEvent(ALLEGRO_EVENT_KEY_UP, keycode)); }

void GameFixture::keyDown(int keycode) { gui.dispatch(keyEvent(ALLEGRO_EVENT_KEY_DOWN, keycode)); }

void GameFixture::keyChar(int keycode) { gui.dispatch(keyEvent(ALLEGRO_EVENT_KEY_CHAR, keycode)); }

void GameFixture::closeWindow() {
    ALLEGRO_EVENT event{};
    event.display.type = ALLEGRO_EVENT_DISPLAY_CLOSE;
    event.display.source = gui.getDisplay();
    event.display.timestamp = al_get_time();
    gui.dispatch(event);
}

void GameFixture::pointAt(int x, int y) {
    gui.dispatch(mouseEvent(ALLEGRO_EVENT_MOUSE_AXES, x, y));
    gui.dispatch(mouseEvent(ALLEGRO_EVENT_MOUSE_AXES, x, y));
}

void GameFixture::clickAt(int x, int y) {
    pointAt(x, y);
    gui.dispatch(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, x, y));
}

void GameFixture::startGameAndWaitForPlay() {
    gui.showScreen(playScreen);
    animTick(startSequenceTicks);
}

IDrawing* GameFixture::drawing(const std::string& name) {
    IDrawing* found = gui.getDrawing(name);
    if (!found) {
        throw std::runtime_error("no drawing is registered as " + name);
    }
    return found;
}

bool GameFixture::shows(int screenId, const std::string& name) {
    IDrawing* found = screen(screenId)->findDrawing(name);
    return found && found->isVisible();
}

}  // namespace kelvo::test
