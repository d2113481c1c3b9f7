/*
 * Plays whole games on a PlayScene by pressing keys, then checks the puzzle's move count and the
 * text the screen shows for it. Key lists are written by hand or come from ShortestSolution, whose
 * commands keysOf turns into keys, and withBefore puts extra moves in front of a list. A game is
 * started, its keys performed and a frame run before the verdict is read. Table rows each get
 * their own PlayScene, so no count leaks between them; the last test plays two games on one scene
 * on purpose.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "puzzle/ShortestSolution.h"
#include "support/PlayScene.h"

// The play screen counts the player's moves: every command the crane
// accepts during the game, and nothing it refuses. After an order formed,
// the verdict says how many moves it took and the fewest there are.

namespace kelvo::test {
namespace {

const std::vector<int> inOrder = {1, 2, 3, 4, 5};
const std::vector<int> firstTwoSwapped = {2, 1, 3, 4, 5};

// Each wagon rolls in and straight out again: two moves a wagon, and no
// order can be formed in fewer.
const std::vector<int> straightThrough = {A, D, A, D, A, D, A, D, A, D};

// A command without an entry in the map makes at() throw, so a new CraneCommand that a solution
// can contain needs its key added here.
std::vector<int> keysOf(const std::vector<CraneCommand>& commands) {
    const std::map<CraneCommand, int> keys = {
        {CraneCommand::RollIn, A},    {CraneCommand::RollOut, D},    {CraneCommand::Raise, Up},
        {CraneCommand::Lower, Down}, {CraneCommand::ToSiding, Left}, {CraneCommand::ToTrack, Right},
    };
    std::vector<int> pressed;
    for (CraneCommand command : commands) {
        pressed.push_back(keys.at(command));
    }
    return pressed;
}

// The search result is dereferenced unchecked, so the order must be one that can be formed.
std::vector<int> fewestKeys(const std::vector<int>& order) {
    return keysOf(*ShortestSolution::find(std::vector<std::int32_t>(order.begin(), order.end())));
}

// Takes keys by value, so the caller's list stays as it was: {A, D} with {Left, Right} gives Left,
// Right, A, D.
std::vector<int> withBefore(std::vector<int> keys, const std::vector<int>& first) {
    keys.insert(keys.begin(), first.begin(), first.end());
    return keys;
}

// The frame the loop runs: the animation step, then the frame's end.
void frame(PlayScene& scene, int count = 1) {
    for (int i = 0; i < count; ++i) {
        scene.step();
        scene.screen->endFrame();
    }
}

struct Solution {
    const char* what;
    std::vector<int> order;
    std::vector<int> keys;
    int moves;
    // Depends on the order alone: a detour raises moves from 10 to 12 and leaves this at 10.
    int fewest;
};

TEST(PlayScreenMoves, EveryAcceptedCommandCountsAndTheVerdictSaysHowManyAgainstTheFewest) {
    const int swappedFewest = static_cast<int>(fewestKeys(firstTwoSwapped).size());
    // Detours go in front because moves after the verdict are not counted. Each one leaves the
    // crane raised at the track, where the solution starts. Raising the raised crane is accepted
    // too, so that row expects one move more.
    const Solution solutions[] = {
        {"each wagon straight through", inOrder, straightThrough, 10, 10},
        {"a trip to the siding and back first", inOrder, withBefore(straightThrough, {Left, Right}), 12, 10},
        {"the crane lowered and raised over the empty track first", inOrder,
         withBefore(straightThrough, {Down, Up}), 12, 10},
        {"the fewest for two wagons swapped", firstTwoSwapped, fewestKeys(firstTwoSwapped), swappedFewest,
         swappedFewest},
        {"two wagons swapped, with a raise of the raised crane", firstTwoSwapped,
         withBefore(fewestKeys(firstTwoSwapped), {Up}), swappedFewest + 1, swappedFewest},
    };
    for (const Solution& solution : solutions) {
        SCOPED_TRACE(solution.what);
        PlayScene scene;
        scene.startGame(solution.order);
        EXPECT_EQ(scene.puzzle().movesMade(), 0);
        scene.perform(solution.keys);
        frame(scene);
        // A failure here leaves the whole test, not just this row, since the counts below mean
        // nothing without a formed order.
        ASSERT_EQ(scene.puzzle().getOutcome(), GameOutcome::Formed);
        EXPECT_EQ(scene.puzzle().movesMade(), solution.moves);
        EXPECT_EQ(scene.screen->getMovesText(), std::to_string(solution.moves) + " moves \u00b7 fewest " +
                                                    std::to_string(solution.fewest));
    }
}

TEST(PlayScreenMoves, RefusedKeysDoNotCount) {
    struct Refused {
        const char* what;
        std::vector<int> keys;
        // How many of the keys count: in {A, Down, Up, D} the first three do and D is refused,
        // giving 3.
        int accepted;
    };
    const Refused refusals[] = {
        {"D with nothing under the crane", {D}, 0},
        {"Right at the track station", {Right}, 0},
        {"A while a wagon is held", {A, A}, 1},
        {"Left while the crane is lowered", {Down, Left}, 1},
        {"D while the wagon hangs on the crane", {A, Down, Up, D}, 3},
    };
    for (const Refused& refused : refusals) {
        SCOPED_TRACE(refused.what);
        PlayScene scene;
        scene.startGame(inOrder);
        scene.perform(refused.keys);
        EXPECT_EQ(scene.puzzle().movesMade(), refused.accepted);
    }
}

TEST(PlayScreenMoves, TheCraneAnsweringAfterTheVerdictAddsNoMove) {
    PlayScene scene;
    scene.startGame(inOrder);
    scene.perform(straightThrough);
    frame(scene);
    // Were the game still running, the four keys below would count and make 14.
    ASSERT_TRUE(scene.puzzle().isGameOver());
    scene.perform({Left, Right, Down, Up});
    EXPECT_EQ(scene.puzzle().movesMade(), 10);
}

TEST(PlayScreenMoves, ShowWhysReplayLeavesThePlayersCount) {
    PlayScene scene;
    scene.startGame(firstTwoSwapped);
    // Three accepted extra moves keep the player's count apart from the replay's, so that one
    // overwriting the other would show.
    const std::vector<int> keys = withBefore(fewestKeys(firstTwoSwapped), {Left, Right, Up});
    scene.perform(keys);
    frame(scene);
    ASSERT_EQ(scene.puzzle().getOutcome(), GameOutcome::Formed);
    const int played = scene.puzzle().movesMade();
    ASSERT_EQ(played, static_cast<int>(keys.size()));

    scene.press(ALLEGRO_KEY_W);
    ASSERT_TRUE(scene.screen->isReplaying());
    EXPECT_EQ(scene.screen->getMovesText(), "") << "the verdict makes way for the replay";
    // The limit turns a replay that never ends into a failed assertion instead of a hang.
    for (int frames = 0; scene.screen->isReplaying() && frames < 5000; ++frames) {
        frame(scene);
    }
    ASSERT_FALSE(scene.screen->isReplaying());
    EXPECT_TRUE(scene.puzzle().replayFormed());
    EXPECT_EQ(scene.puzzle().movesMade(), played);
    // Taking off the three extra keys leaves the length of the shortest solution, which the replay
    // reports while movesMade still includes them.
    EXPECT_EQ(scene.screen->getWhyText(), "Formed in " + std::to_string(keys.size() - 3) + " moves");
}

TEST(PlayScreenMoves, OnlyAFormedOrderHasItsMovesSaid) {
    struct Ending {
        const char* what;
        std::vector<int> order;
        std::vector<int> keys;
    };
    const Ending endings[] = {
        {"a wrong order delivered", firstTwoSwapped, straightThrough},
        {"a formable order called impossible", inOrder, {A, D, ALLEGRO_KEY_I}},
        {"an impossible order rightly called", {3, 1, 2, 4, 5}, {A, ALLEGRO_KEY_I}},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        PlayScene scene;
        scene.startGame(ending.order);
        scene.perform(ending.keys);
        frame(scene);
        ASSERT_TRUE(scene.puzzle().isGameOver());
        // Empty even for the first two orders, which can be formed: the ending decides, not the
        // order.
        EXPECT_EQ(scene.puzzle().fewestMoves(), std::nullopt);
        EXPECT_EQ(scene.screen->getMovesText(), "");
    }
}

TEST(PlayScreenMoves, ANewGameCountsFromNothing) {
    PlayScene scene;
    scene.startGame(inOrder);
    scene.perform(straightThrough);
    frame(scene);
    scene.leaveToMenu();
    scene.startGame(inOrder);
    scene.perform({A});
    // A count carried over from the first game would give 11.
    EXPECT_EQ(scene.puzzle().movesMade(), 1);
    EXPECT_EQ(scene.screen->getMovesText(), "");
}

}  // namespace
}  // namespace kelvo::test
