#pragma once
// An int (32-bit) preference; 0 when the key is absent.

#include "framework/prefs_utils/prefs_entry_base.hpp"

namespace Quorvale::Ostrel::Common::PrefsUtils {

class PrefsEntryInt final : public PrefsEntryBase<int> {
public:
    explicit PrefsEntryInt(std::string key)
        : PrefsEntryBase(std::move(key), &GetInt, &Engine::Preferences::SetInt) {}

private:
    static int GetInt(std::string_view key) { return Engine::Preferences::GetInt(key); }
};

}  // namespace Quorvale::Ostrel::Common::PrefsUtils
