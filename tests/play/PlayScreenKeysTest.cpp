/*
 * Sends key, pointer and button events to the play screen and checks the answer: whether the event
 * is consumed, which animation starts, what sounds are requested and what the puzzle makes of it.
 * Consuming and obeying are separate, as a refused command key is still consumed. The refusal
 * checks capture the state, send the key and compare again, with the recorded calls cleared
 * beforehand so that set-up sounds do not count. The last tests reset the screen in the middle of
 * a movement and then play on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "play/PlayScreen.h"
#include "screens/SoundId.h"
#include "support/PlayScene.h"
#include "support/StackOrder.h"

// The play screen's commands: which keys it takes, when it refuses them, the
// sounds of the crane, the impossible button and leaving the screen.

namespace kelvo::test {
namespace {

const int commandKeys[] = {Up, Down, Left, Right, A, D};

// Inside the resting image of the impossible button, which stands at (761, 49).
const int onImpossibleX = 771;
const int onImpossibleY = 59;
// Only the background lies here.
const int awayX = 640;
const int awayY = 320;

// ---- refused commands ----

struct Refusal {
    const char* what;
    std::vector<int> before;
    std::function<void(PlayScene&)> then;  // more set-up after the keys, may be empty
    int key;
};

// A claim ends the game whether it is right or not, so the wanted order does not matter here.
void endGame(PlayScene& scene) { scene.puzzle().declareImpossible(); }

// A puzzle filled with wagons but not (or no longer) in a game: only the
// game-over test keeps A from taking a wagon.
void wagonsWaitOutsideAGame(PlayScene& scene) {
    scene.puzzle().finishGame();
    scene.puzzle().prepare();
    for (int i = 0; i < PlayScene::wagonCount; ++i) {
        scene.puzzle().addWagon(Wagon(i + 1, "wagon" + std::to_string(i)));
    }
}

// Read together, the cases give the conditions of each key. A needs a running game, a raised crane
// and no held wagon. D needs a running game, a raised crane and the held wagon standing free under
// the track station. Left and Right need a raised crane at the other station. Up and Down are
// missing because they are accepted at either station and height.
TEST(PlayScreenKeys, RefusedCommandChangesNothingAndPlaysNothing) {
    const Refusal refusals[] = {
        {"A while the crane is lowered at the track station", {Down}, nullptr, A},
        {"A while a wagon is already held", {A}, nullptr, A},
        {"A after the game is over", {}, endGame, A},
        {"A outside a game while wagons wait", {}, wagonsWaitOutsideAGame, A},
        {"D with nothing held", {}, nullptr, D},
        {"D while the crane is lowered at the track station over the standing wagon", {A, Down, Down}, nullptr, D},
        {"D while the wagon hangs on the raised crane", {A, Down, Up}, nullptr, D},
        {"D while the wagon hangs on the crane at the siding station", {A, Down, Up, Left}, nullptr, D},
        {"D after the game is over though a wagon stands under the crane", {A}, endGame, D},
        {"Left while the crane is lowered", {Down}, nullptr, Left},
        {"Left at the siding station", {Left}, nullptr, Left},
        {"Right at the track station", {}, nullptr, Right},
        {"Right while the crane is lowered at the siding station", {Left, Down}, nullptr, Right},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        PlayScene scene;
        scene.startGame();
        scene.perform(refusal.before);
        if (refusal.then) {
            refusal.then(scene);
        }
        ASSERT_EQ(scene.screen->getAnimation(), PlayAnimation::Idle);
        // Cleared only now, because the set-up keys Up and Down request sounds of their own.
        scene.context.calls.clear();
        const PlayState before = scene.capture();

        EXPECT_TRUE(scene.press(refusal.key)) << "the key is consumed all the same";
        EXPECT_EQ(differences(before, scene.capture()), "");
        // A movement started by the key would show within these frames, even if the press itself
        // changed nothing.
        scene.step(3);
        EXPECT_EQ(differences(before, scene.capture()), "") << "nothing was started";
        EXPECT_EQ(scene.allSoundRequests(), 0);
    }
}

TEST(PlayScreenKeys, CommandsArrivingWhileAnAnimationRunsAreConsumedAndIgnored) {
    PlayScene scene;
    scene.startGame();
    ASSERT_TRUE(scene.press(A));
    // Three frames put the wagon 15 pixels into its 140, so the roll-in is well short of its end.
    scene.step(3);
    scene.context.calls.clear();
    const PlayState before = scene.capture();
    for (int key : commandKeys) {
        EXPECT_TRUE(scene.press(key)) << "keycode " << key;
    }
    EXPECT_EQ(differences(before, scene.capture()), "");
    EXPECT_EQ(scene.allSoundRequests(), 0);
    scene.runToIdle();
    EXPECT_EQ(scene.positionOf("wagon0"), Point(503, 517));
    EXPECT_EQ(scene.crane()->getPosition(), Point(499, -258)) << "the crane never moved";
}

// ---- the crane's keys and their sounds ----

struct CraneSound {
    int key;
    int sound;
    PlayAnimation animation;
    bool lowered;
};

TEST(PlayScreenKeys, UpAndDownPlayTheirSoundDuringAndAfterTheGame) {
    const CraneSound keys[] = {
        {Up, craneUpSound, PlayAnimation::RaiseCrane, false},
        {Down, craneDownSound, PlayAnimation::LowerCrane, true},
    };
    for (const bool afterGame : {false, true}) {
        for (const CraneSound& k : keys) {
            SCOPED_TRACE(std::string(k.key == Up ? "Up" : "Down") + (afterGame ? " after the game" : " in a game"));
            PlayScene scene;
            scene.startGame();
            if (afterGame) {
                scene.puzzle().declareImpossible();
            }
            scene.context.calls.clear();
            EXPECT_TRUE(scene.press(k.key));
            EXPECT_EQ(scene.screen->getAnimation(), k.animation);
            // The lowered state follows the key at once, before the crane has moved a pixel.
            EXPECT_EQ(scene.screen->isCraneLowered(), k.lowered);
            EXPECT_EQ(scene.context.calls, std::vector<std::string>{"playSound " + std::to_string(k.sound)});
        }
    }
}

// The cases include keys with nothing left to do, such as Down on a crane that is already down.
// They still start their animation and request one sound.
TEST(PlayScreenKeys, UpAndDownStayAcceptedAtEitherStationAndHeight) {
    struct Place {
        const char* what;
        std::vector<int> keys;
    };
    const Place places[] = {
        {"raised at the track station", {}},
        {"lowered at the track station", {Down}},
        {"raised at the siding station", {Up, Left}},
        {"lowered at the siding station", {Up, Left, Down}},
    };
    for (const Place& place : places) {
        for (int key : {Up, Down}) {
            SCOPED_TRACE(std::string(key == Up ? "Up " : "Down ") + place.what);
            PlayScene fresh;
            fresh.startGame();
            fresh.perform(place.keys);
            fresh.context.calls.clear();
            EXPECT_TRUE(fresh.press(key));
            EXPECT_EQ(fresh.screen->getAnimation(), key == Up ? PlayAnimation::RaiseCrane : PlayAnimation::LowerCrane);
            EXPECT_EQ(fresh.allSoundRequests(), 1);
        }
    }
}

// The crane starts at y -258 but Up brings it to -283, and it keeps that height from there: the
// trip back to the track station runs at -283 although the trip out ran at -258. Down stops at
// -113 over the empty siding and at -8 at the track.
TEST(PlayScreenKeys, ArrowsStillMoveTheCraneAfterTheGameIsOver) {
    PlayScene scene;
    scene.startGame();
    scene.puzzle().declareImpossible();
    scene.perform({Left});
    EXPECT_EQ(scene.crane()->getPosition(), Point(234, -258));
    scene.perform({Down});
    EXPECT_EQ(scene.crane()->getPosition(), Point(234, -113));
    scene.perform({Up});
    EXPECT_EQ(scene.crane()->getPosition(), Point(234, -283));
    scene.perform({Right});
    EXPECT_EQ(scene.crane()->getPosition(), Point(499, -283));
    scene.perform({Down});
    EXPECT_EQ(scene.crane()->getPosition(), Point(499, -8));
}

// Hooking does not depend on a running game, unlike A and D: a wagon that stands under the crane
// can still be picked up.
TEST(PlayScreenKeys, LoweringAfterTheGameStillHooksTheStandingWagon) {
    PlayScene scene;
    scene.startGame();
    scene.perform({A});
    scene.puzzle().declareImpossible();
    scene.perform({Down});
    EXPECT_EQ(scene.crane()->getSecond(), scene.drawing("wagon0"));
}

// The station names where the crane is heading, not where it is: it changes with the key press,
// while the 53 frames of travel are still to come.
TEST(PlayScreenKeys, HorizontalMovesSetTheStationWhenTheyStart) {
    PlayScene scene;
    scene.startGame();
    ASSERT_TRUE(scene.press(Left));
    EXPECT_EQ(scene.screen->getCranePosition(), PlayScreen::sidingStation);
    scene.runToIdle();
    ASSERT_TRUE(scene.press(Right));
    EXPECT_EQ(scene.screen->getCranePosition(), PlayScreen::trackStation);
}

// ---- which events the screen takes ----

TEST(PlayScreenKeys, KeyCharOfTheSixCommandKeysIsConsumedAndOfOtherKeysNot) {
    struct Key {
        int keycode;
        bool consumed;
    };
    const Key keys[] = {
        {Up, true},
        {Down, true},
        {Left, true},
        {Right, true},
        {A, true},
        {D, true},
        {ALLEGRO_KEY_ESCAPE, false},
        {ALLEGRO_KEY_SPACE, false},
        {ALLEGRO_KEY_ENTER, false},
        // W asks why once a game is over, and does nothing before.
        {ALLEGRO_KEY_W, true},
        {ALLEGRO_KEY_S, false},
        {ALLEGRO_KEY_PAD_8, false},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE("keycode " + std::to_string(key.keycode));
        PlayScene scene;
        scene.startGame();
        const PlayState before = scene.capture();
        EXPECT_EQ(scene.press(key.keycode), key.consumed);
        // The state is compared only for keys the screen passes on, since a consumed one such as
        // Up may have started a movement.
        if (!key.consumed) {
            EXPECT_EQ(differences(before, scene.capture()), "");
            EXPECT_EQ(scene.allSoundRequests(), 0);
        }
    }
}

// Allegro sends key-down, key-char and key-up events for one press. The screen acts on key-char
// alone; taking key-down as well would give each command twice.
TEST(PlayScreenKeys, KeyDownAndKeyUpEventsDoNothing) {
    for (const ALLEGRO_EVENT_TYPE type : {ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_EVENT_KEY_UP}) {
        for (int key : commandKeys) {
            SCOPED_TRACE(std::string(type == ALLEGRO_EVENT_KEY_DOWN ? "key-down " : "key-up ") + std::to_string(key));
            PlayScene scene;
            scene.startGame();
            const PlayState before = scene.capture();
            EXPECT_FALSE(scene.sendKey(type, key));
            scene.step(3);
            EXPECT_EQ(differences(before, scene.capture()), "");
            EXPECT_EQ(scene.allSoundRequests(), 0);
        }
    }
}

// ---- the impossible button ----

TEST(PlayScreenKeys, PressOnTheHighlightedImpossibleButtonEndsTheGameWhileTheRollInRunsToItsEnd) {
    PlayScene scene;
    scene.startGame();
    // A press that only ended the game would leave the verdict of the game
    // before. Start from a game whose earlier verdict is the wrong answer to
    // this game's claim, so that only a judged claim gives the right one.
    for (int games = 0; scene.puzzle().isWon() != canBeFormed(scene.wantedOrder()); ++games) {
        ASSERT_LT(games, 5);
        // An order that can be formed makes the claim false, so the game before must have been
        // won; otherwise the claim is true and the game before must have been lost. The next game
        // may want another order, so the loop tests again, for five games at most.
        if (canBeFormed(scene.wantedOrder())) {
            scene.winGame();
        } else {
            scene.loseOnTime();
        }
        scene.leaveToMenu();
        scene.startGame();
    }
    const bool claimIsRight = !canBeFormed(scene.wantedOrder());
    ASSERT_TRUE(scene.press(A));
    // The wagon is 50 of its 140 pixels along, so the claim falls in the middle of the roll-in.
    scene.step(10);

    // The button answers a press only while highlighted, so the pointer has to move onto it first.
    scene.movePointer(onImpossibleX, onImpossibleY);
    ASSERT_TRUE(scene.visible("impossibleN")) << "the pointer highlights the button";
    ASSERT_FALSE(scene.visible("impossibleF"));

    EXPECT_TRUE(scene.pressButton());
    EXPECT_TRUE(scene.puzzle().isGameOver()) << "at once, not when the wagon stops";
    EXPECT_EQ(scene.puzzle().isWon(), claimIsRight) << "judged as a claim of impossibility";
    EXPECT_EQ(scene.screen->getAnimation(), PlayAnimation::RollIn);

    scene.runToIdle();
    EXPECT_EQ(scene.positionOf("wagon0"), Point(503, 517));
    EXPECT_TRUE(scene.visible("light1F"));
    EXPECT_FALSE(scene.visible("light1N"));
}

TEST(PlayScreenKeys, PressWithoutTheHighlightClaimsNothing) {
    struct Pointer {
        const char* what;
        std::vector<Point> moves;
    };
    const Pointer pointers[] = {
        {"pointer never on the button", {Point(awayX, awayY)}},
        {"pointer moved onto the button and off again", {Point(onImpossibleX, onImpossibleY), Point(awayX, awayY)}},
    };
    for (const Pointer& p : pointers) {
        SCOPED_TRACE(p.what);
        PlayScene scene;
        scene.startGame();
        for (const Point& at : p.moves) {
            scene.movePointer(at.x, at.y);
        }
        EXPECT_TRUE(scene.visible("impossibleF"));
        // The highlighted image may not be among the drawings before the pointer first touches the
        // button, so its presence is tested before its visibility.
        EXPECT_FALSE(scene.screen->hasDrawing("impossibleN") && scene.visible("impossibleN"));
        scene.pressButton();
        EXPECT_FALSE(scene.puzzle().isGameOver());
    }
}

TEST(PlayScreenKeys, PressOnTheImpossibleButtonAfterTheGameKeepsTheVerdict) {
    PlayScene scene;
    scene.startGame();
    // End the game with the verdict that a late claim would overturn: won
    // where the wanted order can be formed, lost on time where it cannot.
    const bool formable = canBeFormed(scene.wantedOrder());
    // For a formable order a late claim of impossibility is false and would turn the win into a
    // loss; for the other kind it is true and would turn the loss into a win.
    if (formable) {
        scene.winGame();
    } else {
        scene.loseOnTime();
    }
    ASSERT_TRUE(scene.puzzle().isGameOver());
    ASSERT_EQ(scene.puzzle().isWon(), formable);

    scene.movePointer(onImpossibleX, onImpossibleY);
    ASSERT_TRUE(scene.visible("impossibleN"));
    EXPECT_TRUE(scene.pressButton()) << "the press is consumed";
    EXPECT_TRUE(scene.puzzle().isGameOver());
    EXPECT_EQ(scene.puzzle().isWon(), formable) << "a claim after the end is not judged";
}

// ---- leaving the screen ----

struct Interrupted {
    const char* what;
    std::vector<int> before;
    int key;
    const char* signalAtRest;
    const char* signalActive;
};

TEST(PlayScreenKeys, LeavingInTheMiddleOfARollPutsTheSignalToRestAndDropsTheAnimation) {
    const Interrupted cases[] = {
        {"roll-in", {}, A, "light1F", "light1N"},
        {"roll-out", {A}, D, "light2F", "light2N"},
    };
    for (const Interrupted& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene scene;
        scene.startGame();
        scene.perform(c.before);
        ASSERT_TRUE(scene.press(c.key));
        scene.step(10);
        ASSERT_TRUE(scene.visible(c.signalActive));
        const Point wagonAt = scene.positionOf("wagon0");

        // Only the screen is reset, not the drawings, so the wagon keeps the place it had reached
        // and any further movement would show.
        scene.screen->reset();
        ASSERT_EQ(scene.screen->getAnimation(), PlayAnimation::Idle);
        EXPECT_TRUE(scene.visible(c.signalAtRest));
        EXPECT_FALSE(scene.visible(c.signalActive));
        EXPECT_TRUE(scene.visible("light1F"));
        EXPECT_TRUE(scene.visible("light2F"));
        scene.step(3);
        EXPECT_EQ(scene.positionOf("wagon0"), wagonAt) << "the wagon stops where it stood";

        // This puts the wagons back in the incoming train. wagon0 then starts from x 363 again and
        // needs its full 28 moving frames and the ending one; a rest of the old animation would
        // change the count.
        scene.resetDrawings();
        scene.startGame();
        ASSERT_TRUE(scene.press(A)) << "the next game starts idle";
        EXPECT_EQ(scene.runToIdle(), 28 + 1);
        EXPECT_EQ(scene.positionOf("wagon0"), Point(503, 517));
    }
}

TEST(PlayScreenKeys, LeavingWithAWagonOnTheCraneEmptiesTheCraneAndPutsItBackAtTheTrackStation) {
    PlayScene scene;
    scene.startGame();
    // These keys leave wagon0 on the siding, and the next ones hook wagon1 and lift it at the
    // track station. So the reset meets a stacked wagon, a hanging one and, with Left, a crane on
    // its way.
    scene.perform({A, Down, Up, Left, Down});
    scene.perform({Up, Right, A, Down, Up});
    ASSERT_NE(scene.crane()->getSecond(), nullptr);
    ASSERT_EQ(scene.puzzle().yard().standingOnSiding(), 1);
    ASSERT_TRUE(scene.press(Left));
    // Four frames are 20 of the 265 pixels, while the station already reads as the siding; the
    // reset has to set it back.
    scene.step(4);

    scene.screen->reset();
    EXPECT_EQ(scene.screen->getAnimation(), PlayAnimation::Idle);
    EXPECT_EQ(scene.crane()->getSecond(), nullptr);
    EXPECT_EQ(scene.crane()->getFirst(), scene.drawing("craneGreenComp"));
    EXPECT_EQ(scene.crane()->getPosition(), scene.drawing("craneGreenComp")->getPosition());
    EXPECT_TRUE(scene.crane()->isVisible());
    EXPECT_EQ(scene.puzzle().yard().standingOnSiding(), 0);
    EXPECT_EQ(scene.screen->getCranePosition(), PlayScreen::trackStation);
    EXPECT_FALSE(scene.screen->isCraneLowered());
    EXPECT_FALSE(scene.visible("correctAnswer"));
    EXPECT_FALSE(scene.visible("cincorrectAnswer"));

    // After the reset the crane answers as a raised crane at the track station.
    scene.resetDrawings();
    // Left is taken only by a raised crane at the track station, so one press confirms both.
    EXPECT_TRUE(scene.press(Left));
    EXPECT_EQ(scene.screen->getAnimation(), PlayAnimation::CraneToSiding);
}

}  // namespace
}  // namespace kelvo::test
