#ifdef __EMSCRIPTEN__

#include "engine/data/browser_preferences_storage.hpp"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// The page's storage throws when the browser has it turned off (private
// modes, blocked site data) or full; each of these calls says so instead.

// JavaScript inside: clang-format would break its operators.
// clang-format off
// The stored text's size in UTF-8 bytes, -1 when nothing is stored, -2 when
// the storage cannot be read.
EM_JS(int, claw_storage_size, (const char* key), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key));
        return text === null ? -1 : lengthBytesUTF8(text);
    } catch (e) {
        return -2;
    }
});

// Copies the stored text into `out` (size + 1 bytes, for the terminator).
EM_JS(void, claw_storage_copy, (const char* key, char* out, int size), {
    stringToUTF8(window.localStorage.getItem(UTF8ToString(key)) || "", out, size + 1);
});

// 0 when stored, 1 when the storage refused.
EM_JS(int, claw_storage_set, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        return 1;
    }
});

// Moves the entry to another key; 0 when done.
EM_JS(int, claw_storage_move, (const char* from, const char* to), {
    try {
        const storage = window.localStorage;
        const text = storage.getItem(UTF8ToString(from));
        if (text === null) {
            return 1;
        }
        storage.setItem(UTF8ToString(to), text);
        storage.removeItem(UTF8ToString(from));
        return 0;
    } catch (e) {
        return 1;
    }
});
// clang-format on

namespace Engine {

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
    if (claw_storage_set(_key.c_str(), text.c_str()) != 0) {
        error = "the browser refused to store it (its storage is full or turned off)";
        return false;
    }
    return true;
}

bool BrowserPreferencesStorage::SetAside(std::string& error) {
    if (claw_storage_move(_key.c_str(), AsideName().c_str()) != 0) {
        error = "the browser refused to move it";
        return false;
    }
    return true;
}

}  // namespace Engine

#endif  // __EMSCRIPTEN__
