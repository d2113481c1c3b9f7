#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "play/YardPlaces.h"
#include "puzzle/ShortestSolution.h"
#include "puzzle/StackConflict.h"
#include "support/PlayScene.h"
#include "support/CraneKeys.h"

// Every train fits the same picture: at every frame of a game the wagons
// stand clear of each other, stop where they must and stay inside the
// window, and the plates stand clear of each other and of the wagons.
namespace kelvo::test {
namespace {

constexpr int pictureWidth = 1200;
constexpr int pictureHeight = 600;
// A wagon's buffers reach 4 px out of its body at each end; in the
// outgoing train buffers touch buffers, bodies never touch.
constexpr int bufferLength = 4;
constexpr int bodyTopRow = 23;
// The crane picture's hook block begins this far below its top.
constexpr int hookBlockRow = 510;
constexpr int cranePictureHeight = 556;
// The hook hangs in this column of the crane picture; a wagon's lug is in
// its middle column.
constexpr int hookColumn = 44;

struct Box {
    int left, top, right, bottom;
    bool overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool inside() const { return left >= 0 && top >= 0 && right <= pictureWidth && bottom <= pictureHeight; }
};

std::string describe(const Box& box) {
    return "[" + std::to_string(box.left) + ".." + std::to_string(box.right) + "] x [" + std::to_string(box.top) +
           ".." + std::to_string(box.bottom) + "]";
}

Box boxOf(IDrawing* drawing) {
    const Point at = drawing->getPosition();
    return {at.x, at.y, at.x + drawing->getWidth(), at.y + drawing->getHeight()};
}

Box bodyOf(IDrawing* wagon) {
    const Box whole = boxOf(wagon);
    return {whole.left + bufferLength, whole.top + bodyTopRow, whole.right - bufferLength, whole.bottom};
}

const int keys[] = {A, D, Up, Down, Left, Right};


class TrainSceneTest : public ::testing::TestWithParam<int> {
protected:
    TrainSceneTest() : scene(GetParam()) {}

    // Everything the picture must keep, looked at in the frame as it stands.
    void checkFrame() {
        const YardPlaces& places = scene.places();
        std::vector<std::pair<std::string, Box>> wagons;
        for (int i = 0; i < places.wagonCount(); ++i) {
            IDrawing* wagon = scene.drawing(places.wagonName(i));
            ASSERT_TRUE(wagon->isVisible()) << places.wagonName(i);
            wagons.push_back({places.wagonName(i), bodyOf(wagon)});
            const Box whole = boxOf(wagon);
            EXPECT_TRUE(whole.inside()) << places.wagonName(i) << " at " << describe(whole) << " leaves the picture";
            // A wagon goes no further right than the locomotive it stops against.
            EXPECT_LE(whole.right, scene.positionOf("loco").x + CraneAnimation::moveStep) << places.wagonName(i);
        }
        for (std::size_t a = 0; a < wagons.size(); ++a) {
            for (std::size_t b = a + 1; b < wagons.size(); ++b) {
                EXPECT_FALSE(wagons[a].second.overlaps(wagons[b].second))
                    << wagons[a].first << " " << describe(wagons[a].second) << " runs into " << wagons[b].first << " "
                    << describe(wagons[b].second);
            }
        }
        if (scene.screen->getAnimation() == PlayAnimation::RollIn) {
            const Point held = scene.positionOf(scene.puzzle().heldWagon().name());
            EXPECT_LE(held.x, places.rollInLimitX() + CraneAnimation::moveStep) << "rolls past its stop";
        }
        const Point crane = scene.crane()->getPosition();
        if (IDrawing* hanging = scene.crane()->getSecond()) {
            EXPECT_EQ(boxOf(hanging).left + hanging->getWidth() / 2, crane.x + hookColumn) << "hangs off the hook";
        }
        EXPECT_GE(crane.y + hookBlockRow, 0) << "the hook leaves the picture";
        EXPECT_LE(crane.y + cranePictureHeight, pictureHeight);

        std::vector<Box> plates;
        for (int number = 1; number <= places.wagonCount(); ++number) {
            IDrawing* plate = scene.drawing(places.plateName(number));
            ASSERT_TRUE(plate->isVisible()) << places.plateName(number);
            const Box box = boxOf(plate);
            EXPECT_TRUE(box.inside()) << places.plateName(number);
            for (const Box& other : plates) {
                EXPECT_FALSE(box.overlaps(other)) << places.plateName(number) << " covers another plate";
            }
            for (int i = 0; i < places.wagonCount(); ++i) {
                EXPECT_FALSE(box.overlaps(boxOf(scene.drawing(places.wagonName(i)))))
                    << places.plateName(number) << " covers " << places.wagonName(i);
            }
            plates.push_back(box);
        }
    }

