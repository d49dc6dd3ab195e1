#pragma once
// The preferences text in the browser page's storage (localStorage), for the
// browser build. The whole text is one entry, replaced by one call, so a
// reload or a closed tab in the middle of a save leaves the old text or the
// new one, never a mix. A damaged text is moved to "<key>.corrupt", or
// "<key>.corrupt.2" and on when earlier copies are kept, as on the desktop;
// one too large to copy in a full storage stays where it is.
//
// When the storage refuses a write (full, or turned off), later writes wait:
// a second, then twice as long after each refusal up to 8 seconds, so that a
// game that saves every frame asks the browser at most once a second. The
// store warns once for the whole run of refusals.

#include <functional>
#include <string>

#include "engine/data/preferences_storage.hpp"

namespace Engine {

class BrowserPreferencesStorage final : public PreferencesStorage {
public:
    // `nowSeconds` is the clock the waits follow (the page's by default).
    explicit BrowserPreferencesStorage(std::string key, std::function<double()> nowSeconds = {});

    ReadResult Read(std::string& text, std::string& error) override;
    bool Write(const std::string& text, std::string& error) override;
    bool SetAside(std::string& error) override;
    std::string Describe() const override { return "the page's storage \"" + _key + "\""; }
    std::string AsideName() const override { return _asideName; }

    static constexpr double FirstWaitSeconds = 1.0;
    static constexpr double LongestWaitSeconds = 8.0;

private:
    std::string _key;
    std::string _asideName;
    std::function<double()> _now;
    double _retryAt = 0.0;
    double _wait = 0.0;  // 0 until a write is refused
};

}  // namespace Engine
