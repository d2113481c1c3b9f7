#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

// One numbered wagon. The name is the name of its drawing on the play
// screen; the puzzle only carries it along. Number -1 means no wagon.
class Wagon {
public:
    Wagon() = default;
    Wagon(std::int32_t number, std::string name);

    std::int32_t number() const { return number_; }
    std::string name() const { return name_; }

private:
    std::int32_t number_ = -1;
    std::string name_;
};

}  // namespace kelvo
