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
#include "support/FolderSnapshot.h"
#include "support/InChild.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using test::fileText;
using test::inChild;
using test::snapshot;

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

// Adds each game to the file as it would end, one after the other.
bool addEach(RecordsFile& file, const Records& records, std::ostream& complaints) {
    for (const GameResult& game : records.games()) {
        if (!file.add(game, complaints)) {
            return false;
        }
    }
    return true;
}

// Adds the games in the order given, which matters because the runs depend on it.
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
        records.add({GameOutcome::ImpossibleRight, GameClock().gameTenths()});
    }
    return records;
}

// The first newline is also the last character only if there is exactly one and it ends the text.
// The check for empty text is needed: size() - 1 would wrap round to npos, which is also what find
// returns when there is no newline, and silence would pass as one line.
bool isOneLine(const std::string& said) {
    return !said.empty() && said.find('\n') == said.size() - 1;
}

// Root reads and writes whatever the permissions say, so a child that must
// meet them takes on the user nobody first.
const id_t nobody = 65534;

// The order counts: groups first, then the group, and the user last, because once setuid has given
// up root the other two calls would be refused. A process that is not root counts as a success
// unchanged, since permissions bind it already. Root cannot be taken back afterwards, so this
// belongs in a child process.
bool becomeNobody() {
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0);
}

// A folder of its own for each test, removed afterwards.
class RecordsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "movra-records-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so pattern holds the real name
        // afterwards. The folder it makes is open to its owner only, which is why tests that read
        // as nobody must first open it.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // A test may have taken the owner's right to write in this folder, and without it the
        // files inside could not be removed unless by root. The error is ignored because not every
        // test makes the folder.
        fs::permissions(folder / "movra", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder);
    }

    // Makes the folder if need be and replaces any earlier file as a whole; binary keeps "\r" and
    // zero bytes as given.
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
        EXPECT_EQ(read->of(classicLevel()).played(), 0);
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

// Sets the umask for one test, as a player's session would.
class Umask {
public:
    explicit Umask(mode_t mask) : before(umask(mask)) {}
    ~Umask() { umask(before); }

private:
    mode_t before;
};

TEST_F(RecordsFileTest, AddsEachGameAsALineInFoldersItMakesAndReadsThemBack) {
    const fs::path nested = folder / "a" / "b" / "movra" / "records";
    RecordsFile file(nested.string());
    std::ostringstream complaints;
    {
        const Umask usual(022);
        ASSERT_TRUE(addEach(file, everyEnding(), complaints)) << complaints.str();
    }
    EXPECT_EQ(fileText(nested), heading + std::string(everyEndingListed)) << "the first line tells what the file is";
    // The player's files are the player's alone; the file itself gets what
    // the umask leaves, as other programs' files do.
    for (const fs::path& made : {folder / "a", folder / "a" / "b", nested.parent_path()}) {
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
    }
    EXPECT_EQ(fs::status(nested).permissions() & fs::perms::mask, static_cast<fs::perms>(0644));
    EXPECT_EQ(snapshot(nested.parent_path()).size(), 1u) << "nothing but the file is left beside it";

    const std::optional<Records> read = file.read(complaints);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(listed(*read), everyEndingListed);
    EXPECT_EQ(read->of(classicLevel()).played(), 8);
    EXPECT_EQ(read->of(classicLevel()).won(), 4);
    EXPECT_EQ(read->of(classicLevel()).bestTenths(), 0);
    EXPECT_EQ(read->of(classicLevel()).currentRun(), 2);
    EXPECT_EQ(read->of(classicLevel()).bestRun(), 2);
    EXPECT_EQ(complaints.str(), "");
}

