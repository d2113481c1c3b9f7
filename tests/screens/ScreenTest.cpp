/*
 * Checks how a Screen passes events to its drawings and how it draws them. Each event walks over
 * the drawings in byte order of their names and stops at the first one that reacts by returning
 * true. Pointer movements update the hover flags and swap a button with its twin, whose name
 * differs only in a final F or N. Presses act only on visible drawings whose hover flag is set, so
 * a test has to move the pointer before it presses. Drawings belong to the context and may stand
 * on several screens, which share their visibility and hover. The drawing tests at the end read
 * pixels back from a memory bitmap.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "draw/ComposedDrawing.h"
#include "draw/Drawing.h"
#include "draw/DrawingFlag.h"
#include "screens/IContext.h"
#include "screens/Screen.h"
#include "screens/ScreenId.h"
#include "support/AllegroEnvironment.h"
#include "support/Events.h"
#include "support/TestContext.h"

namespace kelvo {
namespace {

using test::mouseEvent;

ALLEGRO_EVENT pointerAt(int x, int y) { return mouseEvent(ALLEGRO_EVENT_MOUSE_AXES, x, y); }
ALLEGRO_EVENT pressAt(int x, int y) { return mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, x, y); }

// A plain screen that writes down every drawing its walk reaches.
class RecordingScreen : public Screen {
public:
    using Screen::Screen;

    // The name is noted before the base class handles the event, so the drawing that stops the
    // walk is recorded as well. The list grows across events; tests clear it between two walks.
    bool onDrawingEvent(const std::string& name, IDrawing* drawing, int kind) override {
        visits.push_back(name);
        return Screen::onDrawingEvent(name, drawing, kind);
    }

    std::vector<std::string> visits;
};

class ScreenTest : public ::testing::Test {
protected:
    // The start button of the menu: the resting image on the screen, its
    // highlighted twin registered only, as start-up leaves them.
    Screen* menuWithStartButton() {
        // The highlight is 6 pixels larger than the resting image on each side: x runs from 399
        // instead of 405, and y from 257 instead of 263. Tests use that margin to find points that
        // lie on the highlight only.
        ctx.addDrawing("startF", Point(405, 263), 390, 80, flagSwapOnHover);
        ctx.addDrawing("startN", Point(399, 257), 402, 92, flagStartGame | flagSwapOnLeave);
        ctx.place("startF", menuScreen, true);
        return ctx.getScreen(menuScreen);
    }

    test::TestContext ctx;
};

TEST_F(ScreenTest, TheWalkVisitsDrawingsInByteOrderOfTheirNames) {
    // Added out of order on purpose. Capitals come before small letters in byte order, so "Zed" is
    // first, and "a" precedes the longer names that begin with it.
    const char* const names[] = {"zback", "soundN", "aaabackgroundMenu", "Zed", "aboutF", "a"};
    RecordingScreen screen(&ctx);
    for (const char* name : names) {
        screen.addDrawing(name, ctx.addDrawing(name, Point(0, 0), 10, 10), true);
    }
    // Hidden drawings must still be visited, because their hover flags follow the pointer too.
    screen.findDrawing("soundN")->setVisible(false);
    const std::vector<std::string> byteOrder = {"Zed", "a", "aaabackgroundMenu", "aboutF", "soundN", "zback"};

    // No drawing here has a flag to react with, so nothing ends the walk and the result is false.
    EXPECT_FALSE(screen.handleEvent(pointerAt(5, 5)));
    EXPECT_EQ(screen.visits, byteOrder);

    screen.visits.clear();
    EXPECT_FALSE(screen.handleEvent(pressAt(5, 5)));
    EXPECT_EQ(screen.visits, byteOrder);
}

TEST_F(ScreenTest, APointerWalkStopsAtTheDrawingThatSwapsAndLaterDrawingsKeepTheirHover) {
    ctx.addDrawing("aaabackgroundMenu", Point(0, 0), 1200, 600);
    ctx.addDrawing("startF", Point(405, 263), 390, 80, flagSwapOnHover);
    ctx.addDrawing("startN", Point(399, 257), 402, 92, flagStartGame | flagSwapOnLeave);
    ctx.addDrawing("zcover", Point(400, 260), 100, 100);
    RecordingScreen screen(&ctx);
    for (const char* name : {"aaabackgroundMenu", "startF", "zcover"}) {
        screen.addDrawing(name, ctx.getDrawing(name), true);
    }

    // True means that a drawing swapped. "startF" does so here, which ends the walk before
    // "zcover" although the pointer is over both.
    EXPECT_TRUE(screen.handleEvent(pointerAt(450, 300)));

    EXPECT_EQ(screen.visits, (std::vector<std::string>{"aaabackgroundMenu", "startF"}));
    EXPECT_TRUE(screen.findDrawing("aaabackgroundMenu")->isHovered());
    EXPECT_FALSE(screen.findDrawing("zcover")->isHovered()) << "the walk ended before it";
    EXPECT_FALSE(ctx.getDrawing("startN")->isHovered()) << "added during the walk, after it stopped";

    // Nothing swaps on the next movement, so the walk goes all the way.
    screen.visits.clear();
    // The pointer has not moved, but "startF" is hidden now and no longer reacts. "startN" lies
    // under the pointer and swaps only when the pointer leaves, so the walk gets to "zcover" and
    // sets its hover flag.
    EXPECT_FALSE(screen.handleEvent(pointerAt(450, 300)));
    EXPECT_EQ(screen.visits, (std::vector<std::string>{"aaabackgroundMenu", "startF", "startN", "zcover"}));
    EXPECT_TRUE(screen.findDrawing("zcover")->isHovered());
}

TEST_F(ScreenTest, APressWalkStopsAtTheDrawingThatConsumesIt) {
    ctx.addDrawing("aaabackgroundMenu", Point(0, 0), 1200, 600);
    ctx.addDrawing("soundN", Point(1150, 10), 40, 40, flagToggleSound);
    ctx.addDrawing("soundF", Point(1150, 10), 40, 40, flagToggleSound);
    ctx.addDrawing("zback", Point(1150, 10), 40, 40, flagBackToMenu);
    RecordingScreen screen(&ctx);
    for (const char* name : {"aaabackgroundMenu", "soundN", "zback"}) {
        screen.addDrawing(name, ctx.getDrawing(name), true);
    }
    // The movement swaps nothing, so the walk goes on to the end and "zback" is hovered as well.
    // It could take the coming press, which makes its absence from the visits below meaningful.
    ASSERT_FALSE(screen.handleEvent(pointerAt(1160, 20)));
    ASSERT_TRUE(screen.findDrawing("zback")->isHovered());

    screen.visits.clear();
    EXPECT_TRUE(screen.handleEvent(pressAt(1160, 20)));

    EXPECT_EQ(screen.visits, (std::vector<std::string>{"aaabackgroundMenu", "soundN"}));
    EXPECT_EQ(ctx.calls, std::vector<std::string>{"toggleMusic"});
}

TEST_F(ScreenTest, ThePointerEnteringARestingButtonShowsItsTwin) {
    Screen* menu = menuWithStartButton();
    // The twin is known to the context only; the swap has to fetch it from there and add it to the
    // screen.
    ASSERT_FALSE(menu->hasDrawing("startN"));

    EXPECT_TRUE(menu->handleEvent(pointerAt(500, 300)));

    ASSERT_TRUE(menu->hasDrawing("startN"));
    EXPECT_EQ(menu->findDrawing("startN"), ctx.getDrawing("startN"));
    EXPECT_TRUE(menu->findDrawing("startN")->isVisible());
    EXPECT_FALSE(menu->findDrawing("startF")->isVisible());
    // The resting image stays on the screen, hidden, so that it can be swapped back later.
    EXPECT_EQ(menu->drawings().size(), 2u);
    EXPECT_TRUE(ctx.calls.empty());
}

// A button whose twin start-up never registered is a mistake in the
// layout: the swap says which picture is missing, and the button stays as
// it was.
TEST_F(ScreenTest, SwappingAButtonWhoseTwinIsNotRegisteredFailsNamingTheTwin) {
    ctx.addDrawing("aboutF", Point(522, 445), 156, 50, flagSwapOnHover);
    ctx.place("aboutF", menuScreen, true);
    Screen* menu = ctx.getScreen(menuScreen);

    // The message stays empty if nothing is thrown, and then the search for "aboutN" finds nothing
    // and the test fails.
    std::string message;
    try {
        menu->handleEvent(pointerAt(600, 470));
    } catch (const std::logic_error& failure) {
        message = failure.what();
    }

    EXPECT_NE(message.find("aboutN"), std::string::npos) << message;
    EXPECT_FALSE(menu->hasDrawing("aboutN"));
    // The twin has to be found before the resting image is hidden; otherwise the failure would
    // leave no picture of the button at all.
    EXPECT_TRUE(menu->findDrawing("aboutF")->isVisible());
}

TEST_F(ScreenTest, TheHighlightStaysWhileThePointerStaysOnIt) {
    Screen* menu = menuWithStartButton();
    // This movement only swaps the highlight in. The next one sets its hover flag.
    menu->handleEvent(pointerAt(500, 300));

    EXPECT_FALSE(menu->handleEvent(pointerAt(501, 301)));
    // x = 400 is inside the highlight, which starts at 399, but outside the resting image, which
    // starts at 405. The visible picture decides, so the button does not swap back at its own
    // edge.
    EXPECT_FALSE(menu->handleEvent(pointerAt(400, 258))) << "on the highlight only, off the resting image";

    EXPECT_TRUE(menu->findDrawing("startN")->isVisible());
    EXPECT_TRUE(menu->findDrawing("startN")->isHovered());
    EXPECT_FALSE(menu->findDrawing("startF")->isVisible());
}

TEST_F(ScreenTest, ThePointerLeavingTheHighlightBringsTheRestingButtonBack) {
    Screen* menu = menuWithStartButton();
    menu->handleEvent(pointerAt(500, 300));
    // The repeated movement sets the highlight's hover flag, so the check below that the flag is
    // off tests a real change.
    menu->handleEvent(pointerAt(500, 300));

    EXPECT_TRUE(menu->handleEvent(pointerAt(10, 10)));

    EXPECT_TRUE(menu->findDrawing("startF")->isVisible());
    EXPECT_FALSE(menu->findDrawing("startN")->isVisible());
    EXPECT_FALSE(menu->findDrawing("startN")->isHovered());

    // Back on the button: the twin, already on the screen, shows again.
    EXPECT_TRUE(menu->handleEvent(pointerAt(500, 300)));
    EXPECT_TRUE(menu->findDrawing("startN")->isVisible());
    EXPECT_FALSE(menu->findDrawing("startF")->isVisible());
    // Swapping in a twin that is already on the screen must not add it a second time.
    EXPECT_EQ(menu->drawings().size(), 2u);
}

TEST_F(ScreenTest, APressReachesOnlyDrawingsThePointerLastMovedOver) {
    ctx.addDrawing("aboutN", Point(517, 440), 166, 60, flagShowAbout);
    ctx.addDrawing("zback", Point(20, 10), 60, 40, flagBackToMenu);
    Screen screen(&ctx);
    screen.addDrawing("aboutN", ctx.getDrawing("aboutN"), true);
    screen.addDrawing("zback", ctx.getDrawing("zback"), true);

    screen.handleEvent(pointerAt(600, 470));
    // Moving on to the back button also clears the hover flag of "aboutN". If that flag stayed
    // set, the press would ask for the about screen too.
    screen.handleEvent(pointerAt(30, 20));
    EXPECT_FALSE(screen.handleEvent(pressAt(30, 20)));

    EXPECT_EQ(ctx.calls, std::vector<std::string>{"showScreen 0"});
}

TEST_F(ScreenTest, ADrawingThePointerHasNeverBeenOverIgnoresAPress) {
    ctx.addDrawing("zback", Point(20, 10), 60, 40, flagBackToMenu);
    Screen screen(&ctx);
    screen.addDrawing("zback", ctx.getDrawing("zback"), true);

    EXPECT_FALSE(screen.handleEvent(pressAt(30, 20)));

    EXPECT_TRUE(ctx.calls.empty());
    EXPECT_FALSE(screen.findDrawing("zback")->isHovered()) << "a press does not update the hover flags";
}

TEST_F(ScreenTest, APressIsJudgedByTheHoverFlagsAndNotByItsOwnCoordinates) {
    ctx.addDrawing("zback", Point(20, 10), 60, 40, flagBackToMenu);
    Screen screen(&ctx);
    screen.addDrawing("zback", ctx.getDrawing("zback"), true);

    screen.handleEvent(pointerAt(30, 20));
    // The press lies far from the button and still acts, since the last movement was over it.
    screen.handleEvent(pressAt(900, 500));
    EXPECT_EQ(ctx.calls, std::vector<std::string>{"showScreen 0"});

    screen.handleEvent(pointerAt(900, 500));
    screen.handleEvent(pressAt(30, 20));
    EXPECT_EQ(ctx.calls, std::vector<std::string>{"showScreen 0"}) << "the pointer had left";
}

struct HiddenCase {
    const char* what;
    int flags;
    Point pointer;  // over the drawing at (100, 100), 50 x 50, or not
    // The hover flag expected after the movement.
    bool over;
};

class HiddenDrawingTest : public ScreenTest, public ::testing::WithParamInterface<HiddenCase> {};

// Hidden drawings keep their hover flag up to date but neither swap, nor act, nor consume a press.
TEST_P(HiddenDrawingTest, AHiddenDrawingFollowsThePointerButNeverReacts) {
    const HiddenCase& c = GetParam();
    ctx.addDrawing("buttonF", Point(100, 100), 50, 50, c.flags, false);
    // The twin is registered so that a wrong swap would succeed and be caught by the checks below,
    // instead of failing for want of a picture.
    ctx.addDrawing("buttonN", Point(100, 100), 50, 50, c.flags, false);
    Screen screen(&ctx);
    screen.addDrawing("buttonF", ctx.getDrawing("buttonF"), false);

    EXPECT_FALSE(screen.handleEvent(pointerAt(c.pointer.x, c.pointer.y))) << c.what;
    EXPECT_EQ(screen.findDrawing("buttonF")->isHovered(), c.over) << c.what;
    EXPECT_FALSE(screen.handleEvent(pressAt(c.pointer.x, c.pointer.y))) << c.what;

    EXPECT_FALSE(screen.hasDrawing("buttonN")) << c.what;
    EXPECT_FALSE(ctx.getDrawing("buttonN")->isVisible()) << c.what;
    EXPECT_FALSE(screen.findDrawing("buttonF")->isVisible()) << c.what;
    EXPECT_TRUE(ctx.calls.empty()) << c.what;
}

// Two of the points also fix the edges of the hover area. For the drawing at (100, 100) with a
// size of 50 x 50, both (100, 100) and (150, 150) count as over it, so the far edge at 100 + 50 is
// included.
INSTANTIATE_TEST_SUITE_P(
    Flags, HiddenDrawingTest,
    ::testing::Values(HiddenCase{"swaps on hover, pointer over it", flagSwapOnHover, Point(120, 120), true},
                      HiddenCase{"swaps on leave, pointer off it", flagSwapOnLeave, Point(10, 10), false},
                      HiddenCase{"sound switch, pointer over it", flagToggleSound, Point(150, 150), true},
                      HiddenCase{"back button, pointer over it", flagBackToMenu, Point(100, 100), true},
                      HiddenCase{"start button highlight, pointer over it", flagStartGame | flagSwapOnLeave,
                                 Point(120, 120), true},
                      HiddenCase{"about button highlight, pointer over it", flagShowAbout | flagSwapOnLeave,
                                 Point(120, 120), true}));

TEST_F(ScreenTest, AddingANameThatIsAlreadyThereKeepsTheStoredDrawingAndSetsItsVisibility) {
    Drawing* stored = ctx.addDrawing("soundN", Point(1150, 10), 40, 40, flagToggleSound, true);
    Drawing* other = ctx.addDrawing("other", Point(0, 0), 10, 10, 0, true);
    Screen screen(&ctx);
    screen.addDrawing("soundN", stored, true);

    // The name is taken, so the drawing passed in is ignored and not even its visibility changes.
    // Only the stored drawing takes the new setting.
    screen.addDrawing("soundN", other, false);
    ASSERT_EQ(screen.findDrawing("soundN"), stored);
    EXPECT_FALSE(stored->isVisible());
    EXPECT_TRUE(other->isVisible());

    // A null drawing is accepted here because the name is already there and only the visibility is
    // used.
    screen.addDrawing("soundN", nullptr, true);
    EXPECT_EQ(screen.findDrawing("soundN"), stored);
    EXPECT_TRUE(stored->isVisible());
    EXPECT_EQ(screen.drawings().size(), 1u);
}

// The visibility given to addDrawing() wins over the one the drawing already had, in both
// directions.
TEST_F(ScreenTest, AddingANewNameStoresTheDrawingWithTheGivenVisibility) {
    Drawing* hidden = ctx.addDrawing("startF", Point(405, 263), 390, 80, flagSwapOnHover, false);
    Drawing* shown = ctx.addDrawing("startN", Point(399, 257), 402, 92, flagStartGame, true);
    Screen screen(&ctx);

    screen.addDrawing("startF", hidden, true);
    screen.addDrawing("startN", shown, false);

    EXPECT_EQ(screen.findDrawing("startF"), hidden);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ(screen.findDrawing("startN"), shown);
    EXPECT_FALSE(shown->isVisible());
}

TEST_F(ScreenTest, ResetSwapsAHoveredHighlightBackAndClearsItsHover) {
    ctx.addDrawing("aaabackgroundMenu", Point(0, 0), 1200, 600);
    ctx.place("aaabackgroundMenu", menuScreen, true);
    Screen* menu = menuWithStartButton();
    menu->handleEvent(pointerAt(500, 300));
    // Moved twice so that the highlight is not only shown but hovered, which gives reset() both a
    // swap and a flag to undo.
    menu->handleEvent(pointerAt(500, 300));
    ASSERT_TRUE(ctx.getDrawing("startN")->isHovered());

    // The pointer still rests on the button, so the swap back comes from the reset and not from a
    // movement.
    menu->reset();

    EXPECT_TRUE(menu->findDrawing("startF")->isVisible());
    EXPECT_FALSE(menu->findDrawing("startN")->isVisible());
    EXPECT_FALSE(menu->findDrawing("startN")->isHovered());
    EXPECT_FALSE(menu->findDrawing("aaabackgroundMenu")->isHovered());
    EXPECT_TRUE(ctx.calls.empty());

    // A second reset finds nothing to undo.
    menu->reset();
    EXPECT_TRUE(menu->findDrawing("startF")->isVisible());
    EXPECT_FALSE(menu->findDrawing("startN")->isVisible());
}

// Only highlights swap back; every other drawing keeps its picture but
// forgets the pointer.
TEST_F(ScreenTest, ResetClearsEveryHoverButSwapsOnlyHighlights) {
    ctx.addDrawing("soundN", Point(1150, 10), 40, 40, flagToggleSound);
    ctx.addDrawing("soundF", Point(1150, 10), 40, 40, flagToggleSound);
    // Hidden, so the pointer moving over it sets its hover flag without a swap. Its twin "startN"
    // is not registered in this test, and an attempt to swap it would fail.
    ctx.addDrawing("startF", Point(1150, 10), 40, 40, flagSwapOnHover, false);
    ctx.place("soundN", aboutScreen, true);
    ctx.place("startF", aboutScreen, false);
    Screen* about = ctx.getScreen(aboutScreen);
    about->handleEvent(pointerAt(1160, 20));
    ASSERT_TRUE(about->findDrawing("soundN")->isHovered());

    about->reset();

    EXPECT_TRUE(about->findDrawing("soundN")->isVisible());
    EXPECT_FALSE(about->findDrawing("soundN")->isHovered());
    EXPECT_FALSE(about->findDrawing("startF")->isHovered());
    EXPECT_FALSE(about->hasDrawing("soundF"));
    EXPECT_FALSE(about->hasDrawing("startN"));
}

// The back button stands on the about and the play screen as one drawing.
// Clicked on the about screen, it must not act again when the play screen
// comes and the player presses without moving the pointer.
TEST_F(ScreenTest, APressActsOnlyWhereThePointerWasSeenOnTheCurrentScreen) {
    ctx.addDrawing("zback", Point(20, 10), 50, 50, flagBackToMenu);
    ctx.place("zback", aboutScreen, true);
    ctx.place("zback", playScreen, true);
    Screen* about = ctx.getScreen(aboutScreen);
    Screen* play = ctx.getScreen(playScreen);
    about->handleEvent(pointerAt(40, 30));
    about->handleEvent(pressAt(40, 30));
    ASSERT_EQ(ctx.calls, (std::vector<std::string>{"showScreen 0"}));
    // Both screens hold the same drawing, and with it the same hover flag. This call clears the
    // flag; without it, the press on the play screen below would act on the back button.
    about->reset();  // the application leaves the about screen
    ctx.calls.clear();

    play->handleEvent(pressAt(500, 300));
    EXPECT_TRUE(ctx.calls.empty()) << "the press reached a button the pointer is not over";

    play->handleEvent(pointerAt(40, 30));
    play->handleEvent(pressAt(40, 30));
    EXPECT_EQ(ctx.calls, (std::vector<std::string>{"showScreen 0"})) << "the button works where the pointer is";
}

// The parameter is the type of the event sent.
class OtherEventTest : public ScreenTest, public ::testing::WithParamInterface<ALLEGRO_EVENT_TYPE> {};

// The pointer rests on the sound switch, and the event's mouse fields point
// at the start button: neither a move nor a press may come of it.
TEST_P(OtherEventTest, EventsOtherThanPointerMovementAndPressChangeNothing) {
    ctx.addDrawing("soundN", Point(1150, 10), 40, 40, flagToggleSound);
    ctx.addDrawing("soundF", Point(1150, 10), 40, 40, flagToggleSound);
    ctx.place("soundN", menuScreen, true);
    Screen* menu = menuWithStartButton();
    menu->handleEvent(pointerAt(1160, 20));
    ASSERT_TRUE(ctx.getDrawing("soundN")->isHovered());

    // The event carries the start button's coordinates. Treated as a movement, it would swap in
    // "startN" and move the hover; treated as a press, it would toggle the sound under the
    // pointer.
    EXPECT_FALSE(menu->handleEvent(mouseEvent(GetParam(), 500, 300)));

    EXPECT_TRUE(ctx.calls.empty());
    EXPECT_TRUE(menu->findDrawing("soundN")->isVisible());
    EXPECT_TRUE(menu->findDrawing("soundN")->isHovered());
    EXPECT_TRUE(menu->findDrawing("startF")->isVisible());
    EXPECT_FALSE(menu->findDrawing("startF")->isHovered());
    EXPECT_FALSE(menu->hasDrawing("startN"));
    EXPECT_FALSE(menu->hasDrawing("soundF"));
}

// Some of these are mouse events too: a button release, a warp, and the pointer entering or
// leaving the window. They must not pass for a movement or a press.
INSTANTIATE_TEST_SUITE_P(Types, OtherEventTest,
                         ::testing::Values(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_EVENT_KEY_UP, ALLEGRO_EVENT_KEY_CHAR,
                                           ALLEGRO_EVENT_TIMER, ALLEGRO_EVENT_MOUSE_BUTTON_UP,
                                           ALLEGRO_EVENT_MOUSE_WARPED, ALLEGRO_EVENT_MOUSE_ENTER_DISPLAY,
                                           ALLEGRO_EVENT_MOUSE_LEAVE_DISPLAY, ALLEGRO_EVENT_DISPLAY_CLOSE));

struct TwinCase {
    const char* name;
    const char* twin;
};

class TwinNameTest : public ::testing::TestWithParam<TwinCase> {};

// twinName() is called without a context or a screen, as it works on the name alone.
TEST_P(TwinNameTest, OnlyAFinalFOrNIsExchanged) {
    EXPECT_EQ(IContext::twinName(GetParam().name), GetParam().twin);
}

// Only the last character counts and only as a capital: "NF" becomes "NN", while "startf" and
// "Fzback" stay as they are. A name without such an ending is its own twin, and so is the empty
// name.
INSTANTIATE_TEST_SUITE_P(Names, TwinNameTest,
                         ::testing::Values(TwinCase{"startF", "startN"}, TwinCase{"soundN", "soundF"},
                                           TwinCase{"sliderNode3N", "sliderNode3F"}, TwinCase{"zback", "zback"},
                                           TwinCase{"", ""}, TwinCase{"NF", "NN"}, TwinCase{"FN", "FF"},
                                           TwinCase{"F", "N"}, TwinCase{"N", "F"}, TwinCase{"startf", "startf"},
                                           TwinCase{"Fzback", "Fzback"}));

// Screen::draw paints onto the current target; the tests give it a small
// memory bitmap, prefilled white so that the screen's own clearing shows.
class ScreenDrawTest : public ScreenTest {
protected:
    // Members are initialised in the order of their declaration, so the old target is read before
    // the new bitmap is made. Keep "previous" declared before "target".
    ScreenDrawTest() : previous(al_get_target_bitmap()), target(test::makeBitmap(40, 20)) {
        al_set_target_bitmap(target);
        al_clear_to_color(al_map_rgb(255, 255, 255));
    }

    ~ScreenDrawTest() override {
        // The old target goes back first, so the bitmap is no longer in use as the target when it
        // is destroyed.
        al_set_target_bitmap(previous);
        al_destroy_bitmap(target);
    }

    // Registers a drawing and fills its bitmap with one colour. Allegro clears whatever bitmap is
    // the current target, so the target is switched to the drawing's bitmap and then back, ready
    // for Screen::draw().
    Drawing* painted(const std::string& name, Point position, int width, int height, ALLEGRO_COLOR colour,
                     bool visible = true) {
        Drawing* drawing = ctx.addDrawing(name, position, width, height, 0, visible);
        al_set_target_bitmap(drawing->getBitmap());
        al_clear_to_color(colour);
        al_set_target_bitmap(target);
        return drawing;
    }

    // Names the colour of one target pixel so that a failed check reads as "red" against "black".
    // Only exact values get a name; any blended colour comes out as its three numbers.
    std::string colourAt(int x, int y) {
        unsigned char r, g, b;
        al_unmap_rgb(al_get_pixel(target, x, y), &r, &g, &b);
        if (r == 255 && g == 0 && b == 0) return "red";
        if (r == 0 && g == 0 && b == 255) return "blue";
        if (r == 0 && g == 255 && b == 0) return "green";
        if (r == 0 && g == 0 && b == 0) return "black";
        if (r == 255 && g == 255 && b == 255) return "white";
        return "rgb(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ")";
    }

    const ALLEGRO_COLOR red = al_map_rgb(255, 0, 0);
    const ALLEGRO_COLOR blue = al_map_rgb(0, 0, 255);
    const ALLEGRO_COLOR green = al_map_rgb(0, 255, 0);
    ALLEGRO_BITMAP* previous;
    ALLEGRO_BITMAP* target;
};

TEST_F(ScreenDrawTest, ALaterNameIsDrawnOverAnEarlierOneOnAClearedWindow) {
    Screen screen(&ctx);
    // "b" is added first but must be drawn last, since names set the order and not the sequence of
    // adding.
    screen.addDrawing("b", painted("b", Point(0, 0), 10, 10, red), true);
    screen.addDrawing("a", painted("a", Point(0, 0), 30, 10, blue), true);

    screen.draw();

    EXPECT_EQ(colourAt(5, 5), "red");
    EXPECT_EQ(colourAt(20, 5), "blue");
    // No drawing covers this point. It was white before, so black shows that draw() cleared the
    // target.
    EXPECT_EQ(colourAt(35, 15), "black");
}

TEST_F(ScreenDrawTest, HiddenAndReleasedDrawingsAreNotDrawn) {
    Screen screen(&ctx);
    screen.addDrawing("a", painted("a", Point(0, 0), 30, 10, blue), true);
    screen.addDrawing("b", painted("b", Point(0, 0), 10, 10, red), false);

    screen.draw();
    EXPECT_EQ(colourAt(5, 5), "blue");

    // The cast is needed because findDrawing() returns the general IDrawing. The drawing stays on
    // the screen and stays visible after its release, so draw() itself has to skip it.
    static_cast<Drawing*>(screen.findDrawing("a"))->release();
    screen.draw();
    // With "a" released and "b" hidden, only the cleared background is left. The blue of the first
    // draw must be gone as well.
    EXPECT_EQ(colourAt(5, 5), "black");
    EXPECT_EQ(colourAt(20, 5), "black");
}

TEST_F(ScreenDrawTest, AVisibleComposedDrawingDrawsItsPartsEvenWhenTheyAreHidden) {
    Drawing* crane = painted("craneGreenComp", Point(0, 0), 10, 10, green, false);
    Drawing* wagon = painted("wagon0", Point(20, 0), 10, 10, red, false);
    ComposedDrawing* composed = ctx.addComposed("craneComposing");
    // The parts are set directly and both are hidden. The composed drawing's own visibility
    // decides for them, so they appear even so.
    composed->setChildren(crane, wagon);
    Screen screen(&ctx);
    screen.addDrawing("craneComposing", composed, true);
    // The crane is also on the screen by itself, hidden. The green pixel below can therefore come
    // only from the composed drawing.
    screen.addDrawing("craneGreenComp", crane, false);

    screen.draw();

    EXPECT_EQ(colourAt(5, 5), "green");
    EXPECT_EQ(colourAt(25, 5), "red");
    EXPECT_EQ(colourAt(15, 5), "black");
}

TEST_F(ScreenDrawTest, AHiddenComposedDrawingDrawsNeitherPart) {
    Drawing* crane = painted("craneGreenComp", Point(0, 0), 10, 10, green, true);
    Drawing* wagon = painted("wagon0", Point(20, 0), 10, 10, red, true);
    ComposedDrawing* composed = ctx.addComposed("craneComposing");
    composed->setChildren(crane, wagon);
    Screen screen(&ctx);
    // The parts are visible but not on the screen themselves, so only the composed drawing could
    // paint them, and it is hidden.
    screen.addDrawing("craneComposing", composed, false);

    screen.draw();

    EXPECT_EQ(colourAt(5, 5), "black");
    EXPECT_EQ(colourAt(25, 5), "black");
}

// A plain part is drawn whatever its own visibility, but a part that is itself composed is drawn
// only while it is visible.
TEST_F(ScreenDrawTest, AComposedPartOfAComposedDrawingKeepsItsOwnVisibility) {
    Drawing* crane = painted("craneGreenComp", Point(0, 0), 10, 10, green, false);
    Drawing* wagon = painted("wagon0", Point(20, 0), 10, 10, red, true);
    ComposedDrawing* inner = ctx.addComposed("inner");
    // The second part may be null; the composition then draws just the wagon.
    inner->setChildren(wagon, nullptr);
    ComposedDrawing* outer = ctx.addComposed("outer");
    outer->setChildren(crane, inner);
    Screen screen(&ctx);
    screen.addDrawing("outer", outer, true);

    // Hiding "inner" removes the wagon although the wagon itself is visible, while the hidden
    // crane is still drawn by "outer". So the pixel at x = 5 is green and the one at x = 25 is
    // black.
    inner->setVisible(false);
    screen.draw();
    EXPECT_EQ(colourAt(5, 5), "green");
    EXPECT_EQ(colourAt(25, 5), "black");

    inner->setVisible(true);
    screen.draw();
    EXPECT_EQ(colourAt(25, 5), "red");
}

}  // namespace
}  // namespace kelvo
