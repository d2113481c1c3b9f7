/*
 * Works out one scale and offset, then uses them both to draw and to map the pointer back, so the
 * two agree.
 */
#include "draw/Letterbox.h"

#include <algorithm>
#include <cmath>

#include <allegro5/allegro.h>

namespace kelvo {

const Point Letterbox::offPicture(-100000, -100000);

Letterbox::Letterbox(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight)
    : windowWidth(windowWidth), windowHeight(windowHeight), pictureWidth(pictureWidth), pictureHeight(pictureHeight) {
    // The tighter side decides: an 800x600 picture in a 1600x900 window gets min(2, 1.5) = 1.5,
    // hence 1200 pixels of width and bars of 200 left and right.
    factor = std::min(static_cast<float>(windowWidth) / pictureWidth,
                      static_cast<float>(windowHeight) / pictureHeight);
    if (!(factor > 0.0f)) {
        // A window not yet given a size shows nothing, and nothing is under the pointer.
        factor = 1.0f;
    }
    // Whole pixels, so that at scale 1 every picture lands exactly on the window's pixels.
    x = std::floor((windowWidth - width()) / 2.0f);
    y = std::floor((windowHeight - height()) / 2.0f);
}

Point Letterbox::toPicture(int windowX, int windowY) const {
    // Rounding down keeps a pointer just left of the picture negative; a plain cast would turn
    // -0.67 into column 0.
    const float px = std::floor((windowX - x) / factor);
    const float py = std::floor((windowY - y) / factor);
    if (px < 0.0f || py < 0.0f || px >= pictureWidth || py >= pictureHeight) {
        return offPicture;
    }
    return Point(static_cast<int>(px), static_cast<int>(py));
}

void Letterbox::drawIntoPicture() const {
    ALLEGRO_TRANSFORM transform;
    al_identity_transform(&transform);
    al_scale_transform(&transform, factor, factor);
    // Translating after scaling keeps the offset in window pixels.
    al_translate_transform(&transform, x, y);
    al_use_transform(&transform);
    // Clipping ignores the transform, so it takes window pixels.
    al_set_clipping_rectangle(static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::lround(width())),
                              static_cast<int>(std::lround(height())));
}

void Letterbox::drawIntoWindow() const {
    ALLEGRO_TRANSFORM transform;
    al_identity_transform(&transform);
    al_use_transform(&transform);
    al_set_clipping_rectangle(0, 0, windowWidth, windowHeight);
}

}  // namespace kelvo
