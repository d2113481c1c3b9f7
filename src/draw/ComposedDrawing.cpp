#include "draw/ComposedDrawing.h"

#include <algorithm>

namespace kelvo {

ComposedDrawing::ComposedDrawing() : IDrawing(Point(0, 0), 0, false) {}

// Only the parts know where the pointer is; the composed drawing's own
// hover flag stays false.
void ComposedDrawing::updateHover(Point pointer) {
    if (first) first->updateHover(pointer);
    if (second) second->updateHover(pointer);
}

// A drawing never collides with its own parts: the crane does not stop at
// the wagon it carries.
bool ComposedDrawing::overlaps(IDrawing* other) {
    if (other == first || other == second) {
        return false;
    }
    return (first && first->overlaps(other)) || (second && second->overlaps(other));
}

std::int32_t ComposedDrawing::getFlags() {
    return (first ? first->getFlags() : 0) | (second ? second->getFlags() : 0);
}

// The size is that of the largest part, not of the rectangle around both.
std::int32_t ComposedDrawing::getWidth() {
    return std::max(first ? first->getWidth() : 0, second ? second->getWidth() : 0);
}

std::int32_t ComposedDrawing::getHeight() {
    return std::max(first ? first->getHeight() : 0, second ? second->getHeight() : 0);
}

void ComposedDrawing::release() {
    if (first) first->release();
    if (second) second->release();
}

void ComposedDrawing::moveBy(Point delta) {
    position.x += delta.x;
    position.y += delta.y;
    if (first) first->moveBy(delta);
    if (second) second->moveBy(delta);
}

void ComposedDrawing::setPosition(Point p) { position = p; }

void ComposedDrawing::setChildren(IDrawing* a, IDrawing* b) {
    first = a;
    if (a) {
        position = a->getPosition();
    }
    second = b;
    if (b) {
        const Point bp = b->getPosition();
        position = Point(std::min(position.x, bp.x), std::min(position.y, bp.y));
    }
}

}  // namespace kelvo
