/*
 * Looks the theme up by name, renders its score into a clip if the mixer lacks it, and starts the
 * clip as music. The clip name made from the theme serves both to find a piece already rendered
 * and to tell whether it is already playing. The check registered with the component reports an
 * unknown theme together with the valid names.
 */
#include "game/feedback/level_music.hpp"

#include "engine/audio/audio.hpp"
#include "engine/data/type_registry.hpp"
#include "game/feedback/theme_music.hpp"
#include "game/obstacles/obstacle_motion.hpp"

namespace Quorvale::Game::Feedback {

namespace {

void CheckLevelMusic(const LevelMusic& music, Engine::ReadContext& context) {
    if (FindMusicTheme(music.theme) == nullptr) {
        std::string known;
        for (const MusicTheme& theme : MusicThemes()) {
            // The comma goes before each name but the first: "Candy, Garden, Night".
            known += (known.empty() ? "" : ", ") + theme.name;
        }
        Obstacles::FailAtField(
            context, "theme",
            "no music theme is called \"" + music.theme + "\" (there are " + known + ")");
    }
}

}  // namespace

void LevelMusic::OnEnable() {
    const MusicTheme* found = FindMusicTheme(theme);
    // An unknown theme leaves whatever is playing as it is.
    if (found == nullptr || Engine::Audio::Backend() == Engine::AudioBackend::None) {
        return;
    }
    const std::string clip = MusicClipName(*found);
    if (Engine::Audio::MusicPlaying() == clip) {
        return;
    }
    if (!Engine::Audio::HasClip(clip)) {
        Engine::Audio::AddClip(clip, Engine::Synth::Render(ThemeScore(*found)));
    }
    Engine::Audio::PlayMusic(clip, volume);
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::LevelMusic,
                          field("theme", &Quorvale::Game::Feedback::LevelMusic::theme),
                          field("volume", &Quorvale::Game::Feedback::LevelMusic::volume),
                          check(&Quorvale::Game::Feedback::CheckLevelMusic));
