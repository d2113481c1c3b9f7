/*
 * Turns each paint call into one stroke appended to a list, so that two frames can be compared
 * without drawing either.
 */
#include "draw/FrameRecord.h"

#include <algorithm>

namespace kelvo {

// Pictures and fonts count as equal by address, not by content.
bool FrameRecord::Stroke::operator==(const Stroke& other) const {
    return kind == other.kind && source == other.source && std::equal(colour, colour + 4, other.colour) &&
           at == other.at && alignment == other.alignment && text == other.text;
}

// The reference returned holds only until the next stroke is added, which may move the list.
FrameRecord::Stroke& FrameRecord::add(Stroke::Kind kind, const void* source, ALLEGRO_COLOR colour, Point at) {
    Stroke& stroke = strokes.emplace_back();
    stroke.kind = kind;
    stroke.source = source;
    stroke.colour[0] = colour.r;
    stroke.colour[1] = colour.g;
    stroke.colour[2] = colour.b;
    stroke.colour[3] = colour.a;
    stroke.at = at;
    stroke.alignment = 0;
    return stroke;
}

void FrameRecord::clearTo(ALLEGRO_COLOR colour) { add(Stroke::Kind::Clear, nullptr, colour, Point()); }

void FrameRecord::drawPicture(ALLEGRO_BITMAP* bitmap, Point at) {
    add(Stroke::Kind::Picture, bitmap, ALLEGRO_COLOR{1, 1, 1, 1}, at);
}

void FrameRecord::drawText(ALLEGRO_FONT* font, ALLEGRO_COLOR colour, Point at, int alignment, const char* text) {
    Stroke& stroke = add(Stroke::Kind::Text, font, colour, at);
    stroke.alignment = alignment;
    // The characters are copied, so the caller may reuse its buffer for the next frame.
    stroke.text = text;
}

}  // namespace kelvo
