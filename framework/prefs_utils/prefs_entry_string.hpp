/*
 * Binds the shared preference entry to the store's text calls through two adapters that match the
 * getter and setter pointer types of the base.
 */
#pragma once
// A text preference; empty text when the key is absent.

#include <string>

#include "framework/prefs_utils/prefs_entry_base.hpp"

namespace Quorvale::Ostrel::Common::PrefsUtils {

class PrefsEntryString final : public PrefsEntryBase<std::string> {
public:
    explicit PrefsEntryString(std::string key)
        : PrefsEntryBase(std::move(key), &GetString, &SetString) {}

private:
    static std::string GetString(std::string_view key) {
        return Engine::Preferences::GetString(key);
    }
    // Takes the text by value because PrefsSetter<std::string> requires that exact signature.
    static void SetString(std::string_view key, std::string value) {
        Engine::Preferences::SetString(key, value);
    }
};

}  // namespace Quorvale::Ostrel::Common::PrefsUtils
