#pragma once
// A system whose state is one runtime service: the runtime finds (or
// creates) the service at the system's first call and hands it straight to
// every later call, so the frame looks nothing up.
//
//   void ParticlePhase(ParticleWorld& world) { ... }
//   const bool registered =
//       RegisterServiceSystem<&ParticlePhase>(FramePhase::Presentation, 10, "particles");

#include "engine/runtime/frame_phase.hpp"
#include "engine/runtime/runtime.hpp"

namespace Engine {

namespace detail {
using ServiceResolver = void* (*)(Runtime&);
using ServiceCall = void (*)(void* service);
bool RegisterServiceSystem(FramePhase phase, int order, ServiceResolver resolve, ServiceCall call,
                           const char* name);

template <class F>
struct ServiceOf;
template <class T>
struct ServiceOf<void (*)(T&)> {
    using Type = T;
};
}  // namespace detail

// Function is a `void (TService&)`; lower order runs first within a phase.
template <auto Function>
bool RegisterServiceSystem(FramePhase phase, int order, const char* name) {
    using Service = typename detail::ServiceOf<decltype(Function)>::Type;
    return detail::RegisterServiceSystem(
        phase, order, [](Runtime& runtime) -> void* { return &runtime.Service<Service>(); },
        [](void* service) { Function(*static_cast<Service*>(service)); }, name);
}

}  // namespace Engine
