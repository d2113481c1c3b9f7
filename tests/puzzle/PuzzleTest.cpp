#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "puzzle/Puzzle.h"
#include "puzzle/Wagon.h"
#include "puzzle/WagonList.h"
#include "support/StackOrder.h"

namespace kelvo {
namespace {

using Order = std::vector<std::int32_t>;

// ---------------------------------------------------------------------------
// The puzzle's four moves, and the moves of the tests' own stack plan.

enum class Move { TakeFromIncoming, TakeFromSiding, DropOnSiding, Deliver };

const char* moveName(Move move) {
    switch (move) {
        case Move::TakeFromIncoming: return "take from incoming";
        case Move::TakeFromSiding: return "take from siding";
        case Move::DropOnSiding: return "drop on siding";
        case Move::Deliver: return "deliver";
    }
    return "?";
}

Order ascending(std::int32_t count) {
    Order order;
    for (std::int32_t n = 1; n <= count; ++n) order.push_back(n);
    return order;
}

// The moves that deliver the wanted order, or nothing where a stack cannot.
std::optional<std::vector<Move>> stackMoves(const Order& wanted) {
    const test::StackPlan plan = test::stackPlan(wanted);
    if (!plan.forms) return std::nullopt;
    std::vector<Move> moves;
    for (test::StackMove step : plan.moves) {
        switch (step) {
            case test::StackMove::Through: moves.insert(moves.end(), {Move::TakeFromIncoming, Move::Deliver}); break;
            case test::StackMove::Park: moves.insert(moves.end(), {Move::TakeFromIncoming, Move::DropOnSiding}); break;
            case test::StackMove::Fetch: moves.insert(moves.end(), {Move::TakeFromSiding, Move::Deliver}); break;
        }
    }
    return moves;
}

// ---------------------------------------------------------------------------
// Orders.

bool isPermutationOfOneTo(const Order& order, std::int32_t count) {
    Order sorted = order;
    std::sort(sorted.begin(), sorted.end());
    return sorted == ascending(count);
}

// Position i holds wagon order[i]; following position -> wagon -> its
// incoming position must visit every position before it comes back.
bool isSingleCycle(const Order& order) {
    const std::int32_t count = static_cast<std::int32_t>(order.size());
    if (!isPermutationOfOneTo(order, count)) return false;
    std::int32_t position = 0;
    std::int32_t steps = 0;
    do {
        position = order[static_cast<std::size_t>(position)] - 1;
        ++steps;
    } while (position != 0 && steps <= count);
    return steps == count;
}

// Every outcome of the exchange scheme of the shuffle: for i from the back
// down to 1, position i is exchanged with one position r below it.
void collectExchangeOutcomes(Order order, std::size_t i, std::vector<Order>& outcomes) {
    if (i == 0) {
        outcomes.push_back(order);
        return;
    }
    for (std::size_t r = 0; r < i; ++r) {
        Order next = order;
        std::swap(next[i], next[r]);
        collectExchangeOutcomes(next, i - 1, outcomes);
    }
}

std::vector<Order> exchangeOutcomes(std::int32_t count) {
    std::vector<Order> outcomes;
    collectExchangeOutcomes(ascending(count), static_cast<std::size_t>(count - 1), outcomes);
    return outcomes;
}

std::set<Order> singleCycleOrders(std::int32_t count) {
    std::set<Order> cycles;
    Order order = ascending(count);
    do {
        if (isSingleCycle(order)) cycles.insert(order);
    } while (std::next_permutation(order.begin(), order.end()));
    return cycles;
}

std::string describe(const Order& order) {
    std::string text = "(";
    for (std::size_t i = 0; i < order.size(); ++i) {
        text += (i ? ", " : "") + std::to_string(order[i]);
    }
    return text + ")";
}

// ---------------------------------------------------------------------------
// Driving a puzzle.

std::string wagonName(std::int32_t number) { return "wagon" + std::to_string(number - 1); }

// What the new-game code does.
void startNewGame(Puzzle& puzzle, std::int32_t wagons = Puzzle::wagonsPerGame) {
    puzzle.prepare(wagons);
    for (std::int32_t n = 1; n <= puzzle.getWagonCount(); ++n) {
        puzzle.addWagon(Wagon(n, wagonName(n)));
    }
    puzzle.startGame();
}

Order wantedOrder(Puzzle& puzzle) {
    Order order;
    const std::int32_t shown = std::min(puzzle.getWagonCount(), puzzle.outgoingList().size());
    for (std::int32_t i = 0; i < shown; ++i) {
        order.push_back(puzzle.outgoingList().at(i).number());
    }
    return order;
}

bool make(Puzzle& puzzle, Move move) {
    switch (move) {
        case Move::TakeFromIncoming: return puzzle.takeFromIncoming();
        case Move::TakeFromSiding: return puzzle.takeFromSiding();
        case Move::DropOnSiding: return puzzle.dropOnSiding();
        case Move::Deliver: return puzzle.deliver();
    }
    return false;
}

void makeAll(Puzzle& puzzle, const std::vector<Move>& moves) {
    for (Move move : moves) {
        EXPECT_TRUE(make(puzzle, move)) << moveName(move);
    }
}

// Plays moves that deliver every wagon: each one is accepted, the game goes
// on until the last of them and is over right after it.
void playToTheEnd(Puzzle& puzzle, const std::vector<Move>& moves) {
    ASSERT_FALSE(moves.empty());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i + 1) + ": " + moveName(moves[i]));
        EXPECT_FALSE(puzzle.isGameOver());
        EXPECT_TRUE(make(puzzle, moves[i]));
    }
    EXPECT_TRUE(puzzle.isGameOver());
}

