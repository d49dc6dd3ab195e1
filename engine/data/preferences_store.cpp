#include "engine/data/preferences_store.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/runtime/log.hpp"

namespace Engine {

namespace {

using nlohmann::json;
using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

// Reads the file's text into `out`; the reason when it is not a valid file.
bool Parse(const std::string& text, Values& out, std::string& reason) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reason = "it is not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "it does not hold an object";
        return false;
    }
    for (auto section = doc.begin(); section != doc.end(); ++section) {
        const std::string& name = section.key();
        if ((name != "ints" && name != "floats" && name != "strings") || !section->is_object()) {
            reason = fmt::format("unexpected entry \"{0}\"", name);
            return false;
        }
        for (auto it = section->begin(); it != section->end(); ++it) {
            const json& v = it.value();
            bool ok = false;
            if (name == "ints" && v.is_number_integer()) {
                const auto i = v.get<std::int64_t>();
                ok = v.is_number_unsigned()
                         ? v.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                         : i >= std::numeric_limits<int>::min() &&
                               i <= std::numeric_limits<int>::max();
                if (ok) {
                    ok = out.emplace(it.key(), static_cast<int>(i)).second;
                }
            } else if (name == "floats" && v.is_number()) {
                ok = out.emplace(it.key(), static_cast<float>(v.get<double>())).second;
            } else if (name == "strings" && v.is_string()) {
                ok = out.emplace(it.key(), v.get<std::string>()).second;
            }
            if (!ok) {
                reason = fmt::format("the entry \"{0}\" of \"{1}\" is not valid", it.key(), name);
                return false;
            }
        }
    }
    return true;
}

std::string Serialize(const Values& values) {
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
    if (result == PreferencesStorage::ReadResult::Missing) {
        return;
    }
    if (result == PreferencesStorage::ReadResult::Ok) {
        Values values;
        if (Parse(text, values, reason)) {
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
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void PreferencesStore::DeleteKey(std::string_view key) {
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
    if (!std::isfinite(value)) {
        Log::Warning(fmt::format("The preference \"{0}\" was not set: {1} is not a finite number.",
                                 key, value));
        return;
    }
    Put(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool PreferencesStore::Save() {
    if (!_dirty) {
        return true;
    }
    if (!_writable) {
        return false;
    }
    std::string error;
    if (!_storage->Write(Serialize(_values), error)) {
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
