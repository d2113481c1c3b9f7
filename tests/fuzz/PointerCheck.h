#pragma once

#include <string>

#include <allegro5/allegro.h>

#include "draw/Point.h"
#include "fuzz/Violation.h"

namespace kelvo {
class IDrawing;
class Screen;
}  // namespace kelvo

namespace kelvo::test {

// The game's picture, which the window shows scaled between bars.
constexpr int pictureWidth = 1200;
constexpr int pictureHeight = 600;

// Whether a place of the picture lies in a drawing's hover area, which takes
// both edges in, as Drawing::updateHover does.
bool inHoverArea(IDrawing* drawing, Point place);

// The button that a drawing is the lit picture of, the keyboard's highlight
// of a button without a highlighted twin; empty for any other drawing.
std::string buttonLitBy(const std::string& name);
// The picture that shows the keyboard's focus on a screen: the focused
// button's highlighted twin, or its lit picture; empty without a focus.
std::string keyboardHighlight(const Screen* screen);

// Where the window stands on the desktop and how big it is: together they
// decide which place of the picture lies under a place of the desktop.
struct WindowMapping {
    Point position;
    int width = 0;
    int height = 0;

    static WindowMapping of(ALLEGRO_DISPLAY* display);
    // The place of the picture under a place of the desktop, as the
    // window's letterbox maps it: Letterbox::offPicture on a bar or beyond
    // the window's edge.
    Point toPicture(Point desktop) const;

    bool operator==(const WindowMapping& other) const;
    bool operator!=(const WindowMapping& other) const { return !(*this == other); }
};

// The pointer stays where it is on the desktop whatever the window does:
// its desktop place is the window's position at the time of a pointer event
// plus the event's place in the window, and its current place in the
// picture is that desktop place seen through the window as it stands now.
// On a bar or beyond the window it is over nothing. The keyboard's focus
// shows its own highlight (see keyboardHighlight). Three rules hold:
//
//   press-elsewhere      a press that acts acts through a button whose hover
//                        area (its picture, both edges included) holds the
//                        pointer's current place in the picture;
//   highlight-elsewhere  once the pointer has settled on a screen, every
//                        highlighted button showing there holds that place
//                        in its hover area, but for the keyboard's highlight;
//   highlight-twice      a screen shows at most one highlight at a time,
//                        the pointer's and the keyboard's together.
//
// A movement's walk over a screen's drawings stops at the first button it
// swaps for its twin, so a highlight may lag behind a pointer that jumps,
// and a press may then find no button. At a place that stays put each
// button swaps at most once, so the walk goes all the way at the latest on
// the movement after as many as the screen has buttons with a highlight.
// The pointer has settled on a screen once that screen has handled that
// many movements plus one in a row, all to the pointer's desktop place with
// the window unchanged (other events may come between them). It stays
// settled through later changes of the window, after which the application
// judges the pointer anew at its desktop place, until it moves elsewhere or
// another screen shows.
class PointerCheck {
public:
    // A pointer event as the application is about to handle it, in the
    // window as it stands.
    void beforeEvent(const Screen* screen, const ALLEGRO_EVENT& event, const WindowMapping& window);
    // The pointer's current place in the picture.
    Point place(const WindowMapping& window) const;

    void checkPress(IDrawing* acting, const char* name, const WindowMapping& window, Violations& found) const;
    void checkHighlights(const Screen* current, const WindowMapping& window, Violations& found);

private:
    static int highlightedButtons(const Screen* screen);
    bool settled(const Screen* current);

    bool known = false;
    Point desktop;
    // The movements in a row that one screen handled at one desktop place
    // with the window unchanged.
    const Screen* stillOn = nullptr;
    Point stillAt;
    WindowMapping stillThrough;
    int stillMoves = 0;
};

}  // namespace kelvo::test
