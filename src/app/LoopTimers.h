#pragma once

#include <optional>

#include "puzzle/GameClock.h"

namespace kelvo {

class IClock;

// Which of the loop's timers tick, looked at after every event and frame:
// a still screen wakes the loop for nothing. The drawing timer ticks at the
// frame rate while something moves, and after a frame was drawn until a
// tick finds nothing new to draw, since a frame changed by the last tick may
// change the next; a frame that asked for a sound comes again at the moment
// given for it; otherwise the drawing timer sleeps. The animation timer runs
// only through a start sequence.
class LoopTimers {
public:
    void setClock(IClock* source) { clock = source; }

    // True when the drawing timer has just been woken for something that
    // moves: its first step is due at once, without waiting a tick.
    bool follow(bool startSequence, bool moving, bool everyTick);
    // A frame was made: drawn, or found unchanged on a tick. soundAgain is
    // when it is to come again because it asked for a sound.
    void frameMade(bool drawn, std::optional<GameClock::Moment> soundAgain);

private:
    enum class Drawing { Asleep, Ticking, Alarm };

    IClock* clock = nullptr;
    Drawing drawing = Drawing::Asleep;
    // The first frame of all is still to be drawn.
    bool settled = false;
    bool animating = false;
    GameClock::Moment alarm{};
    std::optional<GameClock::Moment> soundFrame;
};

}  // namespace kelvo
