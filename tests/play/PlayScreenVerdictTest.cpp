#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "support/PlayScene.h"

// The verdict is drawn before the crane, so whatever stands over it when the
// game ends hangs in front of it: the crane's cables, hook block and lamp,
// a wagon on its hook, and wagons stacked on the siding. The banners leave
// room for all of them; these tests compose the play screen from the
// archive's pictures at every height the crane stops or passes at either
// station and look for a covered pixel of the banner's white lettering.

namespace kelvo::test {
namespace {

using Pixel = Canvas::Pixel;

// The banner's words and its tick or cross are white on a coloured plate,
// and a white rim runs round the plate. The plate is the only strongly
// coloured part of a banner, so the lettering is every light pixel that has
// plate on both sides of it in its row: the rim has plate on one side only,
// or none above and below the plate. Reading it from the colours, rather
// than from a list kept beside the pictures, keeps the test honest for any
// banner the archive holds.
bool isPlate(const Pixel& p) {
    const int high = std::max({p.r, p.g, p.b});
    const int low = std::min({p.r, p.g, p.b});
    return p.a == 255 && high - low >= 60;
}

// Light enough to be white or its anti-aliased edge, but darker than any
// shade of the plate could be. The few edge pixels that the letters' shadow
// leaves slightly see-through are skipped: the screen shows them blended with
// whatever lies behind the banner, and each borders opaque lettering.
bool isLight(const Pixel& p) { return p.a == 255 && std::min({p.r, p.g, p.b}) >= 160; }

struct Banner {
    std::string name;
    Point at;
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    std::vector<bool> lettering;
    int letteringCount = 0;

