#pragma once
// Loading the one resource asset of a type.

#include <string>
#include <string_view>

#include "engine/data/resources.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::Utility::Utils {

// Loads every asset of type T (or derived from it) under `path` in the
// resource store (the empty path is the whole store) and returns the single
// one; raises an OstrelCommonException when there is none or more than one.
template <class T>
T& LoadSingleResource(std::string_view path) {
    const auto found = Engine::Resources::LoadAll<T>(path);
    if (found.size() == 1) {
        return *found.front();
    }
    const std::string name = GetFormattedName<T>();
    // clang-format off
    if (found.empty()) {
        throw Core::OstrelCommonException("No instances of " + name + " found! Make sure an instance exists under the root of a Resources folder.");
    }
    throw Core::OstrelCommonException("Multiple instances of " + name + " found! Make sure there is only one instance under the roots of all Resources folders combined.");
    // clang-format on
}

}  // namespace Quorvale::Ostrel::Common::Utility::Utils
