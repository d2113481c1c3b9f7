/*
 * Sets the state every drawing starts with; hover begins false.
 */
#include "draw/IDrawing.h"

namespace kelvo {

IDrawing::IDrawing(Point position, std::int32_t flags, bool visible)
    : position(position), visible(visible), flags(flags) {}

}  // namespace kelvo
