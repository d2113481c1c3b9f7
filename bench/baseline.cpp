// The bare baselines the game is measured against.
//
// Started with "startup" it is the floor of the game's start-up: it takes
// every step the game takes before its first menu frame, in the game's
// order and done the plain way, draws the menu on the drawing timer's first
// tick and goes on drawing it until the window is closed; then it releases
// everything in the game's order. Started with "startup-direct" it decodes
// its pictures straight into textures instead.
//
// Given a number of pictures it opens the same window with the same 120 Hz
// drawing timer and draws those full-window pictures every frame, and
// nothing else; with "fullscreen" after the number it opens the window
// fullscreen as the game's --fullscreen does and draws them scaled to fit.
//
// Started with "idle" it is the floor of an idle screen: the least a
// program that keeps the game's timers and music can do. It opens the
// game's window, starts the drawing and animation timers and loops the menu
// music as the game does (its play timer runs only in a game), draws one frame and then only waits for events until the window
// is closed; with "fullscreen" after it the window opens fullscreen.
//
// Started with "still" it is the floor of a screen that stands still with
// nothing to wait for: the game's window, keyboard and mouse, and neither
// timers nor sound; it draws one frame and then only waits for events until
// the window is closed. Started with "still-music" it loops the menu music
// as well, through the sound system set up as the game sets it up.
//
// Started with "pcm" and a sound's key it writes that sound to standard
// output as the library decodes it: a line with its frequency, channels and
// frames, then its 16-bit samples, so that the benchmark can tell the music
// from an effect on the sound server's monitor.
//
// Started with "decode" it loads every asset that the game's start-up loads
// from the same archive and prints how long that took; started with "window"
// it prints how long opening the window takes.
#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_physfs.h>
#include <allegro5/allegro_ttf.h>
#include <physfs.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/Layout.h"
#include "assets/AssetCatalogue.h"
#include "draw/Letterbox.h"
#include "screens/ScreenId.h"

namespace {

constexpr int pictureWidth = 1200;
constexpr int pictureHeight = 600;

void mountArchive(const char* archive) {
    PHYSFS_init(nullptr);
    PHYSFS_mount(archive, "/", 1);
    al_set_physfs_file_interface();
}

const char* const soundKeys[] = {"soundPathIntro", "soundPathPlaying", "soundDown",
                                 "soundUp",        "soundTrain",       "soundShock"};

const char* picturePath(const kelvo::LayoutRow& row) {
    return kelvo::assetPath(row.assetKey.empty() ? row.name : row.assetKey);
}

int decodeAssets() {
    const double started = al_get_time();
    al_init_font_addon();
    al_init_ttf_addon();
    ALLEGRO_FONT* font = al_load_ttf_font(kelvo::assetPath("fontPath"), 50, 0);
    al_install_audio();
    al_init_acodec_addon();
    std::vector<ALLEGRO_SAMPLE*> samples;
    for (const char* key : soundKeys) {
        samples.push_back(al_load_sample(kelvo::assetPath(key)));
    }
    al_init_image_addon();
    std::vector<ALLEGRO_BITMAP*> bitmaps;
    for (const kelvo::LayoutRow& row : kelvo::startLayout()) {
        bitmaps.push_back(al_load_bitmap(picturePath(row)));
    }
    const double seconds = al_get_time() - started;
    bool complete = font != nullptr;
    for (ALLEGRO_SAMPLE* sample : samples) complete = complete && sample;
    for (ALLEGRO_BITMAP* bitmap : bitmaps) complete = complete && bitmap;
    std::printf("decode_seconds %.6f\n", seconds);
    return complete ? 0 : 1;
}

// A picture as the game loads it: decoded whole in memory, then made a
// texture, since a damaged picture decoded straight into a texture breaks the
// window's list of bitmaps. Given direct, it is decoded straight into a texture.
ALLEGRO_BITMAP* loadPicture(const char* path, bool direct) {
    if (direct) {
        return al_load_bitmap(path);
    }
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap(path);
    al_set_new_bitmap_flags(0);
    if (bitmap) {
        al_convert_bitmap(bitmap);
    }
    return bitmap;
}

struct Placed {
    std::string name;
    ALLEGRO_BITMAP* bitmap;
    float x;
    float y;
};

// The menu's pictures, drawn in the order of their names as the game's screens draw.
std::vector<Placed> menuPictures(const std::vector<kelvo::LayoutRow>& rows, const std::vector<ALLEGRO_BITMAP*>& bitmaps) {
    std::vector<Placed> menu;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const kelvo::Placement& placement : rows[i].placements) {
            if (placement.screenId == kelvo::menuScreen && placement.visible) {
                menu.push_back({rows[i].name, bitmaps[i], static_cast<float>(rows[i].x), static_cast<float>(rows[i].y)});
            }
        }
    }
    std::sort(menu.begin(), menu.end(), [](const Placed& a, const Placed& b) { return a.name < b.name; });
    return menu;
}

