#ifdef __EMSCRIPTEN__

#include "engine/data/browser_preferences_storage.hpp"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>

// The page's storage throws when the browser has it turned off (private
// modes, blocked site data) or full; each of these calls says so instead.

// JavaScript inside: clang-format would break its operators.
// clang-format off
// The stored text's size in UTF-8 bytes, -1 when nothing is stored, -2 when
// the storage cannot be read.
EM_JS(int, claw_storage_size, (const char* key), {
    try {
        const text = globalThis.localStorage.getItem(UTF8ToString(key));
        return text === null ? -1 : lengthBytesUTF8(text);
    } catch (e) {
        return -2;
    }
});

// Copies the stored text into `out` (size + 1 bytes, for the terminator).
EM_JS(void, claw_storage_copy, (const char* key, char* out, int size), {
    stringToUTF8(globalThis.localStorage.getItem(UTF8ToString(key)) || "", out, size + 1);
});

// 0 when stored, 1 when the storage refused.
EM_JS(int, claw_storage_set, (const char* key, const char* text), {
    try {
        globalThis.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        return 1;
    }
});

// 1 when the key holds an entry, 0 when it is free, -1 when the storage
// cannot be read.
EM_JS(int, claw_storage_taken, (const char* key), {
    try {
        return globalThis.localStorage.getItem(UTF8ToString(key)) === null ? 0 : 1;
    } catch (e) {
        return -1;
    }
});

// Moves the entry to another key: 0 when done, 1 when the storage refused
// the copy (full), 2 when it could not be read.
EM_JS(int, claw_storage_move, (const char* from, const char* to), {
    let storage;
    let text;
    try {
        storage = globalThis.localStorage;
        text = storage.getItem(UTF8ToString(from));
    } catch (e) {
        return 2;
    }
    if (text === null) {
        return 2;
    }
    try {
        storage.setItem(UTF8ToString(to), text);
    } catch (e) {
        return 1;
    }
    try {
        storage.removeItem(UTF8ToString(from));
        return 0;
    } catch (e) {
        return 2;
    }
});
// clang-format on

namespace Engine {

namespace {
constexpr int kMaxPageAsideCopies = 100;

double PageClockSeconds() {
    return emscripten_get_now() / 1000.0;
}
}  // namespace

BrowserPreferencesStorage::BrowserPreferencesStorage(std::string key,
                                                     std::function<double()> nowSeconds)
    : _key(std::move(key)),
      _asideName(_key + ".corrupt"),
      _now(nowSeconds ? std::move(nowSeconds) : std::function<double()>(&PageClockSeconds)) {}

PreferencesStorage::ReadResult BrowserPreferencesStorage::Read(std::string& text,
                                                               std::string& error) {
    const int size = claw_storage_size(_key.c_str());
    if (size == -1) {
        return ReadResult::Missing;
    }
    if (size < 0) {
        error = "the browser does not let the page read its storage";
        return ReadResult::Failed;
    }
    std::string buffer(static_cast<std::size_t>(size) + 1, '\0');
    claw_storage_copy(_key.c_str(), buffer.data(), size);
    buffer.resize(static_cast<std::size_t>(size));
    text = std::move(buffer);
    return ReadResult::Ok;
}

bool BrowserPreferencesStorage::Write(const std::string& text, std::string& error) {
    const double now = _now();
    if (_wait > 0.0 && now < _retryAt) {
        error = "the browser refused to store it (its storage is full or turned off)";
        return false;
    }
    if (claw_storage_set(_key.c_str(), text.c_str()) != 0) {
        _wait = _wait > 0.0 ? std::min(_wait * 2.0, LongestWaitSeconds) : FirstWaitSeconds;
        _retryAt = now + _wait;
        error = "the browser refused to store it (its storage is full or turned off)";
        return false;
    }
    _wait = 0.0;
    return true;
}

bool BrowserPreferencesStorage::SetAside(std::string& error) {
    // An earlier damaged copy is never written over.
    for (int copy = 1; copy <= kMaxPageAsideCopies; ++copy) {
        std::string aside = _key + ".corrupt";
        if (copy > 1) {
            aside += "." + std::to_string(copy);
        }
        const int taken = claw_storage_taken(aside.c_str());
        if (taken > 0) {
            continue;
        }
        switch (taken < 0 ? 2 : claw_storage_move(_key.c_str(), aside.c_str())) {
            case 0:
                _asideName = aside;
                return true;
            case 1:
                error = "the storage is full: the damaged entry is too large to keep a copy of it";
                return false;
            default:
                error = "the browser does not let the page move it";
                return false;
        }
    }
    error = std::to_string(kMaxPageAsideCopies) + " damaged copies are kept already";
    return false;
}

}  // namespace Engine

#endif  // __EMSCRIPTEN__
