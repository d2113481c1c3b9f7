#include "support/GameFixture.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "screens/ScreenId.h"
#include "support/AppEvents.h"

namespace kelvo::test {

namespace {

// The start sequence: eight ticks on the transition screen, a flash of the
// play screen, one more tick of the transition screen, then the game.
constexpr int startSequenceTicks = 11;

// The second that seeds the wanted order of the games the tests start; each
// game tried takes the next one.
std::time_t dealSecond = 0;
std::time_t atDealSecond() { return dealSecond; }
constexpr int secondsToTry = 5000;

// The GL driver is unloaded when the last window closes, and what it keeps
// until then is reported as a leak with no name that no suppression can
// match. Kept loaded, the driver is named in the report and suppressed.
int keepLoaded(dl_phdr_info* info, size_t, void*) {
    if (std::strstr(info->dlpi_name, "_dri.so")) {
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

void startQuietly(KelvoGUI& gui, ManualClock& clock) {
    gui.setClock(&clock);
    gui.init();
    dl_iterate_phdr(keepLoaded, nullptr);
}

void GameFixture::SetUp() {
    try {
        startQuietly(gui, clock);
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

void GameFixture::animTick(int count) {
    for (int i = 0; i < count; ++i) {
        gui.dispatch(timerTick(gui.getAnimTimer()));
    }
}

void GameFixture::clockTick() { gui.dispatch(timerTick(gui.getPlayTimer())); }

void GameFixture::passTime(GameClock::Span span) {
    const GameClock::Moment until = clock.moment + span;
    while (clock.alarm && *clock.alarm <= until) {
        clock.moment = std::max(clock.moment, *clock.alarm);
        clock.alarm.reset();
        clockTick();
    }
    clock.moment = until;
}

void GameFixture::drawTick() { gui.dispatch(timerTick(gui.getDrawTimer())); }

void GameFixture::frame(int count) {
    for (int i = 0; i < count; ++i) {
        while (!al_is_event_queue_empty(gui.getEventQueue())) {
            gui.runOnce();
        }
        drawTick();
        gui.redrawIfDue();
    }
}

void GameFixture::keyUp(int keycode) { gui.dispatch(appKeyEvent(gui, ALLEGRO_EVENT_KEY_UP, keycode)); }

void GameFixture::keyDown(int keycode) { gui.dispatch(appKeyEvent(gui, ALLEGRO_EVENT_KEY_DOWN, keycode)); }

void GameFixture::keyChar(int keycode) { gui.dispatch(appKeyEvent(gui, ALLEGRO_EVENT_KEY_CHAR, keycode)); }

void GameFixture::closeWindow() { windowEvent(ALLEGRO_EVENT_DISPLAY_CLOSE); }

void GameFixture::windowEvent(ALLEGRO_EVENT_TYPE type) {
    ALLEGRO_EVENT event{};
    event.display.type = type;
    event.display.source = gui.getDisplay();
    event.display.timestamp = al_get_time();
    gui.dispatch(event);
}

void GameFixture::pointAt(int x, int y) {
    gui.dispatch(appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_AXES, x, y));
    gui.dispatch(appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_AXES, x, y));
}

void GameFixture::clickAt(int x, int y) {
    pointAt(x, y);
    gui.dispatch(appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, x, y));
}

void GameFixture::startGameAndWaitForPlay() {
    gui.showScreen(playScreen);
    animTick(startSequenceTicks);
}

bool GameFixture::startGameWithOrder(const std::function<bool(const std::vector<int>&)>& accepts) {
    gui.setDealClock(atDealSecond);
    for (int tried = 0; tried < secondsToTry; ++tried) {
        ++dealSecond;
        gui.showScreen(playScreen);
        if (accepts(wantedOrder())) {
            animTick(startSequenceTicks);
            return true;
        }
        // Left before its clock ran, the game is not kept.
        gui.showScreen(menuScreen);
    }
    return false;
}

std::vector<int> GameFixture::wantedOrder() {
    std::vector<int> order;
    for (int j = 0; j < gui.getPuzzle().getWagonCount(); ++j) {
        order.push_back(gui.getPuzzle().outgoingList().at(j).number());
    }
    return order;
}

// A wagon on top of the siding is fetched and set down on the track; one
// that has not come in yet is waited for, each wagon before it rolling in
// and parked on the siding.
bool GameFixture::formWantedOrder() {
    using Command = CraneCommand;
    const Puzzle& puzzle = gui.getPuzzle();
    for (int number : wantedOrder()) {
        const bool onTop = !puzzle.sidingList().empty() && puzzle.sidingList().at(0).number() == number;
        if (onTop) {
            craneDoes({Command::ToSiding, Command::Lower, Command::Raise, Command::ToTrack, Command::Lower,
                       Command::Raise});
        } else {
            while (craneDoes({Command::RollIn}) && puzzle.heldWagon().number() != number) {
                craneDoes({Command::Lower, Command::Raise, Command::ToSiding, Command::Lower, Command::Raise,
                           Command::ToTrack});
            }
        }
        if (!craneDoes({Command::RollOut})) {
            return false;
        }
    }
    return true;
}

bool GameFixture::craneDoes(std::initializer_list<CraneCommand> commands) {
    for (CraneCommand command : commands) {
        if (!gui.commandCrane(command)) {
            return false;
        }
        gui.finishCommand();
    }
    return true;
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