// Delivers the wagons as they come in, 1 to 5. No wagon keeps its place in
// the wanted order, so this is always wrong.
void deliverInIncomingOrder(Puzzle& puzzle) {
    for (std::int32_t n = 1; n <= puzzle.getWagonCount(); ++n) {
        SCOPED_TRACE("delivery " + std::to_string(n));
        EXPECT_FALSE(puzzle.isGameOver());
        EXPECT_TRUE(puzzle.takeFromIncoming());
        EXPECT_EQ(puzzle.heldWagon().number(), n);
        EXPECT_TRUE(puzzle.deliver());
    }
    EXPECT_TRUE(puzzle.isGameOver());
}

// Gives the right answer for whatever order was drawn: the moves of the
// stack plan, or "impossible".
void answerCorrectly(Puzzle& puzzle) {
    const Order wanted = wantedOrder(puzzle);
    SCOPED_TRACE("wanted " + describe(wanted));
    if (const auto moves = stackMoves(wanted)) {
        playToTheEnd(puzzle, *moves);
    } else {
        puzzle.declareImpossible();
    }
    EXPECT_TRUE(puzzle.isGameOver());
    EXPECT_TRUE(puzzle.isWon());
}

// Plays one whole game so that the outcome of the last game is the given one.
void leaveOutcome(Puzzle& puzzle, bool won) {
    startNewGame(puzzle);
    if (won) {
        answerCorrectly(puzzle);
    } else {
        deliverInIncomingOrder(puzzle);
    }
    ASSERT_EQ(puzzle.isWon(), won);
}

// Reads the crane, the incoming track and the siding with legal moves only.
// It uses them up: the wagons end delivered.
struct Layout {
    std::int32_t held = -1;
    Order incoming;
    Order siding;  // top first
};

Layout readLayout(Puzzle& puzzle) {
    constexpr int enough = 20;
    Layout layout;
    if (puzzle.isHolding()) {
        layout.held = puzzle.heldWagon().number();
        EXPECT_TRUE(puzzle.deliver());
    }
    for (int i = 0; i < enough && puzzle.takeFromIncoming(); ++i) {
        layout.incoming.push_back(puzzle.heldWagon().number());
        EXPECT_TRUE(puzzle.dropOnSiding());
    }
    Order fromSiding;
    for (int i = 0; i < enough && puzzle.takeFromSiding(); ++i) {
        fromSiding.push_back(puzzle.heldWagon().number());
        EXPECT_TRUE(puzzle.deliver());
    }
    if (fromSiding.size() < layout.incoming.size()) {
        ADD_FAILURE() << "wagons taken from incoming did not come back from the siding";
        return layout;
    }
    layout.siding.assign(fromSiding.begin() + static_cast<std::ptrdiff_t>(layout.incoming.size()), fromSiding.end());
    return layout;
}

// Everything that can be seen without making a move.
std::string visibleState(Puzzle& puzzle) {
    std::string text = "held " + std::to_string(puzzle.heldWagon().number()) + "/" + puzzle.heldWagon().name();
    text += puzzle.isHolding() ? " holding" : " empty crane";
    text += puzzle.isGameOver() ? ", over" : ", under way";
    text += puzzle.isWon() ? ", won" : ", not won";
    text += ", count " + std::to_string(puzzle.getWagonCount());
    text += ", outgoing";
    for (std::int32_t i = 0; i < puzzle.outgoingList().size(); ++i) {
        const Wagon& record = puzzle.outgoingList().at(i);
        text += " " + std::to_string(record.number()) + "/" + record.name();
    }
    return text;
}

// ---------------------------------------------------------------------------
// The orders the shuffle draws, and the stack plan the tests play them by.

TEST(DrawableOrdersTest, ShuffleExchangesGiveEveryCycleThroughFivePositionsOnce) {
    const std::vector<Order> outcomes = exchangeOutcomes(5);
    const std::set<Order> distinct(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes.size(), 24u);
    EXPECT_EQ(distinct.size(), outcomes.size());
    EXPECT_EQ(distinct, singleCycleOrders(5));
}