TEST_F(RecordsFileTest, ANewFileGetsWhatTheUmaskLeaves) {
    const struct {
        mode_t mask;
        fs::perms file;
    } masks[] = {{022, static_cast<fs::perms>(0644)}, {077, static_cast<fs::perms>(0600)},
                 {002, static_cast<fs::perms>(0664)}};
    for (const auto& mask : masks) {
        SCOPED_TRACE(mask.mask);
        fs::remove_all(folder / "movra");
        const Umask session(mask.mask);
        RecordsFile file(path());
        std::ostringstream complaints;
        ASSERT_TRUE(file.add({GameOutcome::Formed, 163}, complaints)) << complaints.str();
        EXPECT_EQ(fs::status(path()).permissions() & fs::perms::mask, mask.file);
        EXPECT_EQ(fs::status(folder / "movra").permissions() & fs::perms::mask, fs::perms::owner_all);
    }
}

// Every game goes after the ones before, in a file of any length, and
// nothing in it is written again.
TEST_F(RecordsFileTest, EachGameIsAddedAfterTheOnesBefore) {
    const std::string many = heading + listed(manyGames(20000));
    put(many);
    RecordsFile file(path());
    std::ostringstream complaints;
    ASSERT_TRUE(file.add({GameOutcome::Left, 3}, complaints)) << complaints.str();
    EXPECT_EQ(fileText(path()), many + "left 0.3\n");
    const std::optional<Records> read = file.read(complaints);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->of(classicLevel()).played(), 20001);
    EXPECT_EQ(complaints.str(), "");
}

// A file a player edited may end without its line's end; the next game
// still gets a line of its own.
TEST_F(RecordsFileTest, AFileWhoseLastLineHasNoEndGetsOneBeforeTheNextGame) {
    const std::string cases[] = {"formed 16.3", "# only a comment", heading + std::string("left 0.0")};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        put(text);
        RecordsFile file(path());
        std::ostringstream complaints;
        ASSERT_TRUE(file.add({GameOutcome::Formed, 42}, complaints)) << complaints.str();
        EXPECT_EQ(fileText(path()), text + "\nformed 4.2\n");
        ASSERT_TRUE(file.read(complaints).has_value());
        EXPECT_EQ(complaints.str(), "");
    }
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
// file as it went in.
TEST_F(RecordsFileTest, WhatIsWrittenReadsBackTheSame) {
    const int endingCount = static_cast<int>(GameOutcome::Left) + 1;
    Records written;
    for (int tenths = GameClock().gameTenths(); tenths >= 0; --tenths) {
        written.add({static_cast<GameOutcome>(tenths % endingCount), tenths});
    }
    RecordsFile file(path());
    std::ostringstream complaints;
    ASSERT_TRUE(addEach(file, written, complaints)) << complaints.str();

    const std::optional<Records> read = file.read(complaints);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(listed(*read), listed(written));
    EXPECT_TRUE(read->games() == written.games());
    EXPECT_EQ(read->of(classicLevel()).played(), written.of(classicLevel()).played());
    EXPECT_EQ(read->of(classicLevel()).won(), written.of(classicLevel()).won());
    EXPECT_EQ(read->of(classicLevel()).bestTenths(), 0);
    EXPECT_EQ(read->of(classicLevel()).currentRun(), written.of(classicLevel()).currentRun());
    EXPECT_EQ(read->of(classicLevel()).bestRun(), written.of(classicLevel()).bestRun());
    EXPECT_EQ(fileText(path()), heading + listed(written));
    EXPECT_EQ(complaints.str(), "");
}

// The earlier version kept the whole seconds left on the clock. Nothing a
// player has is lost: such a file reads whole, each game taking the rest of
// the minute, and a file in both forms reads line by line. The next game is
// added in the new form, and every line before it stays as it was.
TEST_F(RecordsFileTest, FilesOfTheEarlierVersionReadWholeAndTakeNewGamesAfterTheirOwn) {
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
        RecordsFile file(path());
        std::ostringstream complaints;
        const std::optional<Records> read = file.read(complaints);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(listed(*read), earlier.listed);
        EXPECT_EQ(read->of(classicLevel()).bestTenths(), earlier.best);
        EXPECT_EQ(snapshot(folder / "movra"), (std::map<std::string, std::string>{{"records", earlier.text}}))
            << "nothing is kept aside";

        ASSERT_TRUE(file.add({GameOutcome::Formed, 163}, complaints));
        EXPECT_EQ(fileText(path()), earlier.text + "formed 16.3\n");
        const std::optional<Records> again = file.read(complaints);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(listed(*again), earlier.listed + std::string("formed 16.3\n"));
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
        EXPECT_EQ(read->of(classicLevel()).played(), 0);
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

const Level& levelOf(const char* key) {
    const Level* level = levelByKey(key);
    EXPECT_NE(level, nullptr) << key;
    return level ? *level : classicLevel();
}

// Each game's line keeps its level: the classic's as every line stood before
// there were levels, the others' with the level's key after the seconds; a
// file read back gives each game in its own level.
TEST_F(RecordsFileTest, EachLevelsGamesAreKeptWithTheLevelAndReadBackInIt) {
    const Records written = recordsOf({{GameOutcome::Formed, 163, &levelOf("classic")},
                                       {GameOutcome::Formed, 742, &levelOf("six")},
                                       {GameOutcome::OutOfTime, 900, &levelOf("seven")},
                                       {GameOutcome::ImpossibleRight, 37, &levelOf("five")},
                                       {GameOutcome::Left, 0, &levelOf("classic")},
                                       {GameOutcome::WrongOrder, 750, &levelOf("six")}});
    RecordsFile file(path());
    std::ostringstream complaints;
    ASSERT_TRUE(addEach(file, written, complaints)) << complaints.str();
    EXPECT_EQ(fileText(path()), std::string(heading) +
                                    "formed 16.3\n"
                                    "formed 74.2 six\n"
                                    "out-of-time 90.0 seven\n"
                                    "impossible-right 3.7 five\n"
                                    "left 0.0\n"
                                    "wrong-order 75.0 six\n");

    const std::optional<Records> read = RecordsFile(path()).read(complaints);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->games(), written.games());
    EXPECT_EQ(read->of(levelOf("six")).played(), 2);
    EXPECT_EQ(read->of(levelOf("six")).bestTenths(), 742);
    EXPECT_EQ(read->of(levelOf("seven")).won(), 0);
    EXPECT_EQ(read->of(levelOf("five")).currentRun(), 1);
    EXPECT_EQ(read->of(classicLevel()).played(), 2);
    EXPECT_EQ(complaints.str(), "");
}

// Lines without a level were written before there were levels, or by a
// classic game since: classic games all, whole seconds left included.
TEST_F(RecordsFileTest, LinesWithoutALevelAreClassicGames) {
    put("formed 16.3\nformed 42\nleft 0.5 classic\nformed 30.0 five\n");
    std::ostringstream complaints;
    const std::optional<Records> read = RecordsFile(path()).read(complaints);
    ASSERT_TRUE(read.has_value());
    const std::vector<GameResult> expected = {{GameOutcome::Formed, 163, &classicLevel()},
                                              {GameOutcome::Formed, 180, &classicLevel()},
                                              {GameOutcome::Left, 5, &classicLevel()},
                                              {GameOutcome::Formed, 300, &levelOf("five")}};
    EXPECT_EQ(read->games(), expected);
    EXPECT_EQ(read->of(classicLevel()).bestTenths(), 163);
    EXPECT_EQ(complaints.str(), "");
}

// Each level's seconds reach as far as its clock and no further; whole
// seconds left were only ever written by the classic's minute.
TEST_F(RecordsFileTest, EachLevelsSecondsStayWithinItsClock) {
    struct Line {
        const char* line;
        const char* complaint;  // nothing when it is read
    };
    const Line lines[] = {
        {"formed 75.0 six", nullptr},
        {"formed 90.0 seven", nullptr},
        {"out-of-time 60.0 five", nullptr},
        {"formed 75.1 six", "has seconds out of range"},
        {"formed 90.1 seven", "has seconds out of range"},
        {"formed 60.1 five", "has seconds out of range"},
        {"formed 60.1 classic", "has seconds out of range"},
        {"formed 1000.0 seven", "has seconds out of range"},
        {"formed 42 six", "is not understood"},
        {"formed 16.3 six  ", nullptr},
        {"formed 16.3  six", "is not understood"},
        {"formed 16.3 Six", "is not understood"},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.line);
        const std::string text = "formed 16.3\n" + std::string(line.line) + "\n";
        if (line.complaint) {
            expectKeptAside(text, "line 2 " + std::string(line.complaint));
            continue;
        }
        put(text);
        std::ostringstream complaints;
        const std::optional<Records> read = RecordsFile(path()).read(complaints);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->games().size(), 2u);
        EXPECT_EQ(complaints.str(), "");
    }
}

// A file a newer version wrote, with a level or a field this one does not
// know, is no file this version can read: it is kept aside untouched, as
// an older version keeps aside this version's lines of the new levels, and
// new records begin.
TEST_F(RecordsFileTest, AFileOfANewerVersionIsKeptAsideUntouched) {
    const char* const newer[] = {
        "formed 16.3\nformed 84.2 eight\n",
        "formed 16.3\nformed 84.2 six hard\n",
        "formed 16.3\nformed 84.2 six 2030-01-01\n",
    };
    for (const char* text : newer) {
        SCOPED_TRACE(text);
        expectKeptAside(text, "line 2 is not understood");
    }
}

// A formed order's line keeps its moves and the fewest, and the first game
// of a day's order its day; lines written before the moves were counted
// read on beside them, and only the lines that have moves count for the
// fewest extra moves.
TEST_F(RecordsFileTest, MovesAndTheDayAreWrittenAndReadBackBesideLinesWithout) {
    const Level& six = *levelByKey("six");
    GameResult formedInFewest{GameOutcome::Formed, 412, &six, 19, 19};
    GameResult dayGame{GameOutcome::Formed, 163, &classicLevel(), 25, 21, CalendarDay{2027, 1, 4}};
    GameResult dayLeft{GameOutcome::Left, 30, &six, 0, std::nullopt, CalendarDay{2028, 12, 31}};
    put(std::string(heading) + "formed 15.0\nformed 20.0 six\n");
    {
        std::ostringstream complaints;
        RecordsFile file(path());
        ASSERT_TRUE(file.read(complaints).has_value());
        for (const GameResult& game : {formedInFewest, dayGame, dayLeft}) {
            ASSERT_TRUE(file.add(game, complaints)) << complaints.str();
        }
    }
    EXPECT_EQ(fileText(path()), std::string(heading) +
                                    "formed 15.0\nformed 20.0 six\n"
                                    "formed 41.2 six moves=19 fewest=19\n"
                                    "formed 16.3 moves=25 fewest=21 day=2027-01-04\n"
                                    "left 3.0 six day=2028-12-31\n");
    std::ostringstream complaints;
    const std::optional<Records> read = RecordsFile(path()).read(complaints);
    ASSERT_TRUE(read.has_value()) << complaints.str();
    EXPECT_EQ(complaints.str(), "");
    EXPECT_EQ(read->games(), (std::vector<GameResult>{{GameOutcome::Formed, 150}, {GameOutcome::Formed, 200, &six},
                                                       formedInFewest, dayGame, dayLeft}));
    EXPECT_EQ(read->of(classicLevel()).fewestExtraMoves(), 4);
    EXPECT_EQ(read->of(six).fewestExtraMoves(), 0);
    EXPECT_EQ(read->of(classicLevel()).bestTenths(), 150);
    EXPECT_TRUE(read->of(six).playedDay(CalendarDay{2028, 12, 31}));
    EXPECT_FALSE(read->of(classicLevel()).playedDay(CalendarDay{2028, 12, 31}));
}

