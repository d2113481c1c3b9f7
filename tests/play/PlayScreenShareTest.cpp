#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "support/PlayScene.h"

// After a game of the day the player may copy a line that tells how it
// went, with C or the Share button beside the verdict; the screen says
// whether the clipboard took it.

namespace kelvo::test {
namespace {

const std::string line = "Movra 2027-01-04 \u00b7 Classic \u00b7 \u2714 12.5 s \u00b7 10 moves (fewest 10)";
// Inside the resting Share button, which stands at (934, 150).
const int onShareX = 950;
const int onShareY = 170;

class PlayScreenShareTest : public testing::Test {
protected:
    void finishGame(bool ofTheDay) {
        scene.startGame({1, 2, 3, 4, 5});
        if (ofTheDay) {
            scene.context.lineToShare = line;
        }
        scene.perform({A, D, A, D, A, D, A, D, A, D});
        scene.step();
        scene.screen->endFrame();
        ASSERT_TRUE(scene.puzzle().isGameOver());
    }

    PlayScene scene;
};

TEST_F(PlayScreenShareTest, CCopiesTheLineOfAGameOfTheDay) {
    finishGame(true);
    EXPECT_TRUE(scene.visible("shareF")) << "the button stands beside the verdict";
    EXPECT_EQ(scene.screen->getShareNote(), "");
    EXPECT_TRUE(scene.press(ALLEGRO_KEY_C));
    EXPECT_EQ(scene.context.clipboard, line);
    EXPECT_EQ(scene.screen->getShareNote(), "Line copied");
}

TEST_F(PlayScreenShareTest, TheButtonCopiesTheLine) {
    finishGame(true);
    // The first movement lights the button; the second finds its lit twin under the pointer.
    scene.movePointer(onShareX, onShareY);
    ASSERT_TRUE(scene.visible("shareN")) << "the pointer lights the button";
    scene.movePointer(onShareX + 1, onShareY + 1);
    scene.pressButton();
    EXPECT_EQ(scene.context.clipboard, line);
    EXPECT_EQ(scene.screen->getShareNote(), "Line copied");
}

TEST_F(PlayScreenShareTest, AClipboardThatRefusesIsSaidOnTheScreen) {
    finishGame(true);
    scene.context.clipboardRefuses = true;
    scene.press(ALLEGRO_KEY_C);
    EXPECT_EQ(scene.context.clipboard, "");
    EXPECT_EQ(scene.screen->getShareNote(), "The clipboard refused the line");
}

TEST_F(PlayScreenShareTest, AnyOtherGameHasNothingToShare) {
    finishGame(false);
    EXPECT_FALSE(scene.visible("shareF"));
    scene.press(ALLEGRO_KEY_C);
    EXPECT_EQ(scene.context.clipboard, "");
    EXPECT_EQ(scene.screen->getShareNote(), "");
}

TEST_F(PlayScreenShareTest, NothingIsSharedBeforeTheVerdictNorAfterLeaving) {
    scene.startGame({1, 2, 3, 4, 5});
    scene.context.lineToShare = line;
    scene.press(ALLEGRO_KEY_C);
    EXPECT_EQ(scene.context.clipboard, "") << "the game is under way";
    EXPECT_FALSE(scene.visible("shareF"));

    scene.perform({A, D, A, D, A, D, A, D, A, D});
    scene.step();
    scene.screen->endFrame();
    scene.press(ALLEGRO_KEY_C);
    scene.leaveToMenu();
    EXPECT_FALSE(scene.visible("shareF"));
    EXPECT_EQ(scene.screen->getShareNote(), "") << "a new game starts without the last one's note";
}

}  // namespace
}  // namespace kelvo::test
