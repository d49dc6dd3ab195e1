// Member names of the loader settings, for authored data.

#include "engine/data/enum_names.hpp"
#include "framework/level_management/loaders/level_load_method_after_completion.hpp"
#include "framework/level_management/loaders/virtual_level_index_persistence.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

// The quoted names are the spellings that authored data uses for the loaders'
// levelLoadMethodAfterCompletion field, so renaming one breaks assets that already contain it.
ENGINE_REGISTER_ENUM(LevelLoadMethodAfterCompletion,
                     {"Linear", LevelLoadMethodAfterCompletion::Linear},
                     {"Randomized", LevelLoadMethodAfterCompletion::Randomized});
// Same rule for virtualLevelIndexPersistence: a new enumerator needs its own pair here before
// authored data can name it.
ENGINE_REGISTER_ENUM(VirtualLevelIndexPersistence,
                     {"Volatile", VirtualLevelIndexPersistence::Volatile},
                     {"Persistent", VirtualLevelIndexPersistence::Persistent});

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders
