#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "app/Layout.h"
#include "draw/ComposedDrawing.h"
#include "draw/Drawing.h"
#include "draw/DrawingFlag.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"

namespace kelvo {
namespace {

using DrawingFactoryTest = test::GameFixture;

TEST_F(DrawingFactoryTest, RegisteringANameAgainChangesTheDrawingInsteadOfLoadingOne) {
    IDrawing* before = drawing("startF");
    auto* picture = dynamic_cast<Drawing*>(before);
    ASSERT_NE(picture, nullptr);
    ALLEGRO_BITMAP* bitmap = picture->getBitmap();
    const std::size_t count = gui.getDrawings().count();

    // The asset key is not even looked at.
    EXPECT_TRUE(gui.getDrawings().loadDrawing("startF", 10, -20, 0x4, false, "noSuchKey"));

    EXPECT_EQ(gui.getDrawing("startF"), before);
    EXPECT_EQ(picture->getBitmap(), bitmap);
    EXPECT_EQ(gui.getDrawings().count(), count);
    EXPECT_EQ(before->getPosition(), Point(10, -20));
    EXPECT_FALSE(before->isVisible());
    // The menu shows the same object, so it moved there too.
    EXPECT_EQ(screen(menuScreen)->findDrawing("startF"), before);

    gui.getDrawings().loadDrawing("startF", 405, 263, 0x4, true, "");
    EXPECT_EQ(before->getPosition(), Point(405, 263));
    EXPECT_TRUE(before->isVisible());
}

// Registering again clears only the bits 0x1, 0x10, 0x100, 0x1000, 0x10000
// and so on, then adds the new flags.
TEST_F(DrawingFactoryTest, RegisteringANameAgainClearsOnlyTheMaskedBitsBeforeAddingFlags) {
    struct Flags {
        int held;
        int given;
        int expected;
    };
    const Flags cases[] = {
        {0x1c00, 0, 0xc00},
        {0x3c00, 0, 0x2c00},
        {0x3c00, 0x3c00, 0x3c00},
        {0x17c0, 0, 0x6c0},
        {0x3ffff, 0, 0x2eeee},
        {0x2, 0x1, 0x3},
        {0x11111, 0x4, 0x4},
        {0, 0x20000, 0x20000},
    };
    IDrawing* icon = drawing("icon");
    for (const Flags& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "held 0x" << c.held << ", given 0x" << c.given);
        icon->removeFlags(~0);
        icon->addFlags(c.held);
        gui.getDrawings().loadDrawing("icon", 0, 0, c.given, true, "");
        EXPECT_EQ(icon->getFlags(), c.expected);
    }
}

// Bit by bit: a drawing registered again takes from its new flags alone the
// start, back and next-page actions, whether the crane may take it, one of
// the crane's inert bits and three bits above every flag, and keeps every
// other bit it held.
TEST_F(DrawingFactoryTest, RegisteringANameAgainRenewsTheMaskedFlagsByNameAndKeepsEveryOtherBit) {
    const std::set<unsigned> renewed = {flagStartGame, flagBackToMenu, inertBit100, flagFree, flagNextPage,
                                        0x100000,      0x1000000,      0x10000000};
    IDrawing* icon = drawing("icon");
    for (int bit = 0; bit < 32; ++bit) {
        const unsigned value = 1u << bit;
        SCOPED_TRACE(testing::Message() << std::hex << "bit 0x" << value);
        const int flag = static_cast<int>(value);
        icon->removeFlags(~0);
        icon->addFlags(flag);
        gui.getDrawings().loadDrawing("icon", 0, 0, 0, true, "");
        EXPECT_EQ(icon->getFlags(), renewed.count(value) ? 0 : flag);

        icon->removeFlags(~0);
        gui.getDrawings().loadDrawing("icon", 0, 0, flag, true, "");
        EXPECT_EQ(icon->getFlags(), flag) << "the new flags are added whatever the mask";
    }
}

TEST_F(DrawingFactoryTest, LoadsANewNameFromTheGivenAssetKey) {
    const std::size_t count = gui.getDrawings().count();
    EXPECT_TRUE(gui.getDrawings().loadDrawing("sliderNode7N", 15, 25, 0x8, true, "sliderNodeN"));

    EXPECT_EQ(gui.getDrawings().count(), count + 1);
    auto* marker = dynamic_cast<Drawing*>(gui.getDrawing("sliderNode7N"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getPosition(), Point(15, 25));
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->getFlags(), 0x8);
    // A picture of its own, of the same file as the other "N" markers.
    auto* sibling = dynamic_cast<Drawing*>(gui.getDrawing("sliderNode0N"));
    ASSERT_NE(sibling, nullptr);
    ASSERT_NE(marker->getBitmap(), nullptr);
    EXPECT_NE(marker->getBitmap(), sibling->getBitmap());
    EXPECT_EQ(marker->getWidth(), sibling->getWidth());
    EXPECT_EQ(marker->getHeight(), sibling->getHeight());
    // Registered only: no screen shows it yet.
    for (const auto& [id, s] : gui.getScreens().all()) {
        EXPECT_EQ(s->findDrawing("sliderNode7N"), nullptr) << "screen " << id;
    }
}

// Pictures are decoded in memory first, so that a damaged one fails cleanly;
// every one that loaded must still end up a texture of the window, or each
// frame would draw it pixel by pixel. They are filtered smoothly only while
// the window scales them: at their own size filtering gains nothing and
// costs a software renderer a good part of each frame.
TEST_F(DrawingFactoryTest, EveryPictureOfTheLayoutIsATextureFilteredOnlyWhileTheWindowScalesIt) {
    const int linear = ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR;
    const struct {
        int width;
        int height;
        bool smooth;
    } windows[] = {{1200, 600, false}, {1800, 900, true}, {1000, 700, true}, {1200, 600, false}};
    for (const auto& window : windows) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        ALLEGRO_DISPLAY* display = gui.getDisplay();
        if (al_get_display_width(display) != window.width || al_get_display_height(display) != window.height) {
            ASSERT_TRUE(al_resize_display(display, window.width, window.height));
        }
        frame();
        for (const LayoutRow& row : startLayout()) {
            auto* picture = dynamic_cast<Drawing*>(drawing(row.name));
            ASSERT_NE(picture, nullptr) << row.name;
            ALLEGRO_BITMAP* bitmap = picture->getBitmap();
            ASSERT_NE(bitmap, nullptr) << row.name;
            EXPECT_FALSE(al_get_bitmap_flags(bitmap) & ALLEGRO_MEMORY_BITMAP) << row.name;
            EXPECT_EQ((al_get_bitmap_flags(bitmap) & linear) == linear, window.smooth) << row.name;
        }
    }
}

