#pragma once
// Limits that keep authored JSON from crashing or starving the reader. The
// JSON library copies, compares and writes documents recursively, so a value
// nested without end would overflow the stack: values may nest at most
// kMaxJsonNesting levels (the top-level object or array is level 1). Files
// are read whole into memory, so they may be at most kMaxJsonFileBytes long.
// docs/assets.md lists these limits for authors.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/read_context.hpp"
#include "engine/runtime/whole_file.hpp"

namespace Engine::detail {

inline constexpr int kMaxJsonNesting = 256;
// The limit of every file the game reads.
inline constexpr std::uintmax_t kMaxJsonFileBytes = kMaxInputFileBytes;

// Raises DataError at the first object or array nested deeper than the limit.
void CheckNesting(const nlohmann::json& document, ReadContext& context);

// Where parsing `text` stopped: the JSON pointer of the value being read and
// its text as written (a number too large for a double, say).
struct ParseStop {
    std::string pointer;
    std::string token;
};
ParseStop LocateParseStop(std::string_view text);

}  // namespace Engine::detail
