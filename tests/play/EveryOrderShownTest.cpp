#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/StackConflict.h"
#include "support/PlayScene.h"
#include "support/StackOrder.h"

// Show why answers for every order of every train length the levels have:
// a formable order is formed again before the player's eyes, and an
// impossible one has its three wagons marked, three that a stack cannot
// pass by the tests' own reckoning. The replay is cut short by a key, which
// plays its moves out at once without drawing them.
namespace kelvo::test {
namespace {

class EveryOrderShownTest : public testing::TestWithParam<int> {
protected:
    EveryOrderShownTest() : scene(GetParam()) {}

    // The claim of impossible ends any game with a verdict, right or wrong.
    void claimAndAskWhy(const std::vector<int>& order) {
        scene.leaveToMenu();
        scene.startGame(order);
        scene.press(ALLEGRO_KEY_I);
        scene.step();
        scene.screen->endFrame();
        scene.press(ALLEGRO_KEY_W);
    }


    void expectFormedAgain(const std::vector<int>& order) {
        ASSERT_TRUE(scene.screen->isReplaying()) << "a formable order is shown by a replay";
        scene.press(Left);
        EXPECT_FALSE(scene.screen->isReplaying());
        EXPECT_TRUE(scene.puzzle().replayFormed());
        EXPECT_EQ(scene.trainFromTheLocomotive(), order) << "the train at the locomotive is the wanted one";
    }

    void expectMarked(const std::vector<int>& order) {
        EXPECT_FALSE(scene.screen->isReplaying()) << "an impossible order is shown by marks";
        const std::optional<StackConflict> conflict = StackConflict::find(order);
        ASSERT_TRUE(conflict.has_value());
        const std::vector<int> wagons = conflict->wagons();
        ASSERT_EQ(wagons.size(), 3u);
        const YardPlaces& places = scene.places();
        for (std::size_t mark = 0; mark < wagons.size(); ++mark) {
            SCOPED_TRACE("mark " + std::to_string(mark) + ", wagon " + std::to_string(wagons[mark]));
            IDrawing* plateMark = scene.drawing(places.plateMarkName(static_cast<int>(mark)));
            IDrawing* wagonMark = scene.drawing(places.wagonMarkName(static_cast<int>(mark)));
            EXPECT_TRUE(plateMark->isVisible());
            EXPECT_TRUE(wagonMark->isVisible());
            EXPECT_TRUE(plateMark->overlaps(scene.drawing(places.plateName(wagons[mark]))));
            EXPECT_TRUE(wagonMark->overlaps(scene.drawing(places.wagonName(wagons[mark] - 1))));
        }
        EXPECT_FALSE(canBeFormed(amongThemselves(order, wagons))) << "the three marked wagons can pass each other";
    }

    // The three wagons in the order they are wanted, numbered 1 to 3 by
    // their own numbers' order, as if they were a train of their own.
    static std::vector<int> amongThemselves(const std::vector<int>& order, std::vector<int> three) {
        std::sort(three.begin(), three.end());
        std::vector<int> wanted;
        for (int number : order) {
            const auto at = std::find(three.begin(), three.end(), number);
            if (at != three.end()) {
                wanted.push_back(static_cast<int>(at - three.begin()) + 1);
            }
        }
        return wanted;
    }

    PlayScene scene;
};

TEST_P(EveryOrderShownTest, FormsEveryFormableOrderAgainAndMarksThreeWagonsThatCannotPassInEveryOther) {
    for (const std::vector<int>& order : everyOrderOf(GetParam())) {
        SCOPED_TRACE(testing::PrintToString(order));
        claimAndAskWhy(order);
        if (canBeFormed(order)) {
            expectFormedAgain(order);
        } else {
            expectMarked(order);
        }
        // One order's failures tell the fault; thousands more would bury it.
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTrain, EveryOrderShownTest, testing::Values(5, 6, 7),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Wagons";
                         });

}  // namespace
}  // namespace kelvo::test
