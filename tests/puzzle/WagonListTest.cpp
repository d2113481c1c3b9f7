/*
 * Builds wagon lists with known contents, changes them through one operation at a time and
 * compares what remains with sequences written out by hand. Most lists start from fill, which
 * numbers wagons upwards from 1, and are read back as plain numbers or names, so a wrong order, a
 * lost record or a stale count shows as a readable difference. The tests share helpers but no
 * state, so they can run in any order. After removals and clears they insert at both ends again,
 * because damaged links may only show on the next insertion.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/Wagon.h"
#include "puzzle/WagonList.h"
#include "support/WagonNumbers.h"

namespace kelvo {
namespace {

// Names longer than the small-string buffer live on the heap, so a record
// that is never destroyed shows up in the leak report of the sanitized run.
std::string longName(std::int32_t number) {
    // The fixed text alone is 43 characters, and the number at its end makes names differ, so a
    // record that carries another record's name is noticed.
    return "a wagon name long enough to need the heap #" + std::to_string(number);
}

// Number and name come from the same argument, so a test can work out the expected name of any
// record from its number alone.
Wagon wagon(std::int32_t number) { return Wagon(number, longName(number)); }

// Walks by index up to size(), so it relies on size() and at() agreeing, and it reads through the
// const at().
std::vector<std::string> names(const WagonList& list) {
    std::vector<std::string> result;
    for (std::int32_t i = 0; i < list.size(); ++i) {
        result.push_back(list.at(i).name());
    }
    return result;
}

// Appends to whatever the list already holds and restarts its numbering at 1 on each call; a count
// of 0 adds nothing.
void fill(WagonList& list, std::int32_t count) {
    for (std::int32_t n = 1; n <= count; ++n) {
        list.pushBack(wagon(n));
    }
}

TEST(WagonListTest, NewListIsEmpty) {
    WagonList list;
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(list.empty());
}

TEST(WagonListTest, PushBackAppendsBehindTheLastRecord) {
    WagonList list;
    fill(list, 4);
    EXPECT_EQ(list.size(), 4);
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(test::wagonNumbers(list), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(names(list), (std::vector<std::string>{longName(1), longName(2), longName(3), longName(4)}));
}

TEST(WagonListTest, PushFrontInsertsBeforeTheFirstRecord) {
    WagonList list;
    list.pushFront(wagon(1));
    list.pushFront(wagon(2));
    // Each insertion goes before the earlier ones: 1, then 2 1, then 3 2 1.
    list.pushFront(wagon(3));
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(test::wagonNumbers(list), (std::vector<std::int32_t>{3, 2, 1}));
}

TEST(WagonListTest, FrontAndBackInsertionsMeetInOneSequence) {
    WagonList list;
    // The list grows as 3, then 2 3, then 2 3 4, then 1 2 3 4, then 1 2 3 4 5, so each end is
    // extended while the other has already moved.
    list.pushBack(wagon(3));
    list.pushFront(wagon(2));
    list.pushBack(wagon(4));
    list.pushFront(wagon(1));
    list.pushBack(wagon(5));
    EXPECT_EQ(test::wagonNumbers(list), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

TEST(WagonListTest, InsertionStoresACopyOfTheWagon) {
    WagonList list;
    Wagon original(7, "seven");
    list.pushBack(original);
    list.pushFront(original);
    // Overwriting the source after both insertions would show in the list if a record still
    // referred to it.
    original = Wagon(8, "eight");
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(list.at(i).number(), 7);
        EXPECT_EQ(list.at(i).name(), "seven");
    }
}

TEST(WagonListTest, AtGivesAWritableRecordInPlace) {
    WagonList list;
    fill(list, 5);
    // From 1 2 3 4 5 the swap makes 1 5 3 4 2, and the assignment then puts 9 at the front. Both
    // need at() to give a reference to the stored record; the names are compared too because the
    // whole wagon has to move, not just its number.
    std::swap(list.at(4), list.at(1));
    list.at(0) = Wagon(9, "nine");
    EXPECT_EQ(test::wagonNumbers(list), (std::vector<std::int32_t>{9, 5, 3, 4, 2}));
    EXPECT_EQ(list.at(0).name(), "nine");
    EXPECT_EQ(list.at(1).name(), longName(5));
    EXPECT_EQ(list.size(), 5);

    // Reading through a const reference selects the const at(), which has to see the changes made
    // through the writable one.
    const WagonList& readOnly = list;
    EXPECT_EQ(readOnly.at(4).number(), 2);
    EXPECT_EQ(readOnly.at(4).name(), longName(2));
}

TEST(WagonListTest, PopFrontRemovesTheFirstRecordOnly) {
    WagonList list;
    fill(list, 3);
    list.popFront();
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(test::wagonNumbers(list), (std::vector<std::int32_t>{2, 3}));
    list.popFront();
    // This removal takes the last record, so both ends of the list have to become empty together.
    list.popFront();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0);
}

TEST(WagonListTest, PopFrontOnAnEmptyListDoesNothing) {
    WagonList list;
    list.popFront();
    // A second removal makes a count that drops below zero visible, as size() must still be 0.
    list.popFront();
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(list.empty());

    // The list is still intact: records go in and come out as before.
    list.pushBack(wagon(1));
    list.pushBack(wagon(2));
    list.pushFront(wagon(0));
    EXPECT_EQ(test::wagonNumbers(list), (std::vector<std::int32_t>{0, 1, 2}));
}

// Every removal is followed by one insertion at each end, which walks both
// the forward and the backward links next to the removed record.
TEST(WagonListTest, RemoveAtKeepsTheOrderOfTheOthers) {
    struct Case {
        const char* where;
        std::int32_t index;
        // The numbers left after removing the record at index from 1 2 3 4 5.
        std::vector<std::int32_t> remaining;
    };
    const std::vector<Case> cases = {
        {"front", 0, {2, 3, 4, 5}},
        {"second", 1, {1, 3, 4, 5}},
        {"middle", 2, {1, 2, 4, 5}},
        {"before the back", 3, {1, 2, 3, 5}},
        {"back", 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        WagonList list;
        fill(list, 5);
        list.removeAt(c.index);
        EXPECT_EQ(list.size(), 4);
        EXPECT_EQ(test::wagonNumbers(list), c.remaining);

        list.pushBack(wagon(10));
        list.pushFront(wagon(0));
        // The row for the middle leaves 1 2 4 5, which the two insertions turn into 0 1 2 4 5 10.
        std::vector<std::int32_t> expected = c.remaining;
        expected.insert(expected.begin(), 0);
        expected.push_back(10);
        EXPECT_EQ(test::wagonNumbers(list), expected);
    }
}

TEST(WagonListTest, RemoveAtCanEmptyTheListFromAnyPosition) {
    struct Case {
        const char* order;
        std::vector<std::int32_t> indices;
        // Entry i is the list after the removal at indices[i], so both vectors need the same
        // length. In the last row 1 2 3 4 loses index 1 three times, giving 1 3 4, then 1 4, then
        // 1, and index 0 empties it.
        std::vector<std::vector<std::int32_t>> after;
    };
    const std::vector<Case> cases = {
        {"always the back", {3, 2, 1, 0}, {{1, 2, 3}, {1, 2}, {1}, {}}},
        {"always the front", {0, 0, 0, 0}, {{2, 3, 4}, {3, 4}, {4}, {}}},
        {"inside first", {1, 1, 1, 0}, {{1, 3, 4}, {1, 4}, {1}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        WagonList list;
        fill(list, 4);
        for (std::size_t step = 0; step < c.indices.size(); ++step) {
            list.removeAt(c.indices[step]);
            EXPECT_EQ(test::wagonNumbers(list), c.after[step]);
            EXPECT_EQ(list.size(), static_cast<std::int32_t>(c.after[step].size()));
        }
        EXPECT_TRUE(list.empty());
        // The first insertion into an emptied list has to set up both ends again; the second then
        // joins the front to it.
        list.pushBack(wagon(2));
        list.pushFront(wagon(1));
        EXPECT_EQ(test::wagonNumbers(list), (std::vector<std::int32_t>{1, 2}));
    }
}

TEST(WagonListTest, ClearEmptiesTheListAndLeavesItUsable) {
    WagonList list;
    fill(list, 6);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0);

    // Clearing a list that is already empty must be harmless.
    list.clear();
    EXPECT_TRUE(list.empty());

    // As fill appends, a record that survived clear() would stand among the expected 0 1 2.
    fill(list, 2);
    list.pushFront(wagon(0));
    EXPECT_EQ(test::wagonNumbers(list), (std::vector<std::int32_t>{0, 1, 2}));
}

// A copy and its original change apart: a search tries moves on copies of
// the tracks and leaves the tracks it copied as they were.
TEST(WagonListTest, ACopyHasRecordsOfItsOwn) {
    struct Case {
        const char* what;
        // How many wagons the original holds when it is copied, numbered from 1.
        std::int32_t copied;
        std::int32_t overwritten;  // -1: the copy is made by construction
    };
    const Case cases[] = {
        {"constructed from an empty list", 0, -1},
        {"constructed from a full list", 4, -1},
        {"assigned over a longer list", 3, 6},
        {"assigned over an empty list", 5, 0},
        {"assigned an empty list", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WagonList original;
        fill(original, c.copied);
        WagonList assigned;
        // Gives the target its old contents, which the assignment has to replace completely; a
        // construction row leaves it empty and unused.
        fill(assigned, c.overwritten < 0 ? 0 : c.overwritten);
        if (c.overwritten >= 0) {
            assigned = original;
        }
        WagonList constructed(original);
        // Both kinds of copy go through the same checks below; the sign of overwritten picks the
        // one under test.
        WagonList& copy = c.overwritten < 0 ? constructed : assigned;
        EXPECT_EQ(test::wagonNumbers(copy), test::wagonNumbers(original));
        EXPECT_EQ(names(copy), names(original));

        copy.pushFront(wagon(20));
        copy.pushBack(wagon(21));
        original.pushBack(wagon(30));
        if (c.copied > 0) {
            // Wagon 20 now stands at index 0 of the copy, so index 1 is the copied wagon 1. With
            // nothing copied, index 1 would be wagon 21 and the original would have had no first
            // wagon to replace, hence the condition.
            copy.removeAt(1);
            original.at(0) = wagon(31);
        }
        std::vector<std::int32_t> expectedCopy{20};
        std::vector<std::int32_t> expectedOriginal;
        // With three wagons copied, the copy ends as 20 2 3 21 and the original as 31 2 3 30;
        // neither shows a change made to the other.
        for (std::int32_t n = 1; n <= c.copied; ++n) {
            if (n > 1) expectedCopy.push_back(n);
            expectedOriginal.push_back(n == 1 ? 31 : n);
        }
        expectedCopy.push_back(21);
        expectedOriginal.push_back(30);
        EXPECT_EQ(test::wagonNumbers(copy), expectedCopy);
        EXPECT_EQ(test::wagonNumbers(original), expectedOriginal);
    }
}

TEST(WagonListTest, AListAssignedToItselfStaysAsItWas) {
    WagonList list;
    fill(list, 3);
    WagonList& same = list;
    // The source and the target are the same object here, so an assignment that freed its old
    // records before copying would have nothing left to copy.
    list = same;
    EXPECT_EQ(test::wagonNumbers(list), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(names(list), (std::vector<std::string>{longName(1), longName(2), longName(3)}));
}

// The sanitized run reports any record or sentinel that is not freed when
// the lists below go out of scope.
TEST(WagonListTest, DestroyingAListFreesEveryRecord) {
    for (std::int32_t count = 0; count <= 10; ++count) {
        SCOPED_TRACE(count);
        WagonList list;
        fill(list, count);
        // Two removals and one insertion leave one record fewer. From 1 2 3 the list becomes 1 3,
        // then 3, then 100 3. Lists of up to two records are destroyed just as they were filled,
        // the empty one included.
        if (count > 2) {
            list.removeAt(1);
            list.popFront();
            list.pushFront(wagon(100));
        }
        EXPECT_EQ(list.size(), count > 2 ? count - 1 : count);
    }
    auto* onHeap = new WagonList;
    fill(*onHeap, 3);
    // Records freed here must not be freed again by the delete below, which has only the two later
    // ones to release.
    onHeap->clear();
    fill(*onHeap, 2);
    EXPECT_EQ(onHeap->size(), 2);
    delete onHeap;
}

}  // namespace
}  // namespace kelvo
