#pragma once
// The sound library's own messages. With no sound card (a server, Xvfb)
// OpenAL Soft and the ALSA library under it write a dozen lines of their
// own on standard error ("AL lib: (EE) ...", "ALSA lib pcm.c:...") before
// the game's one warning that it plays without sound. They reach the
// console only when the log's console level is Debug.
//
// OpenAL Soft takes its level from ALSOFT_LOGLEVEL when it first starts:
// set to 0 here unless the environment already sets it (a person who asks
// for the library's messages gets them). ALSA's lines go through its error
// handler, which OpenAL does not expose: the handler of the process's ALSA
// library (the one OpenAL loads) is replaced by one that drops them. Both
// happen once, before the first device opens; neither touches stderr
// itself, so every other message stays where it was.

namespace Engine::Audio {

void KeepSoundLibraryMessagesOffTheConsole();

}  // namespace Engine::Audio
