#pragma once
// The active level database, as the rest of the system sees it through
// LevelServiceLocator::Instance().ActiveDatabase().

namespace Quorvale::Ostrel::Common::LevelManagement::Databases {

class ILevelDatabase {
public:
    virtual ~ILevelDatabase() = default;
    // The number of levels.
    virtual int LevelCount() const = 0;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Databases