// A field this version does not write, or one that cannot be true, makes
// the line one it does not understand: the file is kept aside untouched.
TEST_F(RecordsFileTest, ALineWithAFieldItCannotTrustIsNotUnderstood) {
    const char* const lines[] = {
        "formed 16.3 moves=23\n",
        "formed 16.3 fewest=19\n",
        "formed 16.3 moves=18 fewest=19\n",
        "formed 16.3 moves=23 fewest=19 moves=23\n",
        "formed 16.3 moves=x fewest=19\n",
        "formed 16.3 moves=1234567 fewest=19\n",
        "left 16.3 moves=23 fewest=19\n",
        "formed 16.3 day=2027-02-30\n",
        "formed 16.3 day=2027-01-04 day=2027-01-05\n",
        "formed 16 moves=23 fewest=19\n",
        "formed 16.3 six moves=23 fewest=19 hard\n",
        "formed 16.3 streak=3\n",
        "formed 16.3 moves=\n",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        expectKeptAside(std::string("formed 16.3\n") + line, "line 2 is not understood");
    }
}

// A copy adds a game that must be the first of its kind only to a file it
// has read whole; after another copy's line it reads the file again first.
TEST_F(RecordsFileTest, AGameAddedIfUpToDateWaitsForTheOtherCopysLinesToBeRead) {
    std::ostringstream complaints;
    RecordsFile mine(path());
    ASSERT_TRUE(mine.read(complaints).has_value());
    const GameResult dayGame{GameOutcome::Left, 30, &classicLevel(), 0, std::nullopt, CalendarDay{2027, 1, 4}};
    EXPECT_EQ(mine.addIfUpToDate(dayGame, complaints), RecordsFile::Added::Kept);
    ASSERT_TRUE(RecordsFile(path()).add({GameOutcome::Formed, 99}, complaints));
    EXPECT_EQ(mine.addIfUpToDate(dayGame, complaints), RecordsFile::Added::Behind);
    EXPECT_EQ(fileText(path()), std::string(heading) + "left 3.0 day=2027-01-04\nformed 9.9\n");
    ASSERT_TRUE(mine.read(complaints).has_value());
    EXPECT_EQ(mine.addIfUpToDate(dayGame, complaints), RecordsFile::Added::Kept);
    EXPECT_EQ(complaints.str(), "");
}

