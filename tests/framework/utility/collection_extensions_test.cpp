/*
 * Checks the helpers for containers: circular stepping, index bounds, comparison, joining,
 * filtering and trimming. Circular lookups go from an item to its index and then to the next index
 * modulo the size, so a missing item leads to the first element and an empty list fails in the
 * modulo step. Several cases use std::list or move-only elements to hold the templates to what
 * such types allow.
 */
#include "framework/utility/collection_extensions.hpp"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/utility/reference_equality_comparer.hpp"
#include "framework/utility/where_not_null.hpp"

namespace {

namespace Ext = Quorvale::Ostrel::Common::Utility::Extensions;
namespace Utils = Quorvale::Ostrel::Common::Utility::Utils;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::Utility::ReferenceEqualityComparer;

TEST(Circular, StepsAndWraps) {
    const std::vector<std::string> three{"a", "b", "c"};
    struct Case {
        int from, next;
    };
    // The results match (from + 1) modulo 3: 2 gives 3 mod 3 = 0, and 5 gives 6 mod 3 = 0.
    for (const Case& c : {Case{0, 1}, Case{2, 0}, Case{-1, 0}, Case{5, 0}}) {
        EXPECT_EQ(Ext::GetNextIndexCircular(three, c.from), c.next) << c.from;
    }
    EXPECT_EQ(Ext::GetNextItemCircular(three, std::string("c")), "a");
    EXPECT_EQ(Ext::GetNextItemCircular(three, std::string("b")), "c");
    EXPECT_EQ(Ext::GetNextItemCircular(three, std::string("missing")), "a");
    // An int argument is taken as an index, not an item: after index 1 comes "c" at 2.
    EXPECT_EQ(Ext::GetNextItemCircular(three, 1), "c");
}

TEST(Circular, EmptyListRaisesTheModError) {
    const std::vector<std::string> none;
    // The size of an empty list becomes a modulus of 0, which is what raises the error.
    EXPECT_THROW(Ext::GetNextIndexCircular(none, 0), OstrelCommonException);
    EXPECT_THROW(Ext::WrapIndex(none, 3), OstrelCommonException);
}

TEST(Circular, ComparerDecidesIdentity) {
    struct State {
        int id;
        // Since all states compare equal by value, a search by value stops at the first element,
        // and a right answer further on can come from identity alone.
        bool operator==(const State&) const { return true; }  // every state "equal" by value
    };
    State a{1}, b{2}, c{3};
    std::vector<State*> states{&a, &b, &c};
    // By identity b is found at 1; the first pointer equal to &b by address too.
    EXPECT_EQ(Ext::IndexOf(states, &b, ReferenceEqualityComparer<State>::Default()), 1);
    EXPECT_EQ(Ext::GetNextItemCircular(states, &b, ReferenceEqualityComparer<State>::Default()),
              &c);
    std::vector<State> values{a, b, c};
    EXPECT_EQ(Ext::IndexOf(values, b), 0);  // default equality of State
    // The vector holds copies, so b itself has no address in it; values[2] is passed by reference
    // and is matched by its own address.
    EXPECT_EQ(Ext::IndexOf(values, values[2], ReferenceEqualityComparer<State>::Default()), 2);
}

TEST(ContainsIndex, Bounds) {
    const std::vector<int> v{1, 2, 3};
    EXPECT_FALSE(Ext::ContainsIndex(v, -1));
    EXPECT_TRUE(Ext::ContainsIndex(v, 2));
    EXPECT_FALSE(Ext::ContainsIndex(v, 3));
    EXPECT_FALSE(Ext::ContainsIndex(std::list<int>{}, 0));
    // Index -1 in a list of two wraps to 1, the last element.
    EXPECT_EQ(Ext::WrapIndex(std::list<int>{1, 2}, -1), 1);
}

TEST(Sequences, OrderAndSameElements) {
    EXPECT_TRUE(Ext::HasSameElementsWith(std::vector<int>{1, 2, 2}, std::vector<int>{2, 1, 2}));
    EXPECT_FALSE(Ext::HasSameElementsWith(std::vector<int>{1, 2}, std::vector<int>{1, 2, 2}));
    // Both sides have three elements and the same distinct values, so this pair fails only if
    // repeats are counted.
    EXPECT_FALSE(Ext::HasSameElementsWith(std::vector<int>{1, 1, 2}, std::vector<int>{1, 2, 2}));
    EXPECT_EQ(Ext::Order(std::list<int>{3, 1, 2}), (std::vector<int>{1, 2, 3}));
}

TEST(Sequences, JoinAndWhereNotNull) {
    int one = 1, three = 3;
    std::vector<int*> items{&one, nullptr, &three};
    // Pointers print what they point to. The null one adds empty text but keeps its separators,
    // hence the two commas.
    EXPECT_EQ(Ext::JoinToString(items, ", "), "1, , 3");
    std::vector<int> present;
    for (int* p : Ext::WhereNotNull(items)) {
        present.push_back(*p);
    }
    EXPECT_EQ(present, (std::vector<int>{1, 3}));
    // Lazy: the view sees a change made after it was made.
    auto view = Ext::WhereNotNull(items);
    items[1] = &one;
    // The view refers to items instead of copying it, so the slot that was null now counts, and
    // the vector must outlive the view.
    EXPECT_EQ(std::distance(view.begin(), view.end()), 3);
    EXPECT_EQ(Ext::JoinToString(std::vector<std::string>{}, "-"), "");
}

TEST(Lists, PopLastAndTrimEnd) {
    std::vector<int> v{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Ext::PopLast(v), 6);
    EXPECT_EQ(v.size(), 5u);
    // The number is the length to keep, not the count to remove: 7 leaves five elements alone, and
    // 2 keeps the first two.
    Ext::TrimEnd(v, 7);
    EXPECT_EQ(v.size(), 5u);
    Ext::TrimEnd(v, 2);
    EXPECT_EQ(v, (std::vector<int>{1, 2}));
    // unique_ptr cannot be copied, so this also makes the compiler check that PopLast moves the
    // element out.
    std::vector<std::unique_ptr<int>> none;
    EXPECT_THROW(Ext::PopLast(none), OstrelCommonException);
}

TEST(Repeat, CopiesAndRefusesNegativeCounts) {
    EXPECT_EQ(Utils::Repeat(std::string("x"), 3), (std::vector<std::string>{"x", "x", "x"}));
    EXPECT_TRUE(Utils::Repeat(1, 0).empty());
    EXPECT_THROW(Utils::Repeat(1, -1), OstrelCommonException);
    EXPECT_EQ(Utils::Identity(5), 5);
}

}  // namespace
