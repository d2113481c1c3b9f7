#include <gtest/gtest.h>

#include "draw/Letterbox.h"

namespace kelvo {
namespace {

struct Fit {
    int windowWidth;
    int windowHeight;
    float scale;
    float left;
    float top;
};

// The 1200x600 picture in windows of several shapes: the largest scale that
// fits, centred, with whole-pixel bars on the free sides.
const Fit fits[] = {
    {1200, 600, 1.0f, 0.0f, 0.0f},     // its own size: nothing moves
    {2400, 1200, 2.0f, 0.0f, 0.0f},    // twice, no bars
    {1920, 1080, 1.6f, 0.0f, 60.0f},   // bars above and below
    {800, 600, 2.0f / 3.0f, 0.0f, 100.0f},
    {1600, 600, 1.0f, 200.0f, 0.0f},   // bars at the sides
    {601, 300, 0.5f, 0.0f, 0.0f},      // one spare column: no bar wide enough to centre in
    {700, 300, 0.5f, 50.0f, 0.0f},
};

TEST(LetterboxTest, ScalesThePictureToTheLargestSizeThatFitsAndCentresIt) {
    for (const Fit& fit : fits) {
        SCOPED_TRACE(std::to_string(fit.windowWidth) + "x" + std::to_string(fit.windowHeight));
        const Letterbox box(1200, 600, fit.windowWidth, fit.windowHeight);
        EXPECT_FLOAT_EQ(box.scale(), fit.scale);
        EXPECT_FLOAT_EQ(box.left(), fit.left);
        EXPECT_FLOAT_EQ(box.top(), fit.top);
        EXPECT_LE(box.left() + box.width(), fit.windowWidth + 0.001f);
        EXPECT_LE(box.top() + box.height(), fit.windowHeight + 0.001f);
    }
}

TEST(LetterboxTest, AtThePicturesOwnSizeEveryPointStaysWhereItIs) {
    const Letterbox box(1200, 600, 1200, 600);
    for (const Point at : {Point(0, 0), Point(1199, 599), Point(405, 263), Point(1160, 20)}) {
        EXPECT_EQ(box.toPicture(at.x, at.y), at);
    }
}

struct Mapping {
    int windowX;
    int windowY;
    Point inPicture;
};

// In a 1920x1080 window the picture is 1920x960 from y 60; in a 1600x600
// one it stands at x 200 to 1399.
TEST(LetterboxTest, MapsWindowPointsBackIntoThePictureAndBarsOutsideIt) {
    const Mapping fullHd[] = {
        {0, 60, Point(0, 0)},
        {1919, 1019, Point(1199, 599)},
        {656, 481, Point(410, 263)},     // inside the menu's start button
        {960, 59, Letterbox::offPicture},   // the bar above
        {960, 1020, Letterbox::offPicture}, // the bar below
        {-5, 500, Letterbox::offPicture},   // left of the window
    };
    const Letterbox wide(1200, 600, 1920, 1080);
    for (const Mapping& mapping : fullHd) {
        SCOPED_TRACE(std::to_string(mapping.windowX) + "," + std::to_string(mapping.windowY));
        EXPECT_EQ(wide.toPicture(mapping.windowX, mapping.windowY), mapping.inPicture);
    }
    const Mapping sideBars[] = {
        {199, 300, Letterbox::offPicture},
        {200, 300, Point(0, 300)},
        {1399, 0, Point(1199, 0)},
        {1400, 0, Letterbox::offPicture},
    };
    const Letterbox narrow(1200, 600, 1600, 600);
    for (const Mapping& mapping : sideBars) {
        SCOPED_TRACE(std::to_string(mapping.windowX) + "," + std::to_string(mapping.windowY));
        EXPECT_EQ(narrow.toPicture(mapping.windowX, mapping.windowY), mapping.inPicture);
    }
}

}  // namespace
}  // namespace kelvo
