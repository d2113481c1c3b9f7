#include "app/GameWindow.h"

#include <cstdio>
#include <string>

#include "app/SettingsFile.h"
#include "draw/Drawing.h"

namespace kelvo {

namespace {

std::string describe(const WindowSettings& settings) {
    if (settings.fullscreen) {
        return "a fullscreen window";
    }
    return "a " + std::to_string(settings.width) + "x" + std::to_string(settings.height) + " window";
}

// Allegro's values of its vsync option: 1 asks for the wait, 2 for none.
constexpr int vsyncOn = 1;

}  // namespace

bool GameWindow::open() {
    if (create(window)) {
        return true;
    }
    const WindowSettings fallback;
    if (window == fallback) {
        return false;
    }
    std::fprintf(stderr, "movra: %s cannot be opened; opening %s instead\n", describe(window).c_str(),
                 describe(fallback).c_str());
    window = fallback;
    return create(window);
}

bool GameWindow::create(const WindowSettings& settings) {
    // A frame is drawn only when it changes, so the window must say when it
    // has lost its picture.
    al_set_new_display_flags(ALLEGRO_RESIZABLE | ALLEGRO_GENERATE_EXPOSE_EVENTS |
                             (settings.fullscreen ? ALLEGRO_FULLSCREEN_WINDOW : ALLEGRO_WINDOWED));
    // The flip is asked to wait for the screen's refresh, where the driver
    // lets it: a frame flipped between two refreshes would tear across the
    // moving crane, and on a 60 Hz screen half the frames of the 120 Hz
    // ticks would never be seen. The wait costs the game nothing, since it
    // steps once for every tick, however many ticks one frame shows; so
    // only a suggestion, and whatever the driver or the player decides
    // keeps the same pace.
    al_set_new_display_option(ALLEGRO_VSYNC, vsyncOn, ALLEGRO_SUGGEST);
    display = al_create_display(settings.width, settings.height);
    if (!display) {
        return false;
    }
    // A window kept within the sizes the settings file accepts is always
    // read back as it was written.
    al_set_window_constraints(display, SettingsFile::minWidth, SettingsFile::minHeight, 0, 0);
    al_apply_window_constraints(display, true);
    pointerSeenIn = place();
    return true;
}

void GameWindow::close() {
    if (display) {
        al_destroy_display(display);
        display = nullptr;
    }
}

WindowSettings GameWindow::getSettings() const {
    WindowSettings now = window;
    if (display && !window.fullscreen) {
        now.width = al_get_display_width(display);
        now.height = al_get_display_height(display);
    }
    return now;
}

void GameWindow::handle(const ALLEGRO_EVENT& event) {
    switch (event.type) {
        case ALLEGRO_EVENT_DISPLAY_RESIZE:
            al_acknowledge_resize(display);
            stale = true;
            break;
        case ALLEGRO_EVENT_DISPLAY_EXPOSE:
        case ALLEGRO_EVENT_DISPLAY_SWITCH_IN:
            stale = true;
            break;
        case ALLEGRO_EVENT_KEY_CHAR:
            if (isFullscreenKey(event)) {
                toggleFullscreen();
            }
            break;
        default:
            break;
    }
}

bool GameWindow::isFullscreenKey(const ALLEGRO_EVENT& event) const {
    if (event.keyboard.repeat) {
        return false;
    }
    return event.keyboard.keycode == ALLEGRO_KEY_F11 ||
           (event.keyboard.keycode == ALLEGRO_KEY_ENTER && (event.keyboard.modifiers & ALLEGRO_KEYMOD_ALT));
}

// The size from before fullscreen is kept, as the one to remember; the
// window manager gives it back when fullscreen ends.
void GameWindow::toggleFullscreen() {
    const WindowSettings before = getSettings();
    if (!al_set_display_flag(display, ALLEGRO_FULLSCREEN_WINDOW, !before.fullscreen)) {
        return;
    }
    window = before;
    window.fullscreen = !before.fullscreen;
    stale = true;
}

GameWindow::Place GameWindow::place() const {
    Place now;
    al_get_window_position(display, &now.x, &now.y);
    now.width = al_get_display_width(display);
    now.height = al_get_display_height(display);
    return now;
}

Letterbox GameWindow::fit() const {
    return Letterbox(pictureWidth, pictureHeight, al_get_display_width(display), al_get_display_height(display));
}

ALLEGRO_EVENT GameWindow::toPicture(const ALLEGRO_EVENT& event) {
    ALLEGRO_EVENT mapped = event;
    switch (event.type) {
        case ALLEGRO_EVENT_MOUSE_AXES:
        case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN:
        case ALLEGRO_EVENT_MOUSE_BUTTON_UP:
        case ALLEGRO_EVENT_MOUSE_WARPED:
        case ALLEGRO_EVENT_MOUSE_ENTER_DISPLAY:
        case ALLEGRO_EVENT_MOUSE_LEAVE_DISPLAY: {
            notePointer(event);
            const Point at = fit().toPicture(event.mouse.x, event.mouse.y);
            mapped.mouse.x = at.x;
            mapped.mouse.y = at.y;
            break;
        }
        default:
            break;
    }
    return mapped;
}

// The pointer's place is kept on the desktop, where it stays while the
// window changes around it. One that left the window is nowhere in it.
void GameWindow::notePointer(const ALLEGRO_EVENT& event) {
    pointerSeenIn = place();
    if (event.type == ALLEGRO_EVENT_MOUSE_LEAVE_DISPLAY) {
        pointerOnDesktop.reset();
    } else {
        pointerOnDesktop = Point(pointerSeenIn.x + event.mouse.x, pointerSeenIn.y + event.mouse.y);
    }
}

// A resize, a fullscreen switch or a move brings another part of the
// picture under a pointer that stands still, and the window system need not
// say so. Hover must follow, or a press would act on a button the pointer
// has left.
std::optional<ALLEGRO_EVENT> GameWindow::pointerAfterChange() {
    const Place now = place();
    if (now == pointerSeenIn) {
        return std::nullopt;
    }
    pointerSeenIn = now;
    const Point at = pointerOnDesktop ? fit().toPicture(pointerOnDesktop->x - now.x, pointerOnDesktop->y - now.y)
                                      : Letterbox::offPicture;
    ALLEGRO_EVENT moved{};
    moved.mouse.type = ALLEGRO_EVENT_MOUSE_AXES;
    moved.mouse.display = display;
    moved.mouse.timestamp = al_get_time();
    moved.mouse.x = at.x;
    moved.mouse.y = at.y;
    return moved;
}

bool GameWindow::lostFrame() const {
    return stale || al_get_display_width(display) != shownWidth || al_get_display_height(display) != shownHeight;
}

// Black bars where the window is wider or taller than the picture; the
// picture itself is scaled and clipped to its place.
void GameWindow::beginFrame(const std::vector<std::unique_ptr<Drawing>>& pictures) {
    al_clear_to_color(al_map_rgb(0, 0, 0));
    const Letterbox box = fit();
    smoothPictures(box.scale() != 1.0f, pictures);
    box.drawIntoPicture();
}

void GameWindow::endFrame() {
    fit().drawIntoWindow();
    al_flip_display();
    shownWidth = al_get_display_width(display);
    shownHeight = al_get_display_height(display);
    stale = false;
}

// Linear filtering smooths scaled pictures, but a software renderer pays
// for it even at their own size, so pictures are filtered only while the
// window scales them. Each picture is converted in place, on the rare
// redraw at which the scale starts or stops being 1.
void GameWindow::smoothPictures(bool smooth, const std::vector<std::unique_ptr<Drawing>>& pictures) {
    if (smooth == picturesSmooth) {
        return;
    }
    picturesSmooth = smooth;
    const int linear = ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR;
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(smooth ? flags | linear : flags & ~linear);
    for (const auto& picture : pictures) {
        if (ALLEGRO_BITMAP* bitmap = picture->getBitmap()) {
            al_convert_bitmap(bitmap);
        }
    }
    al_set_new_bitmap_flags(flags);
}

}  // namespace kelvo