TEST(StackPlanTest, FormsExactlyTheFiveDocumentedCyclesAndItsMovesDeliverThemOnAPuzzle) {
    std::set<Order> reachable;
    for (const Order& wanted : singleCycleOrders(5)) {
        SCOPED_TRACE(describe(wanted));
        const auto moves = stackMoves(wanted);
        if (!moves) continue;
        reachable.insert(wanted);
        Puzzle puzzle;
        puzzle.prepare();
        for (std::int32_t n = 1; n <= 5; ++n) puzzle.addWagon(Wagon(n, wagonName(n)));
        Order delivered;
        for (Move move : *moves) {
            if (move == Move::Deliver) delivered.push_back(puzzle.heldWagon().number());
            ASSERT_TRUE(make(puzzle, move)) << moveName(move);
        }
        EXPECT_EQ(delivered, wanted);
    }
    const std::set<Order> documented = {
        {2, 3, 4, 5, 1}, {2, 4, 5, 3, 1}, {3, 4, 2, 5, 1}, {3, 5, 4, 2, 1}, {4, 3, 5, 2, 1}};
    EXPECT_EQ(reachable, documented);
}

TEST(StackPlanTest, TwoThreeFourFiveOneParksWagonOneWhileTheOthersLeave) {
    const auto moves = stackMoves({2, 3, 4, 5, 1});
    ASSERT_TRUE(moves.has_value());
    const std::vector<Move> expected = {
        Move::TakeFromIncoming, Move::DropOnSiding,                              // 1 aside
        Move::TakeFromIncoming, Move::Deliver, Move::TakeFromIncoming, Move::Deliver,  // 2, 3
        Move::TakeFromIncoming, Move::Deliver, Move::TakeFromIncoming, Move::Deliver,  // 4, 5
        Move::TakeFromSiding,   Move::Deliver};                                  // 1
    EXPECT_EQ(*moves, expected);
}

// ---------------------------------------------------------------------------
// The puzzle.

TEST(PuzzleTest, NewPuzzleIsIdleWithFiveWagons) {
    Puzzle puzzle;
    EXPECT_EQ(puzzle.getWagonCount(), 5);
    EXPECT_TRUE(puzzle.isGameOver());
    EXPECT_FALSE(puzzle.isWon());
    EXPECT_FALSE(puzzle.isHolding());
    EXPECT_EQ(puzzle.heldWagon().number(), -1);
    EXPECT_EQ(puzzle.heldWagon().name(), "");
    EXPECT_EQ(puzzle.outgoingList().size(), 0);
    EXPECT_FALSE(puzzle.takeFromIncoming());
    EXPECT_FALSE(puzzle.takeFromSiding());
}

TEST(PuzzleTest, AddedWagonsStandOnIncomingInAscendingOrderAndInTheOutgoingRecords) {
    Puzzle puzzle;
    puzzle.prepare();
    for (std::int32_t n = 1; n <= 5; ++n) puzzle.addWagon(Wagon(n, wagonName(n)));

    ASSERT_EQ(puzzle.outgoingList().size(), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(puzzle.outgoingList().at(i).number(), i + 1);
        EXPECT_EQ(puzzle.outgoingList().at(i).name(), wagonName(i + 1));
    }
    for (std::int32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(puzzle.takeFromIncoming());
        EXPECT_EQ(puzzle.heldWagon().number(), n);
        EXPECT_EQ(puzzle.heldWagon().name(), wagonName(n));
        ASSERT_TRUE(puzzle.dropOnSiding());
    }
    EXPECT_FALSE(puzzle.takeFromIncoming());
}

TEST(PuzzleTest, PrepareStartsFromEmptyTracksAndAnEmptyCrane) {
    Puzzle puzzle;
    puzzle.prepare();
    for (std::int32_t n = 1; n <= 5; ++n) puzzle.addWagon(Wagon(n, wagonName(n)));
    ASSERT_TRUE(puzzle.takeFromIncoming());
    ASSERT_TRUE(puzzle.dropOnSiding());
    ASSERT_TRUE(puzzle.takeFromIncoming());

    puzzle.prepare();
    EXPECT_FALSE(puzzle.isHolding());
    EXPECT_EQ(puzzle.getWagonCount(), 5);
    EXPECT_EQ(puzzle.outgoingList().size(), 0);
    EXPECT_FALSE(puzzle.takeFromSiding());
    EXPECT_FALSE(puzzle.takeFromIncoming());

    for (std::int32_t n = 1; n <= 5; ++n) puzzle.addWagon(Wagon(n, wagonName(n)));
    EXPECT_EQ(puzzle.outgoingList().size(), 5);
    const Layout layout = readLayout(puzzle);
    EXPECT_EQ(layout.held, -1);
    EXPECT_EQ(layout.incoming, ascending(5));
    EXPECT_EQ(layout.siding, Order{});
}

