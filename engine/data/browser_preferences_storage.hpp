#pragma once
// The preferences text in the browser page's storage (localStorage), for the
// browser build. The whole text is one entry, replaced by one call, so a
// reload or a closed tab in the middle of a save leaves the old text or the
// new one, never a mix; a damaged text is moved to "<key>.corrupt".

#include <string>

#include "engine/data/preferences_storage.hpp"

namespace Engine {

class BrowserPreferencesStorage final : public PreferencesStorage {
public:
    explicit BrowserPreferencesStorage(std::string key) : _key(std::move(key)) {}

    ReadResult Read(std::string& text, std::string& error) override;
    bool Write(const std::string& text, std::string& error) override;
    bool SetAside(std::string& error) override;
    std::string Describe() const override { return "the page's storage \"" + _key + "\""; }
    std::string AsideName() const override { return _key + ".corrupt"; }

private:
    std::string _key;
};

}  // namespace Engine
