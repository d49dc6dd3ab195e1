// The levels' music: each theme a long piece of its own, made the same way
// every time, and a level playing its theme's piece only where sound is
// heard.

#include "game/feedback/level_music.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/audio.hpp"
#include "engine/core/lifetime.hpp"
#include "game/feedback/theme_music.hpp"
#include "game/support/game_fixture.hpp"

namespace {

using namespace Quorvale::Game::Feedback;

bool SameNotes(const Engine::Synth::Score& a, const Engine::Synth::Score& b, std::size_t from,
               std::size_t to, float shift) {
    for (std::size_t i = from; i < to; ++i) {
        const auto& x = a.notes.at(i);
        const auto& y = b.notes.at(i - from);
        if (std::fabs(x.at - shift - y.at) > 1e-4f || x.note.startHz != y.note.startHz ||
            x.note.wave != y.note.wave) {
            return false;
        }
    }
    return true;
}

TEST(ThemeMusic, EachThemeIsALongPieceOfItsOwnSectionsMadeAlikeEveryTime) {
    std::set<float> lengths;
    for (const MusicTheme& theme : MusicThemes()) {
        SCOPED_TRACE(theme.name);
        const Engine::Synth::Score score = ThemeScore(theme);
        ASSERT_TRUE(score.length.has_value());
        EXPECT_GE(*score.length, 30.0f) << "a level hears it about once, not four times";
        lengths.insert(*score.length);
        for (const auto& entry : score.notes) {
            ASSERT_LT(entry.at, *score.length) << "every note starts inside the loop";
        }
        const Engine::Synth::Score again = ThemeScore(theme);
        ASSERT_EQ(again.notes.size(), score.notes.size());
        EXPECT_TRUE(SameNotes(score, again, 0, score.notes.size(), 0.0f)) << "made from parameters";
        // The last section is not the first played again.
        const std::size_t quarter = score.notes.size() / 4;
        EXPECT_FALSE(SameNotes(score, score, score.notes.size() - quarter, score.notes.size(),
                               *score.length * 0.75f));
        EXPECT_EQ(FindMusicTheme(theme.name), &theme);
    }
    EXPECT_EQ(lengths.size(), MusicThemes().size()) << "each theme at a tempo of its own";
    EXPECT_EQ(FindMusicTheme("Disco"), nullptr);
}

// A level's music object, its theme set before it comes alive, as a level
// file sets it.
void LevelWithMusic(const char* theme) {
    Engine::SceneObject& level = Engine::CreateObject("Level");
    level.SetActive(false);
    level.AddComponent<LevelMusic>().theme = theme;
    level.SetActive(true);
}

TEST_F(GameTest, ALevelPlaysItsThemesPieceWhereSoundIsHeard) {
    LevelWithMusic("Night");
    EXPECT_FALSE(Engine::Audio::HasClip("music_Night")) << "without a sound output nothing is made";

    if (!Engine::Audio::Open(Engine::AudioBackend::Loopback)) {
        GTEST_SKIP() << "no OpenAL loopback device";
    }
    LevelWithMusic("Night");
    EXPECT_EQ(Engine::Audio::MusicPlaying(), "music_Night");
    LevelWithMusic("Garden");
    EXPECT_EQ(Engine::Audio::MusicPlaying(), "music_Garden");
    Engine::Audio::StopMusic();
    EXPECT_EQ(Engine::Audio::MusicPlaying(), "");
}

}  // namespace
