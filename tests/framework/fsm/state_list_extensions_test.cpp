/*
 * Checks the lookups a state machine can use to find a state in its list and to step to the one
 * after it. States are compared by address, a missing state has index -1, and the circular step
 * wraps at the end. An empty list is the edge case: searching it is allowed, stepping through it
 * raises.
 */
#include "framework/fsm/state_list_extensions.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/ostrel_common_exception.hpp"
#include "framework/fsm/probe_state.hpp"

namespace {

using FsmTest::Journal;
using FsmTest::ProbeState;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::FSM::IState;
using Quorvale::Ostrel::Common::FSM::StateList;
namespace Ext = Quorvale::Ostrel::Common::FSM::Extensions;

TEST(StateListExtensions, FindAndStepByIdentity) {
    Journal journal;
    ProbeState a("A", journal), b("B", journal), twinOfA("A", journal), other("O", journal);
    // A is listed twice, so its index shows that the search stops at the first match.
    const StateList<IState> list{&a, &b, &a};
    struct Case {
        const IState* item;
        bool contains;
        int index;
        int next;
    };
    // The next index is one past the found index, wrapped by the count of 3: B at 1 gives 2. A
    // state that is not found has index -1, so its next index is 0, the start of the list.
    for (const Case& k : {Case{&a, true, 0, 1}, Case{&b, true, 1, 2},
                          Case{&twinOfA, false, -1, 0},  // equal contents, another object
                          Case{&other, false, -1, 0}, Case{nullptr, false, -1, 0}}) {
        EXPECT_EQ(Ext::Contains(list, k.item), k.contains);
        EXPECT_EQ(Ext::IndexOf(list, k.item), k.index);
        EXPECT_EQ(Ext::GetNextIndexCircular(list, k.item), k.next);
    }
    EXPECT_EQ(Ext::GetNextItemCircular(list, &b), &a) << "wraps from the last to the first";
    // With one entry the step from index 0 wraps straight back to 0, so the state follows itself.
    EXPECT_EQ(Ext::GetNextItemCircular(StateList<IState>{&b}, &b), &b);
}

TEST(StateListExtensions, AnEmptyListHasNoNextState) {
    const StateList<IState> empty;
    EXPECT_FALSE(Ext::Contains(empty, nullptr));
    EXPECT_EQ(Ext::IndexOf(empty, nullptr), -1);
    // There is no valid index to return for a count of zero, so the call raises instead of giving
    // -1 or 0.
    EXPECT_THROW((void)Ext::GetNextIndexCircular(empty, nullptr), OstrelCommonException);
}

}  // namespace
