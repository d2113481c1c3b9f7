#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "fuzz/Step.h"

namespace kelvo::test {

// Makes a fuzz script from a seed, the same script for the same seed. It
// plays like a restless player: it keeps a rough idea of the screen it is on
// (its own clicks and Escape say where it went) and mostly does what a
// player there would do, with stray events of every kind in between. Each
// game gets a temper of its own: some are left during the start sequence,
// at any of its ticks, while a key is held or keys are mashed; others are
// played, partly to a plan (park a wagon, deliver one, fetch one back),
// until the player leaves, declares them impossible or the clock runs out.
// Now and then the player resizes the window or switches fullscreen, at any
// moment: during the start sequence, while the crane moves, on a verdict,
// even between pointing at a button and pressing it.
class ScriptMaker {
public:
    explicit ScriptMaker(std::uint64_t seed);

    std::vector<Step> make(int count);

private:
    enum class Where { Menu, Starting, Playing, About, HowToPlay };

    void onMenu();
    void onStartSequence();
    void onPlay();
    void onPage(bool howToPlay);
    void newGame();
    void leave();
    void gameMove();
    void stray();
    void windowChange();
    void switchFullscreen();
    void resizeWindow();

    void add(const Step& step) { steps.push_back(step); }
    void click(const std::string& button);
    void pointAt(const std::string& button);
    void pointAnywhere();
    void restPointer();
    void keyStroke(int keycode, int modifiers = 0);

    int below(int bound);
    bool chance(double probability);
    int pick(const std::vector<int>& choices);

    std::mt19937_64 random;
    std::vector<Step> steps;
    Where where = Where::Menu;
    int startTicks = 0;
    int leaveAtTick = -1;
    int heldKey = 0;
    int mashing = 0;
    int clockTicks = 0;
    int secondsPlayed = 0;
    int patience = 40;
    std::deque<int> plan;
    // The window as the player last made it.
    bool fullscreen = false;
    int windowWidth = 1200;
    int windowHeight = 600;
};

}  // namespace kelvo::test
