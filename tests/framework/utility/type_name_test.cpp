/*
 * Checks how a type's full name is shortened for display: namespaces and enclosing types go,
 * template arguments stay and are shortened in turn. The type may be given as a template argument,
 * as a type_info or as demangled text. The text cases cover spellings that need not match those of
 * the compiler at hand. A last test covers Before, which cuts a string at a separator.
 */
#include "framework/utility/type_name.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/event_bus/event_bus.hpp"
#include "framework/utility/string_extensions.hpp"

namespace Quorvale::Game::Events {
struct HitFinishEvent {};
}  // namespace Quorvale::Game::Events

namespace Outer {
struct PrefsGateway {
    // Nested in a struct inside a namespace, so two kinds of prefix have to be dropped.
    struct LevelManagement {};
};
template <class T>
struct Box {};
template <class A, class B>
struct Pair {};
}  // namespace Outer

namespace {

using Quorvale::Game::Events::HitFinishEvent;
using Quorvale::Ostrel::Common::Utility::Extensions::Before;
using Quorvale::Ostrel::Common::Utility::Extensions::FormatDemangledName;
using Quorvale::Ostrel::Common::Utility::Extensions::GetFormattedName;
using Quorvale::Ostrel::Common::Utility::Utils::GetFormattedName;

TEST(DisplayName, DropsNamespacesAndEnclosingTypes) {
    EXPECT_EQ(GetFormattedName<HitFinishEvent>(), "HitFinishEvent");
    EXPECT_EQ(GetFormattedName<Outer::PrefsGateway::LevelManagement>(), "LevelManagement");
    EXPECT_EQ(GetFormattedName<int>(), "int");
}

TEST(DisplayName, ShowsTemplateArgumentsJoinedByCommaAndBlank) {
    EXPECT_EQ(GetFormattedName<Outer::Box<HitFinishEvent>>(), "Box<HitFinishEvent>");
    // The extra parentheses keep the macro from splitting its arguments at the comma between the
    // template arguments.
    EXPECT_EQ((GetFormattedName<Outer::Pair<HitFinishEvent, Outer::PrefsGateway>>()),
              "Pair<HitFinishEvent, PrefsGateway>");
    // Shortening has to work at every depth: the arguments here are templates with arguments of
    // their own.
    EXPECT_EQ((GetFormattedName<Outer::Pair<Outer::Box<int>, Outer::Pair<char, HitFinishEvent>>>()),
              "Pair<Box<int>, Pair<char, HitFinishEvent>>");
    // Default template arguments belong to the type, so the comparer and the allocator appear
    // although the source does not spell them out.
    EXPECT_EQ((GetFormattedName<std::map<int, char>>()),
              "map<int, char, less<int>, allocator<pair<int const, char>>>");
}

TEST(DisplayName, OfTheEventBusOfAnEvent) {
    EXPECT_EQ(GetFormattedName<Quorvale::Ostrel::Common::EventBus::EventBus<HitFinishEvent>>(),
              "EventBus<HitFinishEvent>");
}

TEST(DisplayName, RuntimeTypeGivesTheSameName) {
    EXPECT_EQ(GetFormattedName(typeid(Outer::Box<HitFinishEvent>)), "Box<HitFinishEvent>");
}

TEST(DisplayName, ReadsDemangledNamesOfEveryStyle) {
    struct Case {
        const char* demangled;
        const char* expected;
    };
    // The blank between closing brackets is removed, a prefix goes even when it has template
    // arguments of its own or contains a blank, and a parenthesised cast in a value argument is
    // kept whole, including its namespace.
    for (const Case& c : {
             Case{"Ns::A<Ns::B, std::vector<int, std::allocator<int> > >",
                  "A<B, vector<int, allocator<int>>>"},
             Case{"(anonymous namespace)::Local", "Local"},
             Case{"Ns::Outer<int>::Inner", "Inner"},
             Case{"Ns::Outer<int>::Inner<Ns::X>", "Inner<X>"},
             Case{"Ns::Fixed<(Ns::Mode)2, 3>", "Fixed<(Ns::Mode)2, 3>"},
             Case{"Plain", "Plain"},
         }) {
        EXPECT_EQ(FormatDemangledName(c.demangled), c.expected) << c.demangled;
    }
}

TEST(Before, CutsAtTheFirstOccurrence) {
    EXPECT_EQ(Before("List`1", "`"), "List");
    EXPECT_EQ(Before("a-b-c", "-"), "a");
    // Without a separator in it, the text comes back whole.
    EXPECT_EQ(Before("plain", "`"), "plain");
    EXPECT_EQ(Before("text", ""), "");
}

}  // namespace
