#pragma once
// The levels' music: a piece per theme, made of sections of four bars, each
// section over its own chords and with its own arrangement (the arpeggio
// left out in one, the hats doubled in another), so that a level does not
// hear the same few seconds again and again. Synthesised from these fixed
// parameters only, so the same theme always makes the same samples.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/synth.hpp"

namespace Quorvale::Game::Feedback {

struct MusicTheme {
    // A chord as three semitones from the piece's key note.
    using Chord = std::vector<float>;
    struct Section {
        std::vector<Chord> bars;  // one chord a bar
        std::vector<int> melody;  // chord tone per beat (0 to 2; -1 a rest), repeated
        bool arpeggio = true;
        bool doubleHats = false;
    };

    std::string name;
    float beatsPerMinute = 120.0f;
    float key = -9.0f;  // semitones from the A above middle C: -9 is C
    Engine::Synth::Wave lead = Engine::Synth::Wave::Sine;
    Engine::Synth::Wave arpeggio = Engine::Synth::Wave::Square;
    std::vector<Section> sections;
};

// Candy, Garden and Night.
const std::vector<MusicTheme>& MusicThemes();
const MusicTheme* FindMusicTheme(std::string_view name);
// The mixer's name of the theme's piece.
std::string MusicClipName(const MusicTheme& theme);
// The theme's whole piece, looping cleanly at its end.
Engine::Synth::Score ThemeScore(const MusicTheme& theme);

}  // namespace Quorvale::Game::Feedback
