#pragma once

#include <allegro5/allegro.h>

namespace kelvo::test {

// Starts the library once for the unit tests, without a window: pictures are
// memory bitmaps of the sizes a test asks for.
void ensureAllegro();
ALLEGRO_BITMAP* makeBitmap(int width, int height);

}  // namespace kelvo::test