TEST(PuzzleTest, StartGameDrawsOneCycleInWhichNoWagonKeepsItsPlace) {
    Puzzle puzzle;
    startNewGame(puzzle);
    EXPECT_FALSE(puzzle.isGameOver());
    EXPECT_FALSE(puzzle.isHolding());
    ASSERT_EQ(puzzle.outgoingList().size(), 5);

    const Order wanted = wantedOrder(puzzle);
    SCOPED_TRACE(describe(wanted));
    EXPECT_TRUE(isPermutationOfOneTo(wanted, 5));
    EXPECT_TRUE(isSingleCycle(wanted));
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_NE(wanted[static_cast<std::size_t>(i)], i + 1) << "position " << i;
        // Whole records are exchanged: each name travels with its number.
        EXPECT_EQ(puzzle.outgoingList().at(i).name(), wagonName(wanted[static_cast<std::size_t>(i)]));
    }

    const Layout layout = readLayout(puzzle);
    EXPECT_EQ(layout.incoming, ascending(5));
    EXPECT_EQ(layout.siding, Order{});
}

TEST(PuzzleTest, StartGameEmptiesTheCrane) {
    Puzzle puzzle;
    puzzle.prepare();
    for (std::int32_t n = 1; n <= 5; ++n) puzzle.addWagon(Wagon(n, wagonName(n)));
    ASSERT_TRUE(puzzle.takeFromIncoming());
    puzzle.startGame();
    EXPECT_FALSE(puzzle.isHolding());
    EXPECT_EQ(puzzle.heldWagon().number(), -1);
}

// With fewer wagons than the count the game is never judged, but it is over
// as soon as no wagon is left on the tracks or the crane.
TEST(PuzzleTest, GameIsOverOnceNoWagonIsLeftToMove) {
    {
        SCOPED_TRACE("no wagons at all");
        Puzzle puzzle;
        puzzle.prepare();
        puzzle.startGame();
        EXPECT_TRUE(puzzle.isGameOver());
    }
    {
        SCOPED_TRACE("one wagon");
        Puzzle puzzle;
        puzzle.prepare();
        puzzle.addWagon(Wagon(1, wagonName(1)));
        puzzle.startGame();
        EXPECT_FALSE(puzzle.isGameOver());
        ASSERT_TRUE(puzzle.takeFromIncoming());
        EXPECT_FALSE(puzzle.isGameOver());
        ASSERT_TRUE(puzzle.dropOnSiding());
        EXPECT_FALSE(puzzle.isGameOver());
        ASSERT_TRUE(puzzle.takeFromSiding());
        ASSERT_TRUE(puzzle.deliver());
        EXPECT_TRUE(puzzle.isGameOver());
        EXPECT_EQ(puzzle.outgoingList().size(), 2);
    }
}

// The second that seeds the puzzles below, in place of the wall clock.
std::time_t fixedSecond = 0;
std::time_t atFixedSecond() { return fixedSecond; }

// A second that makes the shuffle draw each order it can draw, found by
// trying seconds in turn: which second draws which order depends on the C
// library's generator.
std::map<Order, std::time_t> secondForEachOrder() {
    std::map<Order, std::time_t> seconds;
    for (std::time_t second = 0; second < 100000 && seconds.size() < 24; ++second) {
        fixedSecond = second;
        Puzzle puzzle;
        puzzle.setClock(atFixedSecond);
        startNewGame(puzzle);
        seconds.emplace(wantedOrder(puzzle), second);
    }
    return seconds;
}

// Every one of the 24 orders the shuffle can draw, judged by the puzzle
// itself: "impossible" wins exactly when the stack plan has no moves, and
// when it has some, playing them wins at the last delivery.
TEST(PuzzleTest, EveryDrawableOrderIsJudgedAsTheStackPlanDecides) {
    const std::map<Order, std::time_t> seconds = secondForEachOrder();
    const std::vector<Order> drawable = exchangeOutcomes(5);
    ASSERT_EQ(seconds.size(), drawable.size()) << "the shuffle drew an order it cannot draw, or missed one";
    int reachable = 0;
    for (const Order& wanted : drawable) {
        SCOPED_TRACE(describe(wanted));
        ASSERT_EQ(seconds.count(wanted), 1u);
        fixedSecond = seconds.at(wanted);
        const auto moves = stackMoves(wanted);
        reachable += moves.has_value();

        Puzzle claimed;
        claimed.setClock(atFixedSecond);
        startNewGame(claimed);
        ASSERT_EQ(wantedOrder(claimed), wanted);
        claimed.declareImpossible();
        EXPECT_EQ(claimed.isWon(), !moves.has_value()) << "impossible claimed at second " << fixedSecond;
        EXPECT_TRUE(claimed.isGameOver());

        if (moves) {
            Puzzle played;
            played.setClock(atFixedSecond);
            leaveOutcome(played, false);
            startNewGame(played);
            playToTheEnd(played, *moves);
            EXPECT_TRUE(played.isWon()) << "moves played at second " << fixedSecond;
        }
    }
    EXPECT_EQ(reachable, 5);
}

