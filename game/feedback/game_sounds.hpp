#pragma once
// The game's sounds, made by code at start and kept by the mixer under these
// names: short effects for the claw, the cart, obstacles, the screens and
// buttons, and a light music loop.

namespace Quorvale::Game::Feedback {

namespace Sounds {
inline constexpr const char* Grab = "grab";
inline constexpr const char* Land = "land";
inline constexpr const char* Hit = "hit";
inline constexpr const char* Win = "win";
inline constexpr const char* Lose = "lose";
inline constexpr const char* Button = "button";
inline constexpr const char* Music = "music";
}  // namespace Sounds

// Synthesises every sound above and hands it to the mixer (once per runtime).
void AddGameSounds();
// Adds the first of them the mixer has not got yet; false when it has all:
// for making them one a frame ahead of the game scene (GameSoundsAhead).
bool AddNextGameSound();

}  // namespace Quorvale::Game::Feedback
