/*
 * Follows the pointer by its place on the desktop and reports presses and highlights that disagree
 * with it. beforeEvent works out that place from pointer events and counts the movements that
 * repeat it; place maps it back through the window the caller passes. Both checks append to the
 * caller's list. checkHighlights relies on settled, which reads the count and may also end it, so
 * checks and events must come in the order they happened.
 */
#include "fuzz/PointerCheck.h"

#include <string>

#include "draw/DrawingFlag.h"
#include "draw/IDrawing.h"
#include "draw/Letterbox.h"
#include "screens/IContext.h"
#include "screens/KeyboardFocus.h"
#include "screens/Screen.h"

namespace kelvo::test {

namespace {

bool isPointerEvent(const ALLEGRO_EVENT& event) {
    // Entering or leaving the display also gives mouse events in Allegro, but they do not count
    // here, so the last place stands.
    return event.type == ALLEGRO_EVENT_MOUSE_AXES || event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN ||
           event.type == ALLEGRO_EVENT_MOUSE_BUTTON_UP;
}

std::string where(Point place, Point desktop) {
    const std::string inPicture = place == Letterbox::offPicture
                                      ? std::string("off the picture")
                                      : "at " + std::to_string(place.x) + "," + std::to_string(place.y) + " of the picture";
    return inPicture + " (" + std::to_string(desktop.x) + "," + std::to_string(desktop.y) + " on the desktop)";
}

}  // namespace

bool inHoverArea(IDrawing* drawing, Point place) {
    const Point p = drawing->getPosition();
    // A drawing at x 100 that is 50 wide takes 100 through 150, so drawings that touch share an
    // edge.
    return p.x <= place.x && place.x <= p.x + drawing->getWidth() && p.y <= place.y &&
           place.y <= p.y + drawing->getHeight();
}

std::string buttonLitBy(const std::string& name) {
    // The lit picture's name is its button's with a suffix.
    const std::string suffix = KeyboardFocus::litName("");
    // For a name shorter than the suffix this wraps round to a huge value; the size test below
    // comes first, so compare and substr never get it.
    const std::size_t length = name.size() - suffix.size();
    const bool lit = name.size() > suffix.size() && name.compare(length, suffix.size(), suffix) == 0;
    return lit ? name.substr(0, length) : "";
}

std::string keyboardHighlight(const Screen* screen) {
    const std::string& focused = screen->getFocused();
    if (focused.empty()) {
        return "";
    }
    IDrawing* button = screen->findDrawing(focused);
    const bool hasTwin = button && (button->getFlags() & flagSwapOnHover);
    return hasTwin ? IContext::twinName(focused) : KeyboardFocus::litName(focused);
}

WindowMapping WindowMapping::of(ALLEGRO_DISPLAY* display) {
    WindowMapping window;
    al_get_window_position(display, &window.position.x, &window.position.y);
    window.width = al_get_display_width(display);
    window.height = al_get_display_height(display);
    return window;
}

Point WindowMapping::toPicture(Point desktop) const {
    const Letterbox fit(pictureWidth, pictureHeight, width, height);
    return fit.toPicture(desktop.x - position.x, desktop.y - position.y);
}

bool WindowMapping::operator==(const WindowMapping& other) const {
    return position == other.position && width == other.width && height == other.height;
}

void PointerCheck::beforeEvent(const Screen* screen, const ALLEGRO_EVENT& event, const WindowMapping& window) {
    if (!isPointerEvent(event)) {
        return;
    }
    known = true;
    // The event is a union, so its mouse part may be read only after the test above. A window at
    // 300,200 and an event at 50,40 give 350,240.
    desktop = Point(window.position.x + event.mouse.x, window.position.y + event.mouse.y);
    // A button event moves the place but leaves the run alone; settled answers false while the two
    // places differ.
    if (event.type != ALLEGRO_EVENT_MOUSE_AXES) {
        return;
    }
    if (screen == stillOn && desktop == stillAt && window == stillThrough) {
        ++stillMoves;
        return;
    }
    stillOn = screen;
    stillAt = desktop;
    stillThrough = window;
    stillMoves = 1;
}

Point PointerCheck::place(const WindowMapping& window) const {
    return known ? window.toPicture(desktop) : Letterbox::offPicture;
}

void PointerCheck::checkPress(IDrawing* acting, const char* name, const WindowMapping& window,
                              Violations& found) const {
    const Point at = place(window);
    // A press without a drawing is reported too, and name goes into the message, so it must not be
    // null.
    if (acting && inHoverArea(acting, at)) {
        return;
    }
    found.push_back({"press-elsewhere", std::string("a press acted through ") + name + ", but the pointer is " +
                                            where(at, desktop)});
}

void PointerCheck::checkHighlights(const Screen* current, const WindowMapping& window, Violations& found) {
    const std::string keyboards = keyboardHighlight(current);
    std::string showing;
    int shown = 0;
    for (const auto& [name, drawing] : current->drawings()) {
        if (drawing->isVisible() && ((drawing->getFlags() & flagSwapOnLeave) || !buttonLitBy(name).empty())) {
            showing += (shown++ > 0 ? ", " : "") + name;
        }
    }
    // This rule holds for an unsettled pointer too, so it comes before the early return.
    if (shown > 1) {
        found.push_back({"highlight-twice", "the screen shows " + std::to_string(shown) + " highlights: " + showing +
                                                (keyboards.empty() ? "" : "; the keyboard's is " + keyboards)});
    }
    if (!settled(current)) {
        return;
    }
    const Point at = place(window);
    for (const auto& [name, drawing] : current->drawings()) {
        if (drawing->isVisible() && (drawing->getFlags() & flagSwapOnLeave) && name != keyboards &&
            !inHoverArea(drawing, at)) {
            const std::string focus = keyboards.empty() ? "nowhere" : "on " + current->getFocused();
            found.push_back({"highlight-elsewhere", name + " shows its highlight, but the settled pointer is " +
                                                        where(at, desktop) + " and the keyboard's focus is " + focus});
        }
    }
}

int PointerCheck::highlightedButtons(const Screen* screen) {
    int count = 0;
    for (const auto& [name, drawing] : screen->drawings()) {
        // Hidden drawings count too, which can only raise the number of movements that settled
        // asks for.
        count += (drawing->getFlags() & flagSwapOnHover) != 0;
    }
    return count;
}

// A run of movements ends for good when another screen shows.
bool PointerCheck::settled(const Screen* current) {
    if (current != stillOn) {
        // No real screen equals null, so even after a return to the old screen the count starts
        // again at 1.
        stillOn = nullptr;
        return false;
    }
    // With three such buttons the fourth movement is the first to settle; with none, the first one
    // is enough.
    return desktop == stillAt && stillMoves > highlightedButtons(current);
}

}  // namespace kelvo::test
