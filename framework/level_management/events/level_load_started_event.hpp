#pragma once
// Emitted by the level loader when a load begins, with the loader as sender.
// The indices before the load are those the listeners still see on the
// loader; the indices after it are what the load will set.

#include <tuple>

#include "framework/utility/object_summary.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Events {

class LevelLoadStartedEvent {
public:
    LevelLoadStartedEvent(int currentLevelIndexBeforeLoad, int currentLevelIndexAfterLoad,
                          bool isReload, int virtualLevelIndexBeforeLoad,
                          int virtualLevelIndexAfterLoad)
        : _currentLevelIndexBeforeLoad(currentLevelIndexBeforeLoad),
          _currentLevelIndexAfterLoad(currentLevelIndexAfterLoad),
          _isReload(isReload),
          _virtualLevelIndexBeforeLoad(virtualLevelIndexBeforeLoad),
          _virtualLevelIndexAfterLoad(virtualLevelIndexAfterLoad) {}

    // -1 when no level was loaded yet since the program started.
    int CurrentLevelIndexBeforeLoad() const { return _currentLevelIndexBeforeLoad; }
    int CurrentLevelIndexAfterLoad() const { return _currentLevelIndexAfterLoad; }
    bool IsReload() const { return _isReload; }
    int VirtualLevelIndexBeforeLoad() const { return _virtualLevelIndexBeforeLoad; }
    // VirtualLevelIndexBeforeLoad + 1, or unchanged for a reload.
    int VirtualLevelIndexAfterLoad() const { return _virtualLevelIndexAfterLoad; }

    static auto SummaryMembers() {
        using E = LevelLoadStartedEvent;
        using Utility::SummaryMember;
        return std::tuple{
            SummaryMember("CurrentLevelIndexBeforeLoad", &E::CurrentLevelIndexBeforeLoad),
            SummaryMember("CurrentLevelIndexAfterLoad", &E::CurrentLevelIndexAfterLoad),
            SummaryMember("IsReload", &E::IsReload),
            SummaryMember("VirtualLevelIndexBeforeLoad", &E::VirtualLevelIndexBeforeLoad),
            SummaryMember("VirtualLevelIndexAfterLoad", &E::VirtualLevelIndexAfterLoad)};
    }

private:
    int _currentLevelIndexBeforeLoad;
    int _currentLevelIndexAfterLoad;
    bool _isReload;
    int _virtualLevelIndexBeforeLoad;
    int _virtualLevelIndexAfterLoad;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Events
