#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "puzzle/GameClock.h"
#include "puzzle/GameOutcome.h"
#include "records/Records.h"
#include "records/RecordsFile.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

const char* const heading = "# Movra's finished games, oldest first: how each ended and the seconds it took\n";

// The records as their file lists them, so that a failure shows them.
std::string listed(const Records& records) {
    const char* const names[] = {"formed", "impossible-right", "impossible-wrong", "wrong-order", "out-of-time", "left"};
    std::string text;
    for (const GameResult& game : records.games()) {
        text += std::string(names[static_cast<int>(game.outcome)]) + " " + std::to_string(game.tenthsPlayed / 10) +
                "." + std::to_string(game.tenthsPlayed % 10) + "\n";
    }
    return text;
}

Records recordsOf(const std::vector<GameResult>& games) {
    Records records;
    for (const GameResult& game : games) {
        records.add(game);
    }
    return records;
}

// Every ending, and the ends of the clock's minute.
Records everyEnding() {
    return recordsOf({{GameOutcome::Formed, 163},
                      {GameOutcome::ImpossibleRight, 37},
                      {GameOutcome::ImpossibleWrong, 412},
                      {GameOutcome::WrongOrder, 600},
                      {GameOutcome::OutOfTime, 600},
                      {GameOutcome::Left, 0},
                      {GameOutcome::Formed, 600},
                      {GameOutcome::Formed, 0}});
}
const char* const everyEndingListed =
    "formed 16.3\nimpossible-right 3.7\nimpossible-wrong 41.2\nwrong-order 60.0\nout-of-time 60.0\nleft 0.0\n"
    "formed 60.0\nformed 0.0\n";

// Many more games than one write or one read takes, each on the file's
// longest line: "impossible-right 60.0", 22 bytes with its line end.
Records manyGames(std::size_t count) {
    Records records;
    for (std::size_t game = 0; game < count; ++game) {
        records.add({GameOutcome::ImpossibleRight, GameClock::gameTenths});
    }
    return records;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything under a folder: each name with its contents, or what it is if
// not a plain file. Two equal snapshots mean nothing was made, moved or changed.
void take(const fs::path& folder, const std::string& prefix, std::map<std::string, std::string>& found) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = prefix + entry.path().filename().string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            found[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_directory(status)) {
            found[name] = "folder";
            take(entry.path(), name + "/", found);
        } else {
            found[name] = fileText(entry.path());
        }
    }
}

std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> found;
    take(folder, "", found);
    return found;
}

bool isOneLine(const std::string& said) {
    return !said.empty() && said.find('\n') == said.size() - 1;
}

