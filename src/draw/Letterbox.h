#pragma once

#include "draw/Point.h"

namespace kelvo {

// Fits the game's fixed picture into a window of any size: the largest
// scale that keeps the picture's shape, centred, with bars on the free
// sides. At the picture's own size it is the identity.
class Letterbox {
public:
    // Where a pointer on a bar is taken to be: outside every drawing.
    static const Point offPicture;

    Letterbox(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

    float scale() const { return factor; }
    // The picture's place in the window, in window pixels.
    float left() const { return x; }
    float top() const { return y; }
    float width() const { return pictureWidth * factor; }
    float height() const { return pictureHeight * factor; }

    // A window position in the picture's own pixels.
    Point toPicture(int windowX, int windowY) const;

    // Until undone, what is drawn to the target lands scaled in the
    // picture's place, and nothing lands on the bars.
    void drawIntoPicture() const;
    // Back to drawing in the window's own pixels, on all of it.
    void drawIntoWindow() const;

private:
    int windowWidth;
    int windowHeight;
    int pictureWidth;
    int pictureHeight;
    float factor;
    float x;
    float y;
};

}  // namespace kelvo
