/*
 * Lays out the how-to-play screen in a test context and drives it by clicks on its arrows. A page
 * shows in three places that must agree: the horizontal position of one wide picture, the
 * visibility of the two arrows, and a pair of markers for each page. Most tests click through some
 * pages and then let expectPage() check all three together. A reset must bring back the first page
 * as well as the picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/DrawingFlag.h"
#include "screens/HowToPlayScreen.h"
#include "screens/ScreenClicks.h"
#include "screens/ScreenId.h"
#include "support/TestContext.h"

namespace kelvo {
namespace {

using test::clickOn;

// Pages count from 0.
constexpr int lastPage = HowToPlayScreen::pages - 1;

// The how-to-play screen as start-up lays it out.
class HowToPlayTest : public ::testing::Test {
protected:
    HowToPlayTest() {
        ctx.addDrawing("aaabackgroundF", Point(0, 0), 1200, 600);
        ctx.place("aaabackgroundF", howToPlayScreen, true);
        ctx.addDrawing("howPlayFull", Point(0, 0), 6000, 550);
        ctx.place("howPlayFull", howToPlayScreen, true);
        // Both markers of a page share one spot. The N marker shows on the current page and the F
        // marker on the others, yet at start-up the F marker of page 0 is visible too. So
        // expectPage(0) holds only after a reset or a page turn.
        for (int i = 0; i < HowToPlayScreen::pages; ++i) {
            const Point at(367 + 87 * i, 553);
            ctx.addDrawing(marker(i, 'N'), at, 20, 20, 0, i == 0);
            ctx.place(marker(i, 'N'), howToPlayScreen, i == 0);
            ctx.addDrawing(marker(i, 'F'), at, 20, 20, 0, true);
            ctx.place(marker(i, 'F'), howToPlayScreen, true);
        }
        ctx.addDrawing("left", Point(23, 262), 47, 76, flagPreviousPage);
        ctx.place("left", howToPlayScreen, false);
        ctx.addDrawing("right", Point(1130, 262), 47, 76, flagNextPage);
        ctx.place("right", howToPlayScreen, true);
        ctx.addDrawing("zback", Point(20, 10), 60, 40, flagBackToMenu);
        ctx.place("zback", howToPlayScreen, true);
        pages = ctx.getScreen(howToPlayScreen);
    }

    static std::string marker(int page, char state) { return "sliderNode" + std::to_string(page) + state; }

    bool visible(const std::string& name) const { return pages->findDrawing(name)->isVisible(); }

    // Everything that shows which page is up: the picture's position, the
    // arrows, and the markers.
    void expectPage(int page) const {
        // The picture moves left by one window width per page: on page 2 its x is -2400.
        EXPECT_EQ(pages->findDrawing("howPlayFull")->getPosition(), Point(-1200 * page, 0)) << "page " << page;
        EXPECT_EQ(visible("left"), page > 0) << "page " << page;
        EXPECT_EQ(visible("right"), page < lastPage) << "page " << page;
        for (int i = 0; i < HowToPlayScreen::pages; ++i) {
            EXPECT_EQ(visible(marker(i, 'N')), i == page) << "marker " << i << " on page " << page;
            EXPECT_EQ(visible(marker(i, 'F')), i != page) << "marker " << i << " on page " << page;
        }
    }

    // Takes 'R' for right; any other letter clicks left. A click on a hidden arrow is allowed and
    // has no effect.
    void click(const std::string& arrows) {
        for (char arrow : arrows) {
            clickOn(*pages, arrow == 'R' ? "right" : "left");
        }
    }

    test::TestContext ctx;
    Screen* pages;
};

TEST_F(HowToPlayTest, EachClickOnRightTurnsOnePageUpToTheLast) {
    for (int page = 1; page <= lastPage; ++page) {
        // The result is false because turning a page does not consume the press.
        EXPECT_FALSE(clickOn(*pages, "right"));
        expectPage(page);
    }
    EXPECT_TRUE(ctx.calls.empty());
}

TEST_F(HowToPlayTest, RightIsHiddenOnTheLastPageSoOneClickMoreDoesNothing) {
    click(std::string(lastPage, 'R'));

    EXPECT_FALSE(clickOn(*pages, "right"));

    expectPage(lastPage);
    EXPECT_EQ(pages->findDrawing("howPlayFull")->getPosition().x, -1200 * lastPage);
}

TEST_F(HowToPlayTest, LeftIsHiddenOnTheFirstPageSoAClickThereDoesNothing) {
    EXPECT_FALSE(clickOn(*pages, "left"));

    // The checks are spelled out because expectPage(0) would also want the F marker of page 0
    // hidden, and nothing has hidden it yet.
    EXPECT_EQ(pages->findDrawing("howPlayFull")->getPosition(), Point(0, 0));
    EXPECT_FALSE(visible("left"));
    EXPECT_TRUE(visible("right"));
    EXPECT_TRUE(visible(marker(0, 'N')));
    for (int i = 1; i < HowToPlayScreen::pages; ++i) {
        EXPECT_FALSE(visible(marker(i, 'N'))) << "marker " << i;
    }
}

struct PagingCase {
    const char* clicks;  // 'R' for "right", 'L' for "left"
    int page;
};

class PagingTest : public HowToPlayTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagingTest, TheArrowsMoveThePictureAndTheMarkersTogether) {
    click(GetParam().clicks);

    expectPage(GetParam().page);
}

// Clicks at either end are dropped, not saved up. "RLLR" goes 1, 0, 0, 1. In "RRRRRRRL" the
// surplus R clicks stop at the last page and the L steps back from there to 4, so this row holds
// only while the last page is 5.
INSTANTIATE_TEST_SUITE_P(Clicks, PagingTest,
                         ::testing::Values(PagingCase{"RL", 0}, PagingCase{"RRL", 1}, PagingCase{"RRRL", 2},
                                           PagingCase{"RRRRL", 3}, PagingCase{"RRRRLLLL", 0},
                                           PagingCase{"RRRRRRRL", 4}, PagingCase{"RLR", 1},
                                           PagingCase{"RLLR", 1}, PagingCase{"RRLRL", 1}));

TEST_F(HowToPlayTest, LeavingTheScreenPutsItBackOnTheFirstPage) {
    click("RRR");
    expectPage(3);

    pages->reset();

    expectPage(0);
}

TEST_F(HowToPlayTest, AResetRightAfterStartUpHidesTheFirstRestingMarker) {
    pages->reset();

    expectPage(0);
}

TEST_F(HowToPlayTest, AfterAResetThePagesTurnFromTheFirstAgain) {
    click("RRRR");
    pages->reset();

    // This must lead to page 1. If reset() moved only the picture back and kept the page number,
    // the click would go on from page 4.
    click("R");

    expectPage(1);
}

TEST_F(HowToPlayTest, TheBackButtonOnThePagesOnlyShowsTheMenu) {
    click("RR");

    EXPECT_FALSE(clickOn(*pages, "zback"));

    EXPECT_EQ(ctx.calls, std::vector<std::string>{"showScreen 0"});
    // The click only asks the context for the menu; it does not turn the pages back itself. That
    // is left to reset().
    expectPage(2);
}

}  // namespace
}  // namespace kelvo
