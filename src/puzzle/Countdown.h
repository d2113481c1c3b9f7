#pragma once

#include <cstdint>

namespace kelvo {

// The game clock in whole seconds.
class Countdown {
public:
    static constexpr std::int32_t gameSeconds = 60;

    void restart() { seconds = gameSeconds; }
    void decrement() { --seconds; }
    std::int32_t secondsLeft() const { return seconds; }

private:
    std::int32_t seconds = gameSeconds;
};

}  // namespace kelvo