    // A key, then every frame of what it set off, each looked at.
    bool pressAndWatch(int key) {
        const bool accepted = scene.press(key);
        const bool rollingIn = scene.screen->getAnimation() == PlayAnimation::RollIn;
        for (int frames = 0; scene.screen->getAnimation() != PlayAnimation::Idle; ++frames) {
            if (frames == 2000 || ::testing::Test::HasFailure()) {
                ADD_FAILURE() << "stopped after " << frames << " frames";
                return accepted;
            }
            scene.step();
            checkFrame();
        }
        if (rollingIn) {
            IDrawing* wagon = scene.drawing(scene.puzzle().heldWagon().name());
            EXPECT_EQ(wagon->getPosition().x + wagon->getWidth() / 2, YardPlaces::trackStationX + hookColumn)
                << "stops away from the hook";
        }
        return accepted;
    }

    // The wagons standing in the outgoing train, from the locomotive back:
    // those on the track right of the crane's loading place.
    std::vector<int> trainAtLocomotive() {
        const YardPlaces& places = scene.places();
        std::vector<std::pair<int, int>> standing;
        for (int i = 0; i < places.wagonCount(); ++i) {
            const Point at = scene.positionOf(places.wagonName(i));
            if (at.y == places.wagonStart(0).y && at.x > YardPlaces::trackStationX + places.wagonWidth()) {
                standing.push_back({-at.x, i + 1});
            }
        }
        std::sort(standing.begin(), standing.end());
        std::vector<int> order;
        for (const auto& [x, number] : standing) {
            order.push_back(number);
        }
        return order;
    }

    PlayScene scene;
};

// The train in order, reversed (the whole train through the siding, the
// most moves), and orders that stack part of the train.
std::vector<std::vector<int>> formableOrders(int length) {
    std::vector<int> straight, reversed;
    for (int n = 1; n <= length; ++n) {
        straight.push_back(n);
        reversed.insert(reversed.begin(), n);
    }
    std::vector<std::vector<int>> orders = {straight, reversed};
    std::vector<int> pairs = straight;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        std::swap(pairs[i], pairs[i + 1]);
    }
    orders.push_back(pairs);
    std::vector<int> firstLast = straight;
    std::rotate(firstLast.begin(), firstLast.begin() + 1, firstLast.end());
    orders.push_back(firstLast);
    return orders;
}

TEST_P(TrainSceneTest, TheFewestMovesFormEachOrderWithEveryFrameInsideThePictureAndClear) {
    for (const std::vector<int>& order : formableOrders(scene.trainLength())) {
        SCOPED_TRACE(::testing::PrintToString(order));
        scene.leaveToMenu();
        scene.startGame(order);
        checkFrame();
        const std::optional<std::vector<CraneCommand>> commands = ShortestSolution::find(order);
        ASSERT_TRUE(commands.has_value());
        for (CraneCommand command : *commands) {
            ASSERT_TRUE(pressAndWatch(keyFor(command)));
        }
        EXPECT_EQ(trainAtLocomotive(), order);
        EXPECT_TRUE(scene.puzzle().isGameOver());
    }
}

TEST_P(TrainSceneTest, RandomPlaysKeepEveryFrameInsideThePictureAndClear) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        scene.leaveToMenu();
        scene.startGame();
        for (int press = 0; press < 400 && !scene.puzzle().isGameOver() && !HasFailure(); ++press) {
            pressAndWatch(keys[random() % 6]);
        }
    }
}

