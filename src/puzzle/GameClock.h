#pragma once

#include <chrono>
#include <cstdint>

#include "puzzle/Level.h"

namespace kelvo {

// The play time of one game of a level, read off a monotonic clock; the
// level says how long the game lasts. It runs only while
// the game is played: it stands still in a pause and once the game is over,
// so a pause of any length costs exactly the play time around it. Time is
// counted in the clock's own units, never in seconds summed as fractions,
// so that no pause can lose or gain a rounding.
class GameClock {
public:
    using Moment = std::chrono::steady_clock::time_point;
    using Span = std::chrono::steady_clock::duration;

    explicit GameClock(const Level& level = classicLevel())
        : seconds(level.clockSeconds), gameTime(std::chrono::seconds(level.clockSeconds)) {}

    // The whole game's length, in seconds and, as the records keep play
    // time, in tenths of a second.
    std::int32_t gameSeconds() const { return seconds; }
    std::int32_t gameTenths() const { return seconds * 10; }
    Span gameLength() const { return gameTime; }

    // Runs from no play time at all.
    void start(Moment now);
    // Stands still from now on, for a pause or the game's end.
    void stop(Moment now);
    void resume(Moment now);

    bool isRunning() const { return running; }
    Span played(Moment now) const;
    // Whole tenths of a second played, as the records keep them.
    std::int32_t tenthsPlayed(Moment now) const;
    // The whole seconds the window shows, counting down: the game's length
    // through the first second of play, 1 through the last, 0 once the
    // time is up.
    std::int32_t secondsShown(Moment now) const;
    bool isUp(Moment now) const { return played(now) >= gameTime; }
    // When the shown seconds change next, for a clock that runs.
    Moment nextChange(Moment now) const;

private:
    std::int32_t seconds;
    Span gameTime;
    // Play time banked before the clock last started or resumed.
    Span banked = Span::zero();
    Moment since{};
    bool running = false;
};

}  // namespace kelvo
