#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo {

class Screen;

// Show why's marks for an order that cannot be formed: each of the three
// wagons that cannot pass each other is marked on its number plate and on
// the wagon itself, wherever the game left it. The marks are drawings of
// the screen; mark i draws as "zmarkPlate" i and "zmarkWagon" i.
class ConflictMarks {
public:
    static constexpr std::size_t markCount = 3;

    explicit ConflictMarks(const Screen& screen);

    // Marks the wagons, by number, in the order given.
    void show(const std::vector<std::int32_t>& wagons);
    // Keeps each mark over its plate and its wagon.
    void follow();
    void hide();

private:
    const Screen& screen;
    std::vector<std::int32_t> marked;
};

}  // namespace kelvo