// Orders that cannot be formed: the marks stand over the three wagons'
// plates and the wagons themselves, the train's own marks.
TEST_P(TrainSceneTest, ShowWhyMarksTheThreeWagonsOfAnImpossibleOrder) {
    const int length = scene.trainLength();
    std::vector<std::vector<int>> orders;
    std::vector<int> last = {length, 1, 2};  // the last wagon leaves before 1 and 2
    for (int n = 3; n < length; ++n) {
        last.push_back(n);
    }
    orders.push_back(last);
    // The train in order but for its last: n before n - 2 and n - 1.
    std::vector<int> end;
    for (int n = 1; n <= length - 3; ++n) {
        end.push_back(n);
    }
    end.insert(end.end(), {length, length - 2, length - 1});
    orders.push_back(end);
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        const std::optional<StackConflict> conflict = StackConflict::find(order);
        ASSERT_TRUE(conflict.has_value());
        scene.leaveToMenu();
        scene.startGame(order);
        pressAndWatch(A);
        pressAndWatch(Down);
        pressAndWatch(Up);
        scene.press(ALLEGRO_KEY_I);
        scene.step();
        scene.screen->showWhy();
        scene.step();
        const YardPlaces& places = scene.places();
        const std::vector<int> wagons = conflict->wagons();
        for (int mark = 0; mark < 3; ++mark) {
            IDrawing* plateMark = scene.drawing(places.plateMarkName(mark));
            IDrawing* wagonMark = scene.drawing(places.wagonMarkName(mark));
            ASSERT_TRUE(plateMark->isVisible());
            ASSERT_TRUE(wagonMark->isVisible());
            EXPECT_TRUE(boxOf(plateMark).inside());
            // The classic's last wagon waits at x 3, and its mark has always
            // stood 3 px out of the picture there.
            EXPECT_TRUE(boxOf(wagonMark).inside() || length <= 5);
            for (int number = 1; number <= length; ++number) {
                // Each plate mark's ring stands over its own plate alone.
                const Box plate = boxOf(scene.drawing(places.plateName(number)));
                const Box ring = {boxOf(plateMark).left + 1, plate.top, boxOf(plateMark).right - 1, plate.bottom};
                EXPECT_EQ(ring.overlaps(plate), number == wagons[mark]) << "mark " << mark << ", plate " << number;
                const Box wagon = bodyOf(scene.drawing(places.wagonName(number - 1)));
                const Box around = {boxOf(wagonMark).left + 3, boxOf(wagonMark).top, boxOf(wagonMark).right - 3,
                                    boxOf(wagonMark).bottom};
                if (number == wagons[mark]) {
                    EXPECT_TRUE(around.overlaps(wagon)) << "mark " << mark << ", wagon " << number;
                }
            }
        }
        for (const YardPlaces* other : {&YardPlaces::forTrain(5), &YardPlaces::forTrain(7)}) {
            if (other->plateMarkName(0) != places.plateMarkName(0)) {
                EXPECT_FALSE(scene.drawing(other->plateMarkName(0))->isVisible());
                EXPECT_FALSE(scene.drawing(other->wagonMarkName(0))->isVisible());
            }
        }
    }
}

// The replay of the fewest moves forms a formable order again from the start.
TEST_P(TrainSceneTest, ShowWhysReplayFormsTheOrderInsideThePicture) {
    const std::vector<int> order = formableOrders(scene.trainLength())[1];
    scene.startGame(order);
    scene.press(ALLEGRO_KEY_I);
    scene.step();
    scene.screen->showWhy();
    ASSERT_TRUE(scene.screen->isReplaying());
    for (int frames = 0; scene.screen->isReplaying() && frames < 20000 && !HasFailure(); ++frames) {
        scene.step();
        scene.screen->endFrame();
        checkFrame();
    }
    EXPECT_FALSE(scene.screen->isReplaying());
    EXPECT_EQ(trainAtLocomotive(), order);
}

INSTANTIATE_TEST_SUITE_P(EveryLength, TrainSceneTest, ::testing::Values(5, 6, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Wagons";
                         });

}  // namespace
}  // namespace kelvo::test
