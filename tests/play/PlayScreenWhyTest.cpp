#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "app/Layout.h"
#include "puzzle/ShortestSolution.h"
#include "puzzle/StackConflict.h"
#include "screens/SoundId.h"
#include "support/PlayScene.h"
#include "support/StackOrder.h"

// After the verdict the player may ask why: the crane forms a formable order
// again from the game's start in the fewest moves, or the three wagons that
// cannot pass each other are marked. The game that was played stays as it
// ended.
namespace kelvo::test {
namespace {

// Shared by the scanning scene and the fixture's scene, since a plain function serves as the
// clock. It has to be set before startGame, and a scan leaves it past the last second tried, so no
// test may rely on its old value.
std::time_t drawnSecond = 0;
std::time_t drawingClock() { return drawnSecond; }

// Every order the shuffle can draw, with a second that draws it.
std::map<std::vector<int>, std::time_t> drawableOrders() {
    // Sorted by order, so a search for the first formable one gives the same order in every run.
    std::map<std::vector<int>, std::time_t> orders;
    PlayScene scene;
    scene.puzzle().setClock(drawingClock);
    // Stops at 24 different orders; the cap of 100000 seconds ends the scan if fewer turn up, and
    // the map is then simply smaller.
    for (drawnSecond = 0; orders.size() < 24 && drawnSecond < 100000; ++drawnSecond) {
        scene.startGame();
        // An order drawn again keeps its first second: if seconds 2 and 9 draw the same one,
        // emplace ignores 9 and the map does not grow.
        orders.emplace(scene.wantedOrder(), drawnSecond);
    }
    return orders;
}

class PlayScreenWhyTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture, and so a new scene, for each test; the clock must be in
    // place before its first game.
    void SetUp() override { scene.puzzle().setClock(drawingClock); }

    // Can be called over and over in one test: it leaves whatever game or replay is on before the
    // next starts. The second is set first because the shuffle reads it through the clock.
    void startGameDrawnAt(std::time_t second) {
        drawnSecond = second;
        scene.leaveToMenu();
        scene.startGame();
    }
    // The frame the loop runs: the animation step, then the frame's end.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            scene.step();
            scene.screen->endFrame();
        }
    }
    // Frames until the replay has made its last move.
    int watchReplay(int limit = 5000) {
        // Returns the frames watched, 0 if no replay was running. The limit turns an endless
        // replay into a failure instead of a hang, and the check is an EXPECT because a fatal
        // assertion cannot stand in a function that returns a value.
        int frames = 0;
        while (scene.screen->isReplaying() && frames < limit) {
            frame();
            ++frames;
        }
        EXPECT_FALSE(scene.screen->isReplaying()) << "the replay still runs after " << limit << " frames";
        return frames;
    }

    PlayScene scene;
};

TEST_F(PlayScreenWhyTest, EveryFormableOrderIsFormedAgainInTheFewestMovesAndTheGameStaysAsItEnded) {
    int formable = 0;
    for (const auto& [order, second] : drawableOrders()) {
        if (!canBeFormed(order)) {
            continue;
        }
        ++formable;
        SCOPED_TRACE(::testing::PrintToString(order));
        startGameDrawnAt(second);
        // Claiming that a formable order is impossible is the wrong answer, which gives the
        // verdict this test needs without a single crane move.
        scene.press(ALLEGRO_KEY_I);
        frame();
        ASSERT_EQ(scene.puzzle().getOutcome(), GameOutcome::ImpossibleWrong);
        EXPECT_TRUE(scene.visible("showWhyF")) << "the button stands beside the verdict";

        // Counted before W, so the comparison at the end covers the whole replay and the frames
        // after it.
        const int trainSounds = scene.soundRequests(trainSound);
        scene.press(ALLEGRO_KEY_W);
        const std::optional<std::vector<CraneCommand>> fewest = ShortestSolution::find(order);
        ASSERT_TRUE(fewest.has_value());
        EXPECT_EQ(scene.screen->getWhyText(), "Formed in " + std::to_string(fewest->size()) + " moves");
        EXPECT_TRUE(scene.screen->isReplaying());
        EXPECT_FALSE(scene.visible("cincorrectAnswer")) << "the scene is back at the game's start";
        EXPECT_FALSE(scene.visible("showWhyF"));
        // No frame has run since W, so the key press itself must put the wagons back, not the
        // replay's first step.
        EXPECT_EQ(scene.positionOf("wagon0"), scene.places().wagonStart(0));
        watchReplay();

        // The replay's result is kept apart from the game's: replayFormed turns true while the
        // outcome stays wrong and isWon stays false.
        EXPECT_TRUE(scene.puzzle().replayFormed());
        EXPECT_EQ(scene.trainFromTheLocomotive(), order) << "the train on the screen is the wanted one";
        EXPECT_EQ(scene.puzzle().getOutcome(), GameOutcome::ImpossibleWrong) << "the game played is untouched";
        EXPECT_FALSE(scene.puzzle().isWon());
        // A few frames more, in case a verdict picture or the button comes back only after the
        // replay has ended.
        frame(3);
        EXPECT_FALSE(scene.visible("correctAnswer"));
        EXPECT_FALSE(scene.visible("cincorrectAnswer"));
        EXPECT_FALSE(scene.visible("showWhyF")) << "asked once";
        EXPECT_EQ(scene.soundRequests(trainSound), trainSounds) << "the verdict's train sound stopped with the replay";
    }
    // Without this the test would pass with nothing checked if every order were skipped.
    EXPECT_GT(formable, 0);
}

