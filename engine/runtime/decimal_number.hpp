#pragma once
// Numbers written by people and by the game's own files, read exactly: the
// whole text in decimal, nothing more. A whole number is digits with an
// optional sign ("42", "-3"), read without a detour through floating point,
// so 9223372036854775807 stays itself and one more is out of range. A real
// number is digits with an optional sign, point and exponent ("0.5", "1e-3",
// ".25"); hexadecimal ("0x10", "0x1p1"), "inf", "nan" and spaces are
// refused, as is anything outside [min, max].

#include <string_view>

namespace Engine {

bool ReadDecimalWhole(std::string_view text, long long min, long long max, long long& out);
bool ReadDecimalReal(std::string_view text, double min, double max, double& out);

}  // namespace Engine
