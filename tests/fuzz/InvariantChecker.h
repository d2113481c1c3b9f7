#pragma once

#include <string>

#include <allegro5/allegro.h>

#include "fuzz/ClockCheck.h"
#include "fuzz/FocusCheck.h"
#include "fuzz/MotionCheck.h"
#include "fuzz/PaceCheck.h"
#include "fuzz/PauseCheck.h"
#include "fuzz/PointerCheck.h"
#include "fuzz/PointerLog.h"
#include "fuzz/TrainCheck.h"
#include "fuzz/Violation.h"

namespace kelvo {
class KelvoGUI;
class Screen;
}  // namespace kelvo

namespace kelvo::test {

// What must hold after every event the application handles and after every
// redraw: one picture of each button and signal shows, a lit picture only
// over its own button while that has the keyboard's focus, the sound switch
// tells the truth, the how-to-play pages agree with their markers, the
// start sequence shows the screens it should with a full clock, the train
// is in order, a press acts only through a button that the pointer was seen
// over on this screen and that lies under the pointer now, a press key only
// through the focused button, a settled pointer sees no highlight elsewhere
// but the keyboard's (see PointerCheck and FocusCheck), a paused game
// stands still (see PauseCheck), the game clock tells the time played (see
// ClockCheck), a replay after the verdict leaves the records alone and ends
// with the wanted order formed, whatever moves keeps its timer ticking (see
// MotionCheck) and its pace, a step for each drawing tick (see PaceCheck),
// and nothing asks the game to end.
class InvariantChecker {
public:
    InvariantChecker(KelvoGUI& gui, const ManualClock& clock);

    // The runner is about to let this much time pass, with no event in it.
    void timePasses(GameClock::Span span) { clock.timePasses(span); }
    void beforeEvent(const ALLEGRO_EVENT& event);
    // After an event of the script.
    void afterEvent(const ALLEGRO_EVENT& event, Violations& found);
    // After an event the window system sent while the window changes. The
    // application may not have heard of the whole change yet, so where the
    // pointer lies is judged at the script's next event.
    void afterWindowEvent(const ALLEGRO_EVENT& event, Violations& found);
    void beforeRedraw() { pace.beforeRedraw(); }
    void afterRedraw(Violations& found);
    // Redraws in which a move went on two steps or more.
    int catchUps() const { return pace.catchUps(); }

private:
    struct Before {
        const Screen* screen = nullptr;
        bool soundOn = false;
        int pageX = 0;
        bool gameOver = true;
        std::string soundPicture;
        bool whyAsked = false;
    };
    // The replay the last check saw running, and the games kept as it began.
    struct Replay {
        bool running = false;
        int records = 0;
    };

    void afterAnyEvent(const ALLEGRO_EVENT& event, Violations& found);
    void checkState(Violations& found);
    void checkStillRunning(Violations& found);
    void checkTwins(Violations& found);
    void checkLitPictures(Violations& found);
    void checkPages(Violations& found);
    void checkStartSequence(Violations& found);
    void checkPress(Violations& found);
    void checkReplay(Violations& found);
    std::string actingButton() const;
    std::string visibleSoundPicture(const Screen* screen) const;
    int currentScreenId() const;

    KelvoGUI& gui;
    TrainCheck train;
    PointerLog pointers;
    PointerCheck pointer;
    FocusCheck focus;
    PauseCheck pause;
    ClockCheck clock;
    MotionCheck motion;
    PaceCheck pace;
    // The window as the last event found it.
    WindowMapping window;
    Before before;
    Replay replay;
};

}  // namespace kelvo::test
