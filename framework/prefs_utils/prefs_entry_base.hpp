#pragma once
// A typed handle on one key of the persistent preferences store. It keeps no
// copy of the value: every read and write goes to the store, so two entries
// on one key always agree. Creating an entry touches nothing in the store.
// Create entries through the kinds PrefsEntryInt, PrefsEntryFloat,
// PrefsEntryString and PrefsEntryBool, and keep them in static constants:
//
//   static const PrefsEntryInt LastLevel("Quorvale.Ostrel.Common__LastSuccessfulLevelIndex");
//   LastLevel.SetValue(3);

#include <string>
#include <string_view>

#include "engine/data/preferences.hpp"

namespace Quorvale::Ostrel::Common::PrefsUtils {

template <class TValue>
using PrefsGetter = TValue (*)(std::string_view key);
template <class TValue>
using PrefsSetter = void (*)(std::string_view key, TValue value);

template <class TValue>
class PrefsEntryBase {
public:
    const std::string& Key() const { return _key; }
    // Whether the store holds any value under Key.
    bool HasValue() const { return Engine::Preferences::HasKey(_key); }
    // The stored value, or the kind's value for an absent key.
    TValue Value() const { return _getter(_key); }
    void SetValue(TValue value) const { _setter(_key, std::move(value)); }
    // Removes the key and its value; nothing happens for an absent key.
    void Delete() const { Engine::Preferences::DeleteKey(_key); }

protected:
    PrefsEntryBase(std::string key, PrefsGetter<TValue> getter, PrefsSetter<TValue> setter)
        : _getter(getter), _setter(setter), _key(std::move(key)) {}
    ~PrefsEntryBase() = default;

private:
    PrefsGetter<TValue> _getter;
    PrefsSetter<TValue> _setter;
    std::string _key;
};

}  // namespace Quorvale::Ostrel::Common::PrefsUtils
