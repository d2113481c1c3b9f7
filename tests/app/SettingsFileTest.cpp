/*
 * Checks how window settings are written to a text file and read back, using real files in a
 * temporary folder made for each test. A read that finds the file damaged or unreadable must give
 * the defaults and one line of complaint in the stream passed to it; a missing file gives the
 * defaults silently. A write must make the folders it needs, bring sizes into the range that a
 * read accepts, and leave the old file whole if it fails. The folder and the file size limit come
 * from POSIX calls, so the tests need such a system.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <sys/resource.h>

#include "app/SettingsFile.h"

namespace kelvo {

// A failure shows the settings as the file would say them.
void PrintTo(const WindowSettings& settings, std::ostream* out) {
    *out << settings.width << "x" << settings.height << (settings.fullscreen ? " fullscreen" : " windowed")
         << (settings.pauseOnFocusLoss ? "" : " never pausing on focus loss");
}

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "movra-settings-XXXXXX").string();
        // mkdtemp writes the name it chose over the six X in the string's own buffer, so pattern
        // must be modifiable and is the folder's path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    void put(const std::string& text) {
        fs::create_directories(folder / "movra");
        // Binary mode keeps zero bytes and line ends as given. The unnamed stream closes at the
        // end of the statement, so the text is in the file before a test reads it.
        std::ofstream(path(), std::ios::binary) << text;
    }
    // SetUp does not make the movra folder; until put or a write has run, this path lacks its
    // folder as well as its file.
    std::string path() const { return (folder / "movra" / "settings.conf").string(); }
    std::string contents() const {
        std::ifstream file(path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(SettingsFileTest, ReadsTheWindowThatWasRemembered) {
    // A comment, an empty line and spaces around key, equals sign and value are mixed in; a read
    // must pass over them without complaint.
    put("# a comment\nwidth=1600\n\n  height = 800 \nfullscreen=yes\npause-on-focus-loss=no\n");
    std::ostringstream complaints;
    const WindowSettings settings = SettingsFile(path()).read(complaints);
    EXPECT_EQ(settings.width, 1600);
    EXPECT_EQ(settings.height, 800);
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_FALSE(settings.pauseOnFocusLoss);
    EXPECT_EQ(complaints.str(), "");
}

// Files written before the pause setting existed pause as the game does by default.
TEST_F(SettingsFileTest, AFileWithoutThePauseSettingPausesOnFocusLoss) {
    put("width=1600\nheight=800\nfullscreen=no\n");
    std::ostringstream complaints;
    EXPECT_TRUE(SettingsFile(path()).read(complaints).pauseOnFocusLoss);
    EXPECT_EQ(complaints.str(), "");
}

// The text is a std::string because the garbage holds a zero byte, which would end a C string
// early; its length is given for the same reason. The complaint is only a part of the line to look
// for.
struct Damaged {
    const char* what;
    std::string text;
    const char* complaint;
};

// Whatever is wrong, the game starts with the defaults and says why in one line.
TEST_F(SettingsFileTest, ADamagedFileGivesTheDefaultsAndOneLineOfComplaint) {
    // With width and height both out of range only the width, which comes first, is named. The
    // height of 149 stands beside a good width, which must be dropped too, as the result has to
    // equal the defaults as a whole. The 70000 # signs would pass as a comment if length did not
    // count.
    const Damaged damaged[] = {
        {"empty", "", "is empty"},
        {"garbage", std::string("\x89\x00\xff\x13garbage\x01\n\x7f", 14), "line 1"},
        {"no size", "width=0\nheight=0\n", "width out of range"},
        {"a huge size", "width=100000\nheight=100000\n", "width out of range"},
        {"a height too small", "width=1200\nheight=149\n", "height out of range"},
        {"a negative width", "width=-1200\n", "width out of range"},
        {"fullscreen maybe", "fullscreen=maybe\n", "neither yes nor no"},
        {"pausing maybe", "pause-on-focus-loss=sometimes\n", "pause-on-focus-loss neither yes nor no"},
        {"an unknown key", "colour=red\n", "unknown setting"},
        {"far too long", std::string(70000, '#'), "far too long"},
    };
    for (const Damaged& file : damaged) {
        SCOPED_TRACE(file.what);
        put(file.text);
        std::ostringstream complaints;
        EXPECT_EQ(SettingsFile(path()).read(complaints), WindowSettings());
        const std::string said = complaints.str();
        EXPECT_NE(said.find(file.complaint), std::string::npos) << said;
        EXPECT_NE(said.find(path()), std::string::npos) << said;
        // The first line break must be the last character. For an empty text both sides would be
        // npos, since 0 - 1 wraps round to it, so it is the two searches above that rule out
        // silence.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "not one line: " << said;
    }
}

// Every first run finds no file, and no folder either; that is no fault.
TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsAndSaysNothing) {
    const std::string missing[] = {path(), (folder / "not-made" / "movra" / "settings.conf").string()};
    for (const std::string& file : missing) {
        SCOPED_TRACE(file);
        std::ostringstream complaints;
        EXPECT_EQ(SettingsFile(file).read(complaints), WindowSettings());
        EXPECT_EQ(complaints.str(), "");
    }
}

TEST_F(SettingsFileTest, AnUnreadableFileGivesTheDefaultsAndOneLine) {
    struct Unreadable {
        const char* what;
        void (*make)(const fs::path& file);
    };
    // The link's target is the bare file name, which is looked up from the link's own folder and
    // so leads back to the link.
    const Unreadable unreadable[] = {
        {"a folder in its place", [](const fs::path& file) { fs::create_directories(file); }},
        // Opening a link to itself fails for anyone, root included.
        {"a link to itself", [](const fs::path& file) { fs::create_symlink(file.filename(), file); }},
    };
    for (const Unreadable& file : unreadable) {
        SCOPED_TRACE(file.what);
        // Both rows use the same path, so what the row before put there goes first; the symlink
        // then needs its folder to exist again.
        fs::remove_all(folder / "movra");
        fs::create_directories(folder / "movra");
        file.make(path());
        std::ostringstream complaints;
        EXPECT_EQ(SettingsFile(path()).read(complaints), WindowSettings());
        const std::string said = complaints.str();
        EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
}

TEST_F(SettingsFileTest, WritesTheWholeFileInFoldersItMakesAndReadsItBack) {
    const std::string nested = (folder / "a" / "b" / "movra" / "settings.conf").string();
    WindowSettings settings;
    settings.width = 1920;
    settings.height = 1080;
    settings.fullscreen = true;
    // Set against the default, true: a write that left this setting out would read back as true
    // and fail the comparison.
    settings.pauseOnFocusLoss = false;
    std::ostringstream complaints;
    ASSERT_TRUE(SettingsFile(nested).write(settings, complaints)) << complaints.str();
    EXPECT_EQ(SettingsFile(nested).read(complaints), settings);
    // The write and the read shared this stream, so one check covers both.
    EXPECT_EQ(complaints.str(), "");
    // Nothing but the file itself is left beside it.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(nested).parent_path())) {
        EXPECT_EQ(entry.path().filename(), "settings.conf");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// A window manager may let the window become smaller than the file allows;
// the file keeps the nearest size it accepts, so the rest of it survives.
TEST_F(SettingsFileTest, ASizeOutOfRangeIsWrittenAsTheNearestOneThatReadsBack) {
    struct Case {
        int width, height;
        int writtenWidth, writtenHeight;
    };
    // The sides are fitted separately: 299x16385 is raised in width and lowered in height. The
    // rows that lie on the limits come back unchanged, so the limits themselves are accepted.
    const Case cases[] = {
        {160, 90, SettingsFile::minWidth, SettingsFile::minHeight},
        {0, -5, SettingsFile::minWidth, SettingsFile::minHeight},
        {100000, 20000, SettingsFile::maxSide, SettingsFile::maxSide},
        {299, 16385, SettingsFile::minWidth, SettingsFile::maxSide},
        {SettingsFile::minWidth, SettingsFile::minHeight, SettingsFile::minWidth, SettingsFile::minHeight},
        {SettingsFile::maxSide, SettingsFile::maxSide, SettingsFile::maxSide, SettingsFile::maxSide},
        {1000, 500, 1000, 500},
    };
    for (const bool fullscreen : {false, true}) {
        for (const Case& size : cases) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                         (fullscreen ? " fullscreen" : ""));
            WindowSettings settings;
            settings.width = size.width;
            settings.height = size.height;
            settings.fullscreen = fullscreen;
            std::ostringstream complaints;
            // From the second row on a file is already there, so this also covers replacing one.
            ASSERT_TRUE(SettingsFile(path()).write(settings, complaints)) << complaints.str();
            WindowSettings expected;
            expected.width = size.writtenWidth;
            expected.height = size.writtenHeight;
            expected.fullscreen = fullscreen;
            // A size written outside the range would make this read fall back to the defaults and
            // lose the fullscreen setting with it.
            EXPECT_EQ(SettingsFile(path()).read(complaints), expected);
            EXPECT_EQ(complaints.str(), "");
        }
    }
}

// The new file replaces the old one in one step, so a write that cannot
// finish leaves the old file as it was.
TEST_F(SettingsFileTest, AWriteThatCannotFinishLeavesTheOldFileAndSaysSo) {
    put("width=1600\nheight=800\nfullscreen=no\n");
    const std::string before = contents();
    // Files of this process may grow to 20 bytes only: the new file's text is longer.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. A process without privileges cannot raise its hard limit
    // again, so the old limit could not be restored below.
    const rlimit small{20, limit.rlim_max};
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that can be reported, so this must come before the limit is set.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::ostringstream complaints;
    const bool written = SettingsFile(path()).write(WindowSettings(), complaints);
    // The limit holds for the whole process, including test output sent to a file, so it is lifted
    // before anything is checked.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(written);
    EXPECT_NE(complaints.str().find("cannot be written"), std::string::npos) << complaints.str();
    // The old text is 36 bytes long, more than the limit allows, so a write straight into this
    // file could not have left it the same.
    EXPECT_EQ(contents(), before);
    for (const auto& entry : fs::directory_iterator(folder / "movra")) {
        EXPECT_EQ(entry.path().filename(), "settings.conf") << "left behind";
    }
}

}  // namespace
}  // namespace kelvo