// The replay shows the same animation as a game, at twice its speed.
TEST_F(PlayScreenWhyTest, TheReplayRunsTheCommandsOfAGameAtTwiceItsSpeed) {
    // The map needs a name of its own, because the iterator found below points into it.
    const auto orders = drawableOrders();
    const auto formable = std::find_if(orders.begin(), orders.end(),
                                       [](const auto& order) { return canBeFormed(order.first); });
    ASSERT_NE(formable, orders.end());
    const std::vector<CraneCommand> commands = *ShortestSolution::find(formable->first);

    // The solver speaks in commands and the game listens to keys; at() throws if a command has no
    // key here.
    const std::map<CraneCommand, int> keys = {
        {CraneCommand::RollIn, A},    {CraneCommand::RollOut, D},   {CraneCommand::Raise, Up},
        {CraneCommand::Lower, Down}, {CraneCommand::ToSiding, Left}, {CraneCommand::ToTrack, Right},
    };
    startGameDrawnAt(formable->second);
    int played = 0;
    for (const CraneCommand command : commands) {
        scene.press(keys.at(command));
        // Each command runs out before the next key is pressed, and its steps add up to the length
        // of the whole game.
        played += scene.runToIdle();
    }
    ASSERT_TRUE(scene.puzzle().isWon()) << "the commands form the order in a game too";

    scene.screen->endFrame();
    scene.press(ALLEGRO_KEY_W);
    const int replayed = watchReplay();
    // A command starts on the step after the one that ended the last, so a
    // replay takes at most one step more per command than half the game's.
    EXPECT_GE(2 * replayed, played);
    // With 10 commands and 400 steps played, the replay may take 200 to 211 frames: 2 * 200 = 400
    // is the lower bound, 2 * 211 = 422 = 400 + 20 + 2 the upper. The last 2 leaves room for one
    // frame beyond those between commands.
    EXPECT_LE(2 * replayed, played + 2 * static_cast<int>(commands.size()) + 2);
}

