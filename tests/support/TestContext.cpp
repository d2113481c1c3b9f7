/*
 * Keeps drawings by name and screens by id for tests, and turns sound, music and screen requests
 * into text in one shared list, in the order they came. A drawing has to be registered before it
 * is placed, since placing looks it up by name and hands the result to the screen. Screens need no
 * such step: they come into being when first asked for.
 */
#include "support/TestContext.h"

#include <allegro5/allegro_font.h>

#include "play/PlayScreen.h"
#include "screens/HowToPlayScreen.h"
#include "screens/ScreenId.h"
#include "support/AllegroEnvironment.h"

namespace kelvo::test {

TestContext::TestContext() {
    ensureAllegro();
    font = al_create_builtin_font();
}

// Runs before the members are destroyed, so each drawing still exists when it is released.
TestContext::~TestContext() {
    for (auto& drawing : ownedDrawings) {
        drawing->release();
    }
    if (font) {
        al_destroy_font(font);
    }
}

void TestContext::toggleMusic() { calls.push_back("toggleMusic"); }

std::string TestContext::toggleFocusName(const std::string& name) { return twinName(name); }

IDrawing* TestContext::getDrawing(const std::string& name) {
    auto entry = registry.find(name);
    return entry == registry.end() ? nullptr : entry->second;
}

void TestContext::playSound(int id) { calls.push_back("playSound " + std::to_string(id)); }

void TestContext::showScreen(int id) { calls.push_back("showScreen " + std::to_string(id)); }

void TestContext::setMusic(int id) { calls.push_back("setMusic " + std::to_string(id)); }

// The request is noted before the hook runs, so whatever the hook records comes after it.
void TestContext::restartScene() {
    calls.push_back("restartScene");
    if (onRestartScene) {
        onRestartScene();
    }
}

Screen* TestContext::getScreen(int id) {
    auto entry = screens.find(id);
    if (entry != screens.end()) {
        return entry->second;
    }
    if (id == playScreen) {
        ownedScreens.push_back(std::make_unique<PlayScreen>(this));
    } else if (id == howToPlayScreen) {
        ownedScreens.push_back(std::make_unique<HowToPlayScreen>(this));
    } else {
        ownedScreens.push_back(std::make_unique<Screen>(this));
    }
    // The map's plain pointer stays good as the vector grows, because only the owning pointers
    // move. A second request for the same id returns this same screen.
    screens[id] = ownedScreens.back().get();
    return screens[id];
}

Drawing* TestContext::addDrawing(const std::string& name, Point position, int width, int height, int flags,
                                 bool visible) {
    ownedDrawings.push_back(std::make_unique<Drawing>(position, makeBitmap(width, height), flags, visible));
    // A repeated name points to the newest drawing: after two additions of one name, two drawings
    // are owned but lookup finds the second. The first lives on until the context goes.
    registry[name] = ownedDrawings.back().get();
    return ownedDrawings.back().get();
}

Drawing* TestContext::addDrawing(const std::string& name, Point position, ALLEGRO_BITMAP* bitmap, int flags,
                                 bool visible) {
    ownedDrawings.push_back(std::make_unique<Drawing>(position, bitmap, flags, visible));
    registry[name] = ownedDrawings.back().get();
    return ownedDrawings.back().get();
}

ComposedDrawing* TestContext::addComposed(const std::string& name) {
    ownedComposed.push_back(std::make_unique<ComposedDrawing>());
    registry[name] = ownedComposed.back().get();
    return ownedComposed.back().get();
}

void TestContext::place(const std::string& name, int screenId, bool visible) {
    getScreen(screenId)->addDrawing(name, getDrawing(name), visible);
}

}  // namespace kelvo::test
