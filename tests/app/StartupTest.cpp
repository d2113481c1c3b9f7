#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <physfs.h>

#include "app/KelvoGUI.h"
#include "assets/AssetCatalogue.h"
#include "draw/ComposedDrawing.h"
#include "draw/Drawing.h"
#include "draw/Painter.h"
#include "play/PlayScreen.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"

namespace kelvo {
namespace {

using test::GameFixture;

using StartupTest = GameFixture;

TEST_F(StartupTest, RegistersEveryDrawingOfTheLayoutAndTheCrane) {
    EXPECT_EQ(gui.getDrawings().count(), 104u);
    EXPECT_EQ(gui.getExitCode(), 0);
}

// Each screen holds exactly these drawings, the registry's own objects.
TEST_F(StartupTest, PlacesExactlyTheLayoutsDrawingsOnEachScreen) {
    struct ScreenContents {
        int id;
        std::set<std::string> names;
    };
    const ScreenContents contents[] = {
        {menuScreen,
         {"aaabackgroundMenu", "aboutF", "dayF", "howToPlayF", "levelBoard", "levelBoardLit", "levelNextF", "levelPreviousF",
          "recordsBoard", "soundF", "soundFLit", "soundN", "soundNLit", "startF"}},
        {playScreen,
         {"aaabackgroundMenu", "aaabackgroundO", "bestBothBadge", "bestMovesBadge", "bestTimeBadge", "cincorrectAnswer", "correctAnswer", "craneComposing",
          "craneGreenComp", "craneRedComp", "impossibleF", "light1F", "light1N", "light2F", "light2N", "loco",
          "platform", "shareF", "showWhyF", "soundF", "soundN", "station", "tn1", "tn2", "tn3", "tn4", "tn5", "wagon", "wagon0",
          "wagon1", "wagon2", "wagon3", "wagon4", "zback", "zmarkPlate0", "zmarkPlate1", "zmarkPlate2",
          "zmarkWagon0", "zmarkWagon1", "zmarkWagon2", "tnSmall1", "tnSmall2", "tnSmall3", "tnSmall4", "tnSmall5",
          "tnSmall6", "tnSmall7", "wagonSmall0", "wagonSmall1", "wagonSmall2", "wagonSmall3", "wagonSmall4",
          "wagonSmall5", "wagonSmall6", "zmarkPlateSmall0", "zmarkPlateSmall1", "zmarkPlateSmall2",
          "zmarkWagonSmall0", "zmarkWagonSmall1", "zmarkWagonSmall2"}},
        {aboutScreen, {"aaabackgroundMenu", "aboutInfo", "soundF", "soundFLit", "soundN", "soundNLit", "zback", "zbackLit"}},
        {transitionScreen, {"aaabackgroundF"}},
        {howToPlayScreen,
         {"aaabackgroundF", "howPlayFull", "left", "leftLit", "right", "rightLit", "sliderNode0F", "sliderNode0N",
          "sliderNode1F", "sliderNode1N", "sliderNode2F", "sliderNode2N", "sliderNode3F", "sliderNode3N",
          "sliderNode4F", "sliderNode4N", "sliderNode5F", "sliderNode5N", "sliderSeparator", "soundF", "soundFLit", "soundN", "soundNLit", "zback",
          "zbackLit", "zhowPlayBig"}},
    };

    std::set<int> ids;
    for (const auto& [id, screen] : gui.getScreens().all()) {
        ids.insert(id);
    }
    EXPECT_EQ(ids, (std::set<int>{menuScreen, playScreen, aboutScreen, transitionScreen, howToPlayScreen}));

    for (const ScreenContents& expected : contents) {
        SCOPED_TRACE("screen " + std::to_string(expected.id));
        std::set<std::string> names;
        for (const auto& [name, placed] : screen(expected.id)->drawings()) {
            names.insert(name);
            EXPECT_EQ(placed, gui.getDrawing(name)) << name << " is not the registered drawing";
        }
        EXPECT_EQ(names, expected.names);
    }
}

// Position, visibility and flags of every drawing once start-up has ended
// on the menu (which has put the wagons and the crane in their places).
TEST_F(StartupTest, GivesEveryDrawingItsPlaceVisibilityAndFlags) {
    struct Expected {
        std::string name;
        int x;
        int y;
        bool visible;
        int flags;
        bool checkPosition = true;
    };
    std::vector<Expected> table = {
        {"aaabackgroundMenu", 0, 0, true, 0},
        {"aaabackgroundF", 0, 0, true, 0},
        {"aaabackgroundO", 0, 0, true, 0},
        {"icon", 0, 0, true, 0},
        {"startF", 405, 263, true, 0x4},
        {"startN", 399, 257, true, 0x9},
        {"levelBoard", 28, 146, true, 0},
        {"levelPreviousF", 38, 161, true, 0x4},
        {"levelPreviousN", 35, 158, true, 0x80008},
        {"levelNextF", 294, 161, true, 0x4},
        {"levelNextN", 291, 158, true, 0x200008},
        {"howToPlayF", 432, 355, true, 0x4},
        {"howToPlayN", 426, 350, true, 0x8008},
        {"howPlayFull", 0, 0, true, 0},
        {"impossibleF", 761, 49, true, 0x4},
        {"impossibleN", 754, 42, true, 0x4008},
        {"aboutF", 522, 445, true, 0x4},
        {"aboutN", 517, 440, true, 0x28},
        {"soundN", 1150, 10, true, 0x2},
        {"soundF", 1150, 10, false, 0x2},
        {"sliderSeparator", 401, 565, true, 0},
        {"zhowPlayBig", 387, 20, true, 0},
        {"correctAnswer", 331, 222, false, 0},
        {"cincorrectAnswer", 278, 222, false, 0},
        {"station", 794, 438, true, 0},
        {"loco", 1090, 531, true, 0xc00},
        {"platform", 27, 427, true, 0x800},
        {"light1N", 470, 535, false, 0x800},
        {"light2N", 611, 535, false, 0x800},
        {"light1F", 470, 529, true, 0x800},
        {"light2F", 611, 529, true, 0x800},
        {"wagon", 239, 435, true, 0x400},
        {"left", 23, 262, false, 0x20000},
        {"right", 1130, 262, true, 0x10000},
        {"aboutInfo", 0, 0, true, 0},
        {"craneGreenComp", 499, -257, false, 0x17c0},
        {"craneRedComp", 499, -257, false, 0x17c0},
        // The crane reports its first part's flags.
        {"craneComposing", 499, -258, true, 0x17c0},
        {"zback", 20, 10, true, 0x10},
        {"zbackLit", 14, 4, false, 0},
        {"soundNLit", 1144, 4, false, 0},
        {"soundFLit", 1144, 4, false, 0},
        {"leftLit", 17, 256, false, 0},
        {"levelBoardLit", 22, 140, false, 0},
        {"rightLit", 1124, 256, false, 0},
        {"pausedCard", 0, 0, true, 0},
        {"recordsBoard", 846, 172, true, 0},
        {"bestTimeBadge", 592, 132, false, 0},
        {"bestMovesBadge", 592, 132, false, 0},
        {"bestBothBadge", 592, 132, false, 0},
        {"dayF", 686, 438, true, 0x4},
        {"dayN", 680, 432, true, 0x800008},
        {"showWhyF", 592, 362, false, 0x4},
        {"showWhyN", 586, 356, true, 0x40008},
        {"shareF", 934, 150, false, 0x4},
        {"shareN", 928, 144, true, 0x400008},
    };
    for (int i = 0; i < 6; ++i) {
        table.push_back({"sliderNode" + std::to_string(i) + "N", 367 + 87 * i, 553, i == 0, 0});
        table.push_back({"sliderNode" + std::to_string(i) + "F", 367 + 87 * i, 553, true, 0});
    }
    for (int i = 0; i < 5; ++i) {
        table.push_back({"wagon" + std::to_string(i), 363 - 90 * i, 517, true, 0x3c00});
        // Every game lays the plates out anew, so where they start does not matter.
        table.push_back({"tn" + std::to_string(i + 1), 0, 0, true, 0, false});
    }
    // The short wagons of the longer trains wait 65 apart, left of the long
    // ones' place; they and their plates stay hidden until such a game.
    for (int i = 0; i < 7; ++i) {
        table.push_back({"wagonSmall" + std::to_string(i), 398 - 65 * i, 517, false, 0x3c00});
        table.push_back({"tnSmall" + std::to_string(i + 1), 0, 0, false, 0, false});
    }
    // The marks are placed over their plates and wagons when they show.
    for (int i = 0; i < 3; ++i) {
        for (const std::string size : {"", "Small"}) {
            table.push_back({"zmarkPlate" + size + std::to_string(i), 0, 0, false, 0, false});
            table.push_back({"zmarkWagon" + size + std::to_string(i), 0, 0, false, 0, false});
        }
    }
    ASSERT_EQ(table.size(), gui.getDrawings().count());

    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.name);
        IDrawing* d = gui.getDrawing(expected.name);
        ASSERT_NE(d, nullptr);
        if (expected.checkPosition) {
            EXPECT_EQ(d->getPosition(), Point(expected.x, expected.y));
        }
        EXPECT_EQ(d->isVisible(), expected.visible);
        EXPECT_EQ(d->getFlags(), expected.flags);
    }
}

