/*
 * Reads the game window's pixels in two ways and tells where they differ. One picture is fetched
 * from the X server over a separate connection, the other is painted afresh into the back buffer
 * and read from there without a flip. Both are stored row by row with the top byte masked off, so
 * they can be compared number by number. A read that fails gives a 0x0 picture with no pixels.
 */
#include "support/WindowPicture.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <allegro5/allegro.h>
#include <allegro5/allegro_x.h>

#include "app/KelvoGUI.h"
#include "draw/Letterbox.h"
#include "draw/WindowPainter.h"
#include "screens/Screen.h"

namespace kelvo::test {

namespace {

// A connection of the test's own, as a screenshot tool has.
Display* server() {
    // Opened on the first call and reused by later ones; a failed open stays null for the whole
    // run.
    static Display* connection = XOpenDisplay(nullptr);
    return connection;
}

}  // namespace

bool WindowPicture::operator==(const WindowPicture& other) const {
    // Two failed reads count as equal, since both are 0x0 and empty.
    return width == other.width && height == other.height && pixels == other.pixels;
}

WindowPicture shownInWindow(const KelvoGUI& gui) {
    WindowPicture shown;
    Display* x = server();
    if (!x) {
        return shown;
    }
    XSync(x, False);
    ALLEGRO_DISPLAY* display = gui.getDisplay();
    const int width = al_get_display_width(display);
    const int height = al_get_display_height(display);
    XImage* image = XGetImage(x, al_get_x_window_id(display), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) {
        return shown;
    }
    shown.width = width;
    shown.height = height;
    shown.pixels.reserve(static_cast<std::size_t>(width) * height);
    // A 24-bit screen holds each pixel in 32 bits; read them straight,
    // which is many times quicker than asking for them one by one.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
                        image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by bytes_per_line, because the server may pad them beyond width pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<long>(y) * image->bytes_per_line);
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = direct ? row[x] : XGetPixel(image, x, y);
            shown.pixels.push_back(static_cast<std::uint32_t>(pixel & 0xffffff));
        }
    }
    // Frees the pixel data along with the image, so row pointers end here.
    XDestroyImage(image);
    return shown;
}

WindowPicture freshRedraw(KelvoGUI& gui) {
    ALLEGRO_DISPLAY* display = gui.getDisplay();
    const int width = al_get_display_width(display);
    const int height = al_get_display_height(display);
    al_set_target_backbuffer(display);
    // Clears what earlier frames left, which would otherwise show wherever the redraw paints
    // nothing.
    al_clear_to_color(al_map_rgb(0, 0, 0));
    const Letterbox fit(GameWindow::pictureWidth, GameWindow::pictureHeight, width, height);
    fit.drawIntoPicture();
    WindowPainter window;
    gui.getCurrentScreen()->paint(window);
    fit.drawIntoWindow();

    WindowPicture fresh;
    // The requested format puts red, green and blue in the low 24 bits, whatever the buffer's own
    // format.
    ALLEGRO_LOCKED_REGION* locked =
        al_lock_bitmap(al_get_backbuffer(display), ALLEGRO_PIXEL_FORMAT_ARGB_8888, ALLEGRO_LOCK_READONLY);
    if (!locked) {
        return fresh;
    }
    fresh.width = width;
    fresh.height = height;
    fresh.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // The pitch can be negative when rows are stored bottom up, so the offset must stay
        // signed.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(locked->data) +
                                                                 static_cast<long>(y) * locked->pitch);
        for (int x = 0; x < width; ++x) {
            fresh.pixels.push_back(row[x] & 0xffffff);
        }
    }
    al_unlock_bitmap(al_get_backbuffer(display));
    return fresh;
}

std::string pictureDifference(const WindowPicture& shown, const WindowPicture& expected) {
    // Equal sizes let one index serve both pixel lists below.
    if (shown.width != expected.width || shown.height != expected.height) {
        return "the window shows " + std::to_string(shown.width) + "x" + std::to_string(shown.height) +
               " pixels, the redraw has " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
    }
    int count = 0;
    // The box starts inside out, so the first difference sets all four edges. In a 4x3 picture
    // differing at (3, 0) and (1, 2), it ends as (1, 0) to (3, 2).
    int left = shown.width, top = shown.height, right = -1, bottom = -1;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * shown.width + x;
            if (shown.pixels[at] != expected.pixels[at]) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (count == 0) {
        return "";
    }
    return std::to_string(count) + " pixels differ from a full redraw, between (" + std::to_string(left) + ", " +
           std::to_string(top) + ") and (" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

}  // namespace kelvo::test
