#pragma once
// The host of routines that must survive scene loads (a level load that
// unloads the scene which asked for it). One for the whole run, created on
// the first request, on an object kept across scene loads; none while the
// application quits.

#include "engine/data/persistent_singleton.hpp"

namespace Quorvale::Ostrel::Common::Utility {

class GlobalComponentSurrogate final
    : public Engine::PersistentSingleton<GlobalComponentSurrogate> {};

}  // namespace Quorvale::Ostrel::Common::Utility
