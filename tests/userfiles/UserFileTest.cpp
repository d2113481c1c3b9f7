#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/FolderSnapshot.h"
#include "support/InChild.h"
#include "userfiles/UserFile.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using test::fileText;
using test::snapshot;

fs::perms permissionsOf(const fs::path& file) { return fs::symlink_status(file).permissions() & fs::perms::mask; }

// A folder of its own for each test, removed afterwards, and the umask of
// a usual session.
class UserFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "movra-userfile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        maskBefore = umask(022);
    }
    void TearDown() override {
        umask(maskBefore);
        fs::remove_all(folder);
    }

    void put(const fs::path& file, const std::string& text, fs::perms mode = static_cast<fs::perms>(0644)) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        fs::permissions(file, mode);
    }

    fs::path folder;
    mode_t maskBefore = 0;
};

// However the player has arranged the file, a write replaces the file the
// path leads to, in its own folder, and keeps its mode; the links stay.
TEST_F(UserFileTest, AWriteReplacesTheFileALinkPointsToAndKeepsItsMode) {
    struct Arrangement {
        const char* what;
        void (*make)(const fs::path& folder);
        const char* written;  // the file that gets the text, within the folder
        fs::perms mode;
    };
    const Arrangement arrangements[] = {
        {"a plain file of the player's alone",
         [](const fs::path& folder) {
             std::ofstream(folder / "movra" / "file") << "old\n";
             fs::permissions(folder / "movra" / "file", static_cast<fs::perms>(0600));
         },
         "movra/file", static_cast<fs::perms>(0600)},
        {"a file anyone may write",
         [](const fs::path& folder) {
             std::ofstream(folder / "movra" / "file") << "old\n";
             fs::permissions(folder / "movra" / "file", static_cast<fs::perms>(0666));
         },
         "movra/file", static_cast<fs::perms>(0666)},
        {"a link into another folder",
         [](const fs::path& folder) {
             fs::create_directories(folder / "dotfiles");
             std::ofstream(folder / "dotfiles" / "movra.conf") << "old\n";
             fs::permissions(folder / "dotfiles" / "movra.conf", static_cast<fs::perms>(0640));
             fs::create_symlink("../dotfiles/movra.conf", folder / "movra" / "file");
         },
         "dotfiles/movra.conf", static_cast<fs::perms>(0640)},
        {"a link by its whole path, to a link",
         [](const fs::path& folder) {
             fs::create_directories(folder / "dotfiles");
             std::ofstream(folder / "dotfiles" / "real") << "old\n";
             fs::create_symlink("real", folder / "dotfiles" / "step");
             fs::create_symlink(folder / "dotfiles" / "step", folder / "movra" / "file");
         },
         "dotfiles/real", static_cast<fs::perms>(0644)},
        {"a link to a file not yet made",
         [](const fs::path& folder) {
             fs::create_symlink("../dotfiles/later/movra.conf", folder / "movra" / "file");
         },
         "dotfiles/later/movra.conf", static_cast<fs::perms>(0644)},
    };
    for (const Arrangement& arrangement : arrangements) {
        SCOPED_TRACE(arrangement.what);
        fs::remove_all(folder);
        fs::create_directories(folder / "movra");
        arrangement.make(folder);
        auto expected = snapshot(folder);
        expected[arrangement.written] = "new\n";

        ASSERT_EQ(UserFile((folder / "movra" / "file").string()).replace("new\n").fault, UserFile::Fault::Nothing);
        auto found = snapshot(folder);
        // A folder made for a file not yet there.
        found.erase("dotfiles");
        expected.erase("dotfiles");
        found.erase("dotfiles/later");
        EXPECT_EQ(found, expected);
        EXPECT_EQ(permissionsOf(folder / arrangement.written), arrangement.mode);
    }
}

