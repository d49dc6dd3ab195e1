#include "engine/data/preferences_store.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/runtime/log.hpp"

namespace Engine {

namespace {

using nlohmann::json;
using PreferenceValue = std::variant<int, float, std::string>;
using Values = std::map<std::string, PreferenceValue, std::less<>>;

// The text quoted as JSON, bytes that are not UTF-8 shown as U+FFFD, so
// that a message can show any key.
std::string Quoted(std::string_view text) {
    // The default dump throws on bytes that are not UTF-8; the replace handler keeps a warning
    // about a bad key from raising an error itself.
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Whether the text can be written to the file (JSON holds only UTF-8).
bool IsValidText(std::string_view text) {
    // Dumping with the default strict handler serves as the test: it throws type_error on the
    // first invalid sequence, and the dumped text is thrown away.
    try {
        (void)json(std::string(text)).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

// The text with each byte that is not UTF-8 replaced by U+FFFD.
std::string WithValidUtf8(const std::string& text) {
    // The whole text is wrapped as one JSON string, so its own quotes and line breaks are escaped
    // by the dump and restored by the parse; only the invalid bytes come back changed.
    return json::parse(json(text).dump(-1, ' ', false, json::error_handler_t::replace))
        .get<std::string>();
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Why a stored entry cannot be kept, or empty text when it can; `out` gets
// the value.
std::string ReadEntry(const std::string& section, const json& v, PreferenceValue& out) {
    // The section alone decides the type. A whole number has no fraction or exponent in the file:
    // 3 is accepted under "ints", while 3.0 is parsed as a floating-point number and refused.
    if (section == "ints") {
        if (!v.is_number_integer()) {
            return "expected a whole number, got " + v.dump();
        }
        // The parser holds non-negative numbers as unsigned, so they are compared as such. Going
        // straight to int64 would turn 18446744073709551615 into -1, which would pass as an int.
        const bool inRange = v.is_number_unsigned()
                                 ? v.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                 : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                       v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!inRange) {
            return fmt::format("{0} is beyond the range of an int", v.dump());
        }
        out = static_cast<int>(v.get<std::int64_t>());
    } else if (section == "floats") {
        // Whole numbers are accepted here too: 2 under "floats" becomes 2.0f.
        if (!v.is_number()) {
            return "expected a number, got " + v.dump();
        }
        const double d = v.get<double>();
        // Read as infinity it would be written back as null, which damages
        // the whole file.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            return fmt::format("{0} is beyond the range of a float", v.dump());
        }
        out = static_cast<float>(d);
    } else {
        // Parse lets only three section names through, so this branch is "strings".
        if (!v.is_string()) {
            return "expected a text, got " + v.dump();
        }
        out = v.get<std::string>();
    }
    return {};
}

// Reads the file's text into `out`. False, with the reason, when the text is
// not a preferences file at all. An entry that cannot be kept is left out
// with a warning: one bad entry never costs the others.
bool Parse(const std::string& text, const std::string& where, Values& out, std::string& reason) {
    // With exceptions switched off, a syntax error gives a discarded value instead of a throw, and
    // is_discarded reports it below.
    json doc = json::parse(text, nullptr, false);
    // Bytes that are not UTF-8 make the JSON invalid, but damage only the
    // entries that hold them: read the rest from a repaired copy.
    const bool repaired = doc.is_discarded() && !IsValidText(text);
    if (repaired) {
        doc = json::parse(WithValidUtf8(text), nullptr, false);
    }
    if (doc.is_discarded()) {
        reason = "it is not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "it does not hold an object";
        return false;
    }
    // The outline is checked in full before an entry is read. An unknown section, or one that is
    // not an object, makes the whole text count as damaged, unlike a bad entry further down.
    for (auto section = doc.begin(); section != doc.end(); ++section) {
        const std::string& name = section.key();
        if ((name != "ints" && name != "floats" && name != "strings") || !section->is_object()) {
            reason = fmt::format("unexpected entry \"{0}\"", name);
            return false;
        }
    }
    for (auto section = doc.begin(); section != doc.end(); ++section) {
        for (auto it = section->begin(); it != section->end(); ++it) {
            PreferenceValue value;
            std::string problem = ReadEntry(section.key(), it.value(), value);
            const auto* textValue = std::get_if<std::string>(&value);
            // In a repaired copy, U+FFFD marks where bytes were replaced. An entry with it in its
            // key or text is dropped, since its original content is lost; this problem takes the
            // place of the one ReadEntry gave.
            if (repaired &&
                (it.key().find(kReplacement) != std::string::npos ||
                 (textValue != nullptr && textValue->find(kReplacement) != std::string::npos))) {
                problem = "it is not valid UTF-8 text";
            }
            // emplace never replaces, so the first section holding a key wins. The JSON object
            // iterates its names in sorted order: with "a" as 1 in "ints" and 0.5 in "floats", the
            // float is kept and the int reported.
            if (problem.empty() && !out.emplace(it.key(), std::move(value)).second) {
                problem = "the key is stored under another type too";
            }
            if (!problem.empty()) {
                Log::Warning(fmt::format(
                    "The preferences file {0}: the entry {1} of \"{2}\" was left out ({3}); the "
                    "other entries are kept.",
                    where, Quoted(it.key()), section.key(), problem));
            }
        }
    }
    return true;
}

std::string Serialize(const Values& values) {
    // Each section starts as an empty object rather than a null value, because Parse refuses a
    // section that is not an object. An empty store therefore still writes a file that can be read
    // back.
    json ints = json::object();
    json floats = json::object();
    json strings = json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            ints[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // The shortest text that reads back as the same float.
            floats[key] = std::stod(fmt::format("{}", *f));
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    json doc = {{"ints", ints}, {"floats", floats}, {"strings", strings}};
    return doc.dump(2) + "\n";
}

}  // namespace

PreferencesStore::PreferencesStore(std::unique_ptr<PreferencesStorage> storage)
    : _storage(std::move(storage)) {
    Load();
}

void PreferencesStore::Load() {
    std::string text;
    std::string reason;
    const auto result = _storage->Read(text, reason);
    if (const std::string other = _storage->OtherWriter(); !other.empty()) {
        // Its file is the other game's to keep, to save and to set aside.
        _writable = false;
        Values values;
        std::string ignored;
        if (result == PreferencesStorage::ReadResult::Ok &&
            Parse(text, _storage->Describe(), values, ignored)) {
            _values = std::move(values);
        }
        Log::Warning(
            fmt::format("The preferences file {0} is in use by another game ({1}); this game "
                        "plays with what it holds and saves nothing to it.",
                        _storage->Describe(), other));
        return;
    }
    if (result == PreferencesStorage::ReadResult::Missing) {
        return;
    }
    if (result == PreferencesStorage::ReadResult::Denied) {
        // The player's own file, not a damaged one: never moved nor written over.
        _writable = false;
        Log::Warning(fmt::format(
            "The preferences file {0} cannot be read ({1}); the game plays with the default "
            "preferences and leaves the file as it is.",
            _storage->Describe(), reason));
        return;
    }
    if (result == PreferencesStorage::ReadResult::Ok) {
        Values values;
        if (Parse(text, _storage->Describe(), values, reason)) {
            _values = std::move(values);
            return;
        }
        reason = "damaged: " + reason;
    } else {
        reason = "unreadable: " + reason;
    }
    std::string asideError;
    if (_storage->SetAside(asideError)) {
        Log::Warning(fmt::format(
            "The preferences file {0} is {1}; it was kept as {2} and the preferences start empty.",
            _storage->Describe(), reason, _storage->AsideName()));
    } else {
        // Never write over a file that could not be kept.
        _writable = false;
        Log::Warning(fmt::format(
            "The preferences file {0} is {1} and could not be kept aside ({2}); the preferences "
            "start empty and will not be saved.",
            _storage->Describe(), reason, asideError));
    }
}

template <class T>
const T* PreferencesStore::Find(std::string_view key) const {
    // The map's transparent comparison finds a string_view without building a string. A key that
    // holds another type gives null, just like a missing one, so the getters fall back to their
    // default.
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void PreferencesStore::DeleteKey(std::string_view key) {
    // Deleting a key that is absent leaves the store clean, so it causes no write.
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
        _dirty = true;
    }
}

void PreferencesStore::DeleteAll() {
    if (!_values.empty()) {
        _values.clear();
        _dirty = true;
    }
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = Find<int>(key);
    return v != nullptr ? *v : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(key);
    return v != nullptr ? *v : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(key);
    return v != nullptr ? *v : std::string(defaultValue);
}

void PreferencesStore::Put(std::string_view key, Value value) {
    if (!IsValidText(key)) {
        Log::Warning(fmt::format("The preference {0} was not set: the key is not valid UTF-8 text.",
                                 Quoted(key)));
        return;
    }
    // Variants compare their type before their value, so setting float 1.0 over int 1 counts as a
    // change and replaces the entry.
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;  // unchanged: nothing to write
    } else {
        it->second = std::move(value);
    }
    _dirty = true;
}

void PreferencesStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void PreferencesStore::SetFloat(std::string_view key, float value) {
    // JSON has no infinity or NaN; either would be dumped as null, which ReadEntry refuses as a
    // number.
    if (!std::isfinite(value)) {
        Log::Warning(fmt::format("The preference \"{0}\" was not set: {1} is not a finite number.",
                                 key, value));
        return;
    }
    Put(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    // The text is checked here and the key in Put, so Serialize can dump the map without meeting a
    // type_error.
    if (!IsValidText(value)) {
        Log::Warning(fmt::format("The preference {0} was not set: the text is not valid UTF-8.",
                                 Quoted(key)));
        return;
    }
    Put(key, std::string(value));
}

bool PreferencesStore::Save() {
    // A clean store succeeds without touching the storage, even when _writable is false; only
    // pending changes turn that state into a failure.
    if (!_dirty) {
        return true;
    }
    if (!_writable) {
        return false;
    }
    std::string error;
    if (!_storage->Write(Serialize(_values), error)) {
        // A failed save leaves the store dirty and is tried again at the next call, so only the
        // first failure in a row is logged. A successful save clears the flag and lets a later
        // failure be reported.
        if (!_failureReported) {
            _failureReported = true;
            Log::Warning(fmt::format("The preferences could not be saved to {0}: {1}",
                                     _storage->Describe(), error));
        }
        return false;
    }
    _dirty = false;
    _failureReported = false;
    return true;
}

}  // namespace Engine
