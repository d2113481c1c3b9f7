#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include "app/KelvoGUI.h"
#include "draw/IDrawing.h"
#include "screens/Screen.h"
#include "support/ManualClock.h"

namespace kelvo::test {

// The real application, started in the (virtual) window with the real
// archive, with its time and its three timers kept by the test: a
// test drives it by handing events of its own making to dispatch(), one at
// a time, and every test gets an application of its own, started and shut
// down again.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Events as the library delivers them.
    void animTick(int count = 1);
    // A tick of the play timer, whenever it comes.
    void clockTick();
    void drawTick();
    // Time goes on, and the play timer ticks whenever the game set it to.
    void passTime(GameClock::Span span);
    void passSeconds(int seconds) { passTime(std::chrono::seconds(seconds)); }
    // One redraw, as the loop makes it: the events that the library queued
    // meanwhile are taken first, since a redraw waits for an empty queue.
    void frame(int count = 1);
    void keyUp(int keycode);
    void keyDown(int keycode);
    void keyChar(int keycode);
    void closeWindow();
    // A window event of the given type, such as the focus leaving it.
    void windowEvent(ALLEGRO_EVENT_TYPE type);
    // The pointer comes to (x, y), and a second movement lets the drawings
    // that the first one swapped in see it as well.
    void pointAt(int x, int y);
    // Points at (x, y) and presses the first mouse button there.
    void clickAt(int x, int y);

    // Starts a game and plays its start sequence to the end: the play
    // screen stands and the clock runs.
    void startGameAndWaitForPlay();
    // Starts games, leaving each before its clock runs, until one deals a
    // wanted order that `accepts`, and plays that game's start sequence;
    // false when none of a few thousand seconds deals one.
    bool startGameWithOrder(const std::function<bool(const std::vector<int>&)>& accepts);
    // The game's wanted order, the first wagon to leave first.
    std::vector<int> wantedOrder();
    // Forms the wanted order through the crane's commands, each ended at
    // once while the drawings stand; false where a wanted wagon is buried
    // under another on the siding.
    bool formWantedOrder();

    Screen* screen(int id) { return gui.getScreen(id); }
    bool onScreen(int id) { return gui.getCurrentScreen() == gui.getScreen(id); }
    // The drawing registered under name; the test stops where there is none.
    IDrawing* drawing(const std::string& name);
    // Whether the screen holds the drawing and shows it.
    bool shows(int screenId, const std::string& name);

    int secondsLeft() const { return gui.secondsShown(); }

    // A test that shuts the application down itself (or lets fatal do it)
    // says so, so that it is not shut down twice.
    void markShutDown() { shutDown = true; }

    ManualClock clock;
    KelvoGUI gui;

private:
    // Each command taken and ended in turn; false at the first one refused.
    bool craneDoes(std::initializer_list<CraneCommand> commands);

    bool started = false;
    bool shutDown = false;
};

// Starts an application on the given clock, which keeps its timers; for tests
// that need an application of their own besides the fixture's.
void startQuietly(KelvoGUI& gui, ManualClock& clock);

}  // namespace kelvo::test
