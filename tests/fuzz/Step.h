#pragma once

#include <optional>
#include <string>

#include "puzzle/GameClock.h"

namespace kelvo::test {

// One line of a fuzz script: an event or a short run of them, in a form a
// person can read and turn into a test. The lines are
//   anim | draw                 a tick of that timer (a draw tick alone asks
//                               for a redraw but does not draw)
//   play                        a second passes; on the way the play timer
//                               ticks at every moment the game set it for
//   wait MS                     MS milliseconds pass, the same way
//   frames N                    N frames, each as long as a drawing tick
//                               (1/120 s): its time passes the same way, the
//                               drawing ticks come as they fall due, while the
//                               game's drawing timer ticks or when its one
//                               frame falls due, and then the redraw
//   frames N at HZ Hz           the same, with a flip that waits for a screen
//                               refreshing HZ times a second: each frame takes
//                               1/HZ s, so at 60 Hz two ticks come before
//                               each redraw, at 144 Hz now one, now none
//   frames N taking MS ms       the same, each frame held up until MS
//                               milliseconds have passed
//   rest                        no event waits: the loop draws what is due,
//                               a waiting tick or what the player changed
//   char K | down K | up K      a key event; K is Up, Down, Left, Right, A,
//                               D, Escape, Space, F11, Enter, PadEnter (the
//                               keypad's), Tab, P, Pause, I, M or LShift,
//                               with "Alt+" or "Shift+" before it while that
//                               modifier is held (char F11 and char
//                               Alt+Enter switch fullscreen)
//   move NAME                   the pointer to the centre of that drawing,
//                               wherever the window shows it
//   move X Y                    the pointer to a point of the window, in the
//                               window's own pixels: on the picture, on a bar
//                               or beyond the window's edge
//   press | release             the first mouse button, where the pointer is
//   resize W H                  the player drags the window's edge until it
//                               is W by H pixels, or as near as the screen
//                               allows; nothing while the window is fullscreen
//   switch out | switch in      the window loses the keyboard focus to
//                               another window, or gets it back
//   stop-frames                 the drawing timer stops, whatever the game
//                               asked of it: a planted fault, never made by
//                               the script maker, to show the checks catch
//                               a timer that sleeps mid-move
//   one-tick-per-frame          from here on the game hears only the first
//                               drawing tick of each frame, though the checks
//                               count them all: a planted fault, never made
//                               by the script maker, to show the checks catch
//                               a loop that steps once per frame
// The pointer stays where it is on the desktop while the window changes, so
// after a resize or a fullscreen switch a press lands where that place now
// lies in the window. The window system's own events after every step are
// handled as the main loop would handle them.
class Step {
public:
    enum class Kind { Anim, Play, Wait, Draw, Frames, Rest, KeyChar, KeyDown, KeyUp, MoveTo, MoveAt, Press, Release,
                      Resize, SwitchOut, SwitchIn, StopFrames, OneTickPerFrame };

    static Step tick(Kind kind);
    static Step frames(int count);
    // Frames whose flip waits for a screen of this refresh rate.
    static Step framesAt(int count, int hertz);
    // Frames held up this many milliseconds each.
    static Step framesTaking(int count, int milliseconds);
    static Step wait(int milliseconds);
    static Step key(Kind kind, int keycode, int modifiers = 0);
    static Step moveTo(const std::string& drawing);
    static Step moveAt(int x, int y);
    static Step resize(int width, int height);

    static std::optional<Step> parse(const std::string& line);
    std::string line() const;

    Kind kind() const { return kind_; }
    // The frames of a run of frames, the milliseconds of a wait.
    int count() const { return count_; }
    int keycode() const { return keycode_; }
    int modifiers() const { return modifiers_; }
    const std::string& drawing() const { return drawing_; }
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The time between two ticks of the game's drawing timer, as near as
    // the clock counts.
    static GameClock::Span tickTime();
    // The time each frame of a run of frames takes.
    GameClock::Span frameTime() const;
    // The time that passes over the whole step: a second for play, the
    // milliseconds of a wait, the frames' time of a run of frames, and none
    // for any other step.
    GameClock::Span timePassed() const;

    // The same step with fewer frames or a shorter wait, for the shrinker;
    // a frame keeps its time.
    Step withCount(int count) const;

private:
    explicit Step(Kind kind) : kind_(kind) {}

    Kind kind_;
    int count_ = 1;
    // A frame's flip waits for a screen of this refresh rate, or the frame
    // is held up this long; neither, and it lasts a tick.
    int hertz_ = 0;
    int milliseconds_ = 0;
    int keycode_ = 0;
    int modifiers_ = 0;
    std::string drawing_;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace kelvo::test