// The two marker pictures are registered only under the markers' names, so
// their own keys are still free names.
TEST_F(DrawingFactoryTest, LoadsANewNameUnderItsOwnKeyWhenNoKeyIsGiven) {
    ASSERT_EQ(gui.getDrawing("sliderNodeF"), nullptr);
    EXPECT_TRUE(gui.getDrawings().loadDrawing("sliderNodeF", 1, 2, 0, false, ""));
    auto* picture = dynamic_cast<Drawing*>(gui.getDrawing("sliderNodeF"));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getBitmap(), nullptr);
    EXPECT_EQ(picture->getHeight(), drawing("sliderNode0F")->getHeight());
    EXPECT_EQ(picture->getPosition(), Point(1, 2));
    EXPECT_FALSE(picture->isVisible());
}

TEST_F(DrawingFactoryTest, PlacingAnUnregisteredNameCreatesNoScreenAndNoEntry) {
    const std::size_t screens = gui.getScreens().all().size();
    const std::size_t onMenu = screen(menuScreen)->drawings().size();

    gui.placeDrawing("noSuchDrawing", 9, true);
    gui.placeDrawing("noSuchDrawing", menuScreen, true);

    EXPECT_EQ(gui.getScreens().all().count(9), 0u);
    EXPECT_EQ(gui.getScreens().all().size(), screens);
    EXPECT_EQ(screen(menuScreen)->drawings().size(), onMenu);
    EXPECT_EQ(screen(menuScreen)->findDrawing("noSuchDrawing"), nullptr);
    EXPECT_EQ(gui.getDrawing("noSuchDrawing"), nullptr);
}

