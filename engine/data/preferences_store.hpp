#pragma once
// Persistent preferences: text keys holding an int, a float or a text. The
// store reads its storage on creation and writes the whole set back on
// Save(); the engine saves at the end of every frame in which something
// changed and at quit.
//
// Reading a key as another type than it holds (GetInt of a float key) gives
// the default: values are never converted. Setting a key to another type
// replaces it. Values the file cannot hold are refused with a warning: keys
// and texts that are not UTF-8, infinite and NaN floats. A stored entry that
// cannot be kept (a float beyond float range, a value of the wrong kind) is
// left out with a warning and the other entries are kept. A file that is
// not a preferences file at all is reported with a warning, kept aside as
// "<file>.corrupt" (".corrupt.2" and on when earlier ones are there), and
// the store starts empty; when it cannot be kept aside the store never
// writes over it. A file that may not be read (permission), or that
// another game is using, is left alone with a warning: the store plays
// with the defaults, or what it could read, and never saves.
//
// File format: {"ints": {"key": 1}, "floats": {"key": 0.5}, "strings": {"key": "text"}}

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/data/preferences_storage.hpp"

namespace Engine {

class PreferencesStore {
public:
    explicit PreferencesStore(std::unique_ptr<PreferencesStorage> storage);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Whether something changed since the last successful save.
    bool IsDirty() const { return _dirty; }
    // Writes now when something changed; false when writing failed (a
    // warning names the file; the changes stay pending for the next save).
    bool Save();
    const PreferencesStorage& Storage() const { return *_storage; }

private:
    using Value = std::variant<int, float, std::string>;
    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void Load();

    std::unique_ptr<PreferencesStorage> _storage;
    std::map<std::string, Value, std::less<>> _values;
    bool _dirty = false;
    bool _writable = true;
    bool _failureReported = false;
};

}  // namespace Engine
