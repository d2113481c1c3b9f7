/*
 * Compares pictures of the play screen's drawing, pixel by pixel, to find what it adds to the
 * plain scene. The expected clock picture is made by painting the scene alone and writing the text
 * over it with Allegro; the screen's own draw must then give the same pixels. The verdict tests
 * instead read which drawings are visible and count the sounds requested of the context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "draw/WindowPainter.h"
#include "screens/SoundId.h"
#include "support/PlayScene.h"

// What the play screen draws over its scene: the game clock, and once the
// game is over the verdict and the train sound.

namespace kelvo::test {
namespace {

const Canvas::Pixel red = {255, 0, 0, 255};

// The scene as the base screen paints it, without the clock.
void paintSceneAlone(PlayScene& scene) {
    // Naming Screen:: calls the base version even where the play screen has one of its own.
    WindowPainter window;
    scene.screen->Screen::paint(window);
}

// ---- the clock ----

struct ClockCase {
    // A value below ten is padded with a space, not a zero, so 7 reads as " 7".
    int secondsLeft;
    const char* text;
};

TEST(PlayScreenDraw, ClockShowsTheSecondsLeftInTwoPlacesInRedCentredOverTheScene) {
    const ClockCase cases[] = {
        {60, "60"},
        {7, " 7"},
        {0, " 0"},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        PlayScene scene;
        scene.startGame();
        scene.context.clockSeconds = c.secondsLeft;
        Canvas canvas;

        // The order matters, since the three pictures come from one canvas: the scene without
        // text, then the text added for expected, then the screen's own draw over both.
        paintSceneAlone(scene);
        const Canvas::Picture sceneAlone = canvas.picture();
        al_draw_text(scene.context.getFont(), al_map_rgb(255, 0, 0), 100, 100, ALLEGRO_ALIGN_CENTRE, c.text);
        const Canvas::Picture expected = canvas.picture();

        scene.screen->draw();
        const Canvas::Picture drawn = canvas.picture();
        EXPECT_EQ(changedArea(expected, drawn).count, 0) << "the text \"" << c.text << "\" over the scene";

        const ChangedArea clock = changedArea(sceneAlone, drawn);
        ASSERT_GT(clock.count, 0);
        // The text is centred on x 100 including its leading space, so it may reach half its width
        // to either side.
        const int halfWidth = al_get_text_width(scene.context.getFont(), c.text) / 2;
        EXPECT_GE(clock.top, 100) << "y is the top of the text";
        EXPECT_LE(clock.bottom, 100 + al_get_font_line_height(scene.context.getFont()));
        EXPECT_GE(clock.left, 100 - halfWidth);
        EXPECT_LE(clock.right, 100 + halfWidth);
        for (int y = clock.top; y <= clock.bottom; ++y) {
            for (int x = clock.left; x <= clock.right; ++x) {
                if (Canvas::at(sceneAlone, x, y) != Canvas::at(drawn, x, y)) {
                    // Only exact red passes, so blended edges around the digits would fail as
                    // well.
                    ASSERT_EQ(Canvas::at(drawn, x, y), red) << "at (" << x << ", " << y << ")";
                }
            }
        }
        if (c.text[0] == ' ') {
            EXPECT_GE(clock.left, 100) << "a single digit stands right of the centre, after a space";
        } else {
            EXPECT_LT(clock.left, 100);
            EXPECT_GT(clock.right, 100);
        }
    }
}

TEST(PlayScreenDraw, ClockIsStillDrawnWithItsLastValueAfterTheGame) {
    PlayScene scene;
    scene.startGame();
    scene.context.clockSeconds = 47;
    scene.puzzle().declareImpossible();
    Canvas canvas;
    // This first draw makes the verdict visible. Without it the scene painted next would lack the
    // verdict and differ from the second draw by more than the clock.
    scene.screen->draw();
    paintSceneAlone(scene);
    al_draw_text(scene.context.getFont(), al_map_rgb(255, 0, 0), 100, 100, ALLEGRO_ALIGN_CENTRE, "47");
    const Canvas::Picture expected = canvas.picture();
    scene.screen->draw();
    EXPECT_EQ(changedArea(expected, canvas.picture()).count, 0);
}

// ---- the verdict ----

struct VerdictCase {
    const char* what;
    // Points to the scene's method that ends the game, so both endings run through the same
    // checks.
    void (PlayScene::*end)();
    bool won;
};

TEST(PlayScreenDraw, GameOverShowsOneVerdictAndRequestsTheTrainSoundOnEveryFrame) {
    const VerdictCase cases[] = {
        {"won", &PlayScene::winGame, true},
        {"lost on time", &PlayScene::loseOnTime, false},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene scene;
        scene.startGame();
        (scene.*c.end)();
        ASSERT_TRUE(scene.puzzle().isGameOver());
        ASSERT_EQ(scene.puzzle().isWon(), c.won);
        const std::string shown = c.won ? "correctAnswer" : "cincorrectAnswer";
        const std::string other = c.won ? "cincorrectAnswer" : "correctAnswer";
        EXPECT_FALSE(scene.visible(shown)) << "nothing shows it before a frame is drawn";
        // Requests made while the game was played are dropped, so that the count after each draw
        // equals the frame number.
        scene.context.calls.clear();
        Canvas canvas;

        for (int frame = 1; frame <= 3; ++frame) {
            scene.screen->draw();
            EXPECT_TRUE(scene.visible(shown)) << "frame " << frame;
            EXPECT_FALSE(scene.visible(other)) << "frame " << frame;
            EXPECT_EQ(scene.soundRequests(trainSound), frame);
            EXPECT_EQ(scene.allSoundRequests(), frame) << "no other sound";
        }

        scene.screen->reset();
        EXPECT_FALSE(scene.visible("correctAnswer"));
        EXPECT_FALSE(scene.visible("cincorrectAnswer"));
    }
}

TEST(PlayScreenDraw, DuringAGameNoVerdictShowsAndNoSoundIsRequested) {
    PlayScene scene;
    scene.startGame();
    scene.perform({ALLEGRO_KEY_A});
    scene.context.calls.clear();
    Canvas canvas;
    for (int frame = 0; frame < 3; ++frame) {
        scene.screen->update();
        scene.screen->draw();
    }
    EXPECT_FALSE(scene.visible("correctAnswer"));
    EXPECT_FALSE(scene.visible("cincorrectAnswer"));
    EXPECT_EQ(scene.allSoundRequests(), 0);
}

TEST(PlayScreenDraw, ResetHidesBothVerdictsWhicheverShowed) {
    PlayScene scene;
    // Both are shown by hand, which neither ending does, so a reset that hid only the verdict of
    // the last game would fail.
    scene.drawing("correctAnswer")->setVisible(true);
    scene.drawing("cincorrectAnswer")->setVisible(true);
    scene.screen->reset();
    EXPECT_FALSE(scene.visible("correctAnswer"));
    EXPECT_FALSE(scene.visible("cincorrectAnswer"));
}

}  // namespace
}  // namespace kelvo::test
