#pragma once
// Text helpers of the framework.
//
// `Extensions` and `Utils` are namespaces, not classes, so that each theme
// (text, type names, collections, numbers, random, routines, transforms...)
// adds its operations in its own header by reopening them.

#include <string>
#include <string_view>

namespace Quorvale::Ostrel::Common::Utility::Extensions {

// The part of `text` before the first occurrence of `phrase` (ordinal
// comparison); the whole text when the phrase does not occur, and empty text
// for an empty phrase, which occurs at position 0.
inline std::string_view Before(std::string_view text, std::string_view phrase) {
    const std::size_t at = text.find(phrase);
    return at == std::string_view::npos ? text : text.substr(0, at);
}

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions
