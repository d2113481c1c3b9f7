#pragma once

#include "draw/Painter.h"

namespace kelvo {

// Paints onto the target bitmap, which is the window's back buffer while
// the main loop draws.
class WindowPainter final : public Painter {
public:
    void clearTo(ALLEGRO_COLOR colour) override;
    void drawPicture(ALLEGRO_BITMAP* bitmap, Point at) override;
    void drawText(ALLEGRO_FONT* font, ALLEGRO_COLOR colour, Point at, int alignment, const char* text) override;
};

}  // namespace kelvo
