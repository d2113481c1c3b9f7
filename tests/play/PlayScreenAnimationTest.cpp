/*
 * Drives the play screen key by key and frame by frame and checks positions, signals, drawing
 * flags and the puzzle's state on the way. A key press starts an animation at once, the frames
 * after it move five pixels each, and one more frame, which moves nothing, ends it. Frame counts
 * that include the ending frame are therefore distance / 5 + 1. Key lists bring a scene to the
 * state under test, so their order matters: a wagon must roll in before the crane can hook it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "app/Layout.h"
#include "draw/DrawingFlag.h"
#include "play/PlayScreen.h"
#include "support/PlayScene.h"

// The play screen's frames, on the real layout with the real picture sizes:
// how far and how long the crane and the wagons move, what happens when
// they arrive, and how the puzzle hears of each move.

namespace kelvo::test {
namespace {

// Wagons stop under the track station here, whichever place they came from.
const Point underTrackStation(503, 517);

// Appends the second key list to a copy of the first, so a shared beginning such as hook stays
// unchanged for the next case. A bare brace list cannot be an operand, which is why callers spell
// out std::vector<int>{...} on the right.
std::vector<int> operator+(std::vector<int> first, const std::vector<int>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// ---- rolling in ----

struct RollInCase {
    // Start and frame count must agree with the stop at x 503 and five pixels a frame: 363 + 5 *
    // 28 = 503 and 3 + 5 * 100 = 503.
    const char* wagon;
    int deliveredBefore;  // wagons rolled in and out first, so that this one is in front
    int startX;
    int frames;  // frames that move it
};

TEST(PlayScreenAnimation, RollInMovesTheFrontWagonToTheTrackStationThenSetsSignalOneBackToRest) {
    const RollInCase cases[] = {
        {"wagon0", 0, 363, 28},
        {"wagon4", 4, 3, 100},
    };
    for (const RollInCase& c : cases) {
        SCOPED_TRACE(c.wagon);
        PlayScene scene;
        scene.startGame();
        // A takes the front wagon, so wagon4 needs the four before it gone. It then starts from x
        // 3 and not from 363, where the first one stood: the waiting train does not close up.
        for (int i = 0; i < c.deliveredBefore; ++i) {
            scene.deliverNextWagon();
        }
        ASSERT_EQ(scene.positionOf(c.wagon), Point(c.startX, 517));

        ASSERT_TRUE(scene.press(A));
        ASSERT_EQ(scene.screen->getAnimation(), PlayAnimation::RollIn);
        EXPECT_EQ(scene.puzzle().heldWagon().name(), c.wagon);
        EXPECT_TRUE(scene.visible("light1N"));
        EXPECT_FALSE(scene.visible("light1F"));

        for (int frame = 1; frame <= c.frames; ++frame) {
            scene.step();
            ASSERT_EQ(scene.screen->getAnimation(), PlayAnimation::RollIn) << "frame " << frame;
            ASSERT_EQ(scene.positionOf(c.wagon), Point(c.startX + 5 * frame, 517)) << "frame " << frame;
        }
        EXPECT_EQ(scene.positionOf(c.wagon), underTrackStation);
        EXPECT_TRUE(scene.visible("light1N")) << "the signal changes only when the roll-in ends";

        // This is frame 29 for wagon0 and frame 101 for wagon4: the step that finds the wagon at
        // its stop ends the animation and switches the signal.
        scene.step();
        EXPECT_EQ(scene.screen->getAnimation(), PlayAnimation::Idle);
        EXPECT_EQ(scene.positionOf(c.wagon), underTrackStation) << "the frame that ends it moves nothing";
        EXPECT_TRUE(scene.visible("light1F"));
        EXPECT_FALSE(scene.visible("light1N"));
    }
}

// ---- the crane between its stations and heights ----

struct CraneMove {
    // The keys in before run to their end first, so from is a resting place. The frame count is
    // the distance over five: 265 / 5 = 53 between the stations, 275 / 5 = 55 between full height
    // and the track, 250 / 5 = 50 from the start height. The raise from -283 has no way to go and
    // so no moving frame.
    const char* what;
    std::vector<int> before;
    int key;
    PlayAnimation animation;
    Point from;
    Point to;
    int frames;  // frames that move it
};

TEST(PlayScreenAnimation, CraneTravelsBetweenItsStationsAndHeightsFiveStepsAFrame) {
    const CraneMove moves[] = {
        {"from the track station to the siding station", {}, Left, PlayAnimation::CraneToSiding,
         {499, -258}, {234, -258}, 53},
        {"from the siding station back to the track station", {Left}, Right, PlayAnimation::CraneToTrack,
         {234, -258}, {499, -258}, 53},
        {"raised from the track", {Down}, Up, PlayAnimation::RaiseCrane, {499, -8}, {499, -283}, 55},
        {"lowered to the track", {Up}, Down, PlayAnimation::LowerCrane, {499, -283}, {499, -8}, 55},
        {"lowered from its start height", {}, Down, PlayAnimation::LowerCrane, {499, -258}, {499, -8}, 50},
        {"raised once more when already up", {Up}, Up, PlayAnimation::RaiseCrane, {499, -283}, {499, -283}, 0},
    };
    for (const CraneMove& move : moves) {
        SCOPED_TRACE(move.what);
        PlayScene scene;
        scene.startGame();
        scene.perform(move.before);
        ComposedDrawing* crane = scene.crane();
        ASSERT_EQ(crane->getPosition(), move.from);
        const Point imageStart = crane->getFirst()->getPosition();

        ASSERT_TRUE(scene.press(move.key));
        ASSERT_EQ(scene.screen->getAnimation(), move.animation);
        // The sign of each difference gives the step on that axis, so one loop serves moves in
        // either direction; an axis whose ends agree gets 0.
        const int dx = move.to.x > move.from.x ? 5 : (move.to.x < move.from.x ? -5 : 0);
        const int dy = move.to.y > move.from.y ? 5 : (move.to.y < move.from.y ? -5 : 0);
        for (int frame = 1; frame <= move.frames; ++frame) {
            scene.step();
            ASSERT_EQ(scene.screen->getAnimation(), move.animation) << "frame " << frame;
            ASSERT_EQ(crane->getPosition(), Point(move.from.x + dx * frame, move.from.y + dy * frame))
                << "frame " << frame;
        }
        EXPECT_EQ(crane->getPosition(), move.to);
        EXPECT_EQ(crane->getFirst()->getPosition(),
                  Point(imageStart.x + move.to.x - move.from.x, imageStart.y + move.to.y - move.from.y))
            << "the crane's image moves with it";

        scene.step();
        EXPECT_EQ(scene.screen->getAnimation(), PlayAnimation::Idle);
        EXPECT_EQ(crane->getPosition(), move.to) << "the frame that ends it moves nothing";
    }
}

TEST(PlayScreenAnimation, CraneOffItsStationReturnsToTheTrackStationFromEitherSide) {
    // A crane that somehow stands right of the track station comes back
    // leftwards, and one left of it rightwards, both onto x 499.
    const int startX[] = {544, 454};
    for (int x : startX) {
        SCOPED_TRACE(x);
        PlayScene scene;
        scene.startGame();
        // Left comes first because Right is refused at the track station. The crane then stands at
        // 234, and moveBy shifts it by 310 to x 544 or by 220 to x 454 while the screen still
        // takes it to be at the siding station.
        scene.perform({Left});
        scene.crane()->moveBy(Point(x - 234, 0));
        ASSERT_TRUE(scene.press(Right));
        scene.runToIdle();
        // Either start lies 45 pixels, nine whole steps, from 499, so the crane can land on it
        // exactly.
        EXPECT_EQ(scene.crane()->getPosition(), Point(499, -258));
    }
}

// ---- lowering at the track station ----

TEST(PlayScreenAnimation, LoweringAtTheTrackStationWithNothingHeldChangesNeitherPuzzleNorFlags) {
    // The two captures are not compared whole, because the crane's height differs between them.
    // The fields that must stay are checked one by one instead, and the drawings by flags and
    // visibility without their positions.
    PlayScene scene;
    scene.startGame();
    const PlayState before = scene.capture();

    ASSERT_TRUE(scene.press(Down));
    scene.runToIdle();
    const PlayState after = scene.capture();

    EXPECT_EQ(after.animation, PlayAnimation::Idle);
    EXPECT_EQ(scene.crane()->getPosition(), Point(499, -8)) << "the empty crane stays down";
    EXPECT_TRUE(scene.screen->isCraneLowered());
    EXPECT_FALSE(after.holding);
    EXPECT_EQ(after.heldNumber, before.heldNumber);
    EXPECT_EQ(after.outgoingSize, before.outgoingSize);
    EXPECT_EQ(after.gameOver, before.gameOver);
    EXPECT_EQ(after.craneFirst, scene.drawing("craneGreenComp"));
    EXPECT_EQ(after.craneSecond, nullptr);
    for (const auto& [name, was] : before.drawings) {
        EXPECT_EQ(after.drawings.at(name).flags, was.flags) << name;
        EXPECT_EQ(after.drawings.at(name).visible, was.visible) << name;
    }
    EXPECT_EQ(scene.positionOf("wagon0"), scene.places().wagonStart(0));

    // Lowering the lowered crane once more only ends again.
    ASSERT_TRUE(scene.press(Down));
    // One frame, the ending one: the crane is already at y -8 and has nowhere to go.
    EXPECT_EQ(scene.runToIdle(), 1);
    EXPECT_EQ(differences(after, scene.capture()), "");
}

struct HookCase {
    const char* what;
    std::vector<int> keys;
    bool hangs;  // whether the wagon hangs on the crane at the end
};

// Down at the track station switches between hooking and setting down: a wagon standing under the
// crane is hooked, a hanging one is let go. So in these cases the wagon hangs after an odd number
// of Downs and stands after an even one. The carried case has two, with the trip to the siding
// station between them, and must end on the same place.
TEST(PlayScreenAnimation, LoweringOntoTheHeldWagonHooksItAndLoweringAgainSetsItBackInItsPlace) {
    const std::vector<int> hook = {A, Down};
    const HookCase cases[] = {
        {"hooked", hook, true},
        {"hooked and set down", hook + std::vector<int>{Down}, false},
        {"hooked, set down and hooked again", hook + std::vector<int>{Down, Down}, true},
        {"hooked and set down twice", hook + std::vector<int>{Down, Down, Down}, false},
        {"carried to the siding station and back, then set down", hook + std::vector<int>{Up, Left, Right, Down},
         false},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene scene;
        scene.startGame();
        scene.perform(c.keys);
        ASSERT_EQ(scene.screen->getAnimation(), PlayAnimation::Idle);
        IDrawing* wagon = scene.drawing("wagon0");
        EXPECT_EQ(wagon->getPosition(), underTrackStation);
        EXPECT_EQ(scene.crane()->getPosition(), Point(499, -8));
        EXPECT_TRUE(scene.puzzle().isHolding()) << "hooking is no move of the puzzle";
        EXPECT_EQ(scene.puzzle().heldWagon().number(), 1);
        EXPECT_EQ(scene.puzzle().yard().standingOnSiding(), 0);
        if (c.hangs) {
            EXPECT_EQ(scene.crane()->getSecond(), wagon);
            EXPECT_EQ(scene.crane()->getFirst(), scene.drawing("craneRedComp"));
            // A hooked wagon is carried and not free, one set down is free and not carried. The
            // other start flags must survive both changes, hence the comparison of the whole
            // value.
            EXPECT_EQ(wagon->getFlags(), (wagonStartFlags | flagCarried) & ~flagFree);
        } else {
            EXPECT_EQ(scene.crane()->getSecond(), nullptr);
            EXPECT_EQ(scene.crane()->getFirst(), scene.drawing("craneGreenComp"));
            EXPECT_EQ(wagon->getFlags(), (wagonStartFlags | flagFree) & ~flagCarried);
        }
        EXPECT_EQ(scene.crane()->getFirst()->getPosition(), Point(499, -8))
            << "the crane's image stands where the crane stands";
    }
}

// Up lifts the crane from -8 to -283, so the wagon rises by 275 to y 242; Left takes the crane
// from 499 to 234, so the wagon goes 265 to x 238. Both keep the offset they had when hooked.
TEST(PlayScreenAnimation, HookedWagonTravelsWithTheCraneAtItsOffset) {
    PlayScene scene;
    scene.startGame();
    scene.perform({A, Down, Up});
    EXPECT_EQ(scene.positionOf("wagon0"), Point(503, 517 - 275));
    scene.perform({Left});
    EXPECT_EQ(scene.positionOf("wagon0"), Point(503 - 265, 517 - 275));
}

// ---- the siding ----

struct SidingCase {
    // toAboveSiding must end with the crane at full height, -283, over the siding. arrivalY is
    // -113 for an empty siding and 30 higher for each wagon in the stack, counting one that is
    // just being set down: -143 for one, -173 for two.
    const char* what;
    std::vector<int> toAboveSiding;  // keys that bring the raised crane over the siding
    int arrivalY;
    int standingAfter;
    const char* hanging;  // the wagon on the crane afterwards, or null
    int heldNumber;       // the puzzle's held wagon afterwards, -1 for none
};

TEST(PlayScreenAnimation, CraneComesDownToTheTopOfTheSidingStackAndPutsOrTakesAWagon) {
    // A rolls a wagon in, Down hooks it, Up lifts it, Left brings it over the siding. The longer
    // list then sets it down, returns for the next wagon and brings that one over as well. Where
    // {Down, Up} follows, that load is set down too and the crane is raised empty.
    const std::vector<int> firstOnSiding = {A, Down, Up, Left};
    const std::vector<int> secondOnSiding = firstOnSiding + std::vector<int>{Down, Up, Right, A, Down, Up, Left};
    const SidingCase cases[] = {
        {"a wagon set on the empty siding", firstOnSiding, -143, 1, nullptr, -1},
        {"a wagon set on top of another", secondOnSiding, -173, 2, nullptr, -1},
        {"the empty crane over two wagons takes the upper one", secondOnSiding + std::vector<int>{Down, Up}, -173,
         1, "wagon1", 2},
        {"the empty crane over one wagon takes it", firstOnSiding + std::vector<int>{Down, Up}, -143, 0, "wagon0",
         1},
        {"the empty crane over the empty siding takes nothing", {Up, Left}, -113, 0, nullptr, -1},
        {"the empty crane while the held wagon stands under the track station", {A, Up, Left}, -113, 0, nullptr, 1},
    };
    for (const SidingCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene scene;
        scene.startGame();
        scene.perform(c.toAboveSiding);
        ASSERT_EQ(scene.crane()->getPosition(), Point(234, -283));
        ASSERT_EQ(scene.screen->getCranePosition(), PlayScreen::sidingStation);

        ASSERT_TRUE(scene.press(Down));
        const int frames = scene.runToIdle();
        // Down to -143 is 140 pixels, 28 moving frames and the ending one, 29 together; down to
        // the empty siding at -113 it is 170 pixels and 35 frames.
        EXPECT_EQ(frames, (c.arrivalY + 283) / 5 + 1) << "five pixels a frame, and one frame to arrive";
        EXPECT_EQ(scene.crane()->getPosition(), Point(234, c.arrivalY));
        EXPECT_EQ(scene.puzzle().yard().standingOnSiding(), c.standingAfter);
        EXPECT_EQ(scene.puzzle().heldWagon().number(), c.heldNumber);
        EXPECT_TRUE(scene.crane()->isVisible());
        EXPECT_EQ(scene.crane()->getFirst()->getPosition(), Point(234, c.arrivalY));
        if (c.hanging) {
            IDrawing* wagon = scene.drawing(c.hanging);
            EXPECT_EQ(scene.crane()->getSecond(), wagon);
            EXPECT_EQ(scene.crane()->getFirst(), scene.drawing("craneRedComp"));
            EXPECT_TRUE(wagon->getFlags() & flagCarried);
            EXPECT_FALSE(wagon->getFlags() & flagFree);
        } else {
            EXPECT_EQ(scene.crane()->getSecond(), nullptr);
            EXPECT_EQ(scene.crane()->getFirst(), scene.drawing("craneGreenComp"));
        }
    }
}

TEST(PlayScreenAnimation, WagonSetOnTheSidingStaysWhereTheCraneLeftItStanding) {
    PlayScene scene;
    scene.startGame();
    scene.perform({A, Down, Up, Left, Down});
    IDrawing* wagon = scene.drawing("wagon0");
    // Hooked at crane y -8 and wagon y 517, set down with the crane at y -143.
    EXPECT_EQ(wagon->getPosition(), Point(238, 517 - 135));
    EXPECT_TRUE(wagon->getFlags() & flagFree);
    EXPECT_FALSE(wagon->getFlags() & flagCarried);
    EXPECT_FALSE(scene.puzzle().isHolding());

    scene.perform({Up});
    EXPECT_EQ(wagon->getPosition(), Point(238, 517 - 135)) << "the empty crane leaves it behind";
}

TEST(PlayScreenAnimation, WagonTakenBackFromTheSidingRollsOutFromTheTrackStation) {
    PlayScene scene;
    scene.startGame();
    // The first five keys leave wagon0 on the siding; Up, Down takes it back, Up, Right carries it
    // to the track station, Down sets it there and Up raises the empty crane. D needs this last
    // part: it is refused while the crane is lowered or the wagon hangs.
    scene.perform({A, Down, Up, Left, Down, Up, Down, Up, Right, Down, Up});
    ASSERT_EQ(scene.positionOf("wagon0"), underTrackStation);
    ASSERT_EQ(scene.crane()->getSecond(), nullptr);
    ASSERT_EQ(scene.puzzle().yard().standingOnSiding(), 0);

    ASSERT_TRUE(scene.press(D));
    ASSERT_EQ(scene.screen->getAnimation(), PlayAnimation::RollOut);
    scene.runToIdle();
    EXPECT_TRUE(scene.drawing("wagon0")->overlaps(scene.drawing("loco")));
    EXPECT_FALSE(scene.puzzle().isHolding());
    EXPECT_EQ(scene.puzzle().outgoingList().size(), 6);
}

// ---- rolling out ----

TEST(PlayScreenAnimation, RollingWagonsStopAgainstTheLocomotiveThenAgainstTheWagonBefore) {
    // Each delivered wagon becomes the obstacle of the next, so one scene is kept for the whole
    // train and the wagons line up leftwards from the locomotive.
    PlayScene scene;
    scene.startGame();
    std::string obstacle = "loco";
    for (int i = 0; i < PlayScene::wagonCount; ++i) {
        const std::string name = "wagon" + std::to_string(i);
        SCOPED_TRACE(name);
        scene.perform({A});
        ASSERT_EQ(scene.positionOf(name), underTrackStation);
        const int outgoingBefore = scene.puzzle().outgoingList().size();

        ASSERT_TRUE(scene.press(D));
        ASSERT_EQ(scene.screen->getAnimation(), PlayAnimation::RollOut);
        EXPECT_TRUE(scene.visible("light2N"));
        EXPECT_FALSE(scene.visible("light2F"));
        const int frames = scene.runToIdle();

        IDrawing* wagon = scene.drawing(name);
        // The distance is read from where the wagon stopped. The first wagon touches the
        // locomotive's edge at x 1010, as the collision cases below have it; going from 503 in
        // fives it passes that at 1013, after 102 moving frames, and ends on frame 103.
        EXPECT_EQ(frames, (wagon->getPosition().x - underTrackStation.x) / 5 + 1)
            << "five pixels a frame, and a frame that finds it stopped and moves nothing";
        IDrawing* stop = scene.drawing(obstacle);
        EXPECT_EQ(wagon->getPosition().y, 517);
        EXPECT_TRUE(wagon->overlaps(stop)) << "stopped against " << obstacle;
        // A wagon stops on the first step that makes it overlap, so it reaches in by at least one
        // pixel and by no more than one step: 1013 - 1010 = 3 for the first.
        const int overlap = wagon->getPosition().x + wagon->getWidth() - stop->getPosition().x;
        EXPECT_GE(overlap, 1);
        EXPECT_LE(overlap, 5);
        for (const auto& [other, drawing] : scene.screen->drawings()) {
            if (other != name && other != obstacle && drawing->isVisible() && (drawing->getFlags() & flagSolid)) {
                EXPECT_FALSE(wagon->overlaps(drawing)) << "also touches " << other;
            }
        }
        EXPECT_TRUE(scene.visible("light2F"));
        EXPECT_FALSE(scene.visible("light2N"));
        EXPECT_FALSE(scene.puzzle().isHolding());
        // The last delivery ends the game, so the checks for a running game apply only to the
        // wagons before it.
        if (i + 1 < PlayScene::wagonCount) {
            EXPECT_EQ(scene.puzzle().outgoingList().size(), outgoingBefore + 1);
            EXPECT_FALSE(scene.puzzle().isGameOver());
        }
        obstacle = name;
    }
    EXPECT_TRUE(scene.puzzle().isGameOver());
}

TEST(PlayScreenAnimation, LastDeliveryEndsTheGameInItsFrameAndTheVerdictShowsWithTheNextDrawAndIsDrawnFromTheFrameAfter) {
    PlayScene scene;
    scene.startGame();
    for (int i = 0; i + 1 < PlayScene::wagonCount; ++i) {
        scene.deliverNextWagon();
    }
    scene.perform({A});
    ASSERT_TRUE(scene.press(D));
    int frames = 0;
    // The frames are stepped by hand so that the game can be checked before each one; the limit of
    // 1000 keeps a roll-out that never ends from hanging the test.
    while (scene.screen->getAnimation() != PlayAnimation::Idle && frames < 1000) {
        ASSERT_FALSE(scene.puzzle().isGameOver()) << "frame " << frames;
        scene.step();
        ++frames;
    }
    ASSERT_EQ(scene.screen->getAnimation(), PlayAnimation::Idle);
    ASSERT_TRUE(scene.puzzle().isGameOver()) << "the frame that delivers the last wagon ends the game";

    const std::string verdict = scene.puzzle().isWon() ? "correctAnswer" : "cincorrectAnswer";
    EXPECT_FALSE(scene.visible("correctAnswer"));
    EXPECT_FALSE(scene.visible("cincorrectAnswer"));

    Canvas canvas;
    // first is the frame whose draw makes the verdict visible, second the one after. A difference
    // between them shows that the scene of the first was painted before the verdict was switched
    // on.
    scene.screen->update();
    scene.screen->draw();
    EXPECT_TRUE(scene.visible(verdict)) << "the draw of the same redraw shows it";
    const Canvas::Picture first = canvas.picture();
    scene.screen->update();
    scene.screen->draw();
    const Canvas::Picture second = canvas.picture();

    const ChangedArea changed = changedArea(first, second);
    ASSERT_GT(changed.count, 0) << "the verdict is drawn from the next frame on";
    // The verdict and, below it, the button that asks why.
    IDrawing* image = scene.drawing(verdict);
    IDrawing* button = scene.drawing("showWhyF");
    EXPECT_TRUE(button->isVisible());
    const Point at = image->getPosition();
    const Point buttonAt = button->getPosition();
    EXPECT_GE(changed.left, std::min(at.x, buttonAt.x));
    EXPECT_GE(changed.top, at.y);
    EXPECT_LT(changed.right, std::max(at.x + image->getWidth(), buttonAt.x + button->getWidth()));
    EXPECT_LT(changed.bottom, buttonAt.y + button->getHeight());
}

// ---- moves after the game is over ----

TEST(PlayScreenAnimation, RollOutThatEndsAfterTheGameLeavesTheNextGameClean) {
    PlayScene scene;
    scene.startGame();
    scene.perform({A});
    ASSERT_TRUE(scene.press(D));
    // Ten frames are 50 pixels, far short of the locomotive, so the game ends while the wagon is
    // still rolling.
    scene.step(10);
    scene.puzzle().declareImpossible();
    ASSERT_TRUE(scene.puzzle().isGameOver());
    ASSERT_EQ(scene.screen->getAnimation(), PlayAnimation::RollOut) << "the roll-out runs on";
    scene.runToIdle();
    EXPECT_TRUE(scene.drawing("wagon0")->overlaps(scene.drawing("loco")));
    EXPECT_FALSE(scene.puzzle().isHolding()) << "the late delivery still reaches the puzzle";
    EXPECT_TRUE(scene.visible("light2F"));

    scene.leaveToMenu();
    scene.startGame();
    EXPECT_EQ(scene.puzzle().outgoingList().size(), PlayScene::wagonCount) << "only the wanted order";
    // A delivery left over from the last game would count towards this one and bring the verdict a
    // wagon early. One delivery short of the full train the game must still run, with the wanted
    // order and the deliveries so far in the list.
    for (int i = 0; i + 1 < PlayScene::wagonCount; ++i) {
        scene.deliverNextWagon();
        ASSERT_FALSE(scene.puzzle().isGameOver()) << "judged after " << i + 1 << " deliveries";
    }
    EXPECT_EQ(scene.puzzle().outgoingList().size(), 2 * PlayScene::wagonCount - 1);
}

TEST(PlayScreenAnimation, WagonSetOnTheSidingAfterTheGameLeavesTheNextGameClean) {
    PlayScene scene;
    scene.startGame();
    scene.perform({A, Down, Up, Left});
    ASSERT_TRUE(scene.press(Down));
    // Five frames lower the crane by 25 of the 140 pixels to its stop, so the wagon still hangs
    // when the game ends.
    scene.step(5);
    scene.puzzle().declareImpossible();
    scene.runToIdle();
    EXPECT_EQ(scene.puzzle().yard().standingOnSiding(), 1) << "a move the puzzle accepts after the end still shows";
    EXPECT_EQ(scene.crane()->getSecond(), nullptr);

    scene.leaveToMenu();
    EXPECT_EQ(scene.puzzle().yard().standingOnSiding(), 0);
    scene.startGame();
    // The wagon set down late must not count in the new game: with one on the siding the crane
    // would stop at -143 and pick it up.
    scene.perform({Left, Down});
    EXPECT_EQ(scene.crane()->getPosition(), Point(234, -113)) << "the crane finds the siding empty";
    EXPECT_EQ(scene.crane()->getSecond(), nullptr);
    EXPECT_FALSE(scene.puzzle().isHolding()) << "no wagon of the last game is taken";
    EXPECT_EQ(scene.puzzle().yard().standingOnSiding(), 0);
    EXPECT_FALSE(scene.puzzle().isGameOver());
}

// The game lets go of its wagons, but they stand on where the crane set
// them down.
TEST(PlayScreenAnimation, AfterTheGameTheCraneStillStopsAboveTheWagonsLeftOnTheSidingAndTakesNone) {
    PlayScene scene;
    scene.startGame();
    scene.perform({A, Down, Up, Left, Down, Up});
    scene.puzzle().declareImpossible();
    // The wagon still counts for the crane's height, which is -143 and not -113, yet the puzzle no
    // longer hands it out, so the crane ends empty.
    scene.perform({Down});
    EXPECT_EQ(scene.crane()->getPosition(), Point(234, -143)) << "over the wagon the game left there";
    EXPECT_EQ(scene.crane()->getSecond(), nullptr);
    EXPECT_FALSE(scene.puzzle().isHolding());
    EXPECT_EQ(scene.positionOf("wagon0"), Point(238, 517 - 135)) << "the wagon stays on the siding";
}

// ---- the collision test ----

struct FreeCase {
    const char* what;
    Point wagonAt;
    bool solid;
    bool locoShown;
    bool free;
};

// Two rules show in pairs of cases. Sharing an edge is no overlap: x 1010 is free and x 1020, ten
// pixels further, is not. And an overlap counts only between solid drawings with the other one
// visible: at 1020 the wagon is free once it loses flagSolid or the locomotive is hidden.
TEST(PlayScreenAnimation, IsFreeIsFalseOnlyForASolidDrawingOverlappingAVisibleSolidOne) {
    const FreeCase cases[] = {
        {"standing in the incoming train", {363, 517}, true, true, true},
        {"under the track station", {503, 517}, true, true, true},
        {"overlapping the locomotive", {1020, 517}, true, true, false},
        {"touching the locomotive's edge", {1010, 517}, true, true, true},
        {"overlapping the locomotive without being solid", {1020, 517}, false, true, true},
        {"overlapping the hidden locomotive", {1020, 517}, true, false, true},
        {"overlapping another wagon", {300, 517}, true, true, false},
        {"overlapping the raised crane", {520, 200}, true, true, false},
        {"overlapping the bed of the siding", {240, 440}, true, true, false},
    };
    for (const FreeCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene scene;
        scene.startGame();
        IDrawing* wagon = scene.drawing("wagon0");
        wagon->setPosition(c.wagonAt);
        if (!c.solid) {
            wagon->removeFlags(flagSolid);
        }
        scene.drawing("loco")->setVisible(c.locoShown);
        EXPECT_EQ(scene.screen->isFree(wagon), c.free);
    }
}

}  // namespace
}  // namespace kelvo::test
