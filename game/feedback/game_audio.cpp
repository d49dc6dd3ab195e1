/*
 * Sets up sound in a needed order: the clips exist before the music is asked for by name, and the
 * mute is applied before the loop starts.
 */
#include "game/feedback/game_audio.hpp"

#include "engine/audio/audio.hpp"
#include "engine/data/type_registry.hpp"
#include "game/feedback/game_sounds.hpp"
#include "game/feedback/sound_settings.hpp"

namespace Quorvale::Game::Feedback {

void GameAudio::OnCreate() {
    AddGameSounds();
    Engine::Audio::SetMuted(SoundMuted.Value());
    Engine::Audio::PlayMusic(Sounds::Music, musicVolume);
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::GameAudio,
                          field("musicVolume", &Quorvale::Game::Feedback::GameAudio::musicVolume));
