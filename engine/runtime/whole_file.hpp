#pragma once
// Reads a whole input file into memory, within a size limit, refusing what
// is not a regular file (a folder, a device such as /dev/zero, a pipe).
// Every file the game reads goes through here or through the asset reader,
// which has the same limit; the messages say why in plain words.

#include <cstdint>
#include <string>

namespace Engine {

// Authored assets, preferences and input timelines: 16 MB.
inline constexpr std::uintmax_t kMaxInputFileBytes = 16u * 1024u * 1024u;

enum class WholeFileRead {
    Ok,
    Missing,     // there is no such file
    Denied,      // the file is there but may not be read (permission)
    NotRegular,  // a folder, a device or a pipe
    TooLarge,    // more than the limit
    Failed,      // the system failed to read it
};

// `error` says why when the result is not Ok: "it is not a regular file",
// "it is 2048.0 MB, above the limit of 16 MB", or the system's reason.
WholeFileRead ReadWholeFile(const std::string& path, std::uintmax_t limit, std::string& text,
                            std::string& error);

// The size as the messages give it: "50.0 MB".
std::string Megabytes(std::uintmax_t bytes);

}  // namespace Engine
