#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>

#include "app/Layout.h"
#include "assets/AssetCatalogue.h"
#include "assets/DataArchive.h"
#include "screens/HowToPlayScreen.h"
#include "support/AllegroEnvironment.h"

namespace kelvo {
namespace {

// ---- the catalogue ----

struct Lookup {
    const char* key;
    const char* path;  // null: the catalogue does not know the key
};

TEST(AssetCatalogue, GivesThePathOfEachKeyAndNothingForAnUnknownKey) {
    const Lookup lookups[] = {
        {"light1N", "images/statics/lightGreen.png"},
        {"light2N", "images/statics/lightGreen.png"},
        {"light1F", "images/statics/lightRed.png"},
        {"light2F", "images/statics/lightRed.png"},
        {"cincorrectAnswer", "images/statics/incorrectAnswer.png"},
        {"correctAnswer", "images/statics/correctAnswer.png"},
        {"zback", "images/statics/close.png"},
        {"zhowPlayBig", "images/statics/howPlayBig.png"},
        {"aaabackgroundMenu", "images/statics/aaBackgroundMenu.png"},
        {"tn1", "images/statics/n1.png"},
        {"tn3", "images/statics/n3.png"},
        {"tn5", "images/statics/n5.png"},
        {"startN", "images/statics/startN.png"},
        {"wagon", "images/movables/wagon.png"},
        {"wagon4", "images/movables/wagon4.png"},
        {"sliderNodeN", "images/movables/sliderNodeN.png"},
        {"craneGreenComp", "images/movables/craneGreen.png"},
        {"craneRedComp", "images/movables/craneRed.png"},
        {"icon", "images/system/icon.png"},
        {"aboutInfo", "images/system/aboutInfo.jpg"},
        {"showWhyF", "images/statics/showWhyF.png"},
        {"showWhyN", "images/statics/showWhyN.png"},
        {"markPlate", "images/statics/markPlate.png"},
        {"markWagon", "images/movables/markWagon.png"},
        {"piece2", "images/image2.png"},
        {"soundPathIntro", "sounds/soundIntro.ogg"},
        {"soundShock", "sounds/shock.ogg"},
        {"fontPath", "fonts/badabb.ttf"},
        {"dataFile", "data.dat"},
        // Names that are drawings but no pictures, and names nobody uses.
        {"craneComposing", nullptr},
        {"sliderNode0N", nullptr},
        {"wagon5", nullptr},
        {"zmarkPlate0", nullptr},
        {"unknownKey", nullptr},
        {"", nullptr},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.key);
        const char* path = assetPath(lookup.key);
        if (lookup.path == nullptr) {
            EXPECT_EQ(path, nullptr);
        } else {
            ASSERT_NE(path, nullptr);
            EXPECT_STREQ(path, lookup.path);
        }
    }
}

// ---- the built archive ----

// Every picture, sound and the font that the game loads, read from the real
// "data.dat" beside the test program. The pictures are memory bitmaps, so no
// window is needed; they are kept by drawing name for the size checks.
class GameArchive : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::ensureAllegro();
        mountDataArchive();
        al_init_image_addon();
        al_init_ttf_addon();
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        for (const LayoutRow& row : startLayout()) {
            const std::string key = row.assetKey.empty() ? row.name : row.assetKey;
            const char* path = assetPath(key);
            pictures()[row.name] = path ? al_load_bitmap(path) : nullptr;
        }
    }

    static void TearDownTestSuite() {
        for (auto& [name, bitmap] : pictures()) {
            if (bitmap) {
                al_destroy_bitmap(bitmap);
            }
        }
        pictures().clear();
    }

    static std::map<std::string, ALLEGRO_BITMAP*>& pictures() {
        static std::map<std::string, ALLEGRO_BITMAP*> loaded;
        return loaded;
    }

    // The picture of a drawing; the test fails where it is missing.
    static ALLEGRO_BITMAP* picture(const std::string& name) {
        auto entry = pictures().find(name);
        return entry == pictures().end() ? nullptr : entry->second;
    }
    static int width(const std::string& name) {
        ALLEGRO_BITMAP* bitmap = picture(name);
        return bitmap ? al_get_bitmap_width(bitmap) : -1;
    }
    static int height(const std::string& name) {
        ALLEGRO_BITMAP* bitmap = picture(name);
        return bitmap ? al_get_bitmap_height(bitmap) : -1;
    }

    static const LayoutRow& row(const std::string& name) {
        static const std::vector<LayoutRow> rows = startLayout();
        for (const LayoutRow& r : rows) {
            if (r.name == name) {
                return r;
            }
        }
        throw std::runtime_error("no layout row " + name);
    }

    static constexpr int wagonCount = 5;
    static constexpr int windowWidth = 1200;
    static constexpr int windowHeight = 600;
};

