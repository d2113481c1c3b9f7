#include "fuzz/ScriptMaker.h"

#include <algorithm>
#include <chrono>

#include <allegro5/keycodes.h>

#include "app/KelvoGUI.h"
#include "play/PlayScreen.h"
#include "play/YardPlaces.h"
#include "puzzle/Level.h"
#include "screens/HowToPlayScreen.h"
#include "screens/MenuScreen.h"

namespace kelvo::test {

namespace {

// The start sequence is eleven animation ticks long; the play screen
// flashes after the ninth.
constexpr int startSequenceTicks = 11;
constexpr int flashTick = 9;
constexpr GameClock::Span oneSecond = std::chrono::seconds(1);
// In a game's last seconds the player pauses more often.
constexpr GameClock::Span lastSeconds = std::chrono::seconds(5);
// A short wait ends at most this many milliseconds from the moment a
// second is due.
constexpr int nearMilliseconds = 100;
// Everything moves a step a frame.
constexpr int moveStep = PlayScreen::moveStep;
// A lowered crane stops at y -8 at the track, its lowest.
constexpr int lowestCraneY = -8;
// A delivered wagon rolls out at most 520 pixels, a short one from its
// hook to the locomotive.
constexpr int longestRollOut = 520;

// The frames the longest move of each key takes in the yard of this train,
// its last, idle frame included: the last wagon rolls in from its start to
// the hook, the first one delivered rolls out to the locomotive, the crane
// rises from the track over the whole stack, comes down as far, and
// travels between its stations.
int framesFor(int keycode, const YardPlaces& train) {
    const int rise = lowestCraneY - (train.raisedLimitY() - moveStep);
    switch (keycode) {
        case ALLEGRO_KEY_A:
            return (train.rollInLimitX() - train.wagonStart(train.wagonCount() - 1).x) / moveStep + 2;
        case ALLEGRO_KEY_D:
            return longestRollOut / moveStep + 1;
        case ALLEGRO_KEY_UP:
        case ALLEGRO_KEY_DOWN:
            return rise / moveStep + 1;
        case ALLEGRO_KEY_LEFT:
        case ALLEGRO_KEY_RIGHT:
            return (YardPlaces::trackStationX - YardPlaces::sidingStationX) / moveStep + 1;
        default:
            return 1;
    }
}

const std::vector<int> gameKeys = {ALLEGRO_KEY_A,    ALLEGRO_KEY_D,    ALLEGRO_KEY_UP,
                                   ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT};
// The keys that act wherever the player is: pause, impossible, sound, the
// keyboard's focus and its press keys.
// W asks why, which only a verdict answers.
const std::vector<int> playerKeys = {ALLEGRO_KEY_P,   ALLEGRO_KEY_PAUSE, ALLEGRO_KEY_I,         ALLEGRO_KEY_M,
                                     ALLEGRO_KEY_TAB, ALLEGRO_KEY_ENTER, ALLEGRO_KEY_PAD_ENTER, ALLEGRO_KEY_SPACE,
                                     ALLEGRO_KEY_W};
// Escape comes last, so that stray key downs and ups can leave it out.
const std::vector<int> anyKeys = {ALLEGRO_KEY_A,     ALLEGRO_KEY_D,         ALLEGRO_KEY_UP,    ALLEGRO_KEY_DOWN,
                                  ALLEGRO_KEY_LEFT,  ALLEGRO_KEY_RIGHT,     ALLEGRO_KEY_SPACE, ALLEGRO_KEY_TAB,
                                  ALLEGRO_KEY_ENTER, ALLEGRO_KEY_PAD_ENTER, ALLEGRO_KEY_P,     ALLEGRO_KEY_PAUSE,
                                  ALLEGRO_KEY_I,     ALLEGRO_KEY_M,         ALLEGRO_KEY_W,     ALLEGRO_KEY_ESCAPE};
const std::vector<std::string> buttons = {"startF", "startN",      "howToPlayF", "aboutF", "dayF", "soundN",
                                          "zback",  "impossibleF", "left",       "right",  "showWhyF"};

// The how-to-play pages are 0 to 4.
constexpr int lastPage = HowToPlayScreen::pages - 1;
// The focused sound switch, whichever of its two pictures shows.
const char* const soundSwitch = "sound";

bool isPressKey(int keycode) {
    return keycode == ALLEGRO_KEY_ENTER || keycode == ALLEGRO_KEY_PAD_ENTER || keycode == ALLEGRO_KEY_SPACE;
}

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

// The drawing timer's rate, and the refresh rates of the screens a game is
// shown on: the flip waits for the refresh of the screen, so a frame shows
// one tick or none on a faster screen, several on a slower one.
constexpr int tickHertz = static_cast<int>(KelvoGUI::frameRate);
const std::vector<int> screenRates = {tickHertz, tickHertz, 144, 60, 60, 30};
// Per cent of the runs of frames in which a frame is held up, and of those
// the ones held up for longer than the steps the game catches up on.
constexpr int heldFramePercent = 6;
constexpr int longHeldPercent = 25;
constexpr int heldMilliseconds = 50;
const std::vector<int> longHeldMilliseconds = {120, 150, 250};

int belowIn(std::mt19937_64& stream, int bound) {
    return static_cast<int>(stream() % static_cast<std::uint64_t>(bound));
}

// The screen of the fuzzer's display, which a fullscreen window fills.
constexpr int desktopWidth = 1280;
constexpr int desktopHeight = 720;
// How far beyond the window's edges the pointer may be seen.
constexpr int beyondEdge = 20;
// Movements to one place after which the pointer has settled on any
// screen: one more than the menu's three buttons with a highlight.
constexpr int settleMoves = 4;

}  // namespace

ScriptMaker::ScriptMaker(std::uint64_t seed) : random(seed), screens(~seed), screenHertz(tickHertz) {}

std::vector<Step> ScriptMaker::make(int count) {
    while (static_cast<int>(steps.size()) < count) {
        if (chance(0.1)) {
            stray();
        }
        // A player who went to another window comes back before long.
        if (switchedOut && chance(0.15)) {
            add(Step::tick(Step::Kind::SwitchIn));
        }
        switch (where) {
            case Where::Menu:
                onMenu();
                break;
            case Where::Starting:
                onStartSequence();
                break;
            case Where::Playing:
                if (paused) {
                    onPause();
                } else {
                    onPlay();
                }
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

// A quarter of the choices are made with the keyboard, aimed at a button
// as the pointer would be; the press key then says where the player went.
void ScriptMaker::onMenu() {
    const int choice = below(100);
    if (choice < 26) {
        const int target = below(100);
        walkTo(target < 70 ? "startF" : target < 80 ? "howToPlayF" : target < 90 ? "aboutF" : soundSwitch);
        pressKey();
    } else if (choice < 31) {
        walkFocus(1 + below(6));
    } else if (choice < 34) {
        keyStroke(ALLEGRO_KEY_M);
    } else if (choice < 44) {
        chooseLevel();
    } else if (choice < 84) {
        newGame();
    } else if (choice < 89) {
        click("aboutF");
        goTo(Where::About);
    } else if (choice < 94) {
        click("howToPlayF");
        goTo(Where::HowToPlay);
    } else {
        click("soundN");
    }
}

// The player steps through the levels by the board's arrows or by Left and
// Right on the focused board, a step or a few, either way round.
void ScriptMaker::chooseLevel() {
    const int direction = chance(0.6) ? 1 : -1;
    const int count = 1 + below(static_cast<int>(allLevels().size()));
    if (chance(0.5)) {
        for (int i = 0; i < count; ++i) {
            click(direction > 0 ? "levelNextF" : "levelPreviousF");
            stepLevel(direction);
        }
        return;
    }
    walkTo(MenuScreen::levelBoard);
    for (int i = 0; i < count; ++i) {
        if (chance(0.5)) {
            add(Step::key(Step::Kind::KeyChar, direction > 0 ? ALLEGRO_KEY_RIGHT : ALLEGRO_KEY_LEFT));
        } else {
            keyStroke(direction > 0 ? ALLEGRO_KEY_RIGHT : ALLEGRO_KEY_LEFT);
        }
    }
}

void ScriptMaker::stepLevel(int direction) {
    const std::size_t count = allLevels().size();
    level = (level + static_cast<std::size_t>(static_cast<int>(count) + direction)) % count;
}

void ScriptMaker::newGame() {
    click("startF");
    goTo(Where::Starting);
    prepareGame();
}

void ScriptMaker::prepareGame() {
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
    }
    holdPending = heldKey != 0;
    mashing = below(5);
    secondsAtOnce = pick({1, 2, 4, 12});
    played = GameClock::Span::zero();
    declared = false;
    // Per mille of the actions in a played game that leave it.
    patience = pick({5, 20, 50});
    letsTimeRunOut = chance(0.3);
    plan.clear();
    screenHertz = screenRates[belowIn(screens, screenRates.size())];
}

// Leaving a screen drops its keyboard focus, and a paused game ends with it.
void ScriptMaker::goTo(Where screen) {
    where = screen;
    focused.clear();
    paused = false;
    page = 0;
}

// One gap between two animation ticks: the keys and the pointer are busy,
// and the player may give up before the next tick.
void ScriptMaker::onStartSequence() {
    if (holdPending) {
        add(Step::key(Step::Kind::KeyDown, heldKey));
        holdPending = false;
    }
    for (int i = heldKey ? 1 + below(3) : 0; i > 0; --i) {
        add(Step::key(Step::Kind::KeyChar, heldKey));
    }
    for (int i = below(mashing + 1); i > 0; --i) {
        const int choice = below(100);
        if (choice < 60) {
            add(Step::key(Step::Kind::KeyChar, gameKeys[below(gameKeys.size())]));
        } else if (choice < 68) {
            strayKey();
        } else if (choice < 76) {
            pointAt(buttons[below(buttons.size())]);
        } else if (choice < 84) {
            add(Step::tick(Step::Kind::Press));
        } else if (choice < 91) {
            addFrames(1 + below(3));
        } else if (choice < 95) {
            add(chance(0.5) ? Step::tick(Step::Kind::Play) : Step::wait(1 + below(1500)));
        } else if (choice < 98) {
            windowChange();
        } else {
            add(Step::tick(switchedOut ? Step::Kind::SwitchIn : Step::Kind::SwitchOut));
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
        played = GameClock::Span::zero();
        // A game that begins while the window has not the focus waits paused.
        if (switchedOut) {
            paused = true;
            pauseLength = 1 + below(8);
        }
    }
}

void ScriptMaker::onPlay() {
    // Once the clock has run out or the game was declared impossible, the
    // player reads the verdict for a moment and goes back to the menu.
    if (below(1000) < (over() ? 300 : patience)) {
        leave();
        return;
    }
    // Some ask why, by the key or the button, and watch the replay or the
    // marks for a while, by turns a second and a second's frames at a time,
    // or cut it short.
    if (over() && chance(0.25)) {
        if (chance(0.5)) {
            add(Step::key(Step::Kind::KeyChar, ALLEGRO_KEY_W));
        } else {
            click("showWhyF");
        }
        for (int i = below(8); i > 0; --i) {
            if (i % 2 == 0) {
                add(Step::tick(Step::Kind::Play));
            } else {
                addFrames(tickHertz);
            }
        }
        return;
    }
    if (!over() && inLastSeconds() && chance(0.25)) {
        pauseSpree();
        return;
    }
    if (letsTimeRunOut && !over() && !inLastSeconds() && chance(0.05)) {
        runToLastSeconds();
        return;
    }
    const int choice = below(1000);
    if (choice < 560) {
        gameMove();
    } else if (choice < 590) {
        for (int i = 1 + below(secondsAtOnce); i > 0; --i) {
            add(Step::tick(Step::Kind::Play));
        }
    } else if (choice < 630) {
        waitNearSecond();
    } else if (choice < 660) {
        pauseSpree();
    } else if (choice < 710) {
        pointAt(buttons[below(buttons.size())]);
    } else if (choice < 745) {
        pointAnywhere();
    } else if (choice < 780) {
        add(Step::tick(Step::Kind::Press));
    } else if (choice < 800) {
        add(Step::tick(Step::Kind::Release));
    } else if (choice < 820) {
        keyStroke(ALLEGRO_KEY_SPACE);
    } else if (choice < 835) {
        click("impossibleF");
        declared = true;
    } else if (choice < 845) {
        add(Step::key(Step::Kind::KeyChar, ALLEGRO_KEY_I));
    } else if (choice < 890) {
        add(Step::tick(Step::Kind::Anim));
    } else if (choice < 905) {
        windowChange();
    } else if (choice < 955) {
        pauseGame();
    } else if (choice < 970) {
        keyStroke(ALLEGRO_KEY_M);
    } else {
        strayKey();
    }
}

// P or Pause, or the player turns to another window.
void ScriptMaker::pauseGame() {
    if (chance(0.3)) {
        add(Step::tick(Step::Kind::SwitchOut));
    } else {
        if (chance(0.7)) {
            keyStroke(ALLEGRO_KEY_P);
        } else {
            pauseKey();
        }
    }
}

// Pauses one after another close to the moments the shown seconds change:
// the clock stands for each pause, however short, and goes on from where
// it stood.
void ScriptMaker::pauseSpree() {
    for (int i = pick({1, 2, 3, 6}); i > 0 && canPause(); --i) {
        waitNearSecond();
        if (!canPause()) {
            return;
        }
        pauseGame();
        if (!paused) {
            return;
        }
        add(Step::wait(pauseMilliseconds()));
        playOn();
    }
}

// A blink, a moment, a few seconds, or longer than a whole game.
int ScriptMaker::pauseMilliseconds() {
    const int choice = below(100);
    if (choice < 40) return 1 + below(nearMilliseconds);
    if (choice < 70) return 100 + below(900);
    if (choice < 92) return 1000 + below(5000);
    return 60000 + below(60000);
}

// A short wait that ends just before the shown second next changes, right
// on that moment or just after it, as far as the player can tell the play
// time; or one of a few milliseconds from wherever the clock stands, just
// after a second when the wait before ended on one.
void ScriptMaker::waitNearSecond() {
    const GameClock::Span toNextSecond = oneSecond - played % oneSecond;
    const auto due = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(toNextSecond).count());
    const int choice = below(4);
    if (choice == 0 && due > 1) {
        add(Step::wait(due - 1 - below(std::min(due - 1, nearMilliseconds))));
    } else if (choice == 1) {
        add(Step::wait(due));
    } else if (choice == 2) {
        add(Step::wait(due + 1 + below(nearMilliseconds)));
    } else {
        add(Step::wait(1 + below(nearMilliseconds)));
    }
}

// The player watches the clock run down to its last few seconds.
void ScriptMaker::runToLastSeconds() {
    const GameClock::Span left = gameLength() - played - std::chrono::milliseconds(below(3000));
    const auto wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
    if (wait > 0) {
        add(Step::wait(wait));
    }
}

// In a pause time passes, frames fall due and the player tries anything:
// the crane's keys, I, the buttons, the sound, the window.
void ScriptMaker::onPause() {
    if (pauseLength-- <= 0) {
        playOn();
        return;
    }
    const int choice = below(100);
    if (choice < 12) {
        for (int i = 1 + below(secondsAtOnce); i > 0; --i) {
            add(Step::tick(Step::Kind::Play));
        }
    } else if (choice < 20) {
        add(Step::wait(pauseMilliseconds()));
    } else if (choice < 28) {
        add(Step::tick(Step::Kind::Anim));
    } else if (choice < 42) {
        addFrames(1 + below(30));
    } else if (choice < 56) {
        const int key = gameKeys[below(gameKeys.size())];
        if (chance(0.7)) {
            add(Step::key(Step::Kind::KeyChar, key));
        } else {
            keyStroke(key);
        }
        addFrames(1 + below(10));
    } else if (choice < 61) {
        add(Step::key(Step::Kind::KeyChar, ALLEGRO_KEY_I));
    } else if (choice < 69) {
        pointAt(buttons[below(buttons.size())]);
    } else if (choice < 73) {
        pointAnywhere();
    } else if (choice < 77) {
        add(Step::tick(Step::Kind::Release));
    } else if (choice < 81) {
        keyStroke(ALLEGRO_KEY_M);
    } else if (choice < 86) {
        if (chance(0.5)) {
            add(Step::key(Step::Kind::KeyChar, ALLEGRO_KEY_TAB));
        } else {
            keyStroke(chance(0.5) ? ALLEGRO_KEY_ENTER : ALLEGRO_KEY_PAD_ENTER);
        }
    } else if (choice < 91) {
        windowChange();
    } else if (choice < 96) {
        add(Step::tick(switchedOut ? Step::Kind::SwitchIn : Step::Kind::SwitchOut));
    } else {
        add(Step::tick(Step::Kind::Rest));
    }
}

// Back in the window, the player plays on with a key or a click anywhere,
// on a button too, or leaves the paused game.
void ScriptMaker::playOn() {
    if (switchedOut && chance(0.8)) {
        add(Step::tick(Step::Kind::SwitchIn));
    }
    const int choice = below(100);
    if (choice < 30) {
        keyStroke(ALLEGRO_KEY_P);
    } else if (choice < 45) {
        pauseKey();
    } else if (choice < 65) {
        keyStroke(ALLEGRO_KEY_SPACE);
    } else if (choice < 93) {
        if (chance(0.5)) {
            pointAt(buttons[below(buttons.size())]);
        }
        add(Step::tick(Step::Kind::Press));
        add(Step::tick(Step::Kind::Release));
    } else {
        leave();
    }
}

void ScriptMaker::onPage(bool howToPlay) {
    const int choice = below(100);
    if (choice < 22) {
        if (chance(0.6)) {
            const int target = below(100);
            const std::vector<std::string> order = focusOrder();
            const std::string aim = howToPlay && target < 60 ? order[below(order.size())]
                                     : target < 80           ? std::string("zback")
                                                             : std::string(soundSwitch);
            walkTo(aim);
        } else {
            walkFocus(1 + below(3));
        }
        if (chance(0.7)) {
            pressKey();
        }
    } else if (howToPlay && choice < 32) {
        const int arrow = chance(0.6) ? ALLEGRO_KEY_RIGHT : ALLEGRO_KEY_LEFT;
        if (chance(0.5)) {
            add(Step::key(Step::Kind::KeyChar, arrow));
        } else {
            keyStroke(arrow);
        }
    } else if (howToPlay && choice < 55) {
        const bool next = chance(0.6);
        click(next ? "right" : "left");
        if (next ? page < lastPage : page > 0) {
            page += next ? 1 : -1;
        }
    } else if (choice < 65) {
        pointAt(buttons[below(buttons.size())]);
    } else if (choice < 70) {
        add(Step::tick(Step::Kind::Press));
    } else if (choice < 78) {
        addFrames(1 + below(20));
    } else if (choice < 82) {
        click("soundN");
    } else if (choice < 84) {
        keyStroke(ALLEGRO_KEY_M);
    } else {
        leave();
    }
}

// Escape from anywhere, or the back button where there is one; in a pause
// a click only plays on, so the player takes Escape.
void ScriptMaker::leave() {
    if (where != Where::Starting && where != Where::Menu && !paused && chance(0.4)) {
        click("zback");
    } else if (chance(0.5)) {
        keyStroke(ALLEGRO_KEY_ESCAPE);
    } else {
        add(Step::key(Step::Kind::KeyUp, ALLEGRO_KEY_ESCAPE));
    }
    goTo(Where::Menu);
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
    const int needed = framesFor(key, YardPlaces::forTrain(allLevels()[level].wagons));
    addFrames(chance(0.75) ? needed + below(10) : 1 + below(needed));
}

// Anything at all, whatever the screen.
void ScriptMaker::stray() {
    switch (below(14)) {
        case 0:
            add(Step::tick(Step::Kind::Anim));
            break;
        case 1:
            add(chance(0.5) ? Step::tick(Step::Kind::Play) : Step::wait(1 + below(1000)));
            break;
        case 2:
            add(Step::tick(Step::Kind::Draw));
            break;
        case 3:
            addFrames(1 + below(5));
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
        case 12:
            add(Step::tick(switchedOut ? Step::Kind::SwitchIn : Step::Kind::SwitchOut));
            break;
        default:
            restPointer();
            break;
    }
}

// One of the keys that act wherever the player is, mostly the whole stroke.
void ScriptMaker::strayKey() {
    const int key = playerKeys[below(playerKeys.size())];
    if (key == ALLEGRO_KEY_TAB && chance(0.3)) {
        shiftTab();
    } else if (chance(0.3)) {
        add(Step::key(Step::Kind::KeyChar, key));
    } else {
        keyStroke(key);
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

// The buttons the keyboard's focus walks through on the current screen,
// those that show, in the game's order.
std::vector<std::string> ScriptMaker::focusOrder() const {
    switch (where) {
        case Where::Menu:
            return {"startF", MenuScreen::levelBoard, "howToPlayF", "aboutF", soundSwitch};
        case Where::About:
            return {"zback", soundSwitch};
        case Where::HowToPlay: {
            std::vector<std::string> order = {"zback", soundSwitch};
            if (page > 0) order.push_back("left");
            if (page < lastPage) order.push_back("right");
            return order;
        }
        default:
            return {};
    }
}

// Tab, Shift+Tab and the arrows, the characters alone or whole strokes;
// on the how-to-play pages Left and Right turn the pages.
void ScriptMaker::walkFocus(int count) {
    for (int i = 0; i < count; ++i) {
        const int choice = below(100);
        if (choice < 15) {
            shiftTab();
            continue;
        }
        const int key = choice < 50   ? ALLEGRO_KEY_TAB
                        : choice < 65 ? ALLEGRO_KEY_UP
                        : choice < 80 ? ALLEGRO_KEY_DOWN
                        : choice < 90 ? ALLEGRO_KEY_LEFT
                                      : ALLEGRO_KEY_RIGHT;
        if (chance(0.5)) {
            add(Step::key(Step::Kind::KeyChar, key));
        } else {
            keyStroke(key);
        }
    }
}

// The shorter way round to the button, now and then the longer one.
void ScriptMaker::walkTo(const std::string& button) {
    const bool arrowsWalk = where != Where::HowToPlay;
    for (int i = 0; i < 8 && focused != button; ++i) {
        const std::vector<std::string> order = focusOrder();
        const int count = static_cast<int>(order.size());
        const int to = static_cast<int>(std::find(order.begin(), order.end(), button) - order.begin());
        const int from = static_cast<int>(std::find(order.begin(), order.end(), focused) - order.begin());
        if (to == count) {
            return;
        }
        const int forward = from == count ? to + 1 : (to - from + count) % count;
        const int backward = from == count ? count - to : (from - to + count) % count;
        const bool ahead = (forward <= backward) != chance(0.15);
        const int choice = below(arrowsWalk ? 3 : 2);
        if (choice == 0) {
            if (ahead) {
                add(Step::key(Step::Kind::KeyChar, ALLEGRO_KEY_TAB));
            } else {
                shiftTab();
            }
        } else if (choice == 1) {
            add(Step::key(Step::Kind::KeyChar, ahead ? ALLEGRO_KEY_DOWN : ALLEGRO_KEY_UP));
        } else {
            keyStroke(ahead ? ALLEGRO_KEY_RIGHT : ALLEGRO_KEY_LEFT);
        }
    }
}

void ScriptMaker::pressKey() {
    const int choice = below(4);
    keyStroke(choice < 2 ? ALLEGRO_KEY_ENTER : choice < 3 ? ALLEGRO_KEY_PAD_ENTER : ALLEGRO_KEY_SPACE);
}

// What a step does to the player's idea of the game: the pause keys, the
// loss of the focus, a click and Escape in a game; the focus keys and the
// press keys on the menu and the pages; a pointer that moves, or a window
// that changes under it, drops the keyboard's focus; time that passes in a
// game that is not paused is play time.
void ScriptMaker::follow(const Step& step) {
    if (where == Where::Playing && !paused) {
        played += step.timePassed();
    }
    const bool focusScreen = where == Where::Menu || where == Where::About || where == Where::HowToPlay;
    const int key = step.keycode();
    switch (step.kind()) {
        case Step::Kind::KeyDown:
            if (where == Where::Playing && (key == ALLEGRO_KEY_P || key == ALLEGRO_KEY_PAUSE)) {
                pauseOrPlayOn();
            } else if (where == Where::Playing && key == ALLEGRO_KEY_SPACE) {
                paused = false;
            }
            break;
        case Step::Kind::KeyChar:
            if (key == ALLEGRO_KEY_F11 || (key == ALLEGRO_KEY_ENTER && (step.modifiers() & ALLEGRO_KEYMOD_ALT))) {
                focused.clear();
            } else if (focusScreen && isPressKey(key)) {
                pressFocused();
            } else if (where == Where::Playing && key == ALLEGRO_KEY_I && !paused) {
                declared = true;
            } else if (focusScreen && key == ALLEGRO_KEY_TAB) {
                moveFocus(step.modifiers() & ALLEGRO_KEYMOD_SHIFT ? -1 : 1);
            } else if (focusScreen && (key == ALLEGRO_KEY_UP || key == ALLEGRO_KEY_DOWN)) {
                moveFocus(key == ALLEGRO_KEY_UP ? -1 : 1);
            } else if (focusScreen && (key == ALLEGRO_KEY_LEFT || key == ALLEGRO_KEY_RIGHT)) {
                const int direction = key == ALLEGRO_KEY_LEFT ? -1 : 1;
                if (where == Where::HowToPlay) {
                    turnPage(direction);
                } else if (where == Where::Menu && focused == MenuScreen::levelBoard) {
                    stepLevel(direction);
                } else {
                    moveFocus(direction);
                }
            }
            break;
        case Step::Kind::KeyUp:
            if (key == ALLEGRO_KEY_ESCAPE) {
                goTo(Where::Menu);
            } else if (where == Where::Playing && key == ALLEGRO_KEY_PAUSE) {
                pauseOrPlayOn();
            }
            break;
        case Step::Kind::Press:
            if (where == Where::Playing) {
                paused = false;
            }
            break;
        case Step::Kind::SwitchOut:
            switchedOut = true;
            if (canPause()) {
                paused = true;
                pauseLength = 1 + below(8);
            }
            break;
        case Step::Kind::SwitchIn:
            switchedOut = false;
            break;
        case Step::Kind::MoveTo:
        case Step::Kind::MoveAt:
        case Step::Kind::Resize:
            focused.clear();
            break;
        default:
            break;
    }
}

// From no focus forward goes to the first button, backward to the last.
void ScriptMaker::moveFocus(int step) {
    const std::vector<std::string> order = focusOrder();
    const int count = static_cast<int>(order.size());
    const int at = static_cast<int>(std::find(order.begin(), order.end(), focused) - order.begin());
    const int next = at == count ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    focused = order[next];
}

// An arrow that goes away with the last page in its direction takes the
// focus with it.
void ScriptMaker::turnPage(int step) {
    const int to = page + step;
    if (to < 0 || to > lastPage) {
        return;
    }
    page = to;
    if ((focused == "left" && page == 0) || (focused == "right" && page == lastPage)) {
        focused.clear();
    }
}

void ScriptMaker::pressFocused() {
    if (focused == "startF") {
        goTo(Where::Starting);
        prepareGame();
    } else if (focused == "howToPlayF") {
        goTo(Where::HowToPlay);
    } else if (focused == "aboutF") {
        goTo(Where::About);
    } else if (focused == "zback") {
        goTo(Where::Menu);
    } else if (focused == "left" || focused == "right") {
        turnPage(focused == "left" ? -1 : 1);
    }
}

// A game under way, as far as the player can tell.
bool ScriptMaker::canPause() const { return where == Where::Playing && !paused && !over(); }

bool ScriptMaker::over() const { return declared || played >= gameLength(); }

bool ScriptMaker::inLastSeconds() const { return played >= gameLength() - lastSeconds; }

GameClock::Span ScriptMaker::gameLength() const { return GameClock(allLevels()[level]).gameLength(); }

void ScriptMaker::add(const Step& step) {
    steps.push_back(step);
    follow(step);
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

// Frames for about the time of that many drawing ticks, as the screen
// shows them, now and then one of them held up.
void ScriptMaker::addFrames(int ticks) {
    const int count = (ticks * screenHertz + tickHertz - 1) / tickHertz;
    const auto run = [this](int frames) {
        if (frames > 0) {
            add(screenHertz == tickHertz ? Step::frames(frames) : Step::framesAt(frames, screenHertz));
        }
    };
    if (belowIn(screens, 100) >= heldFramePercent) {
        run(count);
        return;
    }
    const int before = belowIn(screens, count + 1);
    run(before);
    const bool longer = belowIn(screens, 100) < longHeldPercent;
    add(Step::framesTaking(1, longer ? longHeldMilliseconds[belowIn(screens, longHeldMilliseconds.size())]
                                     : heldMilliseconds));
    run(count - before);
}

void ScriptMaker::keyStroke(int keycode, int modifiers) {
    add(Step::key(Step::Kind::KeyDown, keycode, modifiers));
    add(Step::key(Step::Kind::KeyChar, keycode, modifiers));
    add(Step::key(Step::Kind::KeyUp, keycode, modifiers));
}

void ScriptMaker::pauseOrPlayOn() {
    if (paused) {
        paused = false;
    } else if (canPause()) {
        paused = true;
        pauseLength = 1 + below(8);
    }
}

// As the library reports the Pause key on X: one press as the key going
// down, with its character, the next as the key coming up.
void ScriptMaker::pauseKey() {
    if (pauseKeyHeld) {
        add(Step::key(Step::Kind::KeyUp, ALLEGRO_KEY_PAUSE));
    } else {
        add(Step::key(Step::Kind::KeyDown, ALLEGRO_KEY_PAUSE));
        add(Step::key(Step::Kind::KeyChar, ALLEGRO_KEY_PAUSE));
    }
    pauseKeyHeld = !pauseKeyHeld;
}

// Shift goes down first and up last; the characters between carry it.
void ScriptMaker::shiftTab() {
    add(Step::key(Step::Kind::KeyDown, ALLEGRO_KEY_LSHIFT));
    add(Step::key(Step::Kind::KeyChar, ALLEGRO_KEY_LSHIFT, ALLEGRO_KEYMOD_SHIFT));
    keyStroke(ALLEGRO_KEY_TAB, ALLEGRO_KEYMOD_SHIFT);
    add(Step::key(Step::Kind::KeyUp, ALLEGRO_KEY_LSHIFT));
}

int ScriptMaker::below(int bound) { return belowIn(random, bound); }

bool ScriptMaker::chance(double probability) { return below(1000000) < probability * 1000000; }

int ScriptMaker::pick(const std::vector<int>& choices) { return choices[below(choices.size())]; }

}  // namespace kelvo::test