TEST_F(StartupTest, ComposesTheCraneOfTheEmptyCraneAlone) {
    auto* crane = dynamic_cast<ComposedDrawing*>(gui.getDrawing("craneComposing"));
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(crane->getFirst(), gui.getDrawing("craneGreenComp"));
    EXPECT_EQ(crane->getSecond(), nullptr);
    // Every other name is a picture of its own.
    for (const char* name : {"craneGreenComp", "craneRedComp", "sliderNode3N", "icon"}) {
        auto* picture = dynamic_cast<Drawing*>(gui.getDrawing(name));
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_NE(picture->getBitmap(), nullptr) << name;
    }
}

// The page markers share two pictures, but each marker loads its own copy.
TEST_F(StartupTest, GivesEachPageMarkerItsOwnPicture) {
    std::set<ALLEGRO_BITMAP*> bitmaps;
    for (int i = 0; i < 5; ++i) {
        for (const char* state : {"N", "F"}) {
            auto* marker = dynamic_cast<Drawing*>(gui.getDrawing("sliderNode" + std::to_string(i) + state));
            ASSERT_NE(marker, nullptr);
            bitmaps.insert(marker->getBitmap());
        }
    }
    EXPECT_EQ(bitmaps.size(), 10u);
}

TEST_F(StartupTest, EndsOnTheMenuWithTheMenuMusicPlaying) {
    EXPECT_TRUE(onScreen(menuScreen));
    EXPECT_EQ(gui.getStartStep(), 12);
    EXPECT_EQ(gui.getMusicId(), 0);
    EXPECT_TRUE(gui.isSoundOn());
    EXPECT_TRUE(gui.isMusicPlaying());
    EXPECT_TRUE(gui.getPuzzle().isGameOver()) << "no game runs before the player starts one";
    ASSERT_NE(gui.getDisplay(), nullptr);
    EXPECT_EQ(al_get_display_width(gui.getDisplay()), 1200);
    EXPECT_EQ(al_get_display_height(gui.getDisplay()), 600);
    EXPECT_NE(gui.getFont(), nullptr);
}

