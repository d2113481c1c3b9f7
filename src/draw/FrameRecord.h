#pragma once

#include <string>
#include <vector>

#include "draw/Painter.h"

namespace kelvo {

// A frame as the list of what a screen painted, in order. Two records are
// equal when the frames they stand for put the same pixels on the window,
// since the pictures themselves never change. Kept and refilled, a record
// allocates nothing once it has held a frame of the same size.
class FrameRecord final : public Painter {
public:
    void clearTo(ALLEGRO_COLOR colour) override;
    void drawPicture(ALLEGRO_BITMAP* bitmap, Point at) override;
    void drawText(ALLEGRO_FONT* font, ALLEGRO_COLOR colour, Point at, int alignment, const char* text) override;

    // Forgets what was painted, to record the next frame.
    void reset() { strokes.clear(); }
    bool operator==(const FrameRecord& other) const { return strokes == other.strokes; }
    bool operator!=(const FrameRecord& other) const { return !(*this == other); }

private:
    struct Stroke {
        enum class Kind { Clear, Picture, Text };
        Kind kind;
        const void* source;
        float colour[4];
        Point at;
        int alignment;
        std::string text;

        bool operator==(const Stroke& other) const;
    };

    Stroke& add(Stroke::Kind kind, const void* source, ALLEGRO_COLOR colour, Point at);

    std::vector<Stroke> strokes;
};

}  // namespace kelvo
