/*
 * Tests the registry's boot: a first pass over the listed modules in order, then a second pass in
 * the same order, with singletons reachable through a static Instance(). Probe modules write each
 * pass to a journal and can run a test's code inside it, so the journal shows how far a boot came
 * before it stopped. The registered singletons are static state shared by all the tests, which
 * works because a destroyed module reads as absent.
 */
#include "framework/module_management/module_registry.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ostrel_common_exception.hpp"
#include "framework/module_management/multi_instance_module.hpp"
#include "framework/module_management/singleton_module.hpp"

namespace {

using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::ModuleManagement::Module;
using Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry;
using Quorvale::Ostrel::Common::ModuleManagement::MultiInstanceModule;
using Quorvale::Ostrel::Common::ModuleManagement::SingletonModule;

using Journal = std::vector<std::string>;

// Modules that record their passes and run a test's code in them.
template <class Self, class Base>
struct Probe : Base {
    // Must point to a journal before Bootstrap runs, since both passes write through it. Make sets
    // it; tests that build their own modules set it by hand.
    Journal* journal = nullptr;
    std::function<void()> onInit;
    std::function<void()> onSecondPass;

protected:
    void Init() override {
        // The line is written before the test's code runs, so a pass that raises still leaves its
        // entry. The this-> is needed because Name comes from a base that depends on a template
        // parameter.
        journal->push_back(this->Name() + ".Init");
        if (onInit) {
            onInit();
        }
    }
    void InitSecondPass() override {
        journal->push_back(this->Name() + ".InitSecondPass");
        if (onSecondPass) {
            onSecondPass();
        }
    }
};

// Alpha and Beta are separate types because a singleton is registered per type; Many may appear
// several times in one list.
struct Alpha final : Probe<Alpha, SingletonModule<Alpha>> {};
struct Beta final : Probe<Beta, SingletonModule<Beta>> {};
struct Many final : Probe<Many, MultiInstanceModule<Many>> {};

std::string NoInstance(const std::string& name) {
    return "No instances of " + name +
           " is registered! Make sure you have an instance registered on the ModuleRegistry.";
}

// Returns the text of the framework's exception, or a fixed text if nothing was raised, so a
// failed comparison stays readable. Other exception types pass through to the test.
std::string Message(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const OstrelCommonException& e) {
        return e.what();
    }
    return "(nothing raised)";
}

// Every test makes its own modules; when they go, their registrations read
// as absent again.
class ModuleBoot : public ::testing::Test {
protected:
    template <class T>
    T& Make(const std::string& name) {
        auto module = std::make_unique<T>();
        module->SetName(name);
        module->journal = &journal;
        // Taken before the move, while the pointer still has the concrete type. The object itself
        // stays in place on the heap, so the reference remains valid.
        T& ref = *module;
        owned.push_back(std::move(module));
        return ref;
    }

    // Declared before the modules and so destroyed after them, because they hold a pointer to it.
    Journal journal;
    std::vector<std::unique_ptr<Module>> owned;
    ModuleRegistry registry;
};

TEST_F(ModuleBoot, TwoPassesInListOrder) {
    auto& a = Make<Alpha>("alpha");
    auto& m1 = Make<Many>("many1");
    auto& m2 = Make<Many>("many2");
    auto& b = Make<Beta>("beta");
    registry.modules = {&a, &m1, &m2, &b};
    registry.Bootstrap();
    // Both Many instances run their passes, and no second pass starts before the last Init is
    // done.
    EXPECT_EQ(journal, (Journal{"alpha.Init", "many1.Init", "many2.Init", "beta.Init",
                                "alpha.InitSecondPass", "many1.InitSecondPass",
                                "many2.InitSecondPass", "beta.InitSecondPass"}));
    EXPECT_EQ(&Alpha::Instance(), &a);
    EXPECT_EQ(&Alpha::Instance(), &Alpha::Instance());
    EXPECT_EQ(&Beta::Instance(), &b);
    EXPECT_EQ(Many::FormattedTypeName(), "Many");
}

TEST_F(ModuleBoot, EmptyRegistryRegistersNothing) {
    registry.Bootstrap();
    EXPECT_EQ(Message([] { Alpha::Instance(); }), NoInstance("Alpha"));
}

