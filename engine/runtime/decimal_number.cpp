#include "engine/runtime/decimal_number.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Engine {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits from `at`; how many.
std::size_t Digits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at - start;
}

}  // namespace

bool ReadDecimalWhole(std::string_view text, long long min, long long max, long long& out) {
    std::size_t at = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (Digits(text, at) == 0 || at != text.size()) {
        return false;
    }
    // from_chars takes no '+'.
    const std::string_view digits = text[0] == '+' ? text.substr(1) : text;
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < min ||
        value > max) {
        return false;
    }
    out = value;
    return true;
}

bool ReadDecimalReal(std::string_view text, double min, double max, double& out) {
    std::size_t at = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    std::size_t mantissa = Digits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += Digits(text, at);
    }
    if (mantissa == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
            ++at;
        }
        if (Digits(text, at) == 0) {
            return false;
        }
    }
    if (at != text.size()) {
        return false;
    }
    // The grammar above is decimal only; strtod reads it (floating-point
    // from_chars is missing from one of the two standard libraries).
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    // ERANGE: beyond a double, or so small that it underflows.
    if (errno == ERANGE || !std::isfinite(value) || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace Engine
