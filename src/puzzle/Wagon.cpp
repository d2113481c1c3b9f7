/*
 * Stores the number and moves the by-value name into place.
 */
#include "puzzle/Wagon.h"

#include <utility>

namespace kelvo {

Wagon::Wagon(std::int32_t number, std::string name) : number_(number), name_(std::move(name)) {}

}  // namespace kelvo
