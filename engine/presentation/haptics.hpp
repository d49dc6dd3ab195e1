#pragma once
// A short vibration, on phones that can: in the browser through the page's
// vibration call (silently nothing where there is none); on the desktop
// nothing moves, and the request is only counted.

namespace Engine::Haptics {

void Vibrate(int milliseconds);
// How many vibrations were asked for in the current runtime.
int Requested();

}  // namespace Engine::Haptics
