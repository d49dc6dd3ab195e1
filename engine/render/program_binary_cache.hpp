#pragma once
// Linked shader programs kept in the cache folder as the driver's own
// binaries (glGetProgramBinary), so that a later start links a program from
// its file in a fraction of the time compiling and linking takes (0.3 ms
// instead of 4 ms for the UI's on Mesa's software rasteriser).
//
// A file is named after a hash of the driver (its vendor, renderer and
// version strings) and of the program's whole sources: another driver, a
// driver update or changed sources find no file and build anew. The file
// holds that hash and a checksum of the binary; a damaged file, or a binary
// the driver refuses, is rebuilt from the sources and written again. Needs
// the current context; without a cache folder, or on a GL without program
// binaries (WebGL2), nothing is kept.

#include <string_view>

#include "engine/render/gl.hpp"

namespace Engine::Render::ProgramBinaryCache {

// Links `program` (created, nothing attached) from the kept binary of
// these sources; false when there is none or the driver refuses it.
bool Load(GLuint program, std::string_view vertexSource, std::string_view fragmentSource);
// Keeps the binary of `program`, linked from these sources, for later
// starts. Link it with GL_PROGRAM_BINARY_RETRIEVABLE_HINT set.
void Store(GLuint program, std::string_view vertexSource, std::string_view fragmentSource);

}  // namespace Engine::Render::ProgramBinaryCache
