#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/IDrawing.h"
#include "play/ConflictMarks.h"
#include "play/YardPlaces.h"
#include "screens/ScreenId.h"
#include "support/PlayScene.h"
#include "support/TestContext.h"

// Show why's marks on their own: over the plate and the wagon of each of
// the three, wherever the wagons stand.
namespace kelvo::test {
namespace {

class ConflictMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int number = 1; number <= 5; ++number) {
            // Plates are named from 1 but wagons from 0, so number 4 has plate tn4 at (908, 417)
            // and wagon3 at (93, 473). Plates and wagons are spaced differently, so a mark set
            // over the wrong one shows up as a different offset.
            add("tn" + std::to_string(number), Point(800 + 27 * number, 417), true);
            add("wagon" + std::to_string(number - 1), Point(363 - 90 * (number - 1), 517 - 11 * number), true);
        }
        for (std::size_t mark = 0; mark < ConflictMarks::markCount; ++mark) {
            add("zmarkPlate" + std::to_string(mark), Point(0, 0), false);
            add("zmarkWagon" + std::to_string(mark), Point(0, 0), false);
        }
    }

    void add(const std::string& name, Point at, bool visible) {
        context.addDrawing(name, at, 20, 20, 0, visible);
        context.place(name, aboutScreen, visible);
    }

    IDrawing* drawing(const std::string& name) { return context.getDrawing(name); }
    IDrawing* plateMark(std::size_t mark) { return drawing("zmarkPlate" + std::to_string(mark)); }
    IDrawing* wagonMark(std::size_t mark) { return drawing("zmarkWagon" + std::to_string(mark)); }
    static Point apart(Point from, Point to) { return Point(to.x - from.x, to.y - from.y); }

    TestContext context;
    // Must stay below context, whose screen it is built from. Both are built before SetUp runs, so
    // no drawing exists yet at that point.
    ConflictMarks marks{*context.getScreen(aboutScreen)};
};

TEST_F(ConflictMarksTest, EachMarkStandsOverItsPlateAndItsWagonAndFollowsTheWagonAlone) {
    const std::vector<std::int32_t> three = {4, 1, 3};
    marks.show(YardPlaces::forTrain(5), three);
    // Mark 0, for number 4, supplies the offsets that the other marks must share.
    const Point plateOffset = apart(drawing("tn4")->getPosition(), plateMark(0)->getPosition());
    const Point wagonOffset = apart(drawing("wagon3")->getPosition(), wagonMark(0)->getPosition());
    for (std::size_t mark = 0; mark < three.size(); ++mark) {
        SCOPED_TRACE("mark " + std::to_string(mark) + ", wagon " + std::to_string(three[mark]));
        EXPECT_TRUE(plateMark(mark)->isVisible());
        EXPECT_TRUE(wagonMark(mark)->isVisible());
        const std::string number = std::to_string(three[mark]);
        EXPECT_EQ(apart(drawing("tn" + number)->getPosition(), plateMark(mark)->getPosition()), plateOffset);
        const std::string wagon = "wagon" + std::to_string(three[mark] - 1);
        EXPECT_EQ(apart(drawing(wagon)->getPosition(), wagonMark(mark)->getPosition()), wagonOffset);
    }

    const Point before[] = {wagonMark(0)->getPosition(), wagonMark(2)->getPosition(), plateMark(1)->getPosition()};
    // wagon0 is number 1, second in the list, so mark 1 alone has to move. The wagon goes from
    // (363, 506) to (400, 456).
    drawing("wagon0")->moveBy(Point(37, -50));
    marks.follow();
    EXPECT_EQ(apart(drawing("wagon0")->getPosition(), wagonMark(1)->getPosition()), wagonOffset);
    EXPECT_EQ(wagonMark(0)->getPosition(), before[0]);
    EXPECT_EQ(wagonMark(2)->getPosition(), before[1]);
    EXPECT_EQ(plateMark(1)->getPosition(), before[2]) << "the plate stands still, and so does its mark";
}

TEST_F(ConflictMarksTest, HiddenMarksStayHiddenAndStillWhateverTheWagonsDo) {
    marks.show(YardPlaces::forTrain(5), {5, 2, 4});
    marks.hide();
    const Point before = wagonMark(1)->getPosition();
    // wagon1 is number 2, the wagon of mark 1, so a follow that ignored hiding would shift that
    // mark.
    drawing("wagon1")->moveBy(Point(10, 10));
    marks.follow();
    for (std::size_t mark = 0; mark < ConflictMarks::markCount; ++mark) {
        EXPECT_FALSE(plateMark(mark)->isVisible()) << mark;
        EXPECT_FALSE(wagonMark(mark)->isVisible()) << mark;
    }
    EXPECT_EQ(wagonMark(1)->getPosition(), before);
}

}  // namespace
}  // namespace kelvo::test
