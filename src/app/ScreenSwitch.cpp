#include "app/ScreenSwitch.h"

#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "app/GameSound.h"
#include "play/PlayScreen.h"
#include "screens/HowToPlayScreen.h"
#include "screens/IContext.h"
#include "screens/MenuScreen.h"
#include "screens/ScreenId.h"
#include "screens/SoundId.h"

namespace kelvo {

namespace {

// The buttons Tab walks through on each screen, by resting name. The play
// screen's keys are the crane's; the keyboard walks to the buttons that
// stand beside a verdict.
std::vector<std::string> focusOrder(int id) {
    switch (id) {
        case menuScreen:
            return {"startF", MenuScreen::levelBoard, "howToPlayF", "aboutF", "dayF", "soundN", "soundF"};
        case aboutScreen:
            return {"zback", "soundN", "soundF"};
        case howToPlayScreen:
            return {"zback", "soundN", "soundF", "left", "right"};
        case playScreen:
            return {"showWhyF", "shareF"};
        default:
            return {};
    }
}

}  // namespace

ScreenSwitch::ScreenSwitch(IContext& context, GameSession& session, GameSound& sound)
    : context(context), session(session), sound(sound) {}

ScreenSwitch::~ScreenSwitch() = default;

Screen* ScreenSwitch::get(int id) {
    auto entry = screens.find(id);
    if (entry != screens.end()) {
        return entry->second;
    }
    std::unique_ptr<Screen> screen;
    if (id == playScreen) {
        screen = std::make_unique<PlayScreen>(&context);
    } else if (id == menuScreen) {
        screen = std::make_unique<MenuScreen>(&context);
    } else if (id == howToPlayScreen) {
        screen = std::make_unique<HowToPlayScreen>(&context);
    } else {
        screen = std::make_unique<Screen>(&context);
    }
    screen->setFocusOrder(focusOrder(id));
    Screen* created = screen.get();
    owned.push_back(std::move(screen));
    screens[id] = created;
    return created;
}

void ScreenSwitch::show(int id) {
    if (shown) {
        shown->reset();
    }
    switch (id) {
        case menuScreen:
            session.leave();
            session.takeInOtherCopiesGames();
            sound.setMusic(menuMusic);
            sound.updateMusic();
            context.restartScene();
            enter(menuScreen);
            break;
        case playScreen:
            // A second click during the start sequence does not restart it.
            if (session.phase() == GameSession::Phase::NoGame) {
                session.begin();
            }
            break;
        case aboutScreen:
        case howToPlayScreen:
            enter(id);
            break;
        default:
            break;
    }
}

// A press acts only through what the pointer was seen over on the screen
// shown, since the screen came in.
void ScreenSwitch::enter(int id) {
    shown = get(id);
    shown->forgetPointer();
}

Screen* ScreenSwitch::lendPlace(int id, Screen* standIn) {
    Screen* held = get(id);
    screens[id] = standIn;
    return held;
}

void ScreenSwitch::clear() {
    screens.clear();
    owned.clear();
    shown = nullptr;
}

}  // namespace kelvo