TEST_F(ModuleBoot, InitReachesItselfAndEarlierSingletonsOnly) {
    auto& a = Make<Alpha>("alpha");
    auto& b = Make<Beta>("beta");
    Alpha* seenSelf = nullptr;
    Beta* seenLater = nullptr;
    // A module finds itself in its own Init, so it is registered before that call.
    a.onInit = [&] { seenSelf = &Alpha::Instance(); };
    // Beta is listed after Alpha, so Alpha can reach it only in the second pass, when all the
    // modules are registered.
    a.onSecondPass = [&] { seenLater = &Beta::Instance(); };
    registry.modules = {&a, &b};
    registry.Bootstrap();
    EXPECT_EQ(seenSelf, &a);
    EXPECT_EQ(seenLater, &b);
}

TEST_F(ModuleBoot, ReadingALaterSingletonInInitStopsTheBoot) {
    auto& a = Make<Alpha>("alpha");
    auto& b = Make<Beta>("beta");
    a.onInit = [] { Beta::Instance(); };
    registry.modules = {&a, &b};
    // The error from inside Init leaves Bootstrap unchanged, with the message naming the type that
    // was asked for and not the module that asked.
    EXPECT_EQ(Message([&] { registry.Bootstrap(); }), NoInstance("Beta"));
    // Alpha stays registered; Beta never booted; no second pass ran.
    EXPECT_EQ(journal, (Journal{"alpha.Init"}));
    EXPECT_EQ(&Alpha::Instance(), &a);
    EXPECT_EQ(Message([] { Beta::Instance(); }), NoInstance("Beta"));
}

TEST_F(ModuleBoot, ASecondRegistrationRaisesAndKeepsTheFirst) {
    const std::string already =
        "An instance of Alpha was already registered! Make sure you have only one of it "
        "registered on the ModuleRegistry.";
    // The same asset listed twice, and two assets of one type.
    for (const bool sameAsset : {true, false}) {
        journal.clear();
        // New modules in each round: the ones from the first round are destroyed at the end of the
        // loop body, which lets Alpha be registered again.
        Alpha first, second;
        first.SetName("first");
        second.SetName("second");
        first.journal = second.journal = &journal;
        ModuleRegistry twice;
        twice.modules = {&first, sameAsset ? &first : &second};
        EXPECT_EQ(Message([&] { twice.Bootstrap(); }), already);
        EXPECT_EQ(&Alpha::Instance(), &first);
        // One entry only: the repeated registration is refused before the second Init would run.
        EXPECT_EQ(journal, (Journal{"first.Init"}));
    }
}

TEST_F(ModuleBoot, AnErrorInTheSecondPassSkipsTheRest) {
    auto& a = Make<Alpha>("alpha");
    auto& b = Make<Beta>("beta");
    a.onSecondPass = [] { throw std::runtime_error("second pass failed"); };
    registry.modules = {&a, &b};
    EXPECT_THROW(registry.Bootstrap(), std::runtime_error);
    // Both first passes are complete; only Beta's second pass is missing, since it comes after the
    // error.
    EXPECT_EQ(journal, (Journal{"alpha.Init", "beta.Init", "alpha.InitSecondPass"}));
}

TEST_F(ModuleBoot, AnEmptySlotStopsTheFirstPassThere) {
    auto& a = Make<Alpha>("alpha");
    auto& b = Make<Beta>("beta");
    registry.modules = {&a, nullptr, &b};
    // Slots count from zero, so the second entry is slot 1. The list is not checked in advance:
    // Alpha has already run its Init when the empty slot is reached, and Beta is not reached.
    EXPECT_EQ(Message([&] { registry.Bootstrap(); }),
              "ModuleRegistry: No module at slot 1 of modules.");
    EXPECT_EQ(journal, (Journal{"alpha.Init"}));
}

TEST_F(ModuleBoot, ADestroyedInstanceCountsAsAbsent) {
    {
        // Lives only in this inner block. No call unregisters it; its destruction alone makes
        // Instance() raise afterwards, as if it had never been registered.
        Alpha gone;
        gone.journal = &journal;
        ModuleRegistry once;
        once.modules = {&gone};
        once.Bootstrap();
        EXPECT_EQ(&Alpha::Instance(), &gone);
    }
    EXPECT_EQ(Message([] { Alpha::Instance(); }), NoInstance("Alpha"));
    EXPECT_EQ(Alpha::MultipleInstanceExceptionMessage(),
              "An instance of Alpha was already registered! Make sure you have only one of it "
              "registered on the ModuleRegistry.");
}

}  // namespace