TEST_F(DrawingFactoryTest, PlacingOneNameOnSeveralScreensSharesOneDrawing) {
    ASSERT_TRUE(gui.getDrawings().loadDrawing("sliderNode8F", 100, 200, 0, true, "sliderNodeF"));
    IDrawing* marker = drawing("sliderNode8F");
    for (int id : {menuScreen, playScreen, aboutScreen}) {
        gui.placeDrawing("sliderNode8F", id, true);
    }
    for (int id : {menuScreen, playScreen, aboutScreen}) {
        EXPECT_EQ(screen(id)->findDrawing("sliderNode8F"), marker) << "screen " << id;
    }

    // Hidden on one screen is hidden on all of them.
    gui.placeDrawing("sliderNode8F", playScreen, false);
    for (int id : {menuScreen, playScreen, aboutScreen}) {
        EXPECT_FALSE(shows(id, "sliderNode8F")) << "screen " << id;
    }

    // A new screen comes into being with its first drawing.
    ASSERT_EQ(gui.getScreens().all().count(8), 0u);
    gui.placeDrawing("sliderNode8F", 8, true);
    ASSERT_EQ(gui.getScreens().all().count(8), 1u);
    EXPECT_EQ(screen(8)->findDrawing("sliderNode8F"), marker);
    EXPECT_TRUE(shows(menuScreen, "sliderNode8F"));
}

TEST_F(DrawingFactoryTest, ResettingThePlayDrawingsPutsTheTrainAndTheCraneInTheirPlaces) {
    for (int i = 0; i < 5; ++i) {
        IDrawing* wagon = drawing("wagon" + std::to_string(i));
        wagon->setPosition(Point(600 + i, 100));
        wagon->setVisible(false);
        wagon->removeFlags(0x3000);
    }
    for (const char* name : {"craneGreenComp", "craneRedComp"}) {
        drawing(name)->setPosition(Point(234, -100));
        drawing(name)->setVisible(true);
        drawing(name)->removeFlags(0x1000);
    }
    drawing("craneComposing")->setPosition(Point(234, -101));

    gui.getDrawings().resetPlayDrawings(gui.getPuzzle().getWagonCount());

    struct Expected {
        std::string name;
        Point position;
        bool visible;
        int flags;
    };
    const Expected table[] = {
        {"wagon0", Point(363, 517), true, 0x3c00},
        {"wagon1", Point(273, 517), true, 0x3c00},
        {"wagon2", Point(183, 517), true, 0x3c00},
        {"wagon3", Point(93, 517), true, 0x3c00},
        {"wagon4", Point(3, 517), true, 0x3c00},
        {"craneGreenComp", Point(499, -257), false, 0x17c0},
        {"craneRedComp", Point(499, -257), false, 0x17c0},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.name);
        IDrawing* d = drawing(expected.name);
        EXPECT_EQ(d->getPosition(), expected.position);
        EXPECT_EQ(d->isVisible(), expected.visible);
        EXPECT_EQ(d->getFlags(), expected.flags);
    }
    // The crane itself stands one pixel above its pictures.
    EXPECT_EQ(drawing("craneComposing")->getPosition(), Point(499, -258));
}

// A picture that cannot be loaded stops the game: the message names the
// drawing, the exit code is 2, everything is released and nothing of the
// failed drawing is registered. Each case needs a fresh application.
TEST(DrawingFactoryFailure, PictureThatDoesNotLoadStopsTheGameWithExitCodeTwo) {
    struct Failure {
        const char* name;
        const char* assetKey;
        const char* message;
    };
    const Failure failures[] = {
        // No such key in the catalogue.
        {"noSuchPicture", "", "failed to load noSuchPicture image"},
        {"sliderNode7N", "noSuchKey", "failed to load sliderNode7N image"},
        // In the catalogue, but not in the archive.
        {"logo", "", "failed to load logo image"},
        {"spareCrane", "craneYellowComp", "failed to load spareCrane image"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        test::ManualClock clock;
        KelvoGUI gui;
        ASSERT_NO_THROW(test::startQuietly(gui, clock));

        testing::internal::CaptureStderr();
        std::string raised;
        try {
            gui.getDrawings().loadDrawing(failure.name, 0, 0, 0, true, failure.assetKey);
        } catch (const std::runtime_error& error) {
            raised = error.what();
        }
        const std::string printed = testing::internal::GetCapturedStderr();

        EXPECT_EQ(printed, failure.message);
        EXPECT_EQ(raised, failure.message);
        EXPECT_EQ(gui.getExitCode(), 2);
        EXPECT_EQ(gui.getDrawing(failure.name), nullptr);
        EXPECT_EQ(gui.getDrawings().count(), 0u) << "shutdown empties the registry";
        EXPECT_TRUE(gui.getScreens().all().empty()) << "shutdown frees the screens";
    }
}

}  // namespace
}  // namespace kelvo