TEST_F(UserFileTest, ANewFileGetsWhatTheUmaskLeavesAndNewFoldersAreThePlayersAlone) {
    const struct {
        mode_t mask;
        fs::perms file;
    } masks[] = {{022, static_cast<fs::perms>(0644)}, {077, static_cast<fs::perms>(0600)},
                 {002, static_cast<fs::perms>(0664)}, {0, static_cast<fs::perms>(0666)}};
    for (const auto& mask : masks) {
        SCOPED_TRACE(mask.mask);
        fs::remove_all(folder / "config");
        umask(mask.mask);
        const fs::path file = folder / "config" / "movra" / "settings.conf";
        ASSERT_EQ(UserFile(file.string()).replace("width=1200\n").fault, UserFile::Fault::Nothing);
        std::optional<UserFile::Stamp> none;
        ASSERT_EQ(UserFile((folder / "config" / "other" / "records").string()).append("left 0.0\n", "# h\n", 100, none)
                      .fault,
                  UserFile::Fault::Nothing);
        EXPECT_EQ(permissionsOf(file), mask.file);
        EXPECT_EQ(permissionsOf(folder / "config" / "other" / "records"), mask.file);
        for (const char* made : {"config", "config/movra", "config/other"}) {
            EXPECT_EQ(permissionsOf(folder / made), fs::perms::owner_all) << made;
        }
    }
}

