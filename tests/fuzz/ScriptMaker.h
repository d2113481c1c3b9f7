#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "fuzz/Step.h"
#include "puzzle/GameClock.h"

namespace kelvo::test {

// Makes a fuzz script from a seed, the same script for the same seed. It
// plays like a restless player: it keeps a rough idea of the screen it is on
// (its own clicks, its key presses and Escape say where it went), of the
// button the keyboard's focus is on and of whether the game is paused, and
// mostly does what a player there would do, with stray events of every kind
// in between. On the menu the player chooses a level now and then, by the
// board's arrows or by Left and Right on the focused board, and knows its
// clock and its train. On the menu and the pages the player uses the
// pointer or the keyboard: Tab, Shift+Tab and the arrows walk the focus,
// Enter, the keypad's Enter or Space press. Each game gets a temper of its own: some
// are left during the start sequence, at any of its ticks, while a key is
// held or keys are mashed; others are played, partly to a plan (park a
// wagon, deliver one, fetch one back), until the player leaves, declares
// them impossible (the button or I) or the clock runs out. Games are paused
// with P or Pause or by the window losing the focus; while paused the
// player presses anything, and plays on with P, Pause, Space or a click, or
// leaves. Time passes as the player waits, a second at a time, over the
// frames, and in short waits close to the moments the shown seconds change;
// there the player also pauses, many times in a row, in the last seconds of
// a game too, for a blink, for seconds or for longer than a game. Each game
// is shown on a screen of its own refresh rate, for which the flip of every
// frame waits, and now and then a frame is held up. Now and
// then the player resizes the window or switches fullscreen, at any moment:
// during the start sequence, while the crane moves, on a verdict, in a
// pause, even between pointing at a button and pressing it.
class ScriptMaker {
public:
    explicit ScriptMaker(std::uint64_t seed);

    std::vector<Step> make(int count);

private:
    enum class Where { Menu, Starting, Playing, About, HowToPlay };

    void onMenu();
    void onStartSequence();
    void onPlay();
    void onPause();
    void onPage(bool howToPlay);
    void chooseLevel();
    void stepLevel(int direction);
    void newGame();
    void prepareGame();
    void goTo(Where screen);
    void leave();
    void gameMove();
    void pauseGame();
    void pauseSpree();
    int pauseMilliseconds();
    void waitNearSecond();
    void runToLastSeconds();
    bool over() const;
    bool inLastSeconds() const;
    // The clock of the level the player believes chosen.
    GameClock::Span gameLength() const;
    void playOn();
    void stray();
    void strayKey();
    void windowChange();
    void switchFullscreen();
    void resizeWindow();

    // The keyboard's focus as the player believes it: the focusable
    // buttons that show on the current screen, in the game's order, and
    // what a key does to the focus and where a press key leads.
    std::vector<std::string> focusOrder() const;
    void walkFocus(int steps);
    void walkTo(const std::string& button);
    void pressKey();
    // What each step added does to the player's idea of the game.
    void follow(const Step& step);
    void moveFocus(int step);
    void turnPage(int step);
    void pressFocused();
    bool canPause() const;

    void add(const Step& step);
    void click(const std::string& button);
    void pointAt(const std::string& button);
    void pointAnywhere();
    void restPointer();
    void addFrames(int ticks);
    void keyStroke(int keycode, int modifiers = 0);
    void pauseKey();
    void shiftTab();
    void pauseOrPlayOn();

    int below(int bound);
    bool chance(double probability);
    int pick(const std::vector<int>& choices);

    std::mt19937_64 random;
    // The screens and the held frames draw from a stream of their own,
    // apart from the player's choices.
    std::mt19937_64 screens;
    std::vector<Step> steps;
    Where where = Where::Menu;
    int startTicks = 0;
    int leaveAtTick = -1;
    int heldKey = 0;
    // The held key goes down as the start sequence's first gap begins.
    bool holdPending = false;
    int mashing = 0;
    // The most seconds the player lets pass at a time.
    int secondsAtOnce = 1;
    // The play time of the game, as the player can tell it: the time that
    // passed while it was played and not paused.
    GameClock::Span played = GameClock::Span::zero();
    // The game was declared impossible.
    bool declared = false;
    int patience = 40;
    // Now and then the player lets the clock run down to its last seconds.
    bool letsTimeRunOut = false;
    std::deque<int> plan;
    // The focused button's resting name ("sound" for either picture of the
    // switch), empty with no focus, and the how-to-play page.
    std::string focused;
    int page = 0;
    // The level chosen, by its place in the menu's order; Left and Right
    // on the level's board change it.
    std::size_t level = 0;
    bool paused = false;
    // The library holds the Pause key down from one press to the next.
    bool pauseKeyHeld = false;
    // What the player still does before playing on.
    int pauseLength = 0;
    // The window has lost the focus and not had it back.
    bool switchedOut = false;
    // The refresh rate of the screen the game is shown on; the drawing
    // timer's own until a game is begun.
    int screenHertz;
    // The window as the player last made it.
    bool fullscreen = false;
    int windowWidth = 1200;
    int windowHeight = 600;
};

}  // namespace kelvo::test
