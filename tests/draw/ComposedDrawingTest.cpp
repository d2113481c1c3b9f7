/*
 * Pins down how a ComposedDrawing treats up to two drawings, such as a crane and the wagon it
 * carries, as one. Its size, flags and overlaps are worked out from the parts whenever they are
 * asked for, and hover and release are passed on to them. The position alone is its own:
 * setChildren derives it from the parts, moveBy shifts it together with them, and setPosition
 * changes it without them. Either part may be null, and most tests cover that case as well as the
 * full pair.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "draw/ComposedDrawing.h"
#include "draw/Drawing.h"
#include "draw/DrawingFlag.h"
#include "support/AllegroEnvironment.h"
#include "support/DrawingFixture.h"

namespace kelvo {
namespace {

class ComposedDrawingTest : public test::DrawingFixture {};

TEST_F(ComposedDrawingTest, ANewComposedDrawingIsHiddenEmptyAndAtTheOrigin) {
    ComposedDrawing composed;

    EXPECT_EQ(composed.getPosition(), Point(0, 0));
    EXPECT_FALSE(composed.isVisible());
    EXPECT_FALSE(composed.isHovered());
    EXPECT_EQ(composed.getFirst(), nullptr);
    EXPECT_EQ(composed.getSecond(), nullptr);
}

// The crane must not stop at the wagon that it carries.
TEST_F(ComposedDrawingTest, NeverOverlapsItsOwnPartsEvenWhereTheyOverlapEachOther) {
    Drawing* crane = make(Point(0, 0), 10, 10);
    Drawing* wagon = make(Point(5, 5), 10, 10);
    // The parts share the square from (5, 5) to (10, 10). Asserting this first shows that the two
    // false answers below come from leaving out its own parts and not from their places.
    ASSERT_TRUE(crane->overlaps(wagon));
    ComposedDrawing composed;
    composed.setChildren(crane, wagon);

    EXPECT_FALSE(composed.overlaps(crane));
    EXPECT_FALSE(composed.overlaps(wagon));
}

TEST_F(ComposedDrawingTest, OverlapsAnotherDrawingThatEitherPartOverlaps) {
    Drawing* crane = make(Point(0, 0), 10, 10);
    Drawing* wagon = make(Point(5, 5), 10, 10);
    ComposedDrawing composed;
    composed.setChildren(crane, wagon);

    // The parts cover 0 to 10 and 5 to 15 on both axes. The first probe ends at 1 and shares only
    // pixel (0, 0) with the crane; the second starts at 14 and shares only pixel (14, 14) with the
    // wagon. The third starts at x = 15, where the wagon ends.
    EXPECT_TRUE(composed.overlaps(make(Point(-5, -5), 6, 6))) << "touches the first part only";
    EXPECT_TRUE(composed.overlaps(make(Point(14, 14), 6, 6))) << "touches the second part only";
    EXPECT_FALSE(composed.overlaps(make(Point(15, 0), 6, 4))) << "touches neither part";
}

TEST_F(ComposedDrawingTest, WithOnePartOverlapsThroughThatPartAlone) {
    Drawing* crane = make(Point(0, 0), 10, 10);
    // The crane covers columns 0 to 9, so a drawing at x = 9 shares one column with it and a
    // drawing at x = 10 only touches it.
    Drawing* near = make(Point(9, 0), 10, 10);
    Drawing* far = make(Point(10, 0), 10, 10);

    ComposedDrawing onlyFirst;
    onlyFirst.setChildren(crane, nullptr);
    EXPECT_TRUE(onlyFirst.overlaps(near));
    EXPECT_FALSE(onlyFirst.overlaps(far));
    EXPECT_FALSE(onlyFirst.overlaps(crane));

    // The same answers with the part in the second place, so an empty first place must not end the
    // test early.
    ComposedDrawing onlySecond;
    onlySecond.setChildren(nullptr, crane);
    EXPECT_TRUE(onlySecond.overlaps(near));
    EXPECT_FALSE(onlySecond.overlaps(far));
    EXPECT_FALSE(onlySecond.overlaps(crane));
}

// Its own test asks the parts, while another drawing tested against it sees
// its own position and its largest part size.
TEST_F(ComposedDrawingTest, TestsItsPartsRatherThanItsOwnRectangle) {
    Drawing* tall = make(Point(100, 0), 10, 10);
    Drawing* wide = make(Point(0, 100), 30, 5);
    ComposedDrawing composed;
    composed.setChildren(tall, wide);
    // The composed drawing stands at (0, 0) with size 30 x 10, and this one covers (25, 5) to (30,
    // 10), inside that rectangle but far from both parts. Overlap therefore depends on which of
    // the two is asked.
    Drawing* between = make(Point(25, 5), 5, 5);

    EXPECT_FALSE(composed.overlaps(between));
    EXPECT_TRUE(between->overlaps(&composed));
}

TEST_F(ComposedDrawingTest, FlagsAreThoseOfThePartsWhateverItsOwnFlagsHold) {
    Drawing* crane = make(Point(0, 0), 10, 10, 0x17c0);
    Drawing* wagon = make(Point(0, 0), 10, 10, 0x3c00);
    ComposedDrawing composed;
    composed.setChildren(crane, wagon);

    // The flags are the union of both parts: 0x17c0 | 0x3c00 = 0x3fc0.
    EXPECT_EQ(composed.getFlags(), 0x3fc0);

    // Adding or removing flags on the composed drawing neither shows in getFlags nor reaches the
    // parts, so a flag has to be changed on the part itself.
    composed.addFlags(flagStartGame | flagBackToMenu);
    EXPECT_EQ(composed.getFlags(), 0x3fc0);
    composed.removeFlags(0x3fc0);
    EXPECT_EQ(composed.getFlags(), 0x3fc0);

    // A change to a part shows at once.
    wagon->removeFlags(flagCarried);
    // The crane does not hold the bit that the wagon lost, so it leaves the union, which becomes
    // 0x1fc0.
    EXPECT_EQ(composed.getFlags(), 0x17c0 | 0x1c00);

    composed.setChildren(crane, nullptr);
    EXPECT_EQ(composed.getFlags(), 0x17c0);
    composed.setChildren(nullptr, wagon);
    EXPECT_EQ(composed.getFlags(), 0x1c00);
}

TEST_F(ComposedDrawingTest, WithoutPartsItHasNoSizeNoFlagsAndOverlapsNothing) {
    ComposedDrawing composed;
    composed.addFlags(flagSolid | flagFree);
    // Covers the origin, where the composed drawing stands, so the missing overlap is not a matter
    // of distance.
    Drawing* anywhere = make(Point(-10, -10), 100, 100);

    EXPECT_EQ(composed.getWidth(), 0);
    EXPECT_EQ(composed.getHeight(), 0);
    EXPECT_EQ(composed.getFlags(), 0);
    EXPECT_FALSE(composed.overlaps(anywhere));
    EXPECT_FALSE(composed.overlaps(&composed));

    composed.updateHover(Point(0, 0));
    EXPECT_FALSE(composed.isHovered());
    // Releasing with both places empty must do nothing, and the drawing stays usable for the moves
    // below.
    composed.release();

    // Without parts the position is still kept and moved: (499, -258) plus (-9, 8) gives (490,
    // -250).
    composed.moveBy(Point(499, -258));
    EXPECT_EQ(composed.getPosition(), Point(499, -258));
    composed.moveBy(Point(-9, 8));
    EXPECT_EQ(composed.getPosition(), Point(490, -250));
    composed.setPosition(Point(1, 2));
    EXPECT_EQ(composed.getPosition(), Point(1, 2));
}

// One way to fill the two places. An empty optional stands for a null part, and previous is the
// position held just before setChildren is called.
struct PlacementCase {
    const char* what;
    Point previous;
    std::optional<Point> first;
    std::optional<Point> second;
    Point expected;
};

class ComposedPlacementTest : public ComposedDrawingTest, public ::testing::WithParamInterface<PlacementCase> {};

// The first part sets the position; the second can only pull it up and to the left.
TEST_P(ComposedPlacementTest, SetChildrenPlacesItAtTheTopLeftOfItsParts) {
    const PlacementCase& c = GetParam();
    Drawing* a = c.first ? make(*c.first, 10, 10) : nullptr;
    Drawing* b = c.second ? make(*c.second, 10, 10) : nullptr;
    ComposedDrawing composed;
    // Set before the children, because the old position still counts when there is no first part.
    composed.setPosition(c.previous);

    composed.setChildren(a, b);

    EXPECT_EQ(composed.getPosition(), c.expected) << c.what;
    EXPECT_EQ(composed.getFirst(), a);
    EXPECT_EQ(composed.getSecond(), b);
}

// With a first part the old position is dropped: (499, -257) is taken and then lowered on each
// axis by (450, 400), giving (450, -257). With only a second part the old position is the start:
// (100, 100) and (50, 200) give (50, 100). With no parts it stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Parts, ComposedPlacementTest,
    ::testing::Values(
        PlacementCase{"both parts", Point(0, 0), Point(499, -257), Point(450, 400), Point(450, -257)},
        PlacementCase{"second part above and left", Point(0, 0), Point(10, 10), Point(5, 5), Point(5, 5)},
        PlacementCase{"second part below and right", Point(0, 0), Point(5, 5), Point(10, 10), Point(5, 5)},
        PlacementCase{"both parts forget the previous position", Point(-1000, -1000), Point(499, -257),
                      Point(450, 400), Point(450, -257)},
        PlacementCase{"first part only", Point(0, 0), Point(499, -257), std::nullopt, Point(499, -257)},
        PlacementCase{"first part only, previous position smaller", Point(-5, -5), Point(499, -257),
                      std::nullopt, Point(499, -257)},
        PlacementCase{"second part only, further left", Point(100, 100), std::nullopt, Point(50, 200),
                      Point(50, 100)},
        PlacementCase{"second part only, further up", Point(100, 100), std::nullopt, Point(200, 50),
                      Point(100, 50)},
        PlacementCase{"second part only, from the origin", Point(0, 0), std::nullopt, Point(499, -257),
                      Point(0, -257)},
        PlacementCase{"no parts", Point(30, 40), std::nullopt, std::nullopt, Point(30, 40)}));

TEST_F(ComposedDrawingTest, SizeIsTheLargestWidthAndTheLargestHeightOfItsParts) {
    Drawing* crane = make(Point(499, -257), 30, 400);
    Drawing* wagon = make(Point(450, 400), 90, 50);
    ComposedDrawing composed;

    // Each axis takes its own maximum, the width 90 from the wagon and the height 400 from the
    // crane, so the result can be the size of neither part. Swapping the parts changes nothing.
    composed.setChildren(crane, wagon);
    EXPECT_EQ(composed.getWidth(), 90);
    EXPECT_EQ(composed.getHeight(), 400);

    composed.setChildren(wagon, crane);
    EXPECT_EQ(composed.getWidth(), 90);
    EXPECT_EQ(composed.getHeight(), 400);

    composed.setChildren(crane, nullptr);
    EXPECT_EQ(composed.getWidth(), 30);
    EXPECT_EQ(composed.getHeight(), 400);

    composed.setChildren(nullptr, wagon);
    EXPECT_EQ(composed.getWidth(), 90);
    EXPECT_EQ(composed.getHeight(), 50);
}

TEST_F(ComposedDrawingTest, SetPositionMovesOnlyTheComposedDrawing) {
    Drawing* crane = make(Point(499, -257), 10, 10);
    Drawing* wagon = make(Point(450, 400), 10, 10);
    ComposedDrawing composed;
    composed.setChildren(crane, wagon);

    // From here the position no longer matches the top left of the parts; nothing brings the two
    // back together until the children are set again.
    composed.setPosition(Point(0, 0));

    EXPECT_EQ(composed.getPosition(), Point(0, 0));
    EXPECT_EQ(crane->getPosition(), Point(499, -257));
    EXPECT_EQ(wagon->getPosition(), Point(450, 400));
}

TEST_F(ComposedDrawingTest, MoveByMovesItAndBothPartsByTheSameAmount) {
    Drawing* crane = make(Point(499, -257), 10, 10);
    Drawing* wagon = make(Point(450, 400), 10, 10);
    ComposedDrawing composed;
    composed.setChildren(crane, wagon);

    // setChildren placed it at (450, -257), so the move ends at (455, -267). Each part keeps its
    // distance from the others.
    composed.moveBy(Point(5, -10));

    EXPECT_EQ(composed.getPosition(), Point(455, -267));
    EXPECT_EQ(crane->getPosition(), Point(504, -267));
    EXPECT_EQ(wagon->getPosition(), Point(455, 390));
}

TEST_F(ComposedDrawingTest, MoveByWithOnePartMovesThatPartAndItself) {
    Drawing* crane = make(Point(499, -257), 10, 10);
    ComposedDrawing composed;
    composed.setChildren(nullptr, crane);
    // setChildren alone would have left it at (0, -257). Moving it away from its part shows that
    // moveBy adds an amount to both and does not line them up.
    composed.setPosition(Point(0, 0));

    composed.moveBy(Point(-5, 0));

    EXPECT_EQ(composed.getPosition(), Point(-5, 0));
    EXPECT_EQ(crane->getPosition(), Point(494, -257));
}

TEST_F(ComposedDrawingTest, UpdateHoverSetsThePartsHoverAndNeverItsOwn) {
    Drawing* crane = make(Point(0, 0), 10, 10);
    Drawing* wagon = make(Point(5, 5), 10, 10);
    ComposedDrawing composed;
    composed.setChildren(crane, wagon);

    // The hover areas include their far edges: 0 to 10 for the crane and 5 to 15 for the wagon. So
    // (2, 2) hits the crane alone, (7, 7) hits both, and (15, 15) is the wagon's last corner.
    composed.updateHover(Point(2, 2));
    EXPECT_TRUE(crane->isHovered());
    EXPECT_FALSE(wagon->isHovered());
    EXPECT_FALSE(composed.isHovered());

    composed.updateHover(Point(7, 7));
    EXPECT_TRUE(crane->isHovered());
    EXPECT_TRUE(wagon->isHovered());
    EXPECT_FALSE(composed.isHovered());

    composed.updateHover(Point(15, 15));
    EXPECT_FALSE(crane->isHovered());
    EXPECT_TRUE(wagon->isHovered());

    composed.updateHover(Point(100, 100));
    EXPECT_FALSE(crane->isHovered());
    EXPECT_FALSE(wagon->isHovered());
    EXPECT_FALSE(composed.isHovered());
}

// At shutdown every registered drawing is released, parts included, so a
// part is released once through the composed drawing and once directly.
TEST_F(ComposedDrawingTest, ReleaseReachesBothPartsAndALaterReleaseOfAPartDoesNothing) {
    Drawing* crane = make(Point(0, 0), 10, 10);
    Drawing* wagon = make(Point(5, 5), 20, 20);
    ComposedDrawing composed;
    composed.setChildren(crane, wagon);

    composed.release();
    EXPECT_EQ(crane->getBitmap(), nullptr);
    EXPECT_EQ(wagon->getBitmap(), nullptr);
    // The size is zero because the parts have lost their pictures; the composed drawing holds no
    // size of its own.
    EXPECT_EQ(composed.getWidth(), 0);
    EXPECT_EQ(composed.getHeight(), 0);

    crane->release();
    wagon->release();
    // Reaches the same two parts once more, so releasing has to be harmless in any order and
    // number.
    composed.release();
    EXPECT_EQ(crane->getBitmap(), nullptr);
    EXPECT_EQ(wagon->getBitmap(), nullptr);
}

}  // namespace
}  // namespace kelvo
