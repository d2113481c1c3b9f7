#include "app/ScreenSwitch.h"

#include <utility>

#include "app/GameSession.h"
#include "app/GameSound.h"
#include "play/PlayScreen.h"
#include "screens/HowToPlayScreen.h"
#include "screens/IContext.h"
#include "screens/MenuScreen.h"
#include "screens/ScreenId.h"
#include "screens/SoundId.h"

namespace kelvo {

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
            shown = get(menuScreen);
            break;
        case playScreen:
            // A second click during the start sequence does not restart it.
            if (session.phase() == GameSession::Phase::NoGame) {
                session.begin();
            }
            break;
        case aboutScreen:
        case howToPlayScreen:
            shown = get(id);
            break;
        default:
            break;
    }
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
