/*
 * Joins file, place and reason into the text of what(), and keeps the three parts for callers that
 * want them singly.
 */
#include "engine/data/data_error.hpp"

#include <fmt/format.h>

namespace Engine {

namespace {
std::string Describe(const std::string& file, const std::string& pointer,
                     const std::string& reason) {
    if (pointer.empty()) {
        return fmt::format("{0}: {1}", file, reason);
    }
    return fmt::format("{0} at {1}: {2}", file, pointer, reason);
}
}  // namespace

// The base class is initialised first, so Describe reads the arguments before the members move
// them away.
DataError::DataError(std::string file, std::string pointer, std::string reason)
    : std::runtime_error(Describe(file, pointer, reason)),
      _file(std::move(file)),
      _pointer(std::move(pointer)),
      _reason(std::move(reason)) {}

}  // namespace Engine
