#pragma once

struct ALLEGRO_FONT;

namespace kelvo {

// The game's typeface in its two sizes: the clock's and the records'. Both
// read their glyphs from the archive for as long as they live, and are
// released here.
class GameFonts {
public:
    GameFonts() = default;
    GameFonts(const GameFonts&) = delete;
    GameFonts& operator=(const GameFonts&) = delete;

    // Starts the font add-ons and loads both sizes; the failure's message, or none.
    const char* open();
    // Frees whichever font was loaded.
    void close();

    ALLEGRO_FONT* clockFont() const { return clock; }
    ALLEGRO_FONT* recordsFont() const { return records; }

private:
    ALLEGRO_FONT* clock = nullptr;
    ALLEGRO_FONT* records = nullptr;
};

}  // namespace kelvo
