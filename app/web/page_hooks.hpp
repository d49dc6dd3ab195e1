#pragma once
// What the page (web/page.js) tells the running game, and what it may ask:
//
//   Module.safeInsets = [top, right, bottom, left]   the canvas's pixels that a
//       notch, a rounded corner or the home bar covers; the game reads them
//       every frame into the screen's safe area
//   Module._claw_page_hidden()   the page is hidden: the frames stop, the
//       game's clock stops and the preferences are saved
//   Module._claw_page_shown()    the page is back: the clock and the frames
//       go on where they stopped
//   Module._claw_page_clock()    the game's seconds so far (for tests)
//   Module._claw_page_real_clock()   the game's real seconds so far, which
//       leave out the time hidden (for tests)
//   Module._claw_page_measure_layout()   puts the screen, its safe rect,
//       the level label's rect and the track's rows on screen into
//       Module.layout (for tests)
//
// The page suspends the sound's audio contexts itself, beside these calls.

#include <string>

namespace Claw::PageHooks {

// The frame loop runs from the first call on, until the second (the game
// stopped on an error): hiding and showing the page pause and resume it
// only in between.
void MainLoopStarted();
void MainLoopCancelled();

// Gives the screen the page's latest safe-area insets; once per frame.
void ApplySafeInsets();

// The JSON that claw_page_measure_layout hands the page.
std::string MeasureLayout();

}  // namespace Claw::PageHooks
