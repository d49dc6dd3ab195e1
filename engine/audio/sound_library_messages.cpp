#include "engine/audio/sound_library_messages.hpp"

#include <cstdlib>

#include "engine/runtime/log.hpp"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define CLAW_ALSA_MESSAGES 1
#endif

namespace Engine::Audio {
namespace {

#ifdef CLAW_ALSA_MESSAGES
// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void DropAlsaMessages() {
    // The same library OpenAL loads: one handler per process. The handle
    // stays open so that the handler outlives OpenAL's own use of it.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (alsa == nullptr) {
        return;  // no ALSA, no ALSA messages
    }
    if (auto set =
            reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&DropAlsaMessage);
    }
}
#endif

}  // namespace

void KeepSoundLibraryMessagesOffTheConsole() {
    static bool done = false;
    if (done || Log::ConsoleLevel() <= Log::Level::Debug) {
        return;
    }
    done = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifdef CLAW_ALSA_MESSAGES
    DropAlsaMessages();
#endif
}

}  // namespace Engine::Audio