    const Pixel& pixel(int x, int y) const { return pixels[y * width + x]; }
};

Banner loadBanner(const PlayScene& scene, const std::string& name) {
    Banner banner;
    banner.name = name;
    banner.at = scene.positionOf(name);
    ALLEGRO_BITMAP* picture = loadPicture(name);
    if (!picture) {
        throw std::runtime_error("no picture for " + name);
    }
    banner.width = al_get_bitmap_width(picture);
    banner.height = al_get_bitmap_height(picture);
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(picture, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!region) {
        al_destroy_bitmap(picture);
        throw std::runtime_error("could not read " + name);
    }
    for (int y = 0; y < banner.height; ++y) {
        const auto* row = static_cast<const unsigned char*>(region->data) + y * region->pitch;
        for (int x = 0; x < banner.width; ++x) {
            const unsigned char* p = row + 4 * x;
            banner.pixels.push_back(Pixel{p[0], p[1], p[2], p[3]});
        }
    }
    al_unlock_bitmap(picture);
    al_destroy_bitmap(picture);

    banner.lettering.assign(banner.pixels.size(), false);
    for (int y = 0; y < banner.height; ++y) {
        int firstPlate = banner.width;
        int lastPlate = -1;
        for (int x = 0; x < banner.width; ++x) {
            if (isPlate(banner.pixel(x, y))) {
                firstPlate = std::min(firstPlate, x);
                lastPlate = x;
            }
        }
        for (int x = firstPlate + 1; x < lastPlate; ++x) {
            if (isLight(banner.pixel(x, y))) {
                banner.lettering[y * banner.width + x] = true;
                ++banner.letteringCount;
            }
        }
    }
    return banner;
}

// How many pixels of the banner differ on the screen: of its lettering, and
// of the rest of it. The banner is opaque wherever it counts, so where
// nothing was drawn over it the screen shows its pixel unchanged.
struct Coverage {
    int lettering = 0;
    int rest = 0;
    Point firstLettering;
};

Coverage coverage(const Banner& banner, const Canvas::Picture& screen) {
    Coverage found;
    for (int y = 0; y < banner.height; ++y) {
        for (int x = 0; x < banner.width; ++x) {
            const Pixel& own = banner.pixel(x, y);
            if (own.a != 255 || Canvas::at(screen, banner.at.x + x, banner.at.y + y) == own) {
                continue;
            }
            if (!banner.lettering[y * banner.width + x]) {
                ++found.rest;
            } else if (found.lettering++ == 0) {
                found.firstLettering = Point(x, y);
            }
        }
    }
    return found;
}

const char* const verdictNames[] = {"correctAnswer", "cincorrectAnswer"};

TEST(PlayScreenVerdict, EachBannerFitsOnTheScreenAndHasWhiteLetteringOnItsPlate) {
    PlayScene scene;
    for (const char* name : verdictNames) {
        SCOPED_TRACE(name);
        const Banner banner = loadBanner(scene, name);
        EXPECT_LE(banner.at.x + banner.width, Canvas::width);
        EXPECT_LE(banner.at.y + banner.height, Canvas::height);
        // A word at the banner's size takes thousands of pixels; the rim
        // alone would make none.
        EXPECT_GT(banner.letteringCount, 4000);
        EXPECT_FALSE(banner.lettering[(banner.height / 2) * banner.width + 5]) << "the rim is not lettering";
    }
}

// The heights are those of a lowering from the raised crane down to where it
// stops, frame by frame: raising passes the same ones. The crane is not
// looked at while it travels between the stations.
struct SweepCase {
    const char* what;
    std::vector<int> during;  // keys played before the game ends
    bool won;
    std::vector<int> after;  // keys that bring the crane, raised, to its station
    bool carrying;           // a wagon hangs on the hook as the lowering starts
    bool passesOverBanner;   // some part of the crane or its wagon hangs in front of the banner
};

std::vector<int> operator+(std::vector<int> first, const std::vector<int>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Takes a wagon from the incoming train to the top of the siding; the crane
// ends raised over the siding.
const std::vector<int> parkOne = {A, Down, Up, Left, Down, Up};
const std::vector<int> parkFive = parkOne + std::vector<int>{Right} + parkOne + std::vector<int>{Right} +
                                  parkOne + std::vector<int>{Right} + parkOne + std::vector<int>{Right} + parkOne;

TEST(PlayScreenVerdict, TheCraneAtEitherStationAndAnyHeightLeavesTheLetteringUncovered) {
    const SweepCase cases[] = {
        {"won, empty crane over the track", {}, true, {Up}, false, true},
        {"won, empty crane over the siding", {}, true, {Up, Left}, false, false},
        {"lost, empty crane over the track", {A}, false, {Up}, false, true},
        {"lost, wagon on the hook over the track", {A, Down, Up}, false, {}, true, true},
        {"lost, empty crane over the siding", {}, false, {Up, Left}, false, true},
        {"lost, wagon on the hook over the siding", {A, Down, Up, Left}, false, {}, true, true},
        {"lost, all five wagons stacked on the siding", parkFive, false, {}, false, true},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene scene;
        scene.startGame();
        scene.perform(c.during);
        if (c.won) {
            scene.winGame();
        } else {
            scene.loseOnTime();
        }
        ASSERT_TRUE(scene.puzzle().isGameOver());
        ASSERT_EQ(scene.puzzle().isWon(), c.won);
        scene.perform(c.after);
        ASSERT_FALSE(scene.screen->isCraneLowered());
        ASSERT_EQ(scene.crane()->getSecond() != nullptr, c.carrying);

        const Banner banner = loadBanner(scene, c.won ? "correctAnswer" : "cincorrectAnswer");
        Canvas canvas;
        scene.screen->draw();
        ASSERT_TRUE(scene.visible(banner.name)) << "the verdict shows from the frame after the game ends";

        ASSERT_TRUE(scene.press(Down));
        int frames = 0;
        int coveredFrames = 0;
        bool passedOver = false;
        std::string firstCovered;
        for (;;) {
            scene.screen->draw();
            const Coverage covered = coverage(banner, canvas.picture());
            if (covered.lettering > 0 && coveredFrames++ == 0) {
                firstCovered = testing::PrintToString(scene.crane()->getFirst()->getPosition()) +
                               (scene.crane()->getSecond() ? " with a wagon" : "") + ": " +
                               std::to_string(covered.lettering) + " pixels, the first at " +
                               testing::PrintToString(covered.firstLettering) + " of the banner";
            }
            passedOver = passedOver || covered.rest > 0;
            if (scene.screen->getAnimation() == PlayAnimation::Idle) {
                break;
            }
            ASSERT_LT(++frames, 100) << "the crane never stopped";
            scene.step();
        }
        EXPECT_EQ(coveredFrames, 0) << banner.name << ": lettering covered in " << coveredFrames << " of "
                                    << frames + 1 << " frames, first with the crane at " << firstCovered;
        EXPECT_GT(frames, 0) << "the crane went down";
        EXPECT_EQ(passedOver, c.passesOverBanner);
    }
}

}  // namespace
}  // namespace kelvo::test
