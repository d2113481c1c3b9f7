/*
 * Loads one font file at two sizes; open() stops at the first failure and leaves a font already
 * loaded for close() to free.
 */
#include "app/GameFonts.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>

#include "assets/AssetCatalogue.h"

namespace kelvo {

namespace {

constexpr int clockFontSize = 50;
constexpr int recordsFontSize = 22;

}  // namespace

const char* GameFonts::open() {
    // The TTF add-on builds on the font add-on, which therefore starts first.
    al_init_font_addon();
    if (!al_init_ttf_addon()) return "failed to initialize the ttf addon!\n";
    const char* fontFile = assetPath("fontPath");
    if (!(clock = al_load_ttf_font(fontFile, clockFontSize, 0))) return "failed to initialize the ttf font!\n";
    if (!(records = al_load_ttf_font(fontFile, recordsFontSize, 0))) return "failed to initialize the ttf font!\n";
    return nullptr;
}

void GameFonts::close() {
    // Taking addresses lets the loop null the members themselves, so a second close() destroys
    // nothing twice.
    for (ALLEGRO_FONT** font : {&clock, &records}) {
        if (*font) {
            al_destroy_font(*font);
            *font = nullptr;
        }
    }
}

}  // namespace kelvo
