#pragma once
// A float (32-bit) preference; 0 when the key is absent.

#include "framework/prefs_utils/prefs_entry_base.hpp"

namespace Quorvale::Ostrel::Common::PrefsUtils {

class PrefsEntryFloat final : public PrefsEntryBase<float> {
public:
    explicit PrefsEntryFloat(std::string key)
        : PrefsEntryBase(std::move(key), &GetFloat, &Engine::Preferences::SetFloat) {}

private:
    static float GetFloat(std::string_view key) { return Engine::Preferences::GetFloat(key); }
};

}  // namespace Quorvale::Ostrel::Common::PrefsUtils
