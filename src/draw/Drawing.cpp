#include "draw/Drawing.h"

#include <allegro5/allegro.h>

namespace kelvo {

Drawing::Drawing(Point position, ALLEGRO_BITMAP* bitmap, std::int32_t flags, bool visible)
    : IDrawing(position, flags, visible), bitmap(bitmap) {}

// Both edges count, so the hover area is one pixel wider and taller than the image.
void Drawing::updateHover(Point pointer) {
    const Point p = position;
    const std::int32_t w = getWidth();
    const std::int32_t h = getHeight();
    hover = p.x <= pointer.x && pointer.x <= p.x + w && p.y <= pointer.y && pointer.y <= p.y + h;
}

// Rectangles that only touch along an edge do not overlap. The other drawing
// answers through its virtual operations, so a composed one takes part with
// its own position and its largest part's size.
bool Drawing::overlaps(IDrawing* other) {
    const Point o = other->getPosition();
    const std::int32_t ow = other->getWidth();
    const std::int32_t oh = other->getHeight();
    return position.x < o.x + ow && position.y < o.y + oh && o.x < position.x + getWidth() &&
           o.y < position.y + getHeight();
}

std::int32_t Drawing::getFlags() { return flags; }

std::int32_t Drawing::getWidth() { return bitmap ? al_get_bitmap_width(bitmap) : 0; }

std::int32_t Drawing::getHeight() { return bitmap ? al_get_bitmap_height(bitmap) : 0; }

void Drawing::release() {
    if (bitmap) {
        al_destroy_bitmap(bitmap);
    }
    bitmap = nullptr;
}

void Drawing::moveBy(Point delta) {
    position.x += delta.x;
    position.y += delta.y;
}

void Drawing::setPosition(Point p) { position = p; }

}  // namespace kelvo