TEST_F(PlayScreenWhyTest, AnyKeyOrClickShowsTheFormedOrderAtOnceWithoutTheMovesSounds) {
    const auto orders = drawableOrders();
    const auto formable = std::find_if(orders.begin(), orders.end(),
                                       [](const auto& order) { return canBeFormed(order.first); });
    ASSERT_NE(formable, orders.end());
    // Inputs of different kinds, some of which mean something else during a game; while a replay
    // runs, each must only end it.
    const struct {
        const char* what;
        std::function<void(PlayScene&)> skip;
    } ways[] = {
        {"a crane key", [](PlayScene& s) { s.press(Left); }},
        {"the impossible key", [](PlayScene& s) { s.press(ALLEGRO_KEY_I); }},
        {"Space", [](PlayScene& s) { s.press(ALLEGRO_KEY_SPACE); }},
        {"a click on the sky", [](PlayScene& s) {
             s.movePointer(600, 150);
             s.pressButton();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // Each way needs its own game and verdict, as the one before has used up its replay.
        startGameDrawnAt(formable->second);
        scene.press(ALLEGRO_KEY_I);
        frame();
        scene.press(ALLEGRO_KEY_W);
        frame(20);
        // If the replay were over after 20 frames, there would be nothing left to skip and the
        // checks below would prove nothing.
        ASSERT_TRUE(scene.screen->isReplaying());
        // Taken after those 20 frames, so the sounds of moves already shown do not count and only
        // the skipped ones could raise it.
        const int sounds = scene.allSoundRequests();
        way.skip(scene);
        EXPECT_FALSE(scene.screen->isReplaying());
        EXPECT_TRUE(scene.puzzle().replayFormed());
        EXPECT_EQ(scene.trainFromTheLocomotive(), formable->first);
        EXPECT_EQ(scene.allSoundRequests(), sounds);
        EXPECT_EQ(scene.puzzle().getOutcome(), GameOutcome::ImpossibleWrong);
    }
}

TEST_F(PlayScreenWhyTest, AnImpossibleOrderMarksItsThreeWagonsOnThePlatesAndInTheSceneAndSaysWhy) {
    int impossible = 0;
    for (const auto& [order, second] : drawableOrders()) {
        if (canBeFormed(order)) {
            continue;
        }
        ++impossible;
        SCOPED_TRACE(::testing::PrintToString(order));
        startGameDrawnAt(second);
        // A wagon on the siding and one on the crane's hook: the marks find
        // them wherever the game left them.
        scene.perform({A, Down, Up, Left, Down, Up, Right, A, Down, Up});
        scene.press(ALLEGRO_KEY_I);
        frame();
        ASSERT_EQ(scene.puzzle().getOutcome(), GameOutcome::ImpossibleRight);
        // Captured after the verdict but before W, so a difference found later comes from asking
        // why.
        const PlayState before = scene.capture();

        scene.press(ALLEGRO_KEY_W);
        frame();
        const std::optional<StackConflict> conflict = StackConflict::find(order);
        ASSERT_TRUE(conflict.has_value());
        EXPECT_EQ(scene.screen->getWhyText(), conflict->sentence());
        EXPECT_FALSE(scene.screen->isReplaying());
        const std::vector<int> wagons = conflict->wagons();
        ASSERT_EQ(wagons.size(), 3u);
        for (std::size_t mark = 0; mark < wagons.size(); ++mark) {
            SCOPED_TRACE("mark " + std::to_string(mark) + ", wagon " + std::to_string(wagons[mark]));
            IDrawing* plateMark = scene.drawing("zmarkPlate" + std::to_string(mark));
            IDrawing* wagonMark = scene.drawing("zmarkWagon" + std::to_string(mark));
            EXPECT_TRUE(plateMark->isVisible());
            EXPECT_TRUE(wagonMark->isVisible());
            EXPECT_TRUE(plateMark->overlaps(scene.drawing("tn" + std::to_string(wagons[mark]))));
            // Wagon numbers and plates count from 1, wagon drawings from 0: a mark for wagon 5
            // belongs over plate tn5 and drawing wagon4.
            EXPECT_TRUE(wagonMark->overlaps(scene.drawing("wagon" + std::to_string(wagons[mark] - 1))));
            // Plates stand close together: the nearest one to the mark is its own.
            int nearest = 0;
            for (int plate = 1; plate <= PlayScene::wagonCount; ++plate) {
                const auto apart = [&](int number) {
                    return std::abs(scene.positionOf("tn" + std::to_string(number)).x - plateMark->getPosition().x);
                };
                // A nearest of 0 means no plate has been tried yet. Only the distance along x
                // counts, and on a tie the lower number stays.
                if (nearest == 0 || apart(plate) < apart(nearest)) {
                    nearest = plate;
                }
            }
            EXPECT_EQ(nearest, wagons[mark]);
        }
        // Nothing else moved, and the game is as it ended.
        PlayState after = scene.capture();
        // The marks and both pictures of the button may change, so they are taken out of both
        // captures; whatever remains has to match.
        for (const char* name : {"zmarkPlate0", "zmarkPlate1", "zmarkPlate2", "zmarkWagon0", "zmarkWagon1",
                                        "zmarkWagon2", "showWhyF", "showWhyN"}) {
            after.drawings.erase(name);
        }
        PlayState without = before;
        for (const char* name : {"zmarkPlate0", "zmarkPlate1", "zmarkPlate2", "zmarkWagon0", "zmarkWagon1",
                                        "zmarkWagon2", "showWhyF", "showWhyN"}) {
            without.drawings.erase(name);
        }
        EXPECT_EQ(differences(without, after), "");
        EXPECT_EQ(scene.puzzle().getOutcome(), GameOutcome::ImpossibleRight);

        scene.press(ALLEGRO_KEY_W);
        EXPECT_EQ(scene.screen->getWhyText(), conflict->sentence()) << "asked once";
    }
    EXPECT_GT(impossible, 0);
}

TEST_F(PlayScreenWhyTest, WhyWaitsForTheVerdictAndLeavingTakesEverythingAway) {
    const auto orders = drawableOrders();
    const auto formable = std::find_if(orders.begin(), orders.end(),
                                       [](const auto& order) { return canBeFormed(order.first); });
    startGameDrawnAt(formable->second);
    // Asked too early, W must neither show a reason nor end the game.
    scene.press(ALLEGRO_KEY_W);
    frame();
    EXPECT_EQ(scene.screen->getWhyText(), "");
    EXPECT_FALSE(scene.puzzle().isGameOver()) << "W is no move of a game";
    EXPECT_FALSE(scene.visible("showWhyF"));

    // The pointer presses the button as a player would.
    scene.press(ALLEGRO_KEY_I);
    frame();
    // The first movement lights the button; the second finds its lit twin under the pointer.
    const Point button = scene.positionOf("showWhyF");
    scene.movePointer(button.x + 10, button.y + 10);
    scene.movePointer(button.x + 11, button.y + 11);
    scene.pressButton();
    EXPECT_TRUE(scene.screen->isReplaying());

    // Leaves in the middle of the replay, the case where a running playback or its text could
    // carry over into the next game.
    scene.leaveToMenu();
    EXPECT_FALSE(scene.screen->isReplaying());
    EXPECT_EQ(scene.screen->getWhyText(), "");
    startGameDrawnAt(formable->second);
    EXPECT_FALSE(scene.puzzle().isReplay()) << "the next game is a game";
    // The same second draws the same order, and the key must reach the new game as an answer
    // rather than be taken as skipping a replay.
    scene.press(ALLEGRO_KEY_I);
    EXPECT_EQ(scene.puzzle().getOutcome(), GameOutcome::ImpossibleWrong);
}

}  // namespace
}  // namespace kelvo::test
