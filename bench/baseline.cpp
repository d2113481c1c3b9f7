// The bare baseline the game is measured against: the same window, the same
// 120 Hz drawing timer and the same full-window pictures drawn every frame,
// and nothing else. Given "fullscreen" after the number of pictures it opens
// the window fullscreen as the game's --fullscreen does and draws them scaled
// to fit, as the game draws its picture. Started with "decode" it instead
// loads every asset that the game's start-up loads from the same archive and
// prints how long that took; started with "window" it prints how long opening
// the window takes.
#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_physfs.h>
#include <allegro5/allegro_ttf.h>
#include <physfs.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Layout.h"
#include "assets/AssetCatalogue.h"
#include "draw/Letterbox.h"

namespace {

constexpr int pictureWidth = 1200;
constexpr int pictureHeight = 600;

void mountArchive(const char* archive) {
    PHYSFS_init(nullptr);
    PHYSFS_mount(archive, "/", 1);
    al_set_physfs_file_interface();
}

int decodeAssets() {
    const double started = al_get_time();
    al_init_font_addon();
    al_init_ttf_addon();
    ALLEGRO_FONT* font = al_load_ttf_font(kelvo::assetPath("fontPath"), 50, 0);
    al_install_audio();
    al_init_acodec_addon();
    std::vector<ALLEGRO_SAMPLE*> samples;
    for (const char* key : {"soundPathIntro", "soundPathPlaying", "soundDown", "soundUp", "soundTrain", "soundShock"}) {
        samples.push_back(al_load_sample(kelvo::assetPath(key)));
    }
    al_init_image_addon();
    std::vector<ALLEGRO_BITMAP*> bitmaps;
    for (const kelvo::LayoutRow& row : kelvo::startLayout(5)) {
        bitmaps.push_back(al_load_bitmap(kelvo::assetPath(row.assetKey.empty() ? row.name : row.assetKey)));
    }
    const double seconds = al_get_time() - started;
    bool complete = font != nullptr;
    for (ALLEGRO_SAMPLE* sample : samples) complete = complete && sample;
    for (ALLEGRO_BITMAP* bitmap : bitmaps) complete = complete && bitmap;
    std::printf("decode_seconds %.6f\n", seconds);
    return complete ? 0 : 1;
}

int openWindow() {
    const double started = al_get_time();
    ALLEGRO_DISPLAY* display = al_create_display(pictureWidth, pictureHeight);
    std::printf("window_seconds %.6f\n", al_get_time() - started);
    if (!display) return 1;
    al_destroy_display(display);
    return 0;
}

// The same clear, transform and clipping the game sets around every redraw,
// so that fullscreen the pictures are scaled and filtered as the game's are.
void drawFitted(ALLEGRO_DISPLAY* display, const std::vector<ALLEGRO_BITMAP*>& backgrounds) {
    al_clear_to_color(al_map_rgb(0, 0, 0));
    const kelvo::Letterbox fit(pictureWidth, pictureHeight, al_get_display_width(display),
                               al_get_display_height(display));
    fit.drawIntoPicture();
    for (ALLEGRO_BITMAP* background : backgrounds) {
        al_draw_bitmap(background, 0, 0, 0);
    }
    fit.drawIntoWindow();
}

int drawFrames(int pictures, bool fullscreen) {
    ALLEGRO_TIMER* timer = al_create_timer(1.0 / 120.0);
    if (fullscreen) {
        al_set_new_display_flags(ALLEGRO_RESIZABLE | ALLEGRO_FULLSCREEN_WINDOW);
    }
    ALLEGRO_DISPLAY* display = al_create_display(pictureWidth, pictureHeight);
    al_install_keyboard();
    al_init_image_addon();
    if (fullscreen) {
        al_set_new_bitmap_flags(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    }
    const char* keys[] = {"aaabackgroundMenu", "aaabackgroundO"};
    std::vector<ALLEGRO_BITMAP*> backgrounds;
    for (int i = 0; i < pictures && i < 2; ++i) {
        backgrounds.push_back(al_load_bitmap(kelvo::assetPath(keys[i])));
    }
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    al_set_window_title(display, "Movra baseline");
    al_register_event_source(queue, al_get_display_event_source(display));
    al_register_event_source(queue, al_get_timer_event_source(timer));
    al_start_timer(timer);
    bool redraw = true;
    for (;;) {
        ALLEGRO_EVENT event;
        al_wait_for_event(queue, &event);
        if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) break;
        if (event.type == ALLEGRO_EVENT_DISPLAY_RESIZE) al_acknowledge_resize(display);
        if (event.type == ALLEGRO_EVENT_TIMER) redraw = true;
        if (redraw && al_is_event_queue_empty(queue)) {
            redraw = false;
            if (fullscreen) {
                drawFitted(display, backgrounds);
            } else {
                al_clear_to_color(al_map_rgb(0, 0, 0));
                for (ALLEGRO_BITMAP* background : backgrounds) {
                    al_draw_bitmap(background, 0, 0, 0);
                }
            }
            al_flip_display();
        }
    }
    for (ALLEGRO_BITMAP* background : backgrounds) al_destroy_bitmap(background);
    al_destroy_event_queue(queue);
    al_destroy_display(display);
    al_destroy_timer(timer);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool fullscreen = argc == 4 && std::strcmp(argv[3], "fullscreen") == 0;
    if (argc != 3 && !fullscreen) {
        std::fprintf(stderr, "usage: baseline ARCHIVE decode|window|PICTURES [fullscreen]\n");
        return 2;
    }
    al_init();
    mountArchive(argv[1]);
    if (std::strcmp(argv[2], "decode") == 0) {
        return decodeAssets();
    }
    if (std::strcmp(argv[2], "window") == 0) {
        return openWindow();
    }
    return drawFrames(std::atoi(argv[2]), fullscreen);
}