// The menu shows as soon as start-up ends: its first frame is drawn once the
// window's own events of start-up are handled, without waiting for a tick of
// the drawing timer, which comes only when the library's timer thread sees
// the timer started.
TEST_F(StartupTest, DrawsTheMenuAsItEndsWithoutWaitingForATick) {
    while (!al_is_event_queue_empty(gui.getEventQueue())) {
        gui.runOnce();
    }
    EXPECT_EQ(gui.getFramesDrawn(), 1u);
}

TEST_F(StartupTest, CreatesTheThreeTimersAtTheirRates) {
    EXPECT_DOUBLE_EQ(al_get_timer_speed(gui.getDrawTimer()), 1.0 / 120.0);
    EXPECT_DOUBLE_EQ(al_get_timer_speed(gui.getPlayTimer()), 1.0);
    EXPECT_DOUBLE_EQ(al_get_timer_speed(gui.getAnimTimer()), 10.0 / 120.0);
}

TEST_F(StartupTest, KeepsOnePlayScreenAndCreatesAnyOtherScreenEmptyOnRequest) {
    Screen* play = gui.getScreen(playScreen);
    EXPECT_EQ(gui.getScreen(playScreen), play);
    EXPECT_NE(dynamic_cast<PlayScreen*>(play), nullptr);

    ASSERT_EQ(gui.getScreens().all().count(4), 0u);
    Screen* unused = gui.getScreen(4);
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(dynamic_cast<PlayScreen*>(unused), nullptr);
    EXPECT_TRUE(unused->drawings().empty());
    EXPECT_EQ(gui.getScreen(4), unused);
    EXPECT_EQ(gui.getScreens().all().size(), 6u);
}