// Start-up's last steps before the first menu frame, as the game takes
// them: every source feeds the queue, a black frame shows, the timers that
// run outside a game start and the menu music loops, where there are timers
// and music. The play timer is made but stands, as the game's does until a
// game's clock runs.
void startRunning(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_DISPLAY* display, std::initializer_list<ALLEGRO_TIMER*> timers,
                  ALLEGRO_SAMPLE* music, ALLEGRO_SAMPLE_ID* playing) {
    al_register_event_source(queue, al_get_display_event_source(display));
    for (ALLEGRO_TIMER* timer : timers) {
        al_register_event_source(queue, al_get_timer_event_source(timer));
    }
    al_register_event_source(queue, al_get_keyboard_event_source());
    al_register_event_source(queue, al_get_mouse_event_source());
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_flip_display();
    for (ALLEGRO_TIMER* timer : timers) {
        al_start_timer(timer);
    }
    if (music) {
        al_play_sample(music, 1.0f, 0.0f, 1.0f, ALLEGRO_PLAYMODE_LOOP, playing);
    }
}

int startUp(bool direct) {
    al_install_keyboard();
    al_install_mouse();
    ALLEGRO_TIMER* drawTimer = al_create_timer(1.0 / 120.0);
    ALLEGRO_TIMER* playTimer = al_create_timer(1.0);
    ALLEGRO_TIMER* animTimer = al_create_timer(10.0 / 120.0);
    al_set_new_display_flags(ALLEGRO_RESIZABLE | ALLEGRO_GENERATE_EXPOSE_EVENTS | ALLEGRO_WINDOWED);
    ALLEGRO_DISPLAY* display = al_create_display(pictureWidth, pictureHeight);
    al_init_font_addon();
    al_init_ttf_addon();
    ALLEGRO_FONT* font = al_load_ttf_font(kelvo::assetPath("fontPath"), 50, 0);
    // The game loads its font twice: the clock's size and the records' size.
    ALLEGRO_FONT* recordsFont = al_load_ttf_font(kelvo::assetPath("fontPath"), 22, 0);
    al_install_audio();
    al_init_acodec_addon();
    al_reserve_samples(2);
    std::vector<ALLEGRO_SAMPLE*> samples;
    for (const char* key : soundKeys) {
        samples.push_back(al_load_sample(kelvo::assetPath(key)));
    }
    al_init_image_addon();
    const std::vector<kelvo::LayoutRow> rows = kelvo::startLayout();
    std::vector<ALLEGRO_BITMAP*> bitmaps;
    for (const kelvo::LayoutRow& row : rows) {
        bitmaps.push_back(loadPicture(picturePath(row), direct));
    }
    if (!font || !recordsFont || std::count(samples.begin(), samples.end(), nullptr) ||
        std::count(bitmaps.begin(), bitmaps.end(), nullptr)) {
        std::fprintf(stderr, "the floor could not load every asset\n");
        return 1;
    }
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    al_set_window_title(display, "Movra baseline");
    const auto icon = std::find_if(rows.begin(), rows.end(), [](const kelvo::LayoutRow& row) { return row.name == "icon"; });
    al_set_display_icon(display, bitmaps[icon - rows.begin()]);
    ALLEGRO_SAMPLE_ID music;
    startRunning(queue, display, {drawTimer, animTimer}, samples[0], &music);

    const auto menu = menuPictures(rows, bitmaps);
    bool redraw = true;
    for (;;) {
        ALLEGRO_EVENT event;
        al_wait_for_event(queue, &event);
        if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) break;
        if (event.type == ALLEGRO_EVENT_TIMER && event.timer.source == drawTimer) redraw = true;
        if (redraw && al_is_event_queue_empty(queue)) {
            redraw = false;
            al_clear_to_color(al_map_rgb(0, 0, 0));
            for (const Placed& picture : menu) {
                al_draw_bitmap(picture.bitmap, picture.x, picture.y, 0);
            }
            al_flip_display();
        }
    }

    for (ALLEGRO_TIMER* timer : {drawTimer, playTimer, animTimer}) al_destroy_timer(timer);
    al_destroy_display(display);
    al_destroy_event_queue(queue);
    for (ALLEGRO_SAMPLE* sample : samples) al_destroy_sample(sample);
    al_destroy_font(font);
    al_destroy_font(recordsFont);
    for (ALLEGRO_BITMAP* bitmap : bitmaps) al_destroy_bitmap(bitmap);
    return 0;
}

