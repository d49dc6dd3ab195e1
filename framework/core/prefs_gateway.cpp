/*
 * Holds one typed preference entry per progress value. Each is a function-local static, built on
 * the first call and shared by every later one, so callers may keep the reference.
 */
#include "framework/core/prefs_gateway.hpp"

#include <string>

#include "framework/core/prefs_keys.hpp"

namespace Quorvale::Ostrel::Common::Core::PrefsGateway::LevelManagement {

namespace Keys = Constants::PrefsKeys;

const PrefsUtils::PrefsEntryInt& LastSuccessfulLevelIndex() {
    static const PrefsUtils::PrefsEntryInt entry{std::string(Keys::LastSuccessfulLevelIndex)};
    return entry;
}

const PrefsUtils::PrefsEntryBool& DidCompleteAtLeastOnce() {
    static const PrefsUtils::PrefsEntryBool entry{std::string(Keys::DidCompleteAtLeastOnce)};
    return entry;
}

// Uses its own key, so it is stored independently of LastSuccessfulLevelIndex.
const PrefsUtils::PrefsEntryInt& LastSuccessfulVirtualLevelIndex() {
    static const PrefsUtils::PrefsEntryInt entry{
        std::string(Keys::LastSuccessfulVirtualLevelIndex)};
    return entry;
}

}  // namespace Quorvale::Ostrel::Common::Core::PrefsGateway::LevelManagement
