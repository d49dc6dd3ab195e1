#pragma once
// Keys of the framework's entries in the persistent preferences store. Each
// is the framework's prefix followed by the constant's own name; the keys are
// stored on players' devices, so they never change.

#include <string_view>

namespace Quorvale::Ostrel::Common::Core::Constants::PrefsKeys {

namespace detail {
inline constexpr std::string_view PrefsKeyPrefix = "Quorvale.Ostrel.Common__";
}

// clang-format off
inline constexpr std::string_view LastSuccessfulLevelIndex = "Quorvale.Ostrel.Common__LastSuccessfulLevelIndex";
inline constexpr std::string_view DidCompleteAtLeastOnce = "Quorvale.Ostrel.Common__DidCompleteAtLeastOnce";
inline constexpr std::string_view LastSuccessfulVirtualLevelIndex = "Quorvale.Ostrel.Common__LastSuccessfulVirtualLevelIndex";
// clang-format on

static_assert(LastSuccessfulLevelIndex.starts_with(detail::PrefsKeyPrefix));
static_assert(DidCompleteAtLeastOnce.starts_with(detail::PrefsKeyPrefix));
static_assert(LastSuccessfulVirtualLevelIndex.starts_with(detail::PrefsKeyPrefix));

}  // namespace Quorvale::Ostrel::Common::Core::Constants::PrefsKeys
