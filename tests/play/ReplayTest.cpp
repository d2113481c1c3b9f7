/*
 * Drives a Replay by hand through start, next and stop, with no scene around it. A replay that has
 * commands stops running only at the next() that finds none left, not at the one that hands out
 * the last.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "play/Replay.h"
#include "puzzle/CraneCommand.h"

// Show why's playback on its own: the commands one at a time, in order.
namespace kelvo {
namespace {

TEST(ReplayTest, GivesEachCommandOnceInOrderAndEndsWhenAskedAfterTheLast) {
    const std::vector<CraneCommand> commands = {CraneCommand::RollIn, CraneCommand::Lower, CraneCommand::Raise};
    Replay replay;
    replay.start(commands);
    EXPECT_EQ(replay.length(), 3u);
    for (CraneCommand command : commands) {
        EXPECT_TRUE(replay.isRunning());
        EXPECT_EQ(replay.next(), command);
    }
    EXPECT_TRUE(replay.isRunning()) << "the last command is still under way";
    EXPECT_EQ(replay.next(), std::nullopt);
    EXPECT_FALSE(replay.isRunning());
    EXPECT_EQ(replay.next(), std::nullopt);
}

TEST(ReplayTest, AnEmptyReplayNeverRunsAndAStoppedOneGivesNoMore) {
    Replay replay;
    // With no commands the replay is over at once, without a call to next() to end it.
    replay.start({});
    EXPECT_FALSE(replay.isRunning());

    replay.start({CraneCommand::RollIn, CraneCommand::RollOut});
    EXPECT_EQ(replay.next(), CraneCommand::RollIn);
    replay.stop();
    EXPECT_FALSE(replay.isRunning());
    // Stopping drops the commands too: the length falls from 2 to 0 and RollOut is not given.
    EXPECT_EQ(replay.length(), 0u);
    EXPECT_EQ(replay.next(), std::nullopt);

    replay.start({CraneCommand::Lower});
    EXPECT_EQ(replay.next(), CraneCommand::Lower) << "a new replay starts from its first command";
}

}  // namespace
}  // namespace kelvo
