#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "app/KelvoGUI.h"
#include "draw/Point.h"
#include "fuzz/DrawingTimer.h"
#include "fuzz/InvariantChecker.h"
#include "fuzz/PlayTally.h"
#include "fuzz/Step.h"
#include "fuzz/Violation.h"
#include "puzzle/GameClock.h"
#include "support/ManualClock.h"

namespace kelvo::test {

// Plays a fuzz script on the real application in this process: the real
// archive, window and sound, with the time and the timers kept by the
// runner, so that only the script's events, the ticks the game asked for and
// the window system's events arrive; the time moves only as the script lets
// it pass. Every event
// goes through dispatch() and is followed by the invariant checks, every
// frame through redrawIfDue().
class GameRunner {
public:
    // Invariants named in ignored are not reported, so that a run can look
    // past a fault that is known already. With checkFrames, every step that
    // ends on a frame the application did not draw compares what the window
    // shows with a full redraw of the scene.
    GameRunner(std::set<std::string> ignored, bool checkFrames);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    bool start(std::string& problem);
    // Plays the steps in order and stops at the first broken invariant; the
    // index of that step, or -1 when all held. onStep hears of each step
    // before it is played.
    int play(const std::vector<Step>& steps, const std::function<void(int)>& onStep);
    const Violations& violations() const { return found; }
    const PlayTally& tally() const { return playTally; }
    // How far the script got, the redraws that caught up on several steps
    // of a move included.
    PlayTally::Reach reach() const;

private:
    // What a change of the window alters: its place, its size, fullscreen.
    struct WindowState {
        Point position;
        int width = 0;
        int height = 0;
        bool fullscreen = false;
        bool operator!=(const WindowState& other) const;
    };

    void emptyQueue();
    void playStep(const Step& step);
    void passTime(GameClock::Span span);
    void send(const ALLEGRO_EVENT& event);
    void withhold(const ALLEGRO_EVENT& event);
    void sendFromWindowSystem(const ALLEGRO_EVENT& event);
    void movePointer(Point inWindow);
    void sendPointer(ALLEGRO_EVENT_TYPE type);
    void resize(int width, int height);
    void handleWindowEvents(bool untilQuiet);
    void frame(GameClock::Span length);
    bool redrawIfDue();
    void checkShownFrame();
    void report(const Violations& seen);
    Point centreOf(const std::string& name);
    WindowState windowState() const;

    // The game keeps the time by it for its whole life, so it comes before
    // the game and goes after it.
    ManualClock clock;
    DrawingTimer drawingTimer{clock};
    KelvoGUI gui;
    InvariantChecker checker{gui, clock};
    PlayTally playTally{gui};
    std::set<std::string> ignored;
    bool checkFrames;
    // The last redraw found the window showing its frame already, and no
    // window event came after it.
    bool lastFrameKept = false;
    // A planted fault: the game hears only the first drawing tick of each
    // frame, the checks all of them.
    bool oneTickPerFrame = false;
    // The pointer's place on the desktop, where it stays while the window
    // moves and changes its size under it.
    Point pointer;
    Violations found;
    bool started = false;
};

}  // namespace kelvo::test
