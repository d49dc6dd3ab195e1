/*
 * Carries one finished load as plain values: the database and virtual indices on both sides of it,
 * the reload flag, and a name derived from the new index. The values are copied in at construction
 * and have no setters, so a listener that reads them later still sees this load, even if the
 * loader has moved on.
 */
#pragma once
// Emitted by the level loader when a load has finished, with the loader as
// sender. Carries the same indices as the started event of the same load,
// and the name of the level that is now loaded.

#include <string>
#include <tuple>

#include "framework/level_management/level_name.hpp"
#include "framework/utility/object_summary.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Events {

class LevelLoadCompletedEvent {
public:
    // Four of the five parameters are ints and a bool converts to int, so swapped arguments can
    // compile unnoticed; keep the order database before, database after, reload, virtual before,
    // virtual after.
    LevelLoadCompletedEvent(int currentLevelIndexBeforeLoad, int currentLevelIndexAfterLoad,
                            bool isReload, int virtualLevelIndexBeforeLoad,
                            int virtualLevelIndexAfterLoad)
        : _currentLevelIndexBeforeLoad(currentLevelIndexBeforeLoad),
          _currentLevelIndexAfterLoad(currentLevelIndexAfterLoad),
          _isReload(isReload),
          _virtualLevelIndexBeforeLoad(virtualLevelIndexBeforeLoad),
          _virtualLevelIndexAfterLoad(virtualLevelIndexAfterLoad),
          _currentLevelNameAfterLoad(Utility::Utils::GetLevelName(currentLevelIndexAfterLoad)) {}

    int CurrentLevelIndexBeforeLoad() const { return _currentLevelIndexBeforeLoad; }
    int CurrentLevelIndexAfterLoad() const { return _currentLevelIndexAfterLoad; }
    bool IsReload() const { return _isReload; }
    int VirtualLevelIndexBeforeLoad() const { return _virtualLevelIndexBeforeLoad; }
    // The loader passes the before value plus one, say 4 then 5, and for a reload the same value
    // twice.
    int VirtualLevelIndexAfterLoad() const { return _virtualLevelIndexAfterLoad; }
    // "Level_{CurrentLevelIndexAfterLoad}".
    const std::string& CurrentLevelNameAfterLoad() const { return _currentLevelNameAfterLoad; }

    static auto SummaryMembers() {
        using E = LevelLoadCompletedEvent;
        using Utility::SummaryMember;
        return std::tuple{
            SummaryMember("CurrentLevelIndexBeforeLoad", &E::CurrentLevelIndexBeforeLoad),
            SummaryMember("CurrentLevelIndexAfterLoad", &E::CurrentLevelIndexAfterLoad),
            SummaryMember("IsReload", &E::IsReload),
            SummaryMember("VirtualLevelIndexBeforeLoad", &E::VirtualLevelIndexBeforeLoad),
            SummaryMember("VirtualLevelIndexAfterLoad", &E::VirtualLevelIndexAfterLoad),
            SummaryMember("CurrentLevelNameAfterLoad", &E::CurrentLevelNameAfterLoad)};
    }

private:
    int _currentLevelIndexBeforeLoad;
    int _currentLevelIndexAfterLoad;
    bool _isReload;
    int _virtualLevelIndexBeforeLoad;
    int _virtualLevelIndexAfterLoad;
    // Stored rather than built on demand because its getter returns a reference, which is valid
    // only while this event lives.
    std::string _currentLevelNameAfterLoad;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Events
