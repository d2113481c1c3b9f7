#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "draw/Point.h"
#include "fuzz/SoundLog.h"
#include "fuzz/Violation.h"

namespace kelvo {
class KelvoGUI;
}

namespace kelvo::test {

// A paused game stands still:
//
//   pause-still   from the event that pauses the game until the pause ends,
//                 nothing of the game changes (but for the steps a move on
//                 its way was due before that event): the tracks and the held
//                 wagon, the clock, whether the game is over and won, where
//                 every wagon drawing and the crane stand and whether the
//                 crane carries, the play screen's animation, siding count
//                 and crane; nor does the event that plays on, unless it
//                 leaves the game;
//   pause-frame   no frame is drawn but the one that shows the paused card
//                 and those the window asks for: after it was uncovered,
//                 resized, switched to or from fullscreen or given back the
//                 focus, or when its size is no longer the last frame's;
//   pause-sound   the music is stopped and no sample starts; the event that
//                 plays on starts the music again when the sound is on;
//   pause-keys    only a game under way pauses, on P, Pause or the window's
//                 loss of the focus, or a game whose start sequence ends
//                 while the window has not the focus; P, Pause, Space or a
//                 press play on, Escape leaves, and nothing else ends a
//                 pause.
class PauseCheck {
public:
    explicit PauseCheck(KelvoGUI& gui);

    void beforeEvent();
    void afterEvent(const ALLEGRO_EVENT& event, Violations& found);
    void afterRedraw(Violations& found);

private:
    // What a pause must leave as it is.
    struct Scene {
        std::vector<int> incoming;
        std::vector<int> siding;
        std::vector<int> outgoing;
        int held = -1;
        int seconds = 0;
        bool gameOver = false;
        bool won = false;
        std::vector<Point> wagons;
        Point crane;
        bool craneCarries = false;
        int animation = 0;
        int sidingCount = 0;
        int cranePosition = 0;
        bool craneLowered = false;
    };
    // The window as the last frame drawn found it.
    struct Shown {
        std::uint64_t frames = 0;
        int width = 0;
        int height = 0;
    };

    std::string describe(const ALLEGRO_EVENT& event) const;
    Scene scene() const;
    static std::string changes(const Scene& from, const Scene& to);
    bool pausable() const;
    bool fullscreen() const;
    void checkKeys(const ALLEGRO_EVENT& event, Violations& found) const;
    void checkStill(const std::string& when, Violations& found) const;
    void checkSound(const ALLEGRO_EVENT* event, Violations& found) const;
    void checkFrame(Violations& found);
    void followWindow(const ALLEGRO_EVENT& event);

    KelvoGUI& gui;
    // Before the event now handled.
    bool wasPaused = false;
    bool wasMoving = false;
    bool wasPausable = false;
    bool wasFullscreen = false;
    int startStepBefore = 0;
    // Whether the window has the focus, as its last focus event said.
    bool windowFocused = true;
    Scene sceneBefore;
    SoundLog soundBefore;
    // The scene as the pause found it; held from the pause's first event to its end.
    bool holding = false;
    Scene still;
    // The frame that shows the card is still to come.
    bool cardDue = false;
    // The window asked for a frame since the last one drawn.
    bool windowAsked = false;
    Shown shown;
};

}  // namespace kelvo::test
