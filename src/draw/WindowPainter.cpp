/*
 * Passes each call straight to Allegro, whose current transform scales and shifts pictures and
 * text.
 */
#include "draw/WindowPainter.h"

#include <allegro5/allegro_font.h>

namespace kelvo {

// Clearing ignores the transform but keeps to the clipping rectangle, which spares the bars.
void WindowPainter::clearTo(ALLEGRO_COLOR colour) { al_clear_to_color(colour); }

void WindowPainter::drawPicture(ALLEGRO_BITMAP* bitmap, Point at) {
    al_draw_bitmap(bitmap, static_cast<float>(at.x), static_cast<float>(at.y), 0);
}

void WindowPainter::drawText(ALLEGRO_FONT* font, ALLEGRO_COLOR colour, Point at, int alignment, const char* text) {
    al_draw_text(font, colour, static_cast<float>(at.x), static_cast<float>(at.y), alignment, text);
}

}  // namespace kelvo