TEST_F(GameArchive, HoldsEveryPictureOfTheLayout) {
    ASSERT_FALSE(pictures().empty());
    for (const auto& [name, bitmap] : pictures()) {
        EXPECT_NE(bitmap, nullptr) << "the picture of " << name << " does not load";
    }
}

TEST_F(GameArchive, HoldsTheSixSoundsAsSamples) {
    // Samples need the audio add-on, but not a sound device: it keeps its
    // sample bookkeeping even when no driver opens. A driver that the test
    // machine lacks keeps the add-on from probing the real sound set-up.
    ALLEGRO_CONFIG* config = al_get_system_config();
    al_set_config_value(config, "audio", "driver", "oss");
    al_install_audio();
    al_remove_config_key(config, "audio", "driver");
    ASSERT_TRUE(al_init_acodec_addon());
    const char* const keys[] = {"soundPathIntro", "soundPathPlaying", "soundDown",
                                "soundUp",        "soundTrain",       "soundShock"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        ALLEGRO_SAMPLE* sample = al_load_sample(assetPath(key));
        ASSERT_NE(sample, nullptr);
        EXPECT_GT(al_get_sample_length(sample), 0u);
        al_destroy_sample(sample);
    }
}

TEST_F(GameArchive, HoldsTheFontAtTheGamesSize) {
    ALLEGRO_FONT* font = al_load_ttf_font(assetPath("fontPath"), 50, 0);
    ASSERT_NE(font, nullptr);
    // The clock's digits have a width.
    EXPECT_GT(al_get_text_width(font, "60"), 0);
    al_destroy_font(font);
}

TEST_F(GameArchive, StaysSmallerThanThreeMegabytes) {
    ALLEGRO_PATH* folder = al_get_standard_path(ALLEGRO_RESOURCES_PATH);
    al_set_path_filename(folder, assetPath("dataFile"));
    const std::filesystem::path archive = al_path_cstr(folder, ALLEGRO_NATIVE_PATH_SEP);
    al_destroy_path(folder);
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    EXPECT_LT(std::filesystem::file_size(archive), 3u * 1024u * 1024u);
}

struct ExactSize {
    const char* name;
    int width;
    int height;
};

TEST_F(GameArchive, BackgroundsFillTheWindow) {
    const ExactSize backgrounds[] = {
        {"aaabackgroundMenu", windowWidth, windowHeight},
        {"aaabackgroundF", windowWidth, windowHeight},
        {"aaabackgroundO", windowWidth, windowHeight},
    };
    for (const ExactSize& expected : backgrounds) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(width(expected.name), expected.width);
        EXPECT_EQ(height(expected.name), expected.height);
    }
}

TEST_F(GameArchive, InstructionsAreAPageOfOneWindowWidthForEachMarker) {
    EXPECT_EQ(width("howPlayFull"), HowToPlayScreen::pages * windowWidth);
    EXPECT_GT(height("howPlayFull"), 0);
    // The page markers stand below the picture.
    EXPECT_LE(height("howPlayFull"), 550);
}

