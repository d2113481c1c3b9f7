#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "draw/Letterbox.h"
#include "screens/ScreenId.h"
#include "support/AppEvents.h"
#include "support/GameFixture.h"

// The window may change under a pointer that stands still: resized or
// moved, with or without a word from the window system. The pointer stays
// where it is on the desktop, so another part of the picture now lies under
// it, and what lights up and what a press does must follow. Fullscreen needs
// a window manager and is tried through the real window.

namespace kelvo {
namespace {

class WindowTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!HasFatalFailure()) {
            frame(3);
        }
    }

    // Where the pointer stands in the picture, for a pointer at the given
    // place of the desktop.
    Point inPicture(Point onDesktop) {
        ALLEGRO_DISPLAY* display = gui.getDisplay();
        int x = 0;
        int y = 0;
        al_get_window_position(display, &x, &y);
        const Letterbox fit(GameWindow::pictureWidth, GameWindow::pictureHeight, al_get_display_width(display), al_get_display_height(display));
        return fit.toPicture(onDesktop.x - x, onDesktop.y - y);
    }

    Point desktopPlaceOf(Point inWindow) {
        int x = 0;
        int y = 0;
        al_get_window_position(gui.getDisplay(), &x, &y);
        return Point(x + inWindow.x, y + inWindow.y);
    }

    bool covers(const std::string& name, Point at) {
        IDrawing* button = drawing(name);
        const Point corner = button->getPosition();
        return at.x >= corner.x && at.x <= corner.x + button->getWidth() && at.y >= corner.y &&
               at.y <= corner.y + button->getHeight();
    }

    // The window's events are handled as the loop handles them, and the
    // next frame drawn.
    void settle() {
        frame(2);
        al_rest(0.05);
        frame(2);
    }
};

// The pointer rests on Start, lit; the window changes; a press where the
// pointer stands acts only if Start is under it now.
TEST_F(WindowTest, APressActsOnlyOnWhatIsUnderThePointerAfterTheWindowChanges) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"a resize", [&] { ASSERT_TRUE(al_resize_display(gui.getDisplay(), 800, 400)); }},
        {"a resize nobody reports",
         [&] {
             ASSERT_TRUE(al_resize_display(gui.getDisplay(), 1700, 700));
             al_rest(0.1);
             al_flush_event_queue(gui.getEventQueue());
             al_acknowledge_resize(gui.getDisplay());
         }},
        {"a move", [&] {
             int x = 0;
             int y = 0;
             al_get_window_position(gui.getDisplay(), &x, &y);
             al_set_window_position(gui.getDisplay(), x + 150, y + 90);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        gui.showScreen(menuScreen);
        settle();
        IDrawing* start = drawing("startF");
        const Point startCentre(start->getPosition().x + start->getWidth() / 2,
                                start->getPosition().y + start->getHeight() / 2);
        const Letterbox before(GameWindow::pictureWidth, GameWindow::pictureHeight, al_get_display_width(gui.getDisplay()),
                               al_get_display_height(gui.getDisplay()));
        // The window point that shows Start's centre.
        const Point inWindow(static_cast<int>(before.left() + (startCentre.x + 0.5f) * before.scale()),
                             static_cast<int>(before.top() + (startCentre.y + 0.5f) * before.scale()));
        gui.dispatch(test::appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_AXES, inWindow.x, inWindow.y));
        gui.dispatch(test::appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_AXES, inWindow.x, inWindow.y));
        ASSERT_TRUE(shows(menuScreen, "startN")) << "Start did not light up under the pointer";
        const Point onDesktop = desktopPlaceOf(inWindow);

        change.make();
        settle();

        const Point now = inPicture(onDesktop);
        const bool underPointer = covers("startF", now);
        EXPECT_EQ(shows(menuScreen, "startN"), underPointer)
            << "the pointer stands at " << now.x << "," << now.y << " in the picture";
        int x = 0;
        int y = 0;
        al_get_window_position(gui.getDisplay(), &x, &y);
        gui.dispatch(test::appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, onDesktop.x - x, onDesktop.y - y));
        // The Day button, right of About, starts a game as well.
        EXPECT_EQ(onScreen(transitionScreen), underPointer || covers("dayF", now))
            << "a press where the pointer stands";
    }
}

}  // namespace
}  // namespace kelvo