// Only a regular file is taken: anything else at the path is told apart
// without being opened, so that nothing waits on a FIFO for ever, and a
// write never puts a file in its place.
TEST_F(UserFileTest, SomethingElseThanAFileIsNeitherWaitedOnNorWrittenOver) {
    struct Odd {
        const char* what;
        void (*make)(const fs::path& file);
    };
    const Odd odd[] = {
        {"a FIFO", [](const fs::path& file) { mkfifo(file.c_str(), 0600); }},
        {"a link to a FIFO",
         [](const fs::path& file) {
             mkfifo((file.string() + ".fifo").c_str(), 0600);
             fs::create_symlink(file.filename().string() + ".fifo", file);
         }},
        {"a folder", [](const fs::path& file) { fs::create_directories(file); }},
        {"a device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
    };
    for (const Odd& thing : odd) {
        SCOPED_TRACE(thing.what);
        fs::remove_all(folder / "movra");
        fs::create_directories(folder / "movra");
        const fs::path file = folder / "movra" / "file";
        thing.make(file);
        const auto before = snapshot(folder);
        const std::string said = test::inChild(
            [&] {
                const UserFile user(file.string());
                std::optional<UserFile::Stamp> none;
                const bool notRegular = user.read(1000).found == UserFile::Found::NotRegular;
                const bool replaceRefused = user.replace("new\n").fault == UserFile::Fault::NotRegular;
                const bool appendRefused = user.append("left 0.0\n", "# h\n", 100, none).fault ==
                                           UserFile::Fault::NotRegular;
                return std::string(notRegular ? "not regular" : "read") + (replaceRefused ? ", refused" : ", replaced") +
                       (appendRefused ? ", refused" : ", appended");
            },
            10);
        EXPECT_EQ(said, "not regular, refused, refused");
        EXPECT_EQ(snapshot(folder), before);
    }
}

// A copy that adds a line learns the file's new state only when the file
// was as it knew it; otherwise it has more to read.
TEST_F(UserFileTest, AnAppendTellsTheNewStateOnlyOfAFileItKnewWhole) {
    const UserFile file((folder / "records").string());
    std::optional<UserFile::Stamp> known;
    ASSERT_EQ(file.append("a\n", "# h\n", 100, known).fault, UserFile::Fault::Nothing);
    EXPECT_EQ(known, file.stamp());
    ASSERT_EQ(file.append("b\n", "# h\n", 100, known).fault, UserFile::Fault::Nothing);
    EXPECT_EQ(known, file.stamp());
    EXPECT_EQ(fileText(folder / "records"), "# h\na\nb\n");

    std::optional<UserFile::Stamp> stale = known;
    ASSERT_EQ(file.append("c\n", "# h\n", 100, known).fault, UserFile::Fault::Nothing);
    ASSERT_EQ(file.append("d\n", "# h\n", 100, stale).fault, UserFile::Fault::Nothing);
    EXPECT_NE(stale, file.stamp()) << "it missed c";
    EXPECT_EQ(file.read(100).stamp, file.stamp());
    EXPECT_EQ(file.read(100).text, "# h\na\nb\nc\nd\n");
}

// Only the file in the state it was judged in is kept aside: one another
// copy has changed since, or taken away, is to be read and judged again.
TEST_F(UserFileTest, AFileChangedSinceItWasJudgedIsNotKeptAside) {
    struct Change {
        const char* what;
        void (*make)(const UserFile& file);
    };
    const Change changes[] = {
        {"a line added",
         [](const UserFile& file) {
             std::optional<UserFile::Stamp> none;
             file.append("left 0.0\n", "# h\n", 1000, none);
         }},
        {"replaced", [](const UserFile& file) { file.replace("won 3\n"); }},
        {"taken away", [](const UserFile& file) { fs::remove(file.getPath()); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        fs::remove_all(folder);
        put(folder / "records", "won 3\n");
        const UserFile file((folder / "records").string());
        const UserFile::Contents judged = file.read(1000);
        change.make(file);
        const auto before = snapshot(folder);
        const UserFile::Aside aside = file.keepAside(judged.stamp);
        EXPECT_EQ(aside.result, UserFile::Aside::Result::Changed);
        EXPECT_EQ(snapshot(folder), before);
    }
}

// Another copy may keep the file aside as damaged while copies add lines to
// it. Each line then lands either in the file as it was judged, and is kept
// aside with it, or in the next file at the path: none is lost, none goes
// into a file after it was judged.
TEST_F(UserFileTest, LinesAddedWhileTheFileIsKeptAsideGoToTheFileJudgedOrTheNextOne) {
    constexpr int copies = 3;
    constexpr int linesEach = 200;
    constexpr int keptAtMost = 60;
    const UserFile file((folder / "records").string());
    std::vector<pid_t> children;
    for (int copy = 0; copy < copies; ++copy) {
        const pid_t child = fork();
        if (child == 0) {
            for (int line = 0; line < linesEach; ++line) {
                std::optional<UserFile::Stamp> known;
                const std::string text = std::to_string(copy) + " " + std::to_string(line) + "\n";
                if (file.append(text, "# h\n", 1 << 20, known).fault != UserFile::Fault::Nothing) {
                    _exit(1);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    // Each file kept aside, with the text it was judged by.
    std::map<std::string, std::string> judged;
    for (std::size_t running = children.size(); running > 0;) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, judged.size() < keptAtMost ? WNOHANG : 0);
        if (ended > 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            --running;
        }
        if (judged.size() < keptAtMost) {
            const UserFile::Contents contents = file.read(1 << 20);
            if (contents.found == UserFile::Found::Text) {
                const UserFile::Aside aside = file.keepAside(contents.stamp);
                if (aside.result == UserFile::Aside::Result::Kept) {
                    judged[aside.name] = contents.text;
                }
            }
        }
    }
    ASSERT_FALSE(judged.empty());
    std::map<std::string, int> timesFound;
    for (const auto& [name, text] : snapshot(folder)) {
        const auto kept = judged.find((folder / name).string());
        if (kept != judged.end()) {
            EXPECT_TRUE(text == kept->second) << name << " changed after it was judged";
        }
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line != "# h") {
                ++timesFound[line];
            }
        }
    }
    std::map<std::string, int> added;
    for (int copy = 0; copy < copies; ++copy) {
        for (int line = 0; line < linesEach; ++line) {
            added[std::to_string(copy) + " " + std::to_string(line)] = 1;
        }
    }
    EXPECT_TRUE(timesFound == added) << "a line is lost, repeated or mixed";
}

// A copy keeping the file aside holds its lock; a copy that would replace
// the file meanwhile waits for it, so that the new file is never the one
// taken away, and one held up for long leaves the file to it.
TEST_F(UserFileTest, AFileIsNotReplacedUnderACopyThatHoldsIt) {
    const fs::path path = folder / "settings.conf";
    put(path, "width=1000\n");
    const int held = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const auto before = snapshot(folder);
    const UserFile::Outcome replaced = UserFile(path.string()).replace("width=1200\n");
    close(held);
    EXPECT_EQ(replaced.fault, UserFile::Fault::Write);
    EXPECT_EQ(replaced.error, EWOULDBLOCK);
    EXPECT_EQ(snapshot(folder), before);
}

}  // namespace
}  // namespace kelvo