// A wagon stands on the track with its body in its bottom rows; above the
// body nothing shows but, at most, a small eye in the middle third, where
// the crane's hook could take it. Stacked wagons stand one body apart.
TEST_F(GameArchive, WagonsHaveTheirBodyInTheBottomRowsAndAnEyeInTheMiddle) {
    constexpr int wagonHeight = 53;
    constexpr int bodyRows = 30;
    for (int i = 0; i < wagonCount; ++i) {
        const std::string name = "wagon" + std::to_string(i);
        SCOPED_TRACE(name);
        ALLEGRO_BITMAP* bitmap = picture(name);
        ASSERT_NE(bitmap, nullptr);
        const int w = al_get_bitmap_width(bitmap);
        const int h = al_get_bitmap_height(bitmap);
        EXPECT_EQ(h, wagonHeight);
        EXPECT_GT(w, 0);
        EXPECT_LE(w, 90) << "the incoming wagons stand 90 pixels apart";

        ALLEGRO_LOCKED_REGION* region =
            al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
        ASSERT_NE(region, nullptr);
        auto alpha = [region](int x, int y) {
            const auto* row = static_cast<const std::uint8_t*>(region->data) + y * region->pitch;
            return row[4 * x + 3];
        };
        int strayPixels = 0;
        for (int y = 0; y < h - bodyRows; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool middleThird = 3 * x >= w && 3 * x < 2 * w;
                strayPixels += !middleThird && alpha(x, y) != 0;
            }
        }
        // The body's roof and its wheels lie on the first and the last of its rows.
        auto opaqueInRow = [&](int y) {
            int count = 0;
            for (int x = 0; x < w; ++x) {
                count += alpha(x, y) != 0;
            }
            return count;
        };
        const int roofPixels = opaqueInRow(h - bodyRows);
        const int wheelPixels = opaqueInRow(h - 1);
        al_unlock_bitmap(bitmap);
        EXPECT_EQ(strayPixels, 0) << "something shows above the body outside the middle third";
        EXPECT_GT(roofPixels, 0);
        EXPECT_GT(wheelPixels, 0);
    }
}

// The crane hangs a wagon 525 pixels below its own top edge; its picture
// reaches down to the hook there. Both crane pictures stand in turn for the
// same crane.
TEST_F(GameArchive, CranePicturesShareOneSizeThatReachesTheHangingWagon) {
    EXPECT_EQ(width("craneGreenComp"), width("craneRedComp"));
    EXPECT_EQ(height("craneGreenComp"), height("craneRedComp"));
    EXPECT_GE(height("craneGreenComp"), 525);
    EXPECT_GT(width("craneGreenComp"), 0);
}

// The wagons roll out until they touch the locomotive, so it has to reach
// into the rows the wagons stand in.
TEST_F(GameArchive, LocomotiveStandsInTheWagonsRowsAndInsideTheWindow) {
    const LayoutRow& loco = row("loco");
    const LayoutRow& wagon = row("wagon0");
    const int wagonTop = wagon.y;
    const int wagonBottom = wagon.y + height("wagon0");
    EXPECT_LT(loco.y, wagonBottom);
    EXPECT_LT(wagonTop, loco.y + height("loco"));
    EXPECT_GT(width("loco"), 0);
    EXPECT_LE(loco.x + width("loco"), windowWidth);
}

TEST_F(GameArchive, NumberPlatesFitTheirSpacing) {
    constexpr int plateSpacing = 27;
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "tn" + std::to_string(n);
        SCOPED_TRACE(name);
        EXPECT_GT(width(name), 0);
        EXPECT_LE(width(name), plateSpacing);
    }
}

// A highlighted button lies a few pixels up and to the left of its resting
// twin and is larger by those pixels on each side, so both share a centre.
struct TwinGrowth {
    const char* resting;
    const char* highlighted;
    int extraWidth;
    int extraHeight;
};

TEST_F(GameArchive, HighlightedButtonsGrowEvenlyAroundTheirRestingTwins) {
    const TwinGrowth twins[] = {
        {"startF", "startN", 12, 12},
        {"howToPlayF", "howToPlayN", 12, 10},
        {"aboutF", "aboutN", 10, 10},
        {"impossibleF", "impossibleN", 14, 14},
        {"showWhyF", "showWhyN", 12, 12},
        // The sound switch's two pictures lie exactly on each other.
        {"soundF", "soundN", 0, 0},
    };
    for (const TwinGrowth& twin : twins) {
        SCOPED_TRACE(twin.highlighted);
        const LayoutRow& resting = row(twin.resting);
        const LayoutRow& highlighted = row(twin.highlighted);
        EXPECT_EQ(2 * (resting.x - highlighted.x), twin.extraWidth);
        EXPECT_EQ(2 * (resting.y - highlighted.y), twin.extraHeight);
        EXPECT_EQ(width(twin.highlighted) - width(twin.resting), twin.extraWidth);
        EXPECT_EQ(height(twin.highlighted) - height(twin.resting), twin.extraHeight);
    }
}

}  // namespace
}  // namespace kelvo
