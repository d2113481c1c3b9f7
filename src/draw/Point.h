#pragma once

#include <cstdint>

namespace kelvo {

// A position or a distance in window pixels: x to the right, y downwards.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    Point() = default;
    Point(std::int32_t x, std::int32_t y) : x(x), y(y) {}

    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }
};

}  // namespace kelvo