TEST_F(StartupTest, FindsNoDrawingUnderAnUnknownNameAndRegistersNone) {
    const std::size_t before = gui.getDrawings().count();
    EXPECT_EQ(gui.getDrawing("noSuchDrawing"), nullptr);
    EXPECT_EQ(gui.getDrawing("noSuchDrawing"), nullptr);
    EXPECT_EQ(gui.getDrawing(""), nullptr);
    EXPECT_EQ(gui.getDrawings().count(), before);
}

TEST_F(StartupTest, NamesTheTwinOfAButtonByItsLastLetter) {
    const std::pair<const char*, const char*> twins[] = {
        {"startF", "startN"}, {"soundN", "soundF"}, {"zback", "zback"}, {"", ""}, {"NF", "NN"},
    };
    for (const auto& [name, twin] : twins) {
        EXPECT_EQ(gui.toggleFocusName(name), twin) << name;
    }
}

TEST_F(StartupTest, ClosingTheWindowSetsExitCodeOne) {
    closeWindow();
    EXPECT_EQ(gui.getExitCode(), 1);
}

TEST_F(StartupTest, StartsAgainInTheSameProcessAfterAShutdown) {
    gui.shutdown();
    markShutDown();
    EXPECT_EQ(gui.getDrawings().count(), 0u);
    EXPECT_TRUE(gui.getScreens().all().empty());

    KelvoGUI again;
    ASSERT_NO_THROW(test::startQuietly(again, clock));
    EXPECT_EQ(again.getDrawings().count(), 104u);
    EXPECT_EQ(again.getCurrentScreen(), again.getScreen(menuScreen));
    EXPECT_TRUE(again.isMusicPlaying());
    EXPECT_NE(again.getFont(), nullptr);
    again.shutdown();
}

// The font reads its glyphs from the archive for as long as it lives, and
// PhysicsFS refuses to let go of an archive with a file still open in it.
TEST_F(StartupTest, ShutdownClosesTheFontsFileInTheArchive) {
    const char* archive = assetPath("dataFile");
    ASSERT_EQ(PHYSFS_unmount(archive), 0) << "the archive let go while the font reads from it";
    ASSERT_EQ(PHYSFS_getLastErrorCode(), PHYSFS_ERR_FILES_STILL_OPEN);

    gui.shutdown();
    markShutDown();

    const int unmounted = PHYSFS_unmount(archive);
    EXPECT_NE(unmounted, 0) << "a file of the archive is still open: "
                            << PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    if (unmounted) {
        // The next start mounts it again; this keeps the search path as it was.
        PHYSFS_mount(archive, "/", 1);
    }
}

// ---- the redraw ----

// A screen that only counts how often the main loop updates and draws it.
// Its frame changes with every update, so that every frame due is drawn.
class CountingScreen : public Screen {
public:
    using Screen::Screen;
    void update() override {
        ++updates;
        ++frameNumber;
    }
    void draw() override { ++draws; }
    void paint(Painter& painter) override { painter.drawPicture(nullptr, Point(frameNumber, 0)); }
    int updates = 0;
    int draws = 0;

private:
    int frameNumber = 0;
};