// A name already taken, even by a link to nothing, is never written over.
TEST_F(RecordsFileTest, EachDamagedFileIsKeptUnderANameNotYetTaken) {
    put("");
    std::ofstream(path() + ".damaged") << "kept before\n";
    // A look that follows links would find nothing at this name and take it for free.
    fs::create_symlink("nowhere", path() + ".damaged-3");
    const std::string texts[] = {"formed 99\n", "left\n", "won 3\n"};
    // The first file finds ".damaged" taken and gets "-2". The second finds "-2" taken by the
    // first and "-3" by the link, so it gets "-4", and the third then gets "-5".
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
// could not look at, or add to something that is not a file.
TEST_F(RecordsFileTest, AFileThatCannotBeReadIsLeftAloneAndGivesNothing) {
    struct Unreadable {
        const char* what;
        void (*make)(const fs::path& file);
        const char* complaint;
    };
    const Unreadable unreadable[] = {
        {"a folder in its place", [](const fs::path& file) { fs::create_directories(file / "inside"); },
         "is not a regular file, and is left alone"},
        // Opening a link to itself fails for anyone, root included.
        {"a link to itself", [](const fs::path& file) { fs::create_symlink(file.filename(), file); },
         "cannot be read (Too many levels of symbolic links)"},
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
        EXPECT_EQ(said, "movra: " + path() + ": " + file.complaint + "; this run's games will not be saved\n");
        EXPECT_EQ(snapshot(folder), before);
    }
}

// Reads the records as a player without the rights root has, in a child
// process: "records" or "nothing", then what was said.
std::string readAsNobody(const std::string& file) {
    return inChild([&file] {
        // This text matches no expected answer, so a child that kept root's rights fails the test
        // instead of passing it by mistake.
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

// A game cut short by a full disk would leave half a line, and the whole
// file unreadable; the half is taken back and the games before it stay.
TEST_F(RecordsFileTest, AGameCutShortIsTakenBackAndTheFileStaysAsItWas) {
    // 4090 bytes: the next line, "impossible-right 60.0", crosses 4096.
    const std::string text = heading + std::string(4090 - std::string(heading).size() - 1, '#') + "\n";
    put(text);
    const auto before = snapshot(folder);
    const std::string said = inChild([&] {
        // Files of the child may grow to 4096 bytes only.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit small{4096, limit.rlim_max};
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
            return std::string("no limit\n");
        }
        std::ostringstream childComplaints;
        const bool added =
            RecordsFile(path()).add({GameOutcome::ImpossibleRight, GameClock().gameTenths()}, childComplaints);
        return std::string(added ? "added\n" : "refused\n") + childComplaints.str();
    });
    EXPECT_EQ(said, "refused\nmovra: " + path() + ": cannot be written (File too large); the game is not saved\n");
    EXPECT_EQ(snapshot(folder), before);
}

TEST_F(RecordsFileTest, AGameThatCannotBeAddedLeavesEverythingAsItWasAndSaysOneLine) {
    struct Failure {
        const char* what;
        const char* file;  // within the test's folder
        void (*make)(const fs::path& folder);
        const char* complaint;
    };
    const Failure failures[] = {
        {"a file where a folder should be", "movra/more/records",
         [](const fs::path& folder) { std::ofstream(folder / "movra") << "not a folder\n"; },
         "cannot make its folder (Not a directory)"},
        {"a file where its own folder should be", "movra/records",
         [](const fs::path& folder) { std::ofstream(folder / "movra") << "not a folder\n"; },
         "cannot be written (Not a directory); the game is not saved"},
        {"a folder in its place", "movra/records",
         [](const fs::path& folder) { fs::create_directories(folder / "movra" / "records" / "inside"); },
         "is not a regular file; the game is not saved, and it is left alone"},
        {"a FIFO in its place", "movra/records",
         [](const fs::path& folder) {
             fs::create_directories(folder / "movra");
             mkfifo((folder / "movra" / "records").c_str(), 0600);
         },
         "is not a regular file; the game is not saved, and it is left alone"},
        {"a loop of links in its place", "movra/records",
         [](const fs::path& folder) {
             fs::create_directories(folder / "movra");
             fs::create_symlink("records", folder / "movra" / "records");
         },
         "cannot be written (Too many levels of symbolic links); the game is not saved"},
        // Read would call so long a file damaged, so it is not added to.
        {"records about to grow too long to read back", "movra/records",
         [](const fs::path& folder) {
             fs::create_directories(folder / "movra");
             std::ofstream(folder / "movra" / "records") << std::string(RecordsFile::maxFileSize - 10, '#') << "\n";
         },
         "would grow too long to read back; the game is not saved"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        fs::remove_all(folder / "movra");
        failure.make(folder);
        const std::string file = (folder / failure.file).string();
        const auto before = snapshot(folder);
        std::ostringstream complaints;
        EXPECT_FALSE(RecordsFile(file).add({GameOutcome::ImpossibleRight, GameClock().gameTenths()}, complaints));
        const std::string said = complaints.str();
        EXPECT_TRUE(isOneLine(said)) << said;
        EXPECT_EQ(said.rfind("movra: " + file + ": ", 0), 0u) << said;
        EXPECT_NE(said.find(failure.complaint), std::string::npos) << said;
        EXPECT_EQ(snapshot(folder), before);
    }
}

// A FIFO or a device where the records belong is never opened: it would
// hold the game up before its window opened. The game plays on without
// saving, and the FIFO is left as it was.
TEST_F(RecordsFileTest, SomethingElseThanAFileInItsPlaceIsLeftAloneWithoutWaiting) {
    fs::create_directories(folder / "movra");
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
    const std::string said = inChild(
        [&] {
            std::ostringstream complaints;
            const bool read = RecordsFile(path()).read(complaints).has_value();
            return std::string(read ? "records\n" : "nothing\n") + complaints.str();
        },
        10);
    EXPECT_EQ(said, "nothing\nmovra: " + path() +
                        ": is not a regular file, and is left alone; this run's games will not be saved\n");
    EXPECT_EQ(snapshot(folder), (std::map<std::string, std::string>{{"movra", "folder"}, {"movra/records", "fifo"}}));
}

// Two copies of the game running at once each add their games; neither
// loses the other's, and no two lines mix.
TEST_F(RecordsFileTest, CopiesAddingAtOnceKeepEveryGame) {
    constexpr int copies = 4;
    constexpr int gamesEach = 150;
    std::vector<pid_t> children;
    for (int copy = 0; copy < copies; ++copy) {
        const pid_t child = fork();
        if (child == 0) {
            RecordsFile file(path());
            std::ostringstream complaints;
            for (int game = 0; game < gamesEach; ++game) {
                if (!file.add({static_cast<GameOutcome>(copy), copy * 100 + game % 100}, complaints)) {
                    _exit(1);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::ostringstream complaints;
    const std::optional<Records> read = RecordsFile(path()).read(complaints);
    ASSERT_TRUE(read.has_value()) << complaints.str();
    EXPECT_EQ(complaints.str(), "");
    EXPECT_EQ(read->of(classicLevel()).played(), copies * gamesEach);
    std::map<int, int> gamesOf;
    for (const GameResult& game : read->games()) {
        ++gamesOf[static_cast<int>(game.outcome)];
    }
    EXPECT_EQ(gamesOf, (std::map<int, int>{{0, gamesEach}, {1, gamesEach}, {2, gamesEach}, {3, gamesEach}}));
    EXPECT_EQ(fileText(path()).rfind(heading, 0), 0u);
    EXPECT_EQ(fileText(path()).find(heading, 1), std::string::npos) << "one heading";
}

// Copies started at once on damaged records each find them damaged. One
// keeps them aside; the others then read the records it starts, which are
// never taken for the damaged ones: the damaged file is kept once, as it
// was, and the new records hold every game of every copy.
TEST_F(RecordsFileTest, CopiesStartedAtOnceOnDamagedRecordsKeepThemAsideOnceAndKeepEveryGame) {
    constexpr int copies = 4;
    constexpr int gamesEach = 40;
    put("won 3\n");
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < copies; ++copy) {
        const pid_t child = fork();
        if (child == 0) {
            close(start[1]);
            char ignored;
            // Every copy waits for the others, and all read at once.
            if (::read(start[0], &ignored, 1) != 0) {
                _exit(4);
            }
            RecordsFile file(path());
            std::ostringstream complaints;
            if (!file.read(complaints)) {
                _exit(1);
            }
            // As the game does at the end of each game.
            for (int game = 0; game < gamesEach; ++game) {
                if (file.changedSinceRead() && !file.read(complaints)) {
                    _exit(2);
                }
                if (!file.add({static_cast<GameOutcome>(copy), game}, complaints)) {
                    _exit(3);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const auto found = snapshot(folder / "movra");
    EXPECT_EQ(found.size(), 2u) << "kept aside more than once";
    ASSERT_EQ(found.count("records.damaged"), 1u);
    EXPECT_EQ(found.at("records.damaged"), "won 3\n");
    std::ostringstream complaints;
    const std::optional<Records> read = RecordsFile(path()).read(complaints);
    ASSERT_TRUE(read.has_value()) << complaints.str();
    EXPECT_EQ(read->of(classicLevel()).played(), copies * gamesEach);
    EXPECT_EQ(complaints.str(), "");
}

// A copy knows when another one has added to the file, and only then reads
// it again; its own games change nothing it does not already know.
TEST_F(RecordsFileTest, ACopyKnowsWhenAnotherHasAddedItsGames) {
    RecordsFile mine(path());
    RecordsFile theirs(path());
    std::ostringstream complaints;
    ASSERT_TRUE(mine.read(complaints).has_value());
    EXPECT_FALSE(mine.changedSinceRead()) << "no file, and none yet";
    ASSERT_TRUE(mine.add({GameOutcome::Formed, 163}, complaints));
    EXPECT_FALSE(mine.changedSinceRead()) << "the file it made itself";
    ASSERT_TRUE(mine.add({GameOutcome::Left, 40}, complaints));
    EXPECT_FALSE(mine.changedSinceRead()) << "its own game";

    ASSERT_TRUE(theirs.add({GameOutcome::OutOfTime, 600}, complaints));
    EXPECT_TRUE(mine.changedSinceRead());
    // Its next game goes after the other's; it still has to read that one.
    ASSERT_TRUE(mine.add({GameOutcome::Formed, 99}, complaints));
    EXPECT_TRUE(mine.changedSinceRead());
    const std::optional<Records> read = mine.read(complaints);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(listed(*read), "formed 16.3\nleft 4.0\nout-of-time 60.0\nformed 9.9\n");
    EXPECT_FALSE(mine.changedSinceRead());

    fs::remove(path());
    EXPECT_TRUE(mine.changedSinceRead()) << "the file is gone";
    EXPECT_EQ(complaints.str(), "");
}

// A dotfile manager links the records from a folder of its own; the games
// go to the file the link points to, and the link stays. A damaged file is
// kept aside in that folder, and the link points to the new records.
TEST_F(RecordsFileTest, ThroughALinkTheFileItPointsToIsAddedToOrKeptAside) {
    fs::create_directories(folder / "dotfiles");
    fs::create_directories(folder / "movra");
    std::ofstream(folder / "dotfiles" / "records") << heading << "formed 16.3\n";
    fs::permissions(folder / "dotfiles" / "records", static_cast<fs::perms>(0600));
    fs::create_symlink("../dotfiles/records", path());
    std::ostringstream complaints;
    RecordsFile file(path());
    ASSERT_TRUE(file.read(complaints).has_value());
    ASSERT_TRUE(file.add({GameOutcome::Left, 5}, complaints));
    EXPECT_EQ(snapshot(folder), (std::map<std::string, std::string>{
                                    {"dotfiles", "folder"},
                                    {"dotfiles/records", heading + std::string("formed 16.3\nleft 0.5\n")},
                                    {"movra", "folder"},
                                    {"movra/records", "link to ../dotfiles/records"},
                                }));
    EXPECT_EQ(fs::status(folder / "dotfiles" / "records").permissions(), static_cast<fs::perms>(0600));
    EXPECT_EQ(complaints.str(), "");

    std::ofstream(folder / "dotfiles" / "records", std::ios::app) << "won 3\n";
    ASSERT_TRUE(file.read(complaints).has_value());
    ASSERT_TRUE(file.add({GameOutcome::Formed, 77}, complaints));
    EXPECT_NE(complaints.str().find("kept aside as " + (folder / "movra" / "../dotfiles/records.damaged").string()), std::string::npos)
        << complaints.str();
    EXPECT_EQ(fs::read_symlink(path()), "../dotfiles/records");
    EXPECT_EQ(fileText(folder / "dotfiles" / "records"), heading + std::string("formed 7.7\n"));
    EXPECT_EQ(fileText(folder / "dotfiles" / "records.damaged"),
              heading + std::string("formed 16.3\nleft 0.5\nwon 3\n"));
}

}  // namespace
}  // namespace kelvo
