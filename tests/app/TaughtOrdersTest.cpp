#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "screens/ScreenId.h"
#include "support/GameFixture.h"

// The orders the pictures teach (art/orders.txt), dealt by the game itself:
// the number plates stand in the row the picture generator drew for each
// (art/plate_rows.txt, written as it drew them), and each order ends as the
// pictures say, formed or rightly called impossible.
namespace kelvo {
namespace {

const std::string artFolder = MOVRA_ART_SOURCE_DIR;

// The words of each line of a file, without comments and blank lines.
std::vector<std::vector<std::string>> linesOfWords(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream text(line.substr(0, line.find('#')));
        std::vector<std::string> words;
        for (std::string word; text >> word;) {
            words.push_back(word);
        }
        if (!words.empty()) {
            lines.push_back(words);
        }
    }
    return lines;
}

std::vector<int> numbers(std::vector<std::string>::const_iterator from,
                         std::vector<std::string>::const_iterator to) {
    std::vector<int> result;
    std::transform(from, to, std::back_inserter(result), [](const std::string& word) { return std::stoi(word); });
    return result;
}

struct TaughtOrder {
    std::string name;
    std::vector<int> leaving;
    std::string ending;
};

std::vector<TaughtOrder> taughtOrders() {
    std::vector<TaughtOrder> orders;
    for (const auto& words : linesOfWords(artFolder + "/orders.txt")) {
        if (words.size() < 3) {
            ADD_FAILURE() << "not a name, an order and its ending: " << words.front();
            continue;
        }
        orders.push_back({words.front(), numbers(words.begin() + 1, words.end() - 1), words.back()});
    }
    return orders;
}

// The rows of plates the generator drew, from the left, by order name.
std::map<std::string, std::vector<int>> drawnRows() {
    std::map<std::string, std::vector<int>> rows;
    for (const auto& words : linesOfWords(artFolder + "/plate_rows.txt")) {
        rows[words.front()] = numbers(words.begin() + 1, words.end());
    }
    return rows;
}

class TaughtOrdersTest : public test::GameFixture {
protected:
    // The plates on the play screen, read from the left.
    std::vector<int> plateRow() {
        std::vector<std::pair<int, int>> plates;
        for (int number = 1; number <= gui.getPuzzle().getWagonCount(); ++number) {
            const std::string name = "tn" + std::to_string(number);
            EXPECT_TRUE(shows(playScreen, name)) << name;
            plates.emplace_back(drawing(name)->getPosition().x, number);
        }
        std::sort(plates.begin(), plates.end());
        std::vector<int> row;
        for (const auto& plate : plates) {
            row.push_back(plate.second);
        }
        return row;
    }
};

TEST_F(TaughtOrdersTest, ThePlatesOfEachTaughtOrderStandAsThePicturesDrawThemAndItEndsAsTaught) {
    const std::vector<TaughtOrder> orders = taughtOrders();
    ASSERT_FALSE(orders.empty());
    const std::map<std::string, std::vector<int>> drawn = drawnRows();
    for (const TaughtOrder& order : orders) {
        SCOPED_TRACE(order.name);
        ASSERT_EQ(drawn.count(order.name), 1u) << "the pictures draw no plates for this order";
        ASSERT_TRUE(startGameWithOrder([&order](const std::vector<int>& wanted) { return wanted == order.leaving; }))
            << "the game never deals this order";
        EXPECT_EQ(plateRow(), drawn.at(order.name)) << "the game shows its plates in another row";

        if (order.ending == "formed") {
            EXPECT_TRUE(formWantedOrder());
            EXPECT_EQ(gui.getPuzzle().getOutcome(), GameOutcome::Formed);
        } else {
            ASSERT_EQ(order.ending, "impossible");
            EXPECT_FALSE(formWantedOrder()) << "the order was formed";
            keyChar(ALLEGRO_KEY_I);
            EXPECT_EQ(gui.getPuzzle().getOutcome(), GameOutcome::ImpossibleRight);
        }
        gui.showScreen(menuScreen);
    }
}

}  // namespace
}  // namespace kelvo
