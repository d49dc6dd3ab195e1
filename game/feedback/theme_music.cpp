/*
 * Holds the themes as tables of chords and melodies and turns one of them into a score of timed
 * notes. ThemeScore walks the sections, their bars and the four beats of each bar, and places
 * notes by a bar count that runs through the whole piece, so sections follow each other without a
 * gap. A pitch is a sum of semitones: the theme's key, a chord tone, and an octave down for the
 * bass or up for the arpeggio and the tune. Lookup and clip names both go by the theme's name, so
 * two themes must not share one.
 */
#include "game/feedback/theme_music.hpp"

namespace Quorvale::Game::Feedback {

namespace {

using Engine::Synth::NoteHz;
using Engine::Synth::Wave;
using Chord = MusicTheme::Chord;

// Root, major third and fifth, in semitones: Major(5) is {5, 9, 12}.
Chord Major(float root) {
    return {root, root + 4, root + 7};
}
// The third is a semitone lower than in Major: Minor(9) is {9, 12, 16}.
Chord Minor(float root) {
    return {root, root + 3, root + 7};
}

}  // namespace

// The table is built on the first call and lasts until the program ends, which is why
// FindMusicTheme can hand out pointers into it. The two flags that close a section are the
// arpeggio and the doubled hats, in that order.
const std::vector<MusicTheme>& MusicThemes() {
    // Degrees from the key note: 0 I, 2 ii, 4 iii, 5 IV, 7 V, 9 vi.
    static const std::vector<MusicTheme> themes = {
        {.name = "Candy",
         .beatsPerMinute = 120.0f,
         .key = -9.0f,
         .lead = Wave::Sine,
         .arpeggio = Wave::Square,
         .sections =
             {
                 {{Major(0), Minor(9), Major(5), Major(7)}, {0, 1, 2, 1}, true, false},
                 {{Major(5), Major(7), Minor(4), Minor(9)}, {2, 1, 0, -1}, true, true},
                 {{Major(0), Minor(9), Major(5), Major(7)}, {2, 2, 1, 0}, true, false},
                 {{Minor(2), Major(7), Major(0), Major(0)}, {0, -1, 1, 2}, false, false},
             }},
        {.name = "Garden",
         .beatsPerMinute = 104.0f,
         .key = -2.0f,
         .lead = Wave::Triangle,
         .arpeggio = Wave::Triangle,
         .sections =
             {
                 {{Major(0), Major(5), Minor(9), Major(7)}, {0, 2, 1, -1}, true, false},
                 {{Major(5), Major(0), Major(7), Major(7)}, {1, 0, 2, 1}, false, false},
                 {{Minor(9), Minor(4), Major(5), Major(7)}, {2, 1, 1, 0}, true, true},
                 {{Major(0), Major(5), Major(7), Major(0)}, {0, 1, 2, 2}, true, false},
             }},
        {.name = "Night",
         .beatsPerMinute = 96.0f,
         .key = 0.0f,
         .lead = Wave::Triangle,
         .arpeggio = Wave::Saw,
         .sections =
             {
                 {{Minor(0), Major(8), Major(3), Major(10)}, {0, 1, 2, 1}, true, false},
                 {{Minor(5), Minor(0), Major(7), Major(7)}, {2, -1, 1, 0}, false, false},
                 {{Minor(0), Major(8), Major(3), Major(10)}, {2, 1, 0, 0}, true, true},
                 {{Major(8), Major(10), Minor(0), Minor(0)}, {0, 2, -1, 1}, true, false},
             }},
    };
    return themes;
}

// The match is exact, upper and lower case included; null means that no theme has the name.
const MusicTheme* FindMusicTheme(std::string_view name) {
    for (const MusicTheme& theme : MusicThemes()) {
        if (theme.name == name) {
            return &theme;
        }
    }
    return nullptr;
}

// "Candy" becomes "music_Candy", which cannot clash with the plain "music" clip.
std::string MusicClipName(const MusicTheme& theme) {
    return "music_" + theme.name;
}

Engine::Synth::Score ThemeScore(const MusicTheme& theme) {
    // Seconds a beat: 0.5 at 120 beats a minute, 0.625 at 96.
    const float beat = 60.0f / theme.beatsPerMinute;
    Engine::Synth::Score score;
    score.peakLimit = 0.9f;
    int bar = 0;
    for (const MusicTheme::Section& section : theme.sections) {
        for (const Chord& chord : section.bars) {
            for (int b = 0; b < 4; ++b) {
                // Both counts start at 0: at 120 beats a minute, beat 3 of bar 2 falls at (2 x 4 +
                // 3) x 0.5 = 5.5 s.
                const float at = static_cast<float>(bar * 4 + b) * beat;
                // A plucked bass on the beats, and a light tick between them
                // (two in a section with doubled hats).
                const float bass = NoteHz(theme.key + chord[0] - 12);
                score.Add(at, {.wave = Wave::Triangle,
                               .startHz = bass,
                               .endHz = bass,
                               .duration = beat * 0.9f,
                               .volume = 0.3f,
                               .release = 0.2f});
                score.Add(
                    at + beat * 0.5f,
                    {.wave = Wave::Noise, .duration = 0.03f, .volume = 0.05f, .release = 0.02f});
                if (section.doubleHats) {
                    score.Add(at + beat * 0.25f, {.wave = Wave::Noise,
                                                  .duration = 0.02f,
                                                  .volume = 0.03f,
                                                  .release = 0.015f});
                }
                if (section.arpeggio) {
                    for (int half = 0; half < 2; ++half) {
                        // Two notes a beat climb through the three chord tones and wrap: the beats
                        // of a bar take tones 0 1, 2 0, 1 2 and 0 1, and the next bar begins at
                        // tone 0 again.
                        const float hz = NoteHz(theme.key + chord[(b * 2 + half) % 3] + 12);
                        score.Add(at + static_cast<float>(half) * beat * 0.5f,
                                  {.wave = theme.arpeggio,
                                   .startHz = hz,
                                   .endHz = hz,
                                   .duration = beat * 0.4f,
                                   .volume = 0.045f,
                                   .release = 0.15f});
                    }
                }
                // The tune: a chord tone a beat, an octave and more up.
                const int tone =
                    section.melody[static_cast<std::size_t>(bar * 4 + b) % section.melody.size()];
                // A rest is negative and must be caught before it becomes an index; other values
                // must stay below the chord's three tones. The melody is read by the beat count of
                // the whole piece, so four entries repeat in each bar, while three would shift
                // against the bars.
                if (tone >= 0) {
                    const float hz = NoteHz(theme.key + chord[static_cast<std::size_t>(tone)] + 12);
                    score.Add(at, {.wave = theme.lead,
                                   .startHz = hz,
                                   .endHz = hz,
                                   .duration = beat * 0.85f,
                                   .volume = 0.11f,
                                   .attack = 0.03f,
                                   .release = 0.25f,
                                   .vibratoHz = 5.0f,
                                   .vibratoDepth = 0.006f});
                }
            }
            ++bar;
        }
    }
    // Taken from the bar count and not from the end of the last note, so that the loop comes round
    // on the beat: Candy's 16 bars last 64 x 0.5 = 32 s.
    score.length = static_cast<float>(bar * 4) * beat;
    return score;
}

}  // namespace Quorvale::Game::Feedback