// Runs the work in a child process and returns what it said; a limit set or
// a user taken on there ends with the child.
std::string inChild(const std::function<std::string()>& work) {
    int ends[2];
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return "";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::string said = work();
        for (std::size_t done = 0; done < said.size();) {
            const ssize_t count = write(ends[1], said.data() + done, said.size() - done);
            if (count <= 0) {
                _exit(2);
            }
            done += static_cast<std::size_t>(count);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string said;
    char buffer[4096];
    ssize_t count;
    while ((count = read(ends[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(count));
    }
    close(ends[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << status;
    return said;
}

// Root reads and writes whatever the permissions say, so a child that must
// meet them takes on the user nobody first.
const id_t nobody = 65534;

bool becomeNobody() {
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0);
}

// A folder of its own for each test, removed afterwards.
class RecordsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "movra-records-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder / "movra", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder);
    }

    void put(const std::string& text) {
        fs::create_directories(folder / "movra");
        std::ofstream(path(), std::ios::binary) << text;
    }
    std::string path() const { return (folder / "movra" / "records").string(); }

    // Reads a damaged file: it is kept aside as it was, one line says why
    // and where, and new records begin.
    void expectKeptAside(const std::string& text, const std::string& complaint) {
        fs::remove_all(folder / "movra");
        put(text);
        std::ostringstream complaints;
        const std::optional<Records> read = RecordsFile(path()).read(complaints);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->played(), 0);
        const std::string said = complaints.str();
        EXPECT_TRUE(isOneLine(said)) << said;
        EXPECT_EQ(said.rfind("movra: " + path() + ": ", 0), 0u) << said;
        EXPECT_NE(said.find(complaint), std::string::npos) << said;
        EXPECT_NE(said.find("kept aside as " + path() + ".damaged,"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(path()));
        EXPECT_TRUE(fileText(path() + ".damaged") == text) << "the damaged file is kept as it was";
    }

    fs::path folder;
};

TEST_F(RecordsFileTest, WritesEveryGameInFoldersItMakesAndReadsThemBack) {
    const fs::path nested = folder / "a" / "b" / "movra" / "records";
    const RecordsFile file(nested.string());
    std::ostringstream complaints;
    ASSERT_TRUE(file.write(everyEnding(), complaints)) << complaints.str();

    const std::string text = fileText(nested);
    const auto firstLineEnd = text.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos);
    EXPECT_EQ(text.substr(0, firstLineEnd + 1), heading) << "the first line tells what the file is";
    EXPECT_EQ(text.substr(firstLineEnd + 1), everyEndingListed);
    struct stat status {};
    ASSERT_EQ(stat(nested.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    EXPECT_EQ(snapshot(nested.parent_path()).size(), 1u) << "nothing but the file is left beside it";

    const std::optional<Records> read = file.read(complaints);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(listed(*read), everyEndingListed);
    EXPECT_EQ(read->played(), 8);
    EXPECT_EQ(read->won(), 4);
    EXPECT_EQ(read->bestTenths(), 0);
    EXPECT_EQ(read->currentRun(), 2);
    EXPECT_EQ(read->bestRun(), 2);
    EXPECT_EQ(complaints.str(), "");
}

TEST_F(RecordsFileTest, AWriteReplacesTheWholeFile) {
    const RecordsFile file(path());
    std::ostringstream complaints;
    ASSERT_TRUE(file.write(manyGames(20000), complaints)) << complaints.str();
    ASSERT_TRUE(file.write(recordsOf({{GameOutcome::Left, 3}}), complaints)) << complaints.str();
    const std::optional<Records> read = file.read(complaints);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(listed(*read), "left 0.3\n");
    EXPECT_EQ(complaints.str(), "");
}

TEST_F(RecordsFileTest, ReadsPastCommentsBlankLinesAndTrailingSpaces) {
    const std::string text = "# Movra\n\nformed 16.3  \r\n   \n# a note\nleft 0.0\t\r\nimpossible-right 3.7";
    put(text);
    std::ostringstream complaints;
    const std::optional<Records> read = RecordsFile(path()).read(complaints);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(listed(*read), "formed 16.3\nleft 0.0\nimpossible-right 3.7\n");
    EXPECT_EQ(complaints.str(), "");
    EXPECT_EQ(snapshot(folder), (std::map<std::string, std::string>{{"movra", "folder"}, {"movra/records", text}}));
}

// Every tenth of the clock's minute, with every ending, comes back from the
// file as it went in, and writing what was read makes the same file again.
TEST_F(RecordsFileTest, WhatIsWrittenReadsBackTheSame) {
    const int endingCount = static_cast<int>(GameOutcome::Left) + 1;
    Records written;
    for (int tenths = GameClock::gameTenths; tenths >= 0; --tenths) {
        written.add({static_cast<GameOutcome>(tenths % endingCount), tenths});
    }
    const RecordsFile file(path());
    std::ostringstream complaints;
    ASSERT_TRUE(file.write(written, complaints)) << complaints.str();
    const std::string text = fileText(path());

    const std::optional<Records> read = file.read(complaints);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(listed(*read), listed(written));
    EXPECT_TRUE(read->games() == written.games());
    EXPECT_EQ(read->played(), written.played());
    EXPECT_EQ(read->won(), written.won());
    EXPECT_EQ(read->bestTenths(), 0);
    EXPECT_EQ(read->currentRun(), written.currentRun());
    EXPECT_EQ(read->bestRun(), written.bestRun());

    ASSERT_TRUE(file.write(*read, complaints)) << complaints.str();
    EXPECT_EQ(fileText(path()), text);
    EXPECT_EQ(complaints.str(), "");
}

// The earlier version kept the whole seconds left on the clock. Nothing a
// player has is lost: such a file reads whole, each game taking the rest of
// the minute, a file in both forms reads line by line, and the next write
// puts every game in the new form.
TEST_F(RecordsFileTest, FilesOfTheEarlierVersionReadWholeAndAreWrittenInTheNewForm) {
    struct Earlier {
        const char* what;
        std::string text;
        const char* listed;
        std::optional<int> best;
    };
    const Earlier files[] = {
        {"every ending, under the earlier heading",
         "# Movra's finished games, oldest first: how each ended and the seconds left\n"
         "formed 42\nimpossible-right 37\nimpossible-wrong 12\nwrong-order 0\nout-of-time 0\nleft 25\nformed 60\n"
         "formed 0\n",
         "formed 18.0\nimpossible-right 23.0\nimpossible-wrong 48.0\nwrong-order 60.0\nout-of-time 60.0\nleft 35.0\n"
         "formed 0.0\nformed 60.0\n",
         0},
        {"one digit", "formed 7\nleft 5\n", "formed 53.0\nleft 55.0\n", 530},
        {"no formed order", "impossible-right 59\nleft 60\n", "impossible-right 1.0\nleft 0.0\n", std::nullopt},
        {"both forms",
         "# Movra's finished games, oldest first: how each ended and the seconds left\n"
         "formed 42\nformed 17.5\nleft 60\nformed 18.0\nimpossible-right 0.4\nout-of-time 0\nformed 18\n",
         "formed 18.0\nformed 17.5\nleft 0.0\nformed 18.0\nimpossible-right 0.4\nout-of-time 60.0\nformed 42.0\n", 175},
    };
    for (const Earlier& earlier : files) {
        SCOPED_TRACE(earlier.what);
        fs::remove_all(folder / "movra");
        put(earlier.text);
        const RecordsFile file(path());
        std::ostringstream complaints;
        const std::optional<Records> read = file.read(complaints);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(listed(*read), earlier.listed);
        EXPECT_EQ(read->bestTenths(), earlier.best);
        EXPECT_EQ(snapshot(folder / "movra"), (std::map<std::string, std::string>{{"records", earlier.text}}))
            << "nothing is kept aside";

        ASSERT_TRUE(file.write(*read, complaints));
        EXPECT_EQ(fileText(path()), heading + std::string(earlier.listed));
        EXPECT_EQ(complaints.str(), "");
    }
}

// Every first run finds no file, and no folder either; that is no fault.
TEST_F(RecordsFileTest, AFirstRunFindsNoRecordsAndSaysNothing) {
    fs::create_directories(folder / "movra");
    const std::string missing[] = {path(), (folder / "not-made" / "movra" / "records").string()};
    for (const std::string& file : missing) {
        SCOPED_TRACE(file);
        std::ostringstream complaints;
        const std::optional<Records> read = RecordsFile(file).read(complaints);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->played(), 0);
        EXPECT_EQ(complaints.str(), "");
    }
    EXPECT_EQ(snapshot(folder), (std::map<std::string, std::string>{{"movra", "folder"}}));
}

// Whatever is wrong, the damaged file is kept for whoever wants to mend it,
// one line says where, and the game starts new records.
TEST_F(RecordsFileTest, ADamagedFileIsKeptAsideAndNewRecordsBegin) {
    struct Damaged {
        const char* what;
        std::string text;
        const char* complaint;
    };
    const Damaged damaged[] = {
        {"garbage", std::string("\x89\x00\xff\x13garbage\x01\n\x7f", 14), "line 1 is not understood"},
        {"an unknown ending", "formed 16.3\nwon 16.3\n", "line 2 is not understood"},
        {"an ending in capitals", "Formed 16.3\n", "line 1 is not understood"},
        {"no seconds", "# c\n\nformed\n", "line 3 is not understood"},
        {"a word cut short", "formed 42\nimpossible-\n", "line 2 is not understood"},
        {"two spaces", "formed  16.3\n", "line 1 is not understood"},
        {"a third figure", "formed 16.3 7\n", "line 1 is not understood"},
        {"a settings file", "width=1600\nheight=800\n", "line 1 is not understood"},
        {"far too long", std::string(RecordsFile::maxFileSize + 1, '#'), "is far too long"},
    };
    for (const Damaged& file : damaged) {
        SCOPED_TRACE(file.what);
        expectKeptAside(file.text, file.complaint);
    }
}

// The game writes seconds with one tenth, and its earlier version wrote
// whole seconds left, both within the clock's minute; any other figure is
// damage.
TEST_F(RecordsFileTest, AFigureOfNeitherFormIsDamage) {
    struct Figure {
        const char* figure;
        const char* complaint;
    };
    const Figure figures[] = {
        {"1.25", "is not understood"},
        {".5", "is not understood"},
        {"5.", "is not understood"},
        {".", "is not understood"},
        {"12.3.4", "is not understood"},
        {"1,5", "is not understood"},
        {"1.x", "is not understood"},
        {"5 .0", "is not understood"},
        {"-1.0", "is not understood"},
        {"-1", "is not understood"},
        {"+5", "is not understood"},
        {"1e1", "is not understood"},
        {"60.1", "has seconds out of range"},
        {"99.9", "has seconds out of range"},
        {"100.0", "has seconds out of range"},
        {"61", "has seconds out of range"},
        {"100", "has seconds out of range"},
        {"99999999999999999999", "has seconds out of range"},
        {"99999999999999999999.0", "has seconds out of range"},
    };
    for (const Figure& figure : figures) {
        SCOPED_TRACE(figure.figure);
        expectKeptAside("formed 16.3\nleft " + std::string(figure.figure) + "\n",
                        "line 2 " + std::string(figure.complaint));
    }
}

// A name already taken, even by a link to nothing, is never written over.
TEST_F(RecordsFileTest, EachDamagedFileIsKeptUnderANameNotYetTaken) {
    put("");
    std::ofstream(path() + ".damaged") << "kept before\n";
    fs::create_symlink("nowhere", path() + ".damaged-3");
    const std::string texts[] = {"formed 99\n", "left\n", "won 3\n"};
    const std::string keptAs[] = {path() + ".damaged-2", path() + ".damaged-4", path() + ".damaged-5"};
    for (std::size_t reading = 0; reading < std::size(texts); ++reading) {
        SCOPED_TRACE(texts[reading]);
        put(texts[reading]);
        std::ostringstream complaints;
        ASSERT_TRUE(RecordsFile(path()).read(complaints).has_value());
        EXPECT_NE(complaints.str().find("kept aside as " + keptAs[reading] + ","), std::string::npos)
            << complaints.str();
    }
    EXPECT_EQ(snapshot(folder / "movra"), (std::map<std::string, std::string>{
                                              {"records.damaged", "kept before\n"},
                                              {"records.damaged-2", texts[0]},
                                              {"records.damaged-3", "link to nowhere"},
                                              {"records.damaged-4", texts[1]},
                                              {"records.damaged-5", texts[2]},
                                          }));
}

// The game plays on without its records rather than write over a file it
// could not look at.
TEST_F(RecordsFileTest, AFileThatCannotBeReadIsLeftAloneAndGivesNothing) {
    struct Unreadable {
        const char* what;
        void (*make)(const fs::path& file);
    };
    const Unreadable unreadable[] = {
        {"a folder in its place", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
        // Opening a link to itself fails for anyone, root included.
        {"a link to itself", [](const fs::path& file) { fs::create_symlink(file.filename(), file); }},
    };
    for (const Unreadable& file : unreadable) {
        SCOPED_TRACE(file.what);
        fs::remove_all(folder / "movra");
        fs::create_directories(folder / "movra");
        file.make(path());
        const auto before = snapshot(folder);
        std::ostringstream complaints;
        EXPECT_EQ(RecordsFile(path()).read(complaints), std::nullopt);
        const std::string said = complaints.str();
        EXPECT_TRUE(isOneLine(said)) << said;
        EXPECT_EQ(said.rfind("movra: " + path() + ": cannot be read (", 0), 0u) << said;
        EXPECT_EQ(snapshot(folder), before);
    }
}

// Reads the records as a player without the rights root has, in a child
// process: "records" or "nothing", then what was said.
std::string readAsNobody(const std::string& file) {
    return inChild([&file] {
        if (!becomeNobody()) {
            return std::string("cannot become nobody\n");
        }
        std::ostringstream complaints;
        const bool read = RecordsFile(file).read(complaints).has_value();
        return std::string(read ? "records\n" : "nothing\n") + complaints.str();
    });
}

TEST_F(RecordsFileTest, AFileWithoutLeaveToReadIsLeftAloneAndGivesNothing) {
    put("formed 16.3\n");
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(folder / "movra", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(path(), fs::perms::none);
    const auto before = snapshot(folder);
    const std::string said = readAsNobody(path());
    EXPECT_EQ(said, "nothing\nmovra: " + path() + ": cannot be read (Permission denied); this run's games will not be saved\n");
    EXPECT_EQ(snapshot(folder), before);
    EXPECT_EQ(fs::status(path()).permissions(), fs::perms::none);
}

TEST_F(RecordsFileTest, ADamagedFileThatCannotBeKeptAsideIsLeftAloneAndGivesNothing) {
    put("formed 16.3\nformed 60.1\n");
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Readable by anyone, in a folder where no one but root can add a name.
    fs::permissions(folder / "movra", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The child's own file, or the kernel may refuse it a second name
    // (protected hard links) whatever the folder allows.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path().c_str(), nobody, nobody), 0);
    }
    const auto before = snapshot(folder);
    const std::string said = readAsNobody(path());
    EXPECT_EQ(said, "nothing\nmovra: " + path() +
                        ": line 2 has seconds out of range and cannot be kept aside (Permission denied); "
                        "this run's games will not be saved\n");
    EXPECT_EQ(snapshot(folder), before);
}

// The new file replaces the old one in one step, so a write that stops part
// of the way leaves the old file as it was and nothing beside it.
TEST_F(RecordsFileTest, AWriteCutShortLeavesTheOldFile) {
    std::ostringstream complaints;
    ASSERT_TRUE(RecordsFile(path()).write(everyEnding(), complaints)) << complaints.str();
    const auto before = snapshot(folder);
    const Records big = manyGames(20000);
    const std::string said = inChild([&] {
        // Files of the child may grow to 4096 bytes only: the new file's text
        // is some hundred times longer.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit small{4096, limit.rlim_max};
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
            return std::string("no limit\n");
        }
        std::ostringstream childComplaints;
        const bool written = RecordsFile(path()).write(big, childComplaints);
        return std::string(written ? "written\n" : "refused\n") + childComplaints.str();
    });
    EXPECT_EQ(said, "refused\nmovra: " + path() + ": cannot be written (File too large); the file is left as it was\n");
    EXPECT_EQ(snapshot(folder), before);
}

TEST_F(RecordsFileTest, AWriteThatCannotBeDoneLeavesEverythingAsItWasAndSaysOneLine) {
    struct Failure {
        const char* what;
        const char* file;  // within the test's folder
        void (*make)(const fs::path& folder);
        std::size_t games;
        const char* complaint;
    };
    const Failure failures[] = {
        {"a file where a folder should be", "movra/more/records",
         [](const fs::path& folder) { std::ofstream(folder / "movra") << "not a folder\n"; }, 3,
         "cannot make its folder (Not a directory)"},
        {"a file where its own folder should be", "movra/records",
         [](const fs::path& folder) { std::ofstream(folder / "movra") << "not a folder\n"; }, 3,
         "cannot be written (Not a directory); the file is left as it was"},
        {"a folder in its place", "movra/records",
         [](const fs::path& folder) { fs::create_directories(folder / "movra" / "records" / "inside"); }, 3,
         "cannot be written (Is a directory); the file is left as it was"},
        // Read would call so long a file damaged, so it is not written.
        {"records too long to read back", "movra/records",
         [](const fs::path& folder) {
             fs::create_directories(folder / "movra");
             std::ofstream(folder / "movra" / "records") << "formed 16.3\n";
         },
         RecordsFile::maxFileSize / 22 + 1, "would grow too long to read back; the file is left as it was"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        fs::remove_all(folder / "movra");
        failure.make(folder);
        const std::string file = (folder / failure.file).string();
        const auto before = snapshot(folder);
        std::ostringstream complaints;
        EXPECT_FALSE(RecordsFile(file).write(manyGames(failure.games), complaints));
        const std::string said = complaints.str();
        EXPECT_TRUE(isOneLine(said)) << said;
        EXPECT_EQ(said.rfind("movra: " + file + ": ", 0), 0u) << said;
        EXPECT_NE(said.find(failure.complaint), std::string::npos) << said;
        EXPECT_EQ(snapshot(folder), before);
    }
}

}  // namespace
}  // namespace kelvo
