#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo {

class Screen;
class YardPlaces;

// Show why's marks for an order that cannot be formed: each of the three
// wagons that cannot pass each other is marked on its number plate and on
// the wagon itself, wherever the game left it. The marks are drawings of
// the screen, named by the yard's places of the train.
class ConflictMarks {
public:
    static constexpr std::size_t markCount = 3;

    explicit ConflictMarks(const Screen& screen);

    // Marks the wagons of the train, by number, in the order given.
    void show(const YardPlaces& train, const std::vector<std::int32_t>& wagons);
    // Keeps each mark over its plate and its wagon.
    void follow();
    void hide();

private:
    const Screen& screen;
    const YardPlaces* places = nullptr;
    std::vector<std::int32_t> marked;
};

}  // namespace kelvo
