#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/SettingsFile.h"
#include "puzzle/Level.h"
#include "support/FolderSnapshot.h"
#include "support/InChild.h"

namespace kelvo {

// A failure shows the settings as the file would say them.
void PrintTo(const WindowSettings& settings, std::ostream* out) {
    *out << settings.width << "x" << settings.height << (settings.fullscreen ? " fullscreen" : " windowed")
         << (settings.pauseOnFocusLoss ? "" : " never pausing on focus loss");
}

namespace {

namespace fs = std::filesystem;

// Reads the settings and writes them back, as a run of the game does:
// whether the defaults came and the file was written, then what was said.
std::string readAndWrite(const std::string& path) {
    SettingsFile settings(path);
    std::ostringstream complaints;
    const bool defaults = settings.read(complaints) == WindowSettings();
    const bool written = settings.write(WindowSettings(), complaints);
    return std::string(defaults ? "defaults" : "not the defaults") + (written ? ", written\n" : "\n") +
           complaints.str();
}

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

// Each setting is read on its own: one the game cannot take gives its own
// default, and one line names it; every other setting still holds.
TEST_F(SettingsFileTest, ABadValueGivesThatSettingsDefaultAloneAndOneLineNamingIt) {
    struct Bad {
        const char* line;
        const char* key;
        const char* fallback;
    };
    const Bad bad[] = {
        {"width=0", "width", "using its default, 1200"},
        {"width=100000", "width", "using its default, 1200"},
        {"width=-1200", "width", "using its default, 1200"},
        {"width=abc", "width", "using its default, 1200"},
        {"width=", "width", "using its default, 1200"},
        {"width=299", "width", "using its default, 1200"},
        {"height=149", "height", "using its default, 600"},
        {"height=16385", "height", "using its default, 600"},
        {"fullscreen=maybe", "fullscreen", "using its default, no"},
        {"fullscreen=YES", "fullscreen", "using its default, no"},
        {"pause-on-focus-loss=sometimes", "pause-on-focus-loss", "using its default, yes"},
    };
    const std::string others[] = {"width=1600", "height=800", "fullscreen=yes", "pause-on-focus-loss=no"};
    for (const Bad& setting : bad) {
        SCOPED_TRACE(setting.line);
        // The bad line on line 3, in place of its key's good one.
        std::string text = "# mine\n\n";
        WindowSettings expected;
        expected.fullscreen = true;
        expected.pauseOnFocusLoss = false;
        text += std::string(setting.line) + "\n";
        for (const std::string& other : others) {
            if (other.rfind(setting.key + std::string("="), 0) != 0) {
                text += other + "\n";
            }
        }
        const std::string key = setting.key;
        expected.width = key == "width" ? WindowSettings::defaultWidth : 1600;
        expected.height = key == "height" ? WindowSettings::defaultHeight : 800;
        expected.fullscreen = key != "fullscreen";
        expected.pauseOnFocusLoss = key == "pause-on-focus-loss";
        put(text);
        std::ostringstream complaints;
        EXPECT_EQ(SettingsFile(path()).read(complaints), expected);
        const std::string said = complaints.str();
        EXPECT_EQ(said.rfind("movra: " + path() + ": line 3 gives " + key + " a value that is not ", 0), 0u) << said;
        EXPECT_NE(said.find(setting.fallback), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "not one line: " << said;
    }
}

// The level chosen is kept by its key, as the records keep it; a file
// without one, from before there were levels, offers the classic.
TEST_F(SettingsFileTest, TheLevelIsKeptByItsKeyAndReadBack) {
    for (const Level& level : allLevels()) {
        SCOPED_TRACE(level.key);
        WindowSettings settings;
        settings.level = &level;
        std::ostringstream complaints;
        ASSERT_TRUE(SettingsFile(path()).write(settings, complaints)) << complaints.str();
        EXPECT_NE(contents().find("\nlevel=" + std::string(level.key) + "\n"), std::string::npos) << contents();
        EXPECT_EQ(SettingsFile(path()).read(complaints).level, &level);
        EXPECT_EQ(complaints.str(), "");
    }
    put("width=1600\nheight=800\n");
    std::ostringstream complaints;
    EXPECT_EQ(SettingsFile(path()).read(complaints).level, &classicLevel());
    EXPECT_EQ(complaints.str(), "");
}

// A level this version does not know, a newer version's or a mistyped one,
// offers the classic, and one line names it.
TEST_F(SettingsFileTest, AnUnknownLevelGivesTheClassicAndOneLineNamingIt) {
    const char* const unknown[] = {"eight", "Six", "six wagons", "", "7", "classic,six"};
    for (const char* value : unknown) {
        SCOPED_TRACE(value);
        put("width=1600\nlevel=" + std::string(value) + "\n");
        std::ostringstream complaints;
        const WindowSettings settings = SettingsFile(path()).read(complaints);
        EXPECT_EQ(settings.level, &classicLevel());
        EXPECT_EQ(settings.width, 1600);
        EXPECT_EQ(complaints.str(), "movra: " + path() +
                                        ": line 2 gives level a value that is not one of classic, five, six, seven; "
                                        "using its default, classic\n");
    }
}

// A key of a newer version, a line a player mistyped and the player's own
// comments are the player's: each is said once and written back as it
// stood, after the game's own settings.
TEST_F(SettingsFileTest, LinesTheGameDoesNotKnowAreKeptWhenItWrites) {
    put("# my window\nwidth=1600\ncolour = red\nheight=800\nfullscreen yes\n  sound-volume=7  \n");
    SettingsFile file(path());
    std::ostringstream complaints;
    WindowSettings settings = file.read(complaints);
    EXPECT_EQ(settings.width, 1600);
    EXPECT_EQ(settings.height, 800);
    EXPECT_EQ(complaints.str(),
              "movra: " + path() + ": line 3 has a setting this version does not know, colour; it is kept as it stands\n"
              "movra: " + path() + ": line 5 is not a setting (key=value); it is kept as it stands\n"
              "movra: " + path() + ": line 6 has a setting this version does not know, sound-volume; it is kept as it "
              "stands\n");
    settings.width = 1000;
    ASSERT_TRUE(file.write(settings, complaints));
    EXPECT_EQ(contents(),
              "# Movra remembers its window here, and whether a game pauses when it loses the focus.\n"
              "width=1000\nheight=800\nfullscreen=no\npause-on-focus-loss=yes\nlevel=classic\n"
              "# my window\ncolour = red\nfullscreen yes\nsound-volume=7\n");

    // What is written reads back with the same lines kept, and no more.
    SettingsFile again(path());
    std::ostringstream secondComplaints;
    EXPECT_EQ(again.read(secondComplaints), settings);
    ASSERT_TRUE(again.write(settings, secondComplaints));
    EXPECT_EQ(contents().find("# Movra remembers"), contents().rfind("# Movra remembers"));
    EXPECT_EQ(contents().find("colour = red"), contents().rfind("colour = red"));
}

// Something else has taken the file's name: it is kept aside, as damaged
// records are, and the game starts with the defaults and a new file.
TEST_F(SettingsFileTest, AFileThatIsNoSettingsFileIsKeptAsideAndTheDefaultsBegin) {
    struct NotSettings {
        const char* what;
        std::string text;
        const char* complaint;
    };
    const NotSettings files[] = {
        {"garbage", std::string("\x89\x00\xff\x13garbage\x01\n\x7f", 14), "is not a settings file"},
        {"records", "formed 16.3\nleft 0.0\n", "is not a settings file"},
        {"text with no setting", "hello\nworld\n", "is not a settings file"},
        {"far too long", std::string(70000, '#'), "is far too long"},
    };
    for (const NotSettings& file : files) {
        SCOPED_TRACE(file.what);
        fs::remove_all(folder / "movra");
        put(file.text);
        SettingsFile settings(path());
        std::ostringstream complaints;
        EXPECT_EQ(settings.read(complaints), WindowSettings());
        EXPECT_EQ(complaints.str(), "movra: " + path() + ": " + file.complaint + "; kept aside as " + path() +
                                        ".damaged, starting with the defaults\n");
        EXPECT_FALSE(fs::exists(path()));
        EXPECT_TRUE(test::fileText(path() + ".damaged") == file.text) << "kept as it was";
        ASSERT_TRUE(settings.write(WindowSettings(), complaints));
        EXPECT_TRUE(test::fileText(path() + ".damaged") == file.text) << "and stays so";
    }
}

TEST_F(SettingsFileTest, AnEmptyFileGivesTheDefaultsAndOneLine) {
    put("");
    std::ostringstream complaints;
    EXPECT_EQ(SettingsFile(path()).read(complaints), WindowSettings());
    EXPECT_EQ(complaints.str(), "movra: " + path() + ": is empty; starting with the defaults\n");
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

// What the game cannot read, or is no file at all, it never writes over: a
// FIFO or a device is not even opened, which could hold the game up before
// its window opened. The game starts with the defaults.
TEST_F(SettingsFileTest, WhatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
    struct Unreadable {
        const char* what;
        void (*make)(const fs::path& file);
        const char* complaint;
    };
    const Unreadable unreadable[] = {
        {"a folder in its place", [](const fs::path& file) { fs::create_directories(file); },
         "is not a regular file; starting with the defaults, and it is left alone"},
        {"a FIFO in its place", [](const fs::path& file) { mkfifo(file.c_str(), 0600); },
         "is not a regular file; starting with the defaults, and it is left alone"},
        {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         "is not a regular file; starting with the defaults, and it is left alone"},
        // Opening a link to itself fails for anyone, root included, and
        // there is no file to keep aside.
        {"a link to itself", [](const fs::path& file) { fs::create_symlink(file.filename(), file); },
         "cannot be read (Too many levels of symbolic links); starting with the defaults, and it is left alone"},
    };
    for (const Unreadable& file : unreadable) {
        SCOPED_TRACE(file.what);
        fs::remove_all(folder / "movra");
        fs::create_directories(folder / "movra");
        file.make(path());
        const auto before = test::snapshot(folder);
        const std::string said = test::inChild([&] { return readAndWrite(path()); }, 10);
        EXPECT_EQ(said, "defaults\nmovra: " + path() + ": " + file.complaint + "\n");
        EXPECT_EQ(test::snapshot(folder), before);
    }
}

// A file that cannot be read just now, held by another copy for longer
// than the game waits or closed to the player, may be a good one: it is
// left as it is, never kept aside, and not written over this run.
TEST_F(SettingsFileTest, AFileThatCannotBeReadJustNowIsLeftAloneAndNotWrittenOver) {
    struct Moment {
        const char* what;
        bool heldByAnotherCopy;
        bool readByNobody;
        const char* reason;
    };
    const Moment moments[] = {
        {"held by another copy", true, false, "Resource temporarily unavailable"},
        {"without leave to read", false, true, "Permission denied"},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.what);
        fs::remove_all(folder / "movra");
        put("width=1600\nheight=800\n");
        const auto open = fs::perms::owner_all | fs::perms::others_exec;
        fs::permissions(folder, open);
        fs::permissions(folder / "movra", open);
        fs::permissions(path(), moment.readByNobody ? fs::perms::none : fs::perms::owner_read | fs::perms::owner_write);
        // The lock belongs to this open file, which the child shares: the
        // child's own opening of the file meets it.
        const int held = ::open(path().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        if (moment.heldByAnotherCopy) {
            ASSERT_EQ(flock(held, LOCK_EX), 0);
        }
        const auto before = test::snapshot(folder);
        const std::string said = test::inChild([&] {
            // Root reads whatever the permissions say.
            if (moment.readByNobody && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
                return std::string("cannot become nobody\n");
            }
            return readAndWrite(path());
        });
        close(held);
        EXPECT_EQ(said, "defaults\nmovra: " + path() + ": cannot be read (" + moment.reason +
                            "); starting with the defaults, and it is left alone\n");
        EXPECT_EQ(test::snapshot(folder), before);
    }
}

// A copy killed as it wrote the settings left its temporary file; the
// game's own, it goes without a word as the settings are read.
TEST_F(SettingsFileTest, ReadingRemovesTheTemporaryFileOfACopyKilledAsItWrote) {
    put("width=1600\nheight=800\n");
    std::ofstream(path() + ".writing-k1ll3d") << "width=16";
    std::ostringstream complaints;
    EXPECT_EQ(SettingsFile(path()).read(complaints).width, 1600);
    EXPECT_EQ(complaints.str(), "");
    EXPECT_EQ(test::snapshot(folder / "movra"),
              (std::map<std::string, std::string>{{"settings.conf", "width=1600\nheight=800\n"}}));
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
    const std::string said = test::inChild([&] {
        // Files of the child may grow to 20 bytes only: the new file's text is longer.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit small{20, limit.rlim_max};
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
            return std::string("no limit\n");
        }
        std::ostringstream complaints;
        const bool written = SettingsFile(path()).write(WindowSettings(), complaints);
        return std::string(written ? "written\n" : "refused\n") + complaints.str();
    });
    EXPECT_EQ(said, "refused\nmovra: " + path() + ": cannot be written (File too large); the window is not remembered\n");
    EXPECT_EQ(contents(), before);
    for (const auto& entry : fs::directory_iterator(folder / "movra")) {
        EXPECT_EQ(entry.path().filename(), "settings.conf") << "left behind";
    }
}

}  // namespace
}  // namespace kelvo
