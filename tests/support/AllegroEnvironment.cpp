/*
 * Starts Allegro on first use and makes bitmaps for the tests, reporting failure by exception.
 */
#include "support/AllegroEnvironment.h"

#include <stdexcept>

#include <allegro5/allegro_font.h>

namespace kelvo::test {

void ensureAllegro() {
    // A static local is initialised once; should the initialiser throw, the next call tries again.
    static const bool started = [] {
        if (!al_init()) {
            throw std::runtime_error("allegro did not start");
        }
        al_init_font_addon();
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        return true;
    }();
    (void)started;
}

ALLEGRO_BITMAP* makeBitmap(int width, int height) {
    ensureAllegro();
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(width, height);
    if (!bitmap) {
        throw std::runtime_error("could not create a test bitmap");
    }
    return bitmap;
}

}  // namespace kelvo::test
