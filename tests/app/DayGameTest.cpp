#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "puzzle/CalendarDay.h"
#include "puzzle/DayOrder.h"
#include "records/RecordsFile.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"

namespace kelvo {
namespace {

// 2027-01-04 at noon, UTC, and the days after it.
constexpr std::time_t firstNoon = 1799064000;
constexpr std::time_t day = 24 * 60 * 60;
std::time_t todaySecond = firstNoon;
std::time_t atToday() { return todaySecond; }

std::string textOf(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int linesNaming(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class DayGameTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "movra-day-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        todaySecond = firstNoon;
        gui.setTodayClock(atToday);
        gui.setRecords(Records(), RecordsFile(path()));
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        GameFixture::TearDown();
    }
    std::string path() const { return (folder / "records").string(); }

    // The Day button's game, called impossible after three seconds, then
    // the way back to the menu.
    void playTheDay() {
        gui.playDay();
        animTick(11);
        ASSERT_EQ(gui.getSession().phase(), GameSession::Phase::Playing);
        passSeconds(3);
        keyChar(ALLEGRO_KEY_I);
        frame(2);
        ASSERT_TRUE(gui.getPuzzle().isGameOver());
    }
    void backToMenu() {
        gui.showScreen(menuScreen);
        frame(2);
    }
    // The game as a restart finds it: the records read from the file.
    void restart() {
        std::ostringstream complaints;
        RecordsFile file(path());
        std::optional<Records> read = file.read(complaints);
        ASSERT_TRUE(read) << complaints.str();
        gui.setRecords(std::move(*read), std::move(file));
    }
    const Figures& classic() { return gui.getRecords().of(classicLevel()); }

    std::filesystem::path folder;
};

// The first game of the day's order is kept with its day, and its share
// line names the day; a second one, in this run or after a restart, is
// practice and is kept nowhere. The next day's first game is kept again.
TEST_F(DayGameTest, OnlyTheFirstGameOfTheDaysOrderIsKeptAcrossARestart) {
    playTheDay();
    EXPECT_EQ(gui.getPuzzle().wantedOrder(), DayOrder::of(CalendarDay{2027, 1, 4}, classicLevel()));
    ASSERT_TRUE(gui.shareLine());
    EXPECT_EQ(gui.shareLine()->rfind("Movra 2027-01-04 \u00b7 Classic", 0), 0u) << *gui.shareLine();
    backToMenu();
    ASSERT_EQ(gui.getRecords().games().size(), 1u);
    EXPECT_EQ(gui.getRecords().games()[0].day, (CalendarDay{2027, 1, 4}));
    EXPECT_TRUE(classic().playedDay(CalendarDay{2027, 1, 4}));

    playTheDay();
    EXPECT_TRUE(gui.shareLine()) << "a second game of the day still tells how it went";
    backToMenu();
    restart();
    playTheDay();
    backToMenu();
    EXPECT_EQ(classic().played(), 1);
    EXPECT_EQ(linesNaming(textOf(path()), "day=2027-01-04"), 1) << textOf(path());
    EXPECT_EQ(linesNaming(textOf(path()), "\n"), 2) << "the heading and one game";

    todaySecond += day;
    restart();
    EXPECT_EQ(classic().dayStreak(CalendarDay{2027, 1, 5}), 1) << "yesterday's run stands";
    playTheDay();
    backToMenu();
    EXPECT_EQ(linesNaming(textOf(path()), "day=2027-01-05"), 1) << textOf(path());
    EXPECT_EQ(classic().dayStreak(CalendarDay{2027, 1, 5}), 2);
    EXPECT_EQ(gui.getRecords().of(*levelByKey("six")).dayStreak(CalendarDay{2027, 1, 5}), 0);
}

// Another copy sharing the records ends its game of the day while this one
// plays it: the other copy's is the day's, and this one is practice.
TEST_F(DayGameTest, TheFirstCopyToEndItsGameOfTheDayKeepsIt) {
    gui.playDay();
    animTick(11);
    passSeconds(2);
    std::ostringstream complaints;
    ASSERT_TRUE(RecordsFile(path()).add(
        {GameOutcome::Left, 10, &classicLevel(), 0, std::nullopt, CalendarDay{2027, 1, 4}}, complaints));
    keyChar(ALLEGRO_KEY_I);
    frame(2);
    backToMenu();
    EXPECT_EQ(linesNaming(textOf(path()), "day=2027-01-04"), 1) << textOf(path());
    EXPECT_EQ(linesNaming(textOf(path()), "\n"), 2) << textOf(path());
    EXPECT_EQ(classic().played(), 1);
}

// The order shows as the game starts, so leaving then and beginning again
// would be a second look: a day's game left in its start sequence is the day's.
TEST_F(DayGameTest, ADaysGameLeftAsItStartsIsTheDays) {
    gui.playDay();
    animTick(9);
    backToMenu();
    EXPECT_NE(textOf(path()).find("left 0.0 day=2027-01-04\n"), std::string::npos) << textOf(path());
    playTheDay();
    backToMenu();
    EXPECT_EQ(classic().played(), 1);
}

// A game of Start whose order happens to be the day's is an ordinary game.
TEST_F(DayGameTest, TheStartButtonsGamesNeverCountForTheDay) {
    startGameAndWaitForPlay();
    passSeconds(1);
    keyChar(ALLEGRO_KEY_I);
    frame(2);
    backToMenu();
    ASSERT_EQ(gui.getRecords().games().size(), 1u);
    EXPECT_FALSE(gui.getRecords().games()[0].day);
    EXPECT_FALSE(classic().playedDay(CalendarDay{2027, 1, 4}));
}

}  // namespace
}  // namespace kelvo
