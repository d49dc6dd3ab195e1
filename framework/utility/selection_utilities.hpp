#pragma once
// SelectFittest: the single-pass pick behind the nearest and farthest
// queries. The calculator runs once per element; the contender takes the
// lead whenever the comparer does not keep the leader, so ties go to the
// later element.

#include <functional>
#include <iterator>
#include <utility>

#include "framework/utility/invalid_operation_error.hpp"

namespace Quorvale::Ostrel::Common::Utility::SelectionUtilities {

template <class TItem, class TByproduct>
using CriteriaCalculator = std::function<TByproduct(const TItem&)>;
// (leaderByproduct, contenderByproduct) -> true when the leader stays ahead.
template <class TByproduct>
using CriteriaComparer = std::function<bool(const TByproduct&, const TByproduct&)>;

// Raises InvalidOperationError "Sequence contains no elements" when empty.
template <class Seq, class Calculator, class Comparer>
auto SelectFittest(const Seq& source, Calculator&& criteriaCalculator,
                   Comparer&& criteriaComparer) {
    auto it = std::begin(source);
    const auto end = std::end(source);
    if (it == end) {
        throw InvalidOperationError("Sequence contains no elements");
    }
    auto leader = *it;
    auto leaderByproduct = criteriaCalculator(leader);
    for (++it; it != end; ++it) {
        auto contender = *it;
        auto byproduct = criteriaCalculator(contender);
        if (!criteriaComparer(leaderByproduct, byproduct)) {
            leader = std::move(contender);
            leaderByproduct = std::move(byproduct);
        }
    }
    return leader;
}

}  // namespace Quorvale::Ostrel::Common::Utility::SelectionUtilities
