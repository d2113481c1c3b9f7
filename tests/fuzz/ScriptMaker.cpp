#include "fuzz/ScriptMaker.h"

#include <allegro5/keycodes.h>

namespace kelvo::test {

namespace {

// The start sequence is eleven animation ticks long; the play screen
// flashes after the ninth.
constexpr int startSequenceTicks = 11;
constexpr int flashTick = 9;
// The clock runs out on the 61st tick.
constexpr int gameSeconds = 60;
// The frames the longest move of each key takes, its last, idle frame
// included: the fifth wagon rolls in 500 pixels, the first one delivered
// rolls out 510, the crane rises 275 pixels, comes down at most 250 and
// travels 265 between its stations, all in steps of 5 pixels.
const std::pair<int, int> moveFrames[] = {
    {ALLEGRO_KEY_A, 101},    {ALLEGRO_KEY_D, 103},    {ALLEGRO_KEY_UP, 56},
    {ALLEGRO_KEY_DOWN, 51},  {ALLEGRO_KEY_LEFT, 54},  {ALLEGRO_KEY_RIGHT, 54},
};

int framesFor(int keycode) {
    for (const auto& [key, frames] : moveFrames) {
        if (key == keycode) return frames;
    }
    return 1;
}

const std::vector<int> gameKeys = {ALLEGRO_KEY_A,    ALLEGRO_KEY_D,    ALLEGRO_KEY_UP,
                                   ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT};
const std::vector<int> anyKeys = {ALLEGRO_KEY_A,     ALLEGRO_KEY_D,      ALLEGRO_KEY_UP,    ALLEGRO_KEY_DOWN,
                                  ALLEGRO_KEY_LEFT,  ALLEGRO_KEY_RIGHT,  ALLEGRO_KEY_SPACE, ALLEGRO_KEY_ESCAPE};
const std::vector<std::string> buttons = {"startF", "startN",      "howToPlayF", "aboutF", "soundN",
                                          "zback",  "impossibleF", "left",       "right"};

// What a player who knows the game does: park the next wagon on the
// siding, deliver it straight away, or fetch the top one of the siding and
// deliver it.
const std::vector<std::vector<int>> plans = {
    {ALLEGRO_KEY_A, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_UP, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_UP,
     ALLEGRO_KEY_RIGHT},
    {ALLEGRO_KEY_A, ALLEGRO_KEY_D},
    {ALLEGRO_KEY_LEFT, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_UP, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_UP,
     ALLEGRO_KEY_D},
};

// The screen of the fuzzer's display, which a fullscreen window fills.
constexpr int desktopWidth = 1280;
constexpr int desktopHeight = 720;
// How far beyond the window's edges the pointer may be seen.
constexpr int beyondEdge = 20;
// Movements to one place after which the pointer has settled on any
// screen: one more than the menu's three buttons with a highlight.
constexpr int settleMoves = 4;

}  // namespace

ScriptMaker::ScriptMaker(std::uint64_t seed) : random(seed) {}

std::vector<Step> ScriptMaker::make(int count) {
    while (static_cast<int>(steps.size()) < count) {
        if (chance(0.1)) {
            stray();
        }
        switch (where) {
            case Where::Menu:
                onMenu();
                break;
            case Where::Starting:
                onStartSequence();
                break;
            case Where::Playing:
                onPlay();
                break;
            case Where::About:
                onPage(false);
                break;
            case Where::HowToPlay:
                onPage(true);
                break;
        }
    }
    steps.resize(count, Step::tick(Step::Kind::Anim));
    return steps;
}

void ScriptMaker::onMenu() {
    const int choice = below(100);
    if (choice < 70) {
        newGame();
    } else if (choice < 80) {
        click("aboutF");
        where = Where::About;
    } else if (choice < 90) {
        click("howToPlayF");
        where = Where::HowToPlay;
    } else {
        click("soundN");
    }
}

void ScriptMaker::newGame() {
    click("startF");
    where = Where::Starting;
    startTicks = 0;
    // Half the players give up during the start sequence: at any tick, or
    // as the screens flip around the flash of the play screen.
    leaveAtTick = -1;
    if (chance(0.5)) {
        leaveAtTick = chance(0.4) ? below(startSequenceTicks) : flashTick + below(2);
    }
    // Most lean on a key while they wait, mostly the one that takes the
    // first wagon; its repeats come between the ticks.
    heldKey = 0;
    if (chance(0.6)) {
        heldKey = chance(0.7) ? ALLEGRO_KEY_A : gameKeys[below(gameKeys.size())];
        add(Step::key(Step::Kind::KeyDown, heldKey));
    }
    mashing = below(5);
    clockTicks = pick({1, 2, 4, 12});
    secondsPlayed = 0;
    // Per mille of the actions in a played game that leave it.
    patience = pick({5, 20, 100});
    plan.clear();
}

// One gap between two animation ticks: the keys and the pointer are busy,
// and the player may give up before the next tick.
void ScriptMaker::onStartSequence() {
    for (int i = heldKey ? 1 + below(3) : 0; i > 0; --i) {
        add(Step::key(Step::Kind::KeyChar, heldKey));
    }
    for (int i = below(mashing + 1); i > 0; --i) {
        const int choice = below(100);
        if (choice < 68) {
            add(Step::key(Step::Kind::KeyChar, gameKeys[below(gameKeys.size())]));
        } else if (choice < 78) {
            pointAt(buttons[below(buttons.size())]);
        } else if (choice < 86) {
            add(Step::tick(Step::Kind::Press));
        } else if (choice < 93) {
            add(Step::frames(1 + below(3)));
        } else if (choice < 97) {
            add(Step::tick(Step::Kind::Play));
        } else {
            windowChange();
        }
    }
    const bool leaving = startTicks == leaveAtTick;
    if (heldKey && (leaving || startTicks + 1 == startSequenceTicks)) {
        add(Step::key(Step::Kind::KeyUp, heldKey));
        heldKey = 0;
    }
    if (leaving) {
        leave();
        return;
    }
    add(Step::tick(Step::Kind::Anim));
    if (++startTicks == startSequenceTicks) {
        where = Where::Playing;
    }
}

void ScriptMaker::onPlay() {
    // Once the clock has run out or the game was declared impossible, the
    // player reads the verdict for a moment and goes back to the menu.
    const bool over = secondsPlayed > gameSeconds;
    if (below(1000) < (over ? 300 : patience)) {
        leave();
        return;
    }
    const int choice = below(1000);
    if (choice < 550) {
        gameMove();
    } else if (choice < 650) {
        for (int i = 1 + below(clockTicks); i > 0; --i) {
            add(Step::tick(Step::Kind::Play));
            ++secondsPlayed;
        }
    } else if (choice < 750) {
        pointAt(buttons[below(buttons.size())]);
    } else if (choice < 800) {
        pointAnywhere();
    } else if (choice < 850) {
        add(Step::tick(Step::Kind::Press));
    } else if (choice < 880) {
        add(Step::tick(Step::Kind::Release));
    } else if (choice < 910) {
        keyStroke(ALLEGRO_KEY_SPACE);
    } else if (choice < 930) {
        click("impossibleF");
        secondsPlayed = gameSeconds + 1;
    } else if (choice < 980) {
        add(Step::tick(Step::Kind::Anim));
    } else {
        windowChange();
    }
}

void ScriptMaker::onPage(bool howToPlay) {
    const int choice = below(100);
    if (howToPlay && choice < 40) {
        click(chance(0.6) ? "right" : "left");
    } else if (choice < 55) {
        pointAt(buttons[below(buttons.size())]);
    } else if (choice < 65) {
        add(Step::tick(Step::Kind::Press));
    } else if (choice < 75) {
        add(Step::frames(1 + below(20)));
    } else if (choice < 80) {
        click("soundN");
    } else {
        leave();
    }
}

// Escape from anywhere, or the back button where there is one.
void ScriptMaker::leave() {
    if (where != Where::Starting && where != Where::Menu && chance(0.4)) {
        click("zback");
    } else if (chance(0.5)) {
        keyStroke(ALLEGRO_KEY_ESCAPE);
    } else {
        add(Step::key(Step::Kind::KeyUp, ALLEGRO_KEY_ESCAPE));
    }
    where = Where::Menu;
}

void ScriptMaker::gameMove() {
    int key = gameKeys[below(gameKeys.size())];
    if (chance(0.75)) {
        if (plan.empty()) {
            const std::vector<int>& next = plans[below(plans.size())];
            plan.assign(next.begin(), next.end());
        }
        key = plan.front();
        plan.pop_front();
    }
    if (chance(0.7)) {
        add(Step::key(Step::Kind::KeyChar, key));
    } else {
        keyStroke(key);
    }
    // Mostly the player waits for the move to end, sometimes the next key
    // comes while the crane or a wagon still moves.
    const int needed = framesFor(key);
    add(Step::frames(chance(0.75) ? needed + below(10) : 1 + below(needed)));
}

// Anything at all, whatever the screen.
void ScriptMaker::stray() {
    switch (below(13)) {
        case 0:
            add(Step::tick(Step::Kind::Anim));
            break;
        case 1:
            add(Step::tick(Step::Kind::Play));
            break;
        case 2:
            add(Step::tick(Step::Kind::Draw));
            break;
        case 3:
            add(Step::frames(1 + below(5)));
            break;
        case 4:
            add(Step::key(Step::Kind::KeyChar, anyKeys[below(anyKeys.size())]));
            break;
        case 5:
            add(Step::key(chance(0.5) ? Step::Kind::KeyDown : Step::Kind::KeyUp, anyKeys[below(anyKeys.size() - 1)]));
            break;
        case 6:
            pointAnywhere();
            break;
        case 7:
            add(Step::tick(Step::Kind::Press));
            break;
        case 8:
            add(Step::tick(Step::Kind::Rest));
            break;
        case 9:
            add(Step::tick(Step::Kind::Release));
            break;
        case 10:
            switchFullscreen();
            break;
        case 11:
            resizeWindow();
            break;
        default:
            restPointer();
            break;
    }
}

void ScriptMaker::windowChange() {
    if (chance(0.5)) {
        switchFullscreen();
    } else {
        resizeWindow();
    }
}

// F11 or Alt+Enter, mostly the character alone, sometimes the whole stroke.
void ScriptMaker::switchFullscreen() {
    const bool alt = chance(0.35);
    const int key = alt ? ALLEGRO_KEY_ENTER : ALLEGRO_KEY_F11;
    const int modifiers = alt ? ALLEGRO_KEYMOD_ALT : 0;
    if (chance(0.7)) {
        add(Step::key(Step::Kind::KeyChar, key, modifiers));
    } else {
        keyStroke(key, modifiers);
    }
    fullscreen = !fullscreen;
}

// A tiny window, the picture's own size or any size the screen holds. A
// fullscreen window cannot be resized, and a player mostly leaves
// fullscreen first.
void ScriptMaker::resizeWindow() {
    if (fullscreen && chance(0.7)) {
        switchFullscreen();
    }
    const int size = below(10);
    int width = 1200;
    int height = 600;
    if (size < 3) {
        width = 40 + below(280);
        height = 20 + below(180);
    } else if (size >= 5) {
        width = 160 + below(desktopWidth - 160);
        height = 90 + below(desktopHeight - 90);
    }
    add(Step::resize(width, height));
    if (!fullscreen) {
        windowWidth = width;
        windowHeight = height;
    }
}

// Anywhere in the window, the bars and a little beyond its edges included.
void ScriptMaker::pointAnywhere() {
    const int width = fullscreen ? desktopWidth : windowWidth;
    const int height = fullscreen ? desktopHeight : windowHeight;
    add(Step::moveAt(below(width + 2 * beyondEdge) - beyondEdge, below(height + 2 * beyondEdge) - beyondEdge));
}

// The pointer comes to rest somewhere and settles there.
void ScriptMaker::restPointer() {
    pointAnywhere();
    const Step rest = steps.back();
    for (int i = 1; i < settleMoves; ++i) {
        add(rest);
    }
}

// The first movement swaps in the highlighted twin, the second lets the
// twin see the pointer, as a real pointer's many small movements would;
// sometimes the pointer stays until it has settled. Often no other event
// waits then, and the lit button is drawn at once.
void ScriptMaker::pointAt(const std::string& button) {
    for (int i = chance(0.4) ? settleMoves : 2; i > 0; --i) {
        add(Step::moveTo(button));
    }
    if (chance(0.3)) {
        add(Step::tick(Step::Kind::Rest));
    }
}

// Now and then the window changes under the pointer before the press.
void ScriptMaker::click(const std::string& button) {
    pointAt(button);
    if (chance(0.03)) {
        windowChange();
    }
    add(Step::tick(Step::Kind::Press));
    add(Step::tick(Step::Kind::Release));
}

void ScriptMaker::keyStroke(int keycode, int modifiers) {
    add(Step::key(Step::Kind::KeyDown, keycode, modifiers));
    add(Step::key(Step::Kind::KeyChar, keycode, modifiers));
    add(Step::key(Step::Kind::KeyUp, keycode, modifiers));
}

int ScriptMaker::below(int bound) { return static_cast<int>(random() % static_cast<std::uint64_t>(bound)); }

bool ScriptMaker::chance(double probability) { return below(1000000) < probability * 1000000; }

int ScriptMaker::pick(const std::vector<int>& choices) { return choices[below(choices.size())]; }

}  // namespace kelvo::test
