/*
 * Turns a C++ type's run-time name into a short readable one, without namespaces or enclosing
 * types at any template level. GetFormattedName demangles the name and hands the text to
 * FormatDemangledName, which cuts it to its last component, splits the template arguments and
 * calls itself on each. The helpers return views into the caller's text, which must outlive them;
 * only the results are owned strings. Finished names stay in one mutex-guarded map.
 */
#include "framework/utility/type_name.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quorvale::Ostrel::Common::Utility {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // Cannot fail here, since a non-blank character was already found.
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool Opens(char c) {
    return c == '<' || c == '(' || c == '[' || c == '{';
}
bool Closes(char c) {
    return c == '>' || c == ')' || c == ']' || c == '}';
}

// The text after the last "::" that is not inside brackets: the name without
// its namespaces and enclosing types.
std::string_view LastComponent(std::string_view text) {
    // "a::B<c::D>" gives "B<c::D>": the second "::" sits at depth 1 and is left to the recursive
    // call.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (Opens(c)) {
            ++depth;
        } else if (Closes(c)) {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return text.substr(start);
}

// The arguments between the brackets, split at the commas of this level.
std::vector<std::string_view> SplitArguments(std::string_view inner) {
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (Opens(c)) {
            ++depth;
        } else if (Closes(c)) {
            --depth;
        } else if (depth == 0 && c == ',') {
            parts.push_back(inner.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last argument has no comma after it. Empty input therefore yields one empty part, and
    // "Foo<>" stays "Foo<>".
    parts.push_back(inner.substr(start));
    return parts;
}

}  // namespace

std::string Extensions::FormatDemangledName(std::string_view demangled) {
    const std::string_view name = LastComponent(Trim(demangled));
    const std::size_t open = name.find('<');
    if (open == std::string_view::npos) {
        return std::string(name);
    }
    // The '>' that closes the first '<'.
    int depth = 0;
    std::size_t close = std::string_view::npos;
    for (std::size_t i = open; i < name.size(); ++i) {
        if (Opens(name[i])) {
            ++depth;
        } else if (Closes(name[i]) && --depth == 0) {
            close = i;
            break;
        }
    }
    // Unbalanced brackets leave nothing to split, so the name goes back as it is.
    if (close == std::string_view::npos) {
        return std::string(name);
    }
    std::string result(Trim(name.substr(0, open)));
    result += '<';
    bool first = true;
    // "std::map<int, ns::Foo<x::Y> >" becomes "map<int, Foo<Y>>": each call trims its argument, so
    // spacing comes only from the ", " added here.
    for (std::string_view argument : SplitArguments(name.substr(open + 1, close - open - 1))) {
        if (!first) {
            result += ", ";
        }
        first = false;
        result += FormatDemangledName(argument);
    }
    result += '>';
    result += Trim(name.substr(close + 1));
    return result;
}

std::string Extensions::GetFormattedName(const std::type_info& type) {
    // Asked every frame for the same few types (the menu on top): each
    // type's name is worked out once.
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    // Held through lookup, formatting and insertion; the returned string is copied before it is
    // released.
    const std::lock_guard lock(mutex);
    if (const auto known = names.find(type); known != names.end()) {
        return known->second;
    }
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw type name is formatted and cached instead.
    return names
        .emplace(type,
                 FormatDemangledName(status == 0 && demangled ? demangled.get() : type.name()))
        .first->second;
}

}  // namespace Quorvale::Ostrel::Common::Utility