// A train of any length is dealt and judged as the classic one: the shuffle
// draws one cycle through all its places, the claim is judged as the stack
// plan decides, and where the plan forms the order, its moves win at the
// last delivery. Long trains seldom draw an order a stack forms, so the
// seconds go on until one does.
TEST(PuzzleTest, TrainsOfOneToEightWagonsAreDealtAndJudgedAsTheClassicOne) {
    for (std::int32_t count = 1; count <= 8; ++count) {
        int formable = 0;
        for (std::time_t second = 0; (second < 40 || formable == 0) && second < 100000; ++second) {
            fixedSecond = second;
            Puzzle claimed;
            claimed.setClock(atFixedSecond);
            startNewGame(claimed, count);
            const Order wanted = wantedOrder(claimed);
            SCOPED_TRACE(std::to_string(count) + " wagons, " + describe(wanted));
            ASSERT_EQ(claimed.incomingList().size(), count);
            EXPECT_TRUE(isSingleCycle(wanted));
            EXPECT_EQ(claimed.wantedOrder(), wanted);
            claimed.declareImpossible();
            const auto moves = stackMoves(wanted);
            EXPECT_EQ(claimed.isWon(), !moves.has_value());
            if (!moves) continue;
            ++formable;
            Puzzle played;
            played.setClock(atFixedSecond);
            startNewGame(played, count);
            playToTheEnd(played, *moves);
            EXPECT_EQ(played.getOutcome(), GameOutcome::Formed);
        }
        EXPECT_GT(formable, 0) << count << " wagons";
    }
}

// The wanted order is read from the outgoing records, which the new-game
// code can reach. Writing any reachable order there lets every one of them
// be played out here, whatever the clock drew.
TEST(PuzzleTest, PlayingTheFoundMovesWinsEveryReachableOrderAtTheLastDelivery) {
    int played = 0;
    for (const Order& wanted : singleCycleOrders(5)) {
        const auto moves = stackMoves(wanted);
        if (!moves) continue;
        SCOPED_TRACE(describe(wanted));
        Puzzle puzzle;
        leaveOutcome(puzzle, false);
        startNewGame(puzzle);
        for (std::int32_t i = 0; i < 5; ++i) {
            const std::int32_t number = wanted[static_cast<std::size_t>(i)];
            puzzle.outgoingList().at(i) = Wagon(number, wagonName(number));
        }
        playToTheEnd(puzzle, *moves);
        EXPECT_TRUE(puzzle.isWon());
        EXPECT_EQ(puzzle.outgoingList().size(), 0);
        ++played;
    }
    EXPECT_GT(played, 0);
}

// A game may be started with its wanted order given, as the levels that
// draw from all orders start theirs: every order of five to seven wagons
// is then wanted as given and judged as the stack plan decides.
TEST(PuzzleTest, AGivenOrderIsWantedAsGivenAndJudgedAsTheStackPlanDecides) {
    for (std::int32_t count = 5; count <= 7; ++count) {
        for (const Order& wanted : test::everyOrderOf(count)) {
            SCOPED_TRACE(describe(wanted));
            Puzzle claimed;
            claimed.prepare(count);
            for (std::int32_t n = 1; n <= count; ++n) {
                claimed.addWagon(Wagon(n, wagonName(n)));
            }
            claimed.startGame(wanted);
            ASSERT_EQ(claimed.wantedOrder(), wanted);
            ASSERT_EQ(wantedOrder(claimed), wanted);
            claimed.declareImpossible();
            const auto moves = stackMoves(wanted);
            ASSERT_EQ(claimed.isWon(), !moves.has_value());
        }
    }
}

TEST(PuzzleTest, AGivenOrderThatIsNoOrderOfTheTrainIsRefused) {
    const Order refused[] = {{1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 4}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 6}};
    for (const Order& order : refused) {
        SCOPED_TRACE(describe(order));
        Puzzle puzzle;
        puzzle.prepare(5);
        for (std::int32_t n = 1; n <= 5; ++n) {
            puzzle.addWagon(Wagon(n, wagonName(n)));
        }
        EXPECT_THROW(puzzle.startGame(order), std::invalid_argument);
    }
}

TEST(PuzzleTest, TheRightAnswerWinsWhateverOrderWasDrawn) {
    Puzzle puzzle;
    leaveOutcome(puzzle, false);
    startNewGame(puzzle);
    answerCorrectly(puzzle);
    EXPECT_EQ(puzzle.outgoingList().size(), 0);
}

TEST(PuzzleTest, DeliveringInTheIncomingOrderLoses) {
    Puzzle puzzle;
    leaveOutcome(puzzle, true);
    startNewGame(puzzle);
    SCOPED_TRACE(describe(wantedOrder(puzzle)));
    deliverInIncomingOrder(puzzle);
    EXPECT_FALSE(puzzle.isWon());
    EXPECT_EQ(puzzle.outgoingList().size(), 0);
}

TEST(PuzzleTest, JudgingComparesWagonNumbersOnly) {
    {
        SCOPED_TRACE("right numbers under other names");
        Order reachable;
        for (const Order& wanted : singleCycleOrders(5)) {
            if (stackMoves(wanted)) {
                reachable = wanted;
                break;
            }
        }
        ASSERT_FALSE(reachable.empty());
        Puzzle puzzle;
        leaveOutcome(puzzle, false);
        startNewGame(puzzle);
        for (std::int32_t i = 0; i < 5; ++i) {
            puzzle.outgoingList().at(i) = Wagon(reachable[static_cast<std::size_t>(i)], "renamed" + std::to_string(i));
        }
        playToTheEnd(puzzle, *stackMoves(reachable));
        EXPECT_TRUE(puzzle.isWon());
    }
    {
        SCOPED_TRACE("wrong numbers under the delivered names");
        Puzzle puzzle;
        leaveOutcome(puzzle, true);
        startNewGame(puzzle);
        // Wagons arrive in incoming order, so the wagon delivered at position i
        // is named wagonName(i + 1); give the wanted records those names.
        for (std::int32_t i = 0; i < 5; ++i) {
            const std::int32_t number = puzzle.outgoingList().at(i).number();
            puzzle.outgoingList().at(i) = Wagon(number, wagonName(i + 1));
        }
        deliverInIncomingOrder(puzzle);
        EXPECT_FALSE(puzzle.isWon());
    }
}

TEST(PuzzleTest, RefusedMovesReturnFalseAndChangeNothing) {
    using M = Move;
    struct Case {
        const char* what;
        std::vector<Move> before;
        Move refused;
        Layout expected;
    };
    const std::vector<Case> cases = {
        {"take from incoming while holding", {M::TakeFromIncoming}, M::TakeFromIncoming, {1, {2, 3, 4, 5}, {}}},
        {"take from incoming when it is empty",
         {M::TakeFromIncoming, M::DropOnSiding, M::TakeFromIncoming, M::DropOnSiding, M::TakeFromIncoming,
          M::DropOnSiding, M::TakeFromIncoming, M::DropOnSiding, M::TakeFromIncoming, M::DropOnSiding},
         M::TakeFromIncoming,
         {-1, {}, {5, 4, 3, 2, 1}}},
        {"take from the siding when it is empty", {}, M::TakeFromSiding, {-1, {1, 2, 3, 4, 5}, {}}},
        {"take from the siding when it was emptied",
         {M::TakeFromIncoming, M::DropOnSiding, M::TakeFromSiding, M::Deliver},
         M::TakeFromSiding,
         {-1, {2, 3, 4, 5}, {}}},
        {"take from the siding while holding",
         {M::TakeFromIncoming, M::DropOnSiding, M::TakeFromIncoming},
         M::TakeFromSiding,
         {2, {3, 4, 5}, {1}}},
        {"drop with an empty crane", {M::TakeFromIncoming, M::DropOnSiding}, M::DropOnSiding, {-1, {2, 3, 4, 5}, {1}}},
        {"deliver with an empty crane", {}, M::Deliver, {-1, {1, 2, 3, 4, 5}, {}}},
        {"deliver again right after a delivery",
         {M::TakeFromIncoming, M::DropOnSiding, M::TakeFromIncoming, M::Deliver},
         M::Deliver,
         {-1, {3, 4, 5}, {1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Puzzle puzzle;
        startNewGame(puzzle);
        makeAll(puzzle, c.before);
        const std::string before = visibleState(puzzle);

        EXPECT_FALSE(make(puzzle, c.refused));
        EXPECT_EQ(visibleState(puzzle), before);

        const Layout layout = readLayout(puzzle);
        EXPECT_EQ(layout.held, c.expected.held);
        EXPECT_EQ(layout.incoming, c.expected.incoming);
        EXPECT_EQ(layout.siding, c.expected.siding);
    }
}

TEST(PuzzleTest, SidingGivesWagonsBackLastInFirstOut) {
    Puzzle puzzle;
    startNewGame(puzzle);
    ASSERT_TRUE(puzzle.takeFromIncoming());
    ASSERT_TRUE(puzzle.dropOnSiding());
    EXPECT_FALSE(puzzle.isHolding());
    ASSERT_TRUE(puzzle.takeFromSiding());
    EXPECT_EQ(puzzle.heldWagon().number(), 1);
    EXPECT_EQ(puzzle.heldWagon().name(), wagonName(1));
    EXPECT_FALSE(puzzle.takeFromSiding());

    ASSERT_TRUE(puzzle.dropOnSiding());
    for (std::int32_t n = 2; n <= 4; ++n) {
        ASSERT_TRUE(puzzle.takeFromIncoming());
        ASSERT_TRUE(puzzle.dropOnSiding());
    }
    for (std::int32_t n = 4; n >= 1; --n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(puzzle.takeFromSiding());
        EXPECT_EQ(puzzle.heldWagon().number(), n);
        EXPECT_EQ(puzzle.heldWagon().name(), wagonName(n));
        ASSERT_TRUE(puzzle.deliver());
    }
    EXPECT_FALSE(puzzle.takeFromSiding());
    EXPECT_FALSE(puzzle.isGameOver());
}

// "Impossible" is judged on the drawn order, whatever moves were made and
// whatever the last game's outcome was; it ends the game and clears the tracks.
TEST(PuzzleTest, DeclaringImpossibleWinsExactlyWhenNoMovesReachTheOrder) {
    for (const bool lastOutcome : {false, true}) {
        SCOPED_TRACE(lastOutcome ? "after a won game" : "after a lost game");
        Puzzle puzzle;
        leaveOutcome(puzzle, lastOutcome);
        startNewGame(puzzle);
        const Order wanted = wantedOrder(puzzle);
        SCOPED_TRACE(describe(wanted));
        const bool reachable = stackMoves(wanted).has_value();
        makeAll(puzzle, {Move::TakeFromIncoming, Move::DropOnSiding, Move::TakeFromIncoming, Move::Deliver});

        puzzle.declareImpossible();
        EXPECT_EQ(puzzle.isWon(), !reachable);
        EXPECT_TRUE(puzzle.isGameOver());
        EXPECT_EQ(puzzle.outgoingList().size(), 0);
        EXPECT_FALSE(puzzle.takeFromIncoming());
        EXPECT_FALSE(puzzle.takeFromSiding());
    }
}

TEST(PuzzleTest, TheTimeRunningOutLosesTheGameWhateverItsState) {
    Puzzle puzzle;
    leaveOutcome(puzzle, true);
    startNewGame(puzzle);
    ASSERT_TRUE(puzzle.takeFromIncoming());
    ASSERT_TRUE(puzzle.dropOnSiding());
    ASSERT_TRUE(puzzle.takeFromIncoming());

    puzzle.timeUp();

    EXPECT_TRUE(puzzle.isGameOver());
    EXPECT_FALSE(puzzle.isWon());
    EXPECT_EQ(puzzle.getOutcome(), GameOutcome::OutOfTime);
    EXPECT_EQ(puzzle.outgoingList().size(), 0);
    EXPECT_TRUE(puzzle.sidingList().empty());
    EXPECT_FALSE(puzzle.takeFromIncoming());
}

TEST(PuzzleTest, FinishingWhileHoldingKeepsTheWagonOnTheCraneAndTheOutcome) {
    for (const bool lastOutcome : {false, true}) {
        SCOPED_TRACE(lastOutcome ? "after a won game" : "after a lost game");
        Puzzle puzzle;
        leaveOutcome(puzzle, lastOutcome);
        startNewGame(puzzle);
        ASSERT_TRUE(puzzle.takeFromIncoming());
        puzzle.finishGame();
        EXPECT_TRUE(puzzle.isHolding());
        EXPECT_EQ(puzzle.heldWagon().number(), 1);
        EXPECT_EQ(puzzle.heldWagon().name(), wagonName(1));
        EXPECT_TRUE(puzzle.isGameOver());
        EXPECT_EQ(puzzle.isWon(), lastOutcome);
        EXPECT_EQ(puzzle.outgoingList().size(), 0);
    }
}

// A wagon can still be rolling out or hanging over the siding when a game
// ends; its animation then makes its move after the end. None of that may
// leak into the next game.
TEST(PuzzleTest, LateMovesAfterTheEndDoNotReachTheNextGame) {
    using M = Move;
    enum class Ending { ClockRanOut, DeclaredImpossible, PlayerLeft };
    const std::vector<std::pair<Ending, const char*>> endings = {
        {Ending::ClockRanOut, "clock ran out"},
        {Ending::DeclaredImpossible, "impossible pressed"},
        {Ending::PlayerLeft, "player left"},
    };
    struct Late {
        const char* what;
        std::vector<Move> during;
        std::vector<std::pair<Move, bool>> after;  // move and what it returns
    };
    const std::vector<Late> lateMoves = {
        {"late delivery", {M::TakeFromIncoming, M::DropOnSiding, M::TakeFromIncoming}, {{M::Deliver, true}}},
        {"late drop on the siding", {M::TakeFromIncoming, M::Deliver, M::TakeFromIncoming}, {{M::DropOnSiding, true}}},
        {"late drop and take from the siding",
         {M::TakeFromIncoming},
         {{M::DropOnSiding, true}, {M::TakeFromSiding, true}}},
        {"late take from the siding", {M::TakeFromIncoming, M::DropOnSiding}, {{M::TakeFromSiding, false}}},
        {"late delivery and take from the siding",
         {M::TakeFromIncoming, M::DropOnSiding, M::TakeFromIncoming},
         {{M::Deliver, true}, {M::TakeFromSiding, false}}},
    };
    for (const auto& [ending, endingName] : endings) {
        for (const Late& late : lateMoves) {
            SCOPED_TRACE(std::string(endingName) + ", " + late.what);
            Puzzle puzzle;
            startNewGame(puzzle);
            makeAll(puzzle, late.during);

            switch (ending) {
                case Ending::ClockRanOut: puzzle.timeUp(); break;
                case Ending::DeclaredImpossible: puzzle.declareImpossible(); break;
                case Ending::PlayerLeft: puzzle.finishGame(); break;
            }
            ASSERT_TRUE(puzzle.isGameOver());
            const bool outcome = puzzle.isWon();

            for (const auto& [move, accepted] : late.after) {
                EXPECT_EQ(make(puzzle, move), accepted) << moveName(move);
            }
            EXPECT_TRUE(puzzle.isGameOver());
            EXPECT_EQ(puzzle.isWon(), outcome);

            startNewGame(puzzle);
            EXPECT_FALSE(puzzle.isGameOver());
            EXPECT_FALSE(puzzle.isHolding());
            ASSERT_EQ(puzzle.outgoingList().size(), 5);
            const Order wanted = wantedOrder(puzzle);
            SCOPED_TRACE("next game wants " + describe(wanted));
            EXPECT_TRUE(isSingleCycle(wanted));
            EXPECT_FALSE(puzzle.takeFromSiding());
            EXPECT_FALSE(puzzle.isHolding());

            // Played to the end, the next game is judged on the fifth
            // delivery and not before.
            if (const auto moves = stackMoves(wanted)) {
                playToTheEnd(puzzle, *moves);
                EXPECT_TRUE(puzzle.isWon());
            } else {
                deliverInIncomingOrder(puzzle);
                EXPECT_FALSE(puzzle.isWon());
            }
            EXPECT_EQ(puzzle.outgoingList().size(), 0);
        }
    }
}

// A replay sets the game's train back where it began, with the same wanted
// order. Its moves work as a game's, but it leaves the game's ending as it
// was, whatever the game's ending and whatever the replay does.
TEST(PuzzleTest, AReplayBeginsTheGameAgainAndLeavesItsEndingAsItWas) {
    enum class Ending { Formed, WrongOrder, Impossible, OutOfTime, Left };
    const std::pair<Ending, const char*> endings[] = {
        {Ending::Formed, "formed"},           {Ending::WrongOrder, "wrong order"},
        {Ending::Impossible, "impossible"},   {Ending::OutOfTime, "out of time"},
        {Ending::Left, "left"},
    };
    int formed = 0;
    for (const auto& [ending, endingName] : endings) {
        for (int game = 0; game < 24; ++game) {
            Puzzle puzzle;
            static std::time_t second;
            second = game * 7;
            puzzle.setClock([] { return second; });
            startNewGame(puzzle);
            const Order wanted = wantedOrder(puzzle);
            const auto moves = stackMoves(wanted);
            if (ending == Ending::Formed && !moves) {
                continue;
            }
            SCOPED_TRACE(std::string(endingName) + ", " + describe(wanted));
            switch (ending) {
                case Ending::Formed: playToTheEnd(puzzle, *moves); break;
                case Ending::WrongOrder: deliverInIncomingOrder(puzzle); break;
                case Ending::Impossible: puzzle.declareImpossible(); break;
                case Ending::OutOfTime: makeAll(puzzle, {Move::TakeFromIncoming}); puzzle.timeUp(); break;
                case Ending::Left: puzzle.finishGame(); break;
            }
            const GameOutcome outcome = puzzle.getOutcome();
            const bool won = puzzle.isWon();
            EXPECT_EQ(puzzle.wantedOrder(), wanted) << "the wanted order outlasts the game";

            puzzle.beginReplay();
            EXPECT_TRUE(puzzle.isReplay());
            EXPECT_FALSE(puzzle.isGameOver());
            EXPECT_FALSE(puzzle.isHolding());
            EXPECT_TRUE(puzzle.sidingList().empty());
            ASSERT_EQ(puzzle.incomingList().size(), 5);
            for (std::int32_t i = 0; i < 5; ++i) {
                EXPECT_EQ(puzzle.incomingList().at(i).number(), i + 1);
            }
            EXPECT_EQ(wantedOrder(puzzle), wanted);
            // A replay takes no claim and runs on no clock.
            puzzle.declareImpossible();
            puzzle.timeUp();
            EXPECT_FALSE(puzzle.isGameOver());

            if (moves) {
                playToTheEnd(puzzle, *moves);
                EXPECT_TRUE(puzzle.replayFormed());
                ++formed;
            } else {
                deliverInIncomingOrder(puzzle);
                EXPECT_FALSE(puzzle.replayFormed());
            }
            EXPECT_EQ(puzzle.getOutcome(), outcome);
            EXPECT_EQ(puzzle.isWon(), won);

            startNewGame(puzzle);
            EXPECT_FALSE(puzzle.isReplay()) << "the next game is a game";
        }
    }
    EXPECT_GT(formed, 0);
}

}  // namespace
}  // namespace kelvo
