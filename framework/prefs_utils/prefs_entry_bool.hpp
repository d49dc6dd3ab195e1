#pragma once
// A bool preference, stored as the int 1 or 0; any non-zero int reads as
// true, and an absent key as false.

#include "framework/prefs_utils/prefs_entry_base.hpp"

namespace Quorvale::Ostrel::Common::PrefsUtils {

class PrefsEntryBool final : public PrefsEntryBase<bool> {
public:
    explicit PrefsEntryBool(std::string key) : PrefsEntryBase(std::move(key), &GetBool, &SetBool) {}

private:
    static bool GetBool(std::string_view key) { return Engine::Preferences::GetInt(key) != 0; }
    static void SetBool(std::string_view key, bool value) {
        Engine::Preferences::SetInt(key, value ? 1 : 0);
    }
};

}  // namespace Quorvale::Ostrel::Common::PrefsUtils
