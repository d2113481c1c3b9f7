/*
 * Play time is the banked span plus, while running, the stretch since the last start or resume.
 * The readings for display and records cap it at the game's length.
 */
#include "puzzle/GameClock.h"

#include <algorithm>

namespace kelvo {

namespace {

constexpr GameClock::Span oneSecond = std::chrono::seconds(1);
constexpr GameClock::Span oneTenth = std::chrono::milliseconds(100);

}  // namespace

void GameClock::start(Moment now) {
    banked = Span::zero();
    since = now;
    running = true;
}

void GameClock::stop(Moment now) {
    if (running) {
        // Banked before the flag is cleared, because played() leaves out the open stretch once
        // running is false.
        banked = played(now);
        running = false;
    }
}

void GameClock::resume(Moment now) {
    // Resuming a running clock would move since and lose the open stretch.
    if (!running) {
        since = now;
        running = true;
    }
}

// A clock read before the moment it started, which a monotonic clock never
// gives, counts no time rather than negative time.
GameClock::Span GameClock::played(Moment now) const {
    if (!running) {
        return banked;
    }
    return banked + std::max(Span::zero(), now - since);
}

std::int32_t GameClock::tenthsPlayed(Moment now) const {
    return static_cast<std::int32_t>(std::min(played(now), gameTime) / oneTenth);
}

std::int32_t GameClock::secondsShown(Moment now) const {
    const auto whole = static_cast<std::int32_t>(std::min(played(now), gameTime) / oneSecond);
    return seconds - whole;
}

GameClock::Moment GameClock::nextChange(Moment now) const {
    const Span done = std::min(played(now), gameTime);
    // With 2.3 s played the next boundary is 3 s, giving now plus 0.7 s; once time is up, now
    // itself.
    const Span next = (done / oneSecond + 1) * oneSecond;
    return now + (std::min(next, gameTime) - done);
}

}  // namespace kelvo
