/*
 * Fixes the rules of a single Drawing: where it is hovered, what it overlaps, how it moves, how
 * its flags change and what is left after its release. Hover is a stored answer that updateHover
 * works out from the current position and picture size, while overlaps compares two drawings when
 * it is called. The two treat edges differently: a pointer on the far edge still hovers, but a
 * neighbour that starts there does not overlap. Width and height come from the picture, so they
 * fall to zero once it is released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/ComposedDrawing.h"
#include "draw/Drawing.h"
#include "draw/DrawingFlag.h"
#include "support/AllegroEnvironment.h"
#include "support/DrawingFixture.h"

namespace kelvo {
namespace {

class DrawingTest : public test::DrawingFixture {};

TEST_F(DrawingTest, StartsUnhoveredWithTheGivenPositionFlagsAndVisibility) {
    // The two drawings differ in flags and visibility, so a fixed value in place of either
    // argument would fail for one of them.
    Drawing* shown = make(Point(12, -7), 30, 40, 0x17c0, true);
    Drawing* hidden = make(Point(0, 0), 1, 1, flagNextPage, false);

    EXPECT_EQ(shown->getPosition(), Point(12, -7));
    EXPECT_EQ(shown->getFlags(), 0x17c0);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isHovered());
    EXPECT_EQ(shown->getWidth(), 30);
    EXPECT_EQ(shown->getHeight(), 40);

    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->getFlags(), flagNextPage);
}

// A pointer position, in the same coordinates as the drawing's own, and whether it counts as
// hovering.
struct HoverCase {
    const char* what;
    Point pointer;
    bool hovered;
};

class DrawingHoverTest : public DrawingTest, public ::testing::WithParamInterface<HoverCase> {};

// A 50 x 20 picture at (100, 100): both the far and the near edges belong to
// the hover area, which is therefore one pixel wider and taller than the picture.
TEST_P(DrawingHoverTest, HoverAreaIncludesEveryEdgeOfThePicture) {
    const HoverCase& c = GetParam();
    Drawing* drawing = make(Point(100, 100), 50, 20);

    drawing->updateHover(c.pointer);

    EXPECT_EQ(drawing->isHovered(), c.hovered) << c.what;
}

// The area runs from 100 to 100 + 50 = 150 across and from 100 to 100 + 20 = 120 down, both ends
// included. Each of the four near misses is outside on one side only, so each of the four
// comparisons is tested by itself.
INSTANTIATE_TEST_SUITE_P(Edges, DrawingHoverTest,
                         ::testing::Values(HoverCase{"top-left corner", Point(100, 100), true},
                                           HoverCase{"bottom-right corner", Point(150, 120), true},
                                           HoverCase{"top-right corner", Point(150, 100), true},
                                           HoverCase{"bottom-left corner", Point(100, 120), true},
                                           HoverCase{"inside", Point(125, 110), true},
                                           HoverCase{"one past the right edge", Point(151, 100), false},
                                           HoverCase{"one before the left edge", Point(99, 100), false},
                                           HoverCase{"one above the top edge", Point(120, 99), false},
                                           HoverCase{"one below the bottom edge", Point(120, 121), false},
                                           HoverCase{"far away", Point(-100, -100), false}));

TEST_F(DrawingTest, HoverFollowsTheLatestPointerPosition) {
    Drawing* drawing = make(Point(100, 100), 50, 20);

    // One call can set the hover and the next can clear it, since x = 151 is one past the right
    // edge; no earlier answer is carried over.
    drawing->updateHover(Point(110, 110));
    ASSERT_TRUE(drawing->isHovered());
    drawing->updateHover(Point(151, 110));
    EXPECT_FALSE(drawing->isHovered());
    drawing->updateHover(Point(150, 120));
    EXPECT_TRUE(drawing->isHovered());
}

TEST_F(DrawingTest, HoverIsTestedAtTheCurrentPositionAfterAMove) {
    Drawing* drawing = make(Point(100, 100), 50, 20);

    // The picture now spans (0, 0) to (50, 20). The new corner hits and the old one at (100, 100)
    // misses, so the hover area must not be remembered from before the move.
    drawing->moveBy(Point(-100, -100));
    drawing->updateHover(Point(0, 0));
    EXPECT_TRUE(drawing->isHovered());
    drawing->updateHover(Point(100, 100));
    EXPECT_FALSE(drawing->isHovered());
}

// The top left corners of two pictures of the same size, and whether their rectangles overlap.
struct OverlapCase {
    const char* what;
    Point first;
    Point second;
    bool overlap;
};

class DrawingOverlapTest : public DrawingTest, public ::testing::WithParamInterface<OverlapCase> {};

// Two 10 x 10 pictures: rectangles that only touch along an edge or at a
// corner do not overlap, so a wagon may stand right against another.
TEST_P(DrawingOverlapTest, RectanglesOverlapOnlyWhenTheyShareInnerPixels) {
    const OverlapCase& c = GetParam();
    Drawing* a = make(c.first, 10, 10);
    Drawing* b = make(c.second, 10, 10);

    // Asked both ways because two plain drawings must give the same answer, which does not hold
    // once one of them is composed.
    EXPECT_EQ(a->overlaps(b), c.overlap) << c.what;
    EXPECT_EQ(b->overlaps(a), c.overlap) << c.what << " (the other way round)";
}

// A picture at 0 covers pixels 0 to 9, so one at 10 only touches it, while one at 9 shares a
// column. Both axes have to overlap: (9, 9) shares a single pixel and (10, 0) none. With negative
// coordinates, -15 covers -15 to -6 and meets the other picture at -6.
INSTANTIATE_TEST_SUITE_P(
    TenByTen, DrawingOverlapTest,
    ::testing::Values(OverlapCase{"side by side, touching", Point(0, 0), Point(10, 0), false},
                      OverlapCase{"one above the other, touching", Point(0, 0), Point(0, 10), false},
                      OverlapCase{"touching at a corner", Point(0, 0), Point(10, 10), false},
                      OverlapCase{"one pixel shared at the corner", Point(0, 0), Point(9, 9), true},
                      OverlapCase{"one column shared", Point(0, 0), Point(9, 0), true},
                      OverlapCase{"same place", Point(5, 5), Point(5, 5), true},
                      OverlapCase{"far apart", Point(0, 0), Point(100, 0), false},
                      OverlapCase{"negative coordinates", Point(-15, -15), Point(-6, -6), true}));

TEST_F(DrawingTest, ADrawingWithAPictureOverlapsItself) {
    Drawing* drawing = make(Point(3, 4), 10, 10);

    // A plain drawing does not leave itself out, so a caller that tests it against a list
    // containing it gets a hit unless it skips that entry.
    EXPECT_TRUE(drawing->overlaps(drawing));
}

// The other drawing answers through its own operations, so a composed one
// takes part with its own position and the size of its largest part, not
// with the rectangle around its parts.
TEST_F(DrawingTest, AComposedDrawingAsTheOtherCountsWithItsPositionAndLargestPartSize) {
    Drawing* tall = make(Point(100, 0), 10, 10);   // sets the height: 10
    Drawing* wide = make(Point(0, 100), 30, 5);    // sets the width: 30
    ComposedDrawing crane;
    crane.setChildren(tall, wide);
    // The smaller x comes from the wide part and the smaller y from the tall one, so the corner
    // (0, 0) belongs to neither.
    ASSERT_EQ(crane.getPosition(), Point(0, 0));

    // Inside (0, 0) to (30, 10), though it touches neither part.
    EXPECT_TRUE(make(Point(25, 5), 5, 5)->overlaps(&crane));
    // Beyond the largest width or height, though inside the box around both parts.
    EXPECT_FALSE(make(Point(30, 0), 5, 5)->overlaps(&crane));
    // The height that counts is 10, so a drawing starting at y = 10 only touches.
    EXPECT_FALSE(make(Point(0, 10), 5, 5)->overlaps(&crane));
    EXPECT_FALSE(make(Point(50, 50), 5, 5)->overlaps(&crane));

    // The parts stay where they are, yet the tested rectangle moves to (200, 200) to (230, 210):
    // the old place now misses and (225, 205) hits.
    crane.setPosition(Point(200, 200));
    EXPECT_FALSE(make(Point(25, 5), 5, 5)->overlaps(&crane));
    EXPECT_TRUE(make(Point(225, 205), 5, 5)->overlaps(&crane));
}

TEST_F(DrawingTest, ReleaseDropsThePictureAndASecondReleaseDoesNothing) {
    Drawing* drawing = make(Point(0, 0), 50, 20);
    // Makes sure that there was a picture, so that the null below is the work of release.
    ASSERT_NE(drawing->getBitmap(), nullptr);

    drawing->release();
    EXPECT_EQ(drawing->getBitmap(), nullptr);
    EXPECT_EQ(drawing->getWidth(), 0);
    EXPECT_EQ(drawing->getHeight(), 0);

    // The sanitizer run reports a second destruction of the picture.
    drawing->release();
    EXPECT_EQ(drawing->getBitmap(), nullptr);
    EXPECT_EQ(drawing->getWidth(), 0);
}

TEST_F(DrawingTest, AReleasedDrawingKeepsPositionFlagsAndVisibility) {
    Drawing* drawing = make(Point(7, 8), 50, 20, flagSolid, true);

    // Only the picture goes; a released drawing can still be asked where it stands, what its flags
    // are and whether it is visible.
    drawing->release();

    EXPECT_EQ(drawing->getPosition(), Point(7, 8));
    EXPECT_EQ(drawing->getFlags(), flagSolid);
    EXPECT_TRUE(drawing->isVisible());
}

TEST_F(DrawingTest, MoveByAddsToThePositionAndSetPositionReplacesIt) {
    Drawing* drawing = make(Point(100, 50), 10, 10);

    // Positions are not held inside any window: (100, 50) goes to (-1100, 55), and the last move
    // brings it to (0, -5).
    drawing->moveBy(Point(-1200, 5));
    EXPECT_EQ(drawing->getPosition(), Point(-1100, 55));
    drawing->moveBy(Point(0, 0));
    EXPECT_EQ(drawing->getPosition(), Point(-1100, 55));
    drawing->moveBy(Point(1100, -60));
    EXPECT_EQ(drawing->getPosition(), Point(0, -5));

    // The earlier position has no share in the result, and the picture's size is untouched.
    drawing->setPosition(Point(499, -257));
    EXPECT_EQ(drawing->getPosition(), Point(499, -257));
    EXPECT_EQ(drawing->getWidth(), 10);
}

TEST_F(DrawingTest, AddFlagsSetsAndRemoveFlagsClearsOnlyTheGivenBits) {
    // The bit 0x800 is never passed to addFlags or removeFlags below, so it shows that bits
    // outside the given ones survive every step.
    Drawing* wagon = make(Point(0, 0), 10, 10, flagSolid | flagFree | flagCarried | 0x800);

    // Several flags can be cleared in one call. Clearing has to mask the bits out: toggling them
    // would set flagFree again in the next call, where it is already clear.
    wagon->removeFlags(flagFree | flagCarried);
    EXPECT_EQ(wagon->getFlags(), flagSolid | 0x800);

    wagon->removeFlags(flagFree);  // not set: nothing changes
    EXPECT_EQ(wagon->getFlags(), flagSolid | 0x800);

    wagon->addFlags(flagCarried);
    EXPECT_EQ(wagon->getFlags(), flagSolid | flagCarried | 0x800);

    wagon->addFlags(flagSolid);  // already set: nothing changes
    EXPECT_EQ(wagon->getFlags(), flagSolid | flagCarried | 0x800);

    // Two flags in one call, both clear beforehand, join the three bits already set.
    wagon->addFlags(flagFree | flagPreviousPage);
    EXPECT_EQ(wagon->getFlags(), flagSolid | flagFree | flagCarried | 0x800 | flagPreviousPage);
}

}  // namespace
}  // namespace kelvo
