#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "draw/FrameRecord.h"

// A record stands for the pixels a frame puts on the window: the main loop
// draws a frame only when its record differs from the one on show, so any
// difference in what is painted must make the records differ.

namespace kelvo {
namespace {

// The records only compare the pictures' and the font's addresses.
ALLEGRO_BITMAP* const station = reinterpret_cast<ALLEGRO_BITMAP*>(0x1000);
ALLEGRO_BITMAP* const wagon = reinterpret_cast<ALLEGRO_BITMAP*>(0x2000);
ALLEGRO_FONT* const font = reinterpret_cast<ALLEGRO_FONT*>(0x3000);

// A play screen in small: a cleared window, pictures and the clock.
struct Scene {
    ALLEGRO_COLOR background{0, 0, 0, 1};
    std::vector<std::pair<ALLEGRO_BITMAP*, Point>> pictures{{station, Point(0, 0)}, {wagon, Point(363, 517)}};
    std::string clock = "60";
    ALLEGRO_COLOR clockColour{1, 0, 0, 1};
    int alignment = 1;

    void paint(Painter& painter) const {
        painter.clearTo(background);
        for (const auto& [picture, at] : pictures) {
            painter.drawPicture(picture, at);
        }
        painter.drawText(font, clockColour, Point(100, 100), alignment, clock.c_str());
    }

    FrameRecord record() const {
        FrameRecord recorded;
        paint(recorded);
        return recorded;
    }
};

TEST(FrameRecordTest, TheSameStrokesMakeEqualRecords) {
    EXPECT_EQ(Scene().record(), Scene().record());
    EXPECT_EQ(FrameRecord(), FrameRecord());
}

TEST(FrameRecordTest, AnyDifferenceInWhatIsPaintedMakesTheRecordsDiffer) {
    struct Change {
        const char* what;
        std::function<void(Scene&)> make;
    };
    const Change changes[] = {
        {"the wagon moved right by a pixel", [](Scene& s) { s.pictures[1].second.x += 1; }},
        {"the wagon moved down by a pixel", [](Scene& s) { s.pictures[1].second.y += 1; }},
        {"another second on the clock", [](Scene& s) { s.clock = "59"; }},
        {"a picture more", [](Scene& s) { s.pictures.push_back({wagon, Point(0, 0)}); }},
        {"a picture fewer", [](Scene& s) { s.pictures.pop_back(); }},
        {"another picture in the same place", [](Scene& s) { s.pictures[1].first = station; }},
        {"the same pictures in the other order", [](Scene& s) { std::swap(s.pictures[0], s.pictures[1]); }},
        {"the clock in another colour", [](Scene& s) { s.clockColour = ALLEGRO_COLOR{1, 1, 0, 1}; }},
        {"the clock aligned otherwise", [](Scene& s) { s.alignment = 0; }},
        {"the window cleared to grey", [](Scene& s) { s.background = ALLEGRO_COLOR{0.5f, 0.5f, 0.5f, 1}; }},
    };
    const FrameRecord shown = Scene().record();
    for (const Change& change : changes) {
        Scene changed;
        change.make(changed);
        EXPECT_NE(changed.record(), shown) << change.what;
    }
}

TEST(FrameRecordTest, AResetRecordTakesTheNextFrameAfresh) {
    Scene next;
    next.clock = "59";
    FrameRecord kept = Scene().record();
    kept.reset();
    next.paint(kept);
    EXPECT_EQ(kept, next.record());
}

}  // namespace
}  // namespace kelvo