// The menu's place is lent to a counting screen, so that the main loop
// draws it instead.
class RedrawTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        menu = gui.getScreens().lendPlace(menuScreen, &counter);
        gui.showScreen(menuScreen);
        ASSERT_EQ(gui.getCurrentScreen(), &counter);
    }
    void TearDown() override {
        if (menu) {
            gui.getScreens().lendPlace(menuScreen, menu);
            gui.showScreen(menuScreen);
        }
        GameFixture::TearDown();
    }

    // Takes the events that start-up left in the queue. A hand-made drawing
    // tick asks for a redraw, which happens only once the queue is empty.
    void emptyQueue() {
        for (;;) {
            drawTick();
            gui.redrawIfDue();
            if (counter.draws > 0) {
                break;
            }
            gui.runOnce();
        }
        counter.draws = 0;
        counter.updates = 0;
    }

    CountingScreen counter{&gui};
    Screen* menu = nullptr;
};

TEST_F(RedrawTest, RedrawsOnceForADrawingTickWhenNothingWaits) {
    emptyQueue();
    drawTick();
    gui.redrawIfDue();
    EXPECT_EQ(counter.updates, 1);
    EXPECT_EQ(counter.draws, 1);

    // No new tick, no new redraw.
    gui.redrawIfDue();
    EXPECT_EQ(counter.draws, 1);

    // Ticks handled one after the other are drawn as one frame, and each
    // steps the game once.
    drawTick();
    drawTick();
    drawTick();
    gui.redrawIfDue();
    gui.redrawIfDue();
    EXPECT_EQ(counter.updates, 4);
    EXPECT_EQ(counter.draws, 2);
}

// A frame held up for long catches up on a tenth of a second of steps, and
// the ticks beyond are dropped.
TEST_F(RedrawTest, AFrameHeldUpLongCatchesUpOnATenthOfASecondOfSteps) {
    emptyQueue();
    for (int tick = 0; tick < 60; ++tick) {
        drawTick();
    }
    gui.redrawIfDue();
    EXPECT_EQ(counter.updates, KelvoGUI::maxStepsPerFrame);
    EXPECT_EQ(counter.draws, 1);
    EXPECT_NEAR(KelvoGUI::maxStepsPerFrame / KelvoGUI::frameRate, 0.1, 0.5 / KelvoGUI::frameRate);

    drawTick();
    gui.redrawIfDue();
    EXPECT_EQ(counter.updates, KelvoGUI::maxStepsPerFrame + 1) << "dropped steps came back later";
}

TEST_F(RedrawTest, DrawsNothingWithoutADrawingTick) {
    emptyQueue();
    animTick();
    clockTick();
    keyUp(ALLEGRO_KEY_A);
    gui.redrawIfDue();
    EXPECT_EQ(counter.draws, 0);
}

// Real drawing ticks queued back to back: the loop takes them one by one and
// draws once, in the iteration that empties the queue, stepping once for each.
TEST_F(RedrawTest, CollapsesQueuedDrawingTicksIntoOneRedraw) {
    emptyQueue();
    ALLEGRO_TIMER* timer = gui.getDrawTimer();
    const double period = al_get_timer_speed(timer);
    const int64_t before = al_get_timer_count(timer);
    // The library's timer thread may sleep up to a second before it sees a
    // restarted timer; it then posts every tick that fell due meanwhile.
    al_set_timer_speed(timer, 0.01);
    al_start_timer(timer);
    for (int wait = 0; wait < 300 && al_get_timer_count(timer) - before < 3; ++wait) {
        al_rest(0.01);
    }
    al_stop_timer(timer);
    al_set_timer_speed(timer, period);
    const int64_t queued = al_get_timer_count(timer) - before;
    ASSERT_GE(queued, 3) << "the timer did not fill the queue";

    for (int64_t i = 1; i < queued; ++i) {
        gui.runOnce();
        ASSERT_EQ(counter.draws, 0) << "drew with " << queued - i << " ticks still waiting";
    }
    gui.runOnce();
    EXPECT_EQ(counter.updates, std::min<int64_t>(queued, KelvoGUI::maxStepsPerFrame));
    EXPECT_EQ(counter.draws, 1);
}

}  // namespace
}  // namespace kelvo
