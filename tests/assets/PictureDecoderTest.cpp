/*
 * Checks that a PictureDecoder hands out its listed pictures in order, works ahead only to a fixed
 * limit, and lets the caller decode after a failure, without a thread, or for a path off the list.
 * The fixture puts a counting file interface in front of the archive's own, so the number of opens
 * shows how far decoding has gone. Suite set-up measures what one good and one missing picture
 * cost in opens, and the tests build their expected counts from those two numbers.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include "assets/DataArchive.h"
#include "assets/PictureDecoder.h"
#include "support/AllegroEnvironment.h"

namespace kelvo {
namespace {

// The archive's file interface with every open counted, so that a test sees
// how many pictures the decoding thread has begun: the library opens each
// picture file more than once, as often as a plain load does.
std::atomic<int> opened{0};
// Measured with the button picture, so the exact counts in the tests hold for that picture; the
// others are compared by their pixels or flags instead.
int opensPerPicture = 0;
int opensPerMissingPicture = 0;
const ALLEGRO_FILE_INTERFACE* archiveFiles = nullptr;
// A copy of the archive's table in which only the open differs. It has static lifetime because
// Allegro keeps the pointer it is given, not a copy.
ALLEGRO_FILE_INTERFACE countingFiles;

// Counts before forwarding, so an open that fails is counted too. It can run on the decoding
// thread while a test reads the count, which is why the counter is atomic.
void* countingOpen(const char* path, const char* mode) {
    ++opened;
    return archiveFiles->fi_fopen(path, mode);
}

const char* const background = "images/statics/aaBackgroundMenu.png";
const char* const strip = "images/movables/howPlayFull.png";
const char* const photo = "images/system/aboutInfo.jpg";
const char* const button = "images/statics/startF.png";
const char* const missing = "images/statics/missing.png";

class PictureDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::ensureAllegro();
        mountDataArchive();
        al_init_image_addon();
        // Read after the mount, so that the wrapped interface is the one in force once the archive
        // is mounted.
        archiveFiles = al_get_new_file_interface();
        countingFiles = *archiveFiles;
        countingFiles.fi_fopen = countingOpen;
        al_set_new_file_interface(&countingFiles);
        // Only the opens matter here, so the loaded picture is destroyed at once. The count goes
        // back to zero between the two loads to keep their costs apart.
        opened = 0;
        al_destroy_bitmap(al_load_bitmap(button));
        opensPerPicture = opened;
        opened = 0;
        al_load_bitmap(missing);
        opensPerMissingPicture = opened;
        al_set_new_file_interface(archiveFiles);
    }

    // Each test starts from zero, with the set-up's own loads left out of its counts.
    void SetUp() override {
        opened = 0;
        al_set_new_file_interface(&countingFiles);
    }
    void TearDown() override { al_set_new_file_interface(archiveFiles); }

    // Waits up to five seconds for the opened files to reach a count.
    static bool openedReaches(int count) {
        for (int i = 0; i < 500 && opened < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // True also when the count has gone past the target, so the tests follow it with an exact
        // comparison after a pause.
        return opened >= count;
    }
    // The count after the decoding thread had time to go further, were it to.
    static int openedAfterAPause() {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return opened;
    }
};

// True when two bitmaps hold the same pixels.
bool samePixels(ALLEGRO_BITMAP* a, ALLEGRO_BITMAP* b) {
    const int width = al_get_bitmap_width(a);
    const int height = al_get_bitmap_height(a);
    // Returns before either bitmap is locked, so there is nothing to unlock on this path.
    if (width != al_get_bitmap_width(b) || height != al_get_bitmap_height(b)) return false;
    const ALLEGRO_PIXEL_FORMAT format = ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE;
    ALLEGRO_LOCKED_REGION* left = al_lock_bitmap(a, format, ALLEGRO_LOCK_READONLY);
    ALLEGRO_LOCKED_REGION* right = al_lock_bitmap(b, format, ALLEGRO_LOCK_READONLY);
    bool same = left && right;
    // Rows are compared one at a time through each region's pitch, since the distance between rows
    // may differ from width * 4 and from one bitmap to the other. A failed lock leaves same false,
    // so the loop never touches a null region.
    for (int y = 0; same && y < height; ++y) {
        same = std::memcmp(static_cast<const char*>(left->data) + y * left->pitch,
                           static_cast<const char*>(right->data) + y * right->pitch, width * 4) == 0;
    }
    al_unlock_bitmap(a);
    al_unlock_bitmap(b);
    return same;
}

TEST_F(PictureDecoderTest, GivesEachListedPictureInTurnDecodedWholeIntoMemory) {
    // The button is listed twice: each entry gives a bitmap of its own, which the loop destroys
    // before taking the next.
    const std::vector<std::string> paths = {background, button, strip, photo, button};
    PictureDecoder decoder(paths);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ALLEGRO_BITMAP* decoded = decoder.take(path);
        ASSERT_NE(decoded, nullptr);
        EXPECT_TRUE(al_get_bitmap_flags(decoded) & ALLEGRO_MEMORY_BITMAP);
        ALLEGRO_BITMAP* plain = al_load_bitmap(path.c_str());
        EXPECT_TRUE(samePixels(decoded, plain));
        al_destroy_bitmap(plain);
        al_destroy_bitmap(decoded);
    }
}

TEST_F(PictureDecoderTest, WorksAheadOfTheCallerOnlyAsFarAsItsLookahead) {
    // Four entries more than the lookahead, so the decoder stops because of its limit and not
    // because the list has ended.
    const std::vector<std::string> paths(PictureDecoder::lookahead + 4, button);
    PictureDecoder decoder(paths);
    const int ahead = static_cast<int>(PictureDecoder::lookahead);
    ASSERT_TRUE(openedReaches(ahead * opensPerPicture));
    EXPECT_EQ(openedAfterAPause(), ahead * opensPerPicture);
    // Taking one picture makes room for exactly one more, so the total rises from ahead to ahead +
    // 1 pictures.
    al_destroy_bitmap(decoder.take(button));
    ASSERT_TRUE(openedReaches((ahead + 1) * opensPerPicture));
    EXPECT_EQ(openedAfterAPause(), (ahead + 1) * opensPerPicture);
    // The pictures still waiting are destroyed with the decoder.
}

TEST_F(PictureDecoderTest, StopsAtAPictureThatFailsAndLeavesTheRestToTheCaller) {
    PictureDecoder decoder({button, missing, button, strip});
    ALLEGRO_BITMAP* first = decoder.take(button);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(decoder.take(missing), nullptr);
    const int untilTheFailure = opensPerPicture + opensPerMissingPicture;
    // Two more entries follow the missing one; an unchanged count after the pause shows that the
    // thread did not begin them.
    EXPECT_EQ(openedAfterAPause(), untilTheFailure);
    ALLEGRO_BITMAP* after = decoder.take(button);
    EXPECT_NE(after, nullptr);
    // Compared without waiting, because the caller's own take has done the load by the time it
    // returns.
    EXPECT_EQ(opened, untilTheFailure + opensPerPicture);
    al_destroy_bitmap(first);
    al_destroy_bitmap(after);
}

// While it lives, every new thread asks for a stack larger than the address
// space, so the system refuses to make one, as it does when it runs out.
class ThreadsRefused {
public:
    // The default attributes belong to the whole process, so the old ones are saved first for the
    // destructor to put back. Setting the default copies the values, so the local attribute object
    // can be destroyed straight away.
    ThreadsRefused() {
        pthread_getattr_default_np(&before);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t(1) << 62);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~ThreadsRefused() {
        pthread_setattr_default_np(&before);
        pthread_attr_destroy(&before);
    }
    // A copy would restore the defaults a second time and destroy the same saved attributes twice.
    ThreadsRefused(const ThreadsRefused&) = delete;
    ThreadsRefused& operator=(const ThreadsRefused&) = delete;

private:
    pthread_attr_t before;
};

TEST_F(PictureDecoderTest, WithoutAThreadTheCallerDecodesEachPictureAsItTakesItWithTheSameFailures) {
    // Declared before the decoder, so that the refusal is in force when the decoder is built and
    // is lifted only after the decoder is gone.
    ThreadsRefused refused;
    PictureDecoder decoder({button, missing, strip});
    EXPECT_EQ(openedAfterAPause(), 0);
    ALLEGRO_BITMAP* first = decoder.take(button);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(al_get_bitmap_flags(first) & ALLEGRO_MEMORY_BITMAP);
    EXPECT_EQ(opened, opensPerPicture);
    EXPECT_EQ(decoder.take(missing), nullptr);
    EXPECT_EQ(opened, opensPerPicture + opensPerMissingPicture);
    ALLEGRO_BITMAP* after = decoder.take(strip);
    ASSERT_NE(after, nullptr);
    ALLEGRO_BITMAP* plain = al_load_bitmap(strip);
    EXPECT_TRUE(samePixels(after, plain));
    al_destroy_bitmap(plain);
    al_destroy_bitmap(first);
    al_destroy_bitmap(after);
}

TEST_F(PictureDecoderTest, APictureOffTheListIsDecodedByTheCallerAndTheListGoesOn) {
    PictureDecoder decoder({button, photo});
    // The unlisted picture is asked for first, while the list's head may already be decoded and
    // waiting; that head must still be given to the next take.
    for (const char* path : {background, button, photo}) {
        ALLEGRO_BITMAP* bitmap = decoder.take(path);
        ASSERT_NE(bitmap, nullptr) << path;
        EXPECT_TRUE(al_get_bitmap_flags(bitmap) & ALLEGRO_MEMORY_BITMAP) << path;
        al_destroy_bitmap(bitmap);
    }
}

}  // namespace
}  // namespace kelvo
