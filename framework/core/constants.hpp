#pragma once
// The framework's constant texts.

#include <string_view>

namespace Quorvale::Ostrel::Common::Core::Constants {

// Also the start of every persistent preference key of the framework.
inline constexpr std::string_view FrameworkName = "Quorvale.Ostrel.Common";

namespace Errors {
namespace detail {
inline constexpr std::string_view PleaseReport = "Please report it as soon as possible.";
}
// For errors that are the framework's own fault.
// clang-format off
inline constexpr std::string_view InternalFramework = "This is an internal error in the Quorvale.Ostrel.Common framework. Please report it as soon as possible.";
// clang-format on
static_assert(InternalFramework.ends_with(detail::PleaseReport));
}  // namespace Errors

}  // namespace Quorvale::Ostrel::Common::Core::Constants
