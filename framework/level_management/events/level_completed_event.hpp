/*
 * Holds one level's outcome as values set in the constructor and read through getters; the name is
 * derived there from the index, not passed in.
 */
#pragma once
// Emitted by ProgressionManager::HandleLevelComplete, with the progression
// manager as sender: the result of one level.

#include <string>
#include <tuple>

#include "framework/level_management/level_name.hpp"
#include "framework/utility/object_summary.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Events {

class LevelCompletedEvent {
public:
    // The score defaults to 0, so a listener cannot tell an omitted score from a real zero.
    LevelCompletedEvent(int levelIndex, bool isSuccess, int score = 0)
        : _levelIndex(levelIndex),
          _isSuccess(isSuccess),
          _score(score),
          _levelName(Utility::Utils::GetLevelName(levelIndex)) {}

    int LevelIndex() const { return _levelIndex; }
    bool IsSuccess() const { return _isSuccess; }
    int Score() const { return _score; }
    // "Level_{LevelIndex}".
    const std::string& LevelName() const { return _levelName; }

    static auto SummaryMembers() {
        using E = LevelCompletedEvent;
        using Utility::SummaryMember;
        // Labels are paired with getters by hand; a new property is listed only once it gets an
        // entry here.
        return std::tuple{
            SummaryMember("LevelIndex", &E::LevelIndex), SummaryMember("IsSuccess", &E::IsSuccess),
            SummaryMember("Score", &E::Score), SummaryMember("LevelName", &E::LevelName)};
    }

private:
    int _levelIndex;
    bool _isSuccess;
    int _score;
    std::string _levelName;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Events
