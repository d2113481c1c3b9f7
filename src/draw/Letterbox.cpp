#include "draw/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

const Point Letterbox::offPicture(-100000, -100000);

Letterbox::Letterbox(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight)
    : pictureWidth(pictureWidth), pictureHeight(pictureHeight) {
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
    const float px = std::floor((windowX - x) / factor);
    const float py = std::floor((windowY - y) / factor);
    if (px < 0.0f || py < 0.0f || px >= pictureWidth || py >= pictureHeight) {
        return offPicture;
    }
    return Point(static_cast<int>(px), static_cast<int>(py));
}

}  // namespace kelvo
