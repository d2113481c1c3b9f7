#pragma once

#include <allegro5/allegro.h>

#include "draw/Point.h"

struct ALLEGRO_FONT;

namespace kelvo {

// What a screen paints a frame with: the window itself, or a record of the
// frame that the main loop compares with the one on show.
class Painter {
public:
    virtual void clearTo(ALLEGRO_COLOR colour) = 0;
    virtual void drawPicture(ALLEGRO_BITMAP* bitmap, Point at) = 0;
    virtual void drawText(ALLEGRO_FONT* font, ALLEGRO_COLOR colour, Point at, int alignment, const char* text) = 0;

protected:
    ~Painter() = default;
};

}  // namespace kelvo