int idle(bool fullscreen) {
    al_install_keyboard();
    al_install_mouse();
    ALLEGRO_TIMER* drawTimer = al_create_timer(1.0 / 120.0);
    ALLEGRO_TIMER* playTimer = al_create_timer(1.0);
    ALLEGRO_TIMER* animTimer = al_create_timer(10.0 / 120.0);
    al_set_new_display_flags(ALLEGRO_RESIZABLE | ALLEGRO_GENERATE_EXPOSE_EVENTS |
                             (fullscreen ? ALLEGRO_FULLSCREEN_WINDOW : ALLEGRO_WINDOWED));
    ALLEGRO_DISPLAY* display = al_create_display(pictureWidth, pictureHeight);
    al_install_audio();
    al_init_acodec_addon();
    al_reserve_samples(2);
    ALLEGRO_SAMPLE* music = al_load_sample(kelvo::assetPath(soundKeys[0]));
    if (!display || !music) {
        std::fprintf(stderr, "the idle floor could not open its window or load the music\n");
        return 1;
    }
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    al_set_window_title(display, "Movra baseline");
    ALLEGRO_SAMPLE_ID playing;
    startRunning(queue, display, {drawTimer, animTimer}, music, &playing);

    for (;;) {
        ALLEGRO_EVENT event;
        al_wait_for_event(queue, &event);
        if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) break;
    }

    for (ALLEGRO_TIMER* timer : {drawTimer, playTimer, animTimer}) al_destroy_timer(timer);
    al_destroy_display(display);
    al_destroy_event_queue(queue);
    al_destroy_sample(music);
    return 0;
}

int still(bool withMusic) {
    al_install_keyboard();
    al_install_mouse();
    al_set_new_display_flags(ALLEGRO_RESIZABLE | ALLEGRO_GENERATE_EXPOSE_EVENTS | ALLEGRO_WINDOWED);
    ALLEGRO_DISPLAY* display = al_create_display(pictureWidth, pictureHeight);
    ALLEGRO_SAMPLE* music = nullptr;
    if (withMusic) {
        al_install_audio();
        al_init_acodec_addon();
        al_reserve_samples(2);
        music = al_load_sample(kelvo::assetPath(soundKeys[0]));
    }
    if (!display || (withMusic && !music)) {
        std::fprintf(stderr, "the still floor could not open its window or load the music\n");
        return 1;
    }
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    al_set_window_title(display, "Movra baseline");
    ALLEGRO_SAMPLE_ID playing;
    startRunning(queue, display, {}, music, &playing);

    for (;;) {
        ALLEGRO_EVENT event;
        al_wait_for_event(queue, &event);
        if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) break;
    }

    al_destroy_display(display);
    al_destroy_event_queue(queue);
    if (music) al_destroy_sample(music);
    return 0;
}

int writeSamples(const char* key) {
    // The library loads a sample only once the sound system is in.
    al_install_audio();
    al_init_acodec_addon();
    const char* path = kelvo::assetPath(key);
    ALLEGRO_SAMPLE* sample = path ? al_load_sample(path) : nullptr;
    if (!sample || al_get_sample_depth(sample) != ALLEGRO_AUDIO_DEPTH_INT16) {
        std::fprintf(stderr, "no 16-bit sound %s in the archive\n", key);
        return 1;
    }
    const int channels = static_cast<int>(al_get_channel_count(al_get_sample_channels(sample)));
    const unsigned int frames = al_get_sample_length(sample);
    std::printf("%u %d %u\n", al_get_sample_frequency(sample), channels, frames);
    std::fwrite(al_get_sample_data(sample), sizeof(int16_t) * channels, frames, stdout);
    al_destroy_sample(sample);
    return std::fflush(stdout) == 0 ? 0 : 1;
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
    const bool pcm = argc == 4 && std::strcmp(argv[2], "pcm") == 0;
    if (argc != 3 && !fullscreen && !pcm) {
        std::fprintf(stderr,
                     "usage: baseline ARCHIVE startup|startup-direct|decode|window|still|still-music|pcm KEY|idle "
                     "[fullscreen]|PICTURES [fullscreen]\n");
        return 2;
    }
    al_init();
    mountArchive(argv[1]);
    if (std::strcmp(argv[2], "startup") == 0 || std::strcmp(argv[2], "startup-direct") == 0) {
        return startUp(std::strcmp(argv[2], "startup-direct") == 0);
    }
    if (std::strcmp(argv[2], "idle") == 0) {
        return idle(fullscreen);
    }
    if (std::strcmp(argv[2], "still") == 0 || std::strcmp(argv[2], "still-music") == 0) {
        return still(std::strcmp(argv[2], "still-music") == 0);
    }
    if (pcm) {
        return writeSamples(argv[3]);
    }
    if (std::strcmp(argv[2], "decode") == 0) {
        return decodeAssets();
    }
    if (std::strcmp(argv[2], "window") == 0) {
        return openWindow();
    }
    return drawFrames(std::atoi(argv[2]), fullscreen);
}
