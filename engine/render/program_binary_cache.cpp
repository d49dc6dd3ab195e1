#include "engine/render/program_binary_cache.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/cache_file.hpp"
#include "engine/runtime/cache_folder.hpp"
#include "engine/runtime/fnv_hash.hpp"
#include "engine/runtime/whole_file.hpp"

namespace Engine::Render::ProgramBinaryCache {

#ifdef __EMSCRIPTEN__

// WebGL2 has no program binaries.
bool Load(GLuint, std::string_view, std::string_view) {
    return false;
}
void Store(GLuint, std::string_view, std::string_view) {}

#else

namespace {

// The file: this header, then the binary, in this machine's byte order.
// The format number changes with the header's layout.
constexpr char Magic[8] = {'C', 'L', 'A', 'W', 'P', 'R', 'G', '\0'};
constexpr std::uint32_t FileFormat = 1;

struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t binaryFormat;  // the driver's GLenum for the binary
    std::uint64_t key;           // the driver and the sources, hashed
    std::uint64_t length;        // of the binary
    std::uint64_t checksum;      // of the binary
};

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

std::uint64_t Key(std::string_view vertexSource, std::string_view fragmentSource) {
    const std::string vendor = GlString(GL_VENDOR), renderer = GlString(GL_RENDERER),
                      version = GlString(GL_VERSION);
    std::string all;
    for (std::string_view part : {std::string_view(vendor), std::string_view(renderer),
                                  std::string_view(version), vertexSource, fragmentSource}) {
        all.append(part);
        all.push_back('\0');  // so that no two splits of the same bytes meet
    }
    return Fnv1a(all);
}

// The file for this key; empty without a cache folder or program binaries.
std::string PathFor(std::uint64_t key) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    const std::string folder = CacheFolder();
    if (formats <= 0 || folder.empty()) {
        return {};
    }
    return fmt::format("{0}/program_{1:016x}.bin", folder, key);
}

}  // namespace

bool Load(GLuint program, std::string_view vertexSource, std::string_view fragmentSource) {
    const std::uint64_t key = Key(vertexSource, fragmentSource);
    const std::string path = PathFor(key);
    std::string file, error;
    if (path.empty() || ReadWholeFile(path, kMaxInputFileBytes, file, error) != WholeFileRead::Ok ||
        file.size() < sizeof(Header)) {
        return false;
    }
    Header header{};
    std::memcpy(&header, file.data(), sizeof header);
    const std::string_view binary = std::string_view(file).substr(sizeof header);
    if (std::memcmp(header.magic, Magic, sizeof Magic) != 0 || header.format != FileFormat ||
        header.key != key || header.length != binary.size() || header.checksum != Fnv1a(binary)) {
        return false;  // damaged, or of another layout: built again and replaced
    }
    glProgramBinary(program, header.binaryFormat, binary.data(),
                    static_cast<GLsizei>(binary.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        glGetError();  // the refusal's error, not the caller's
    }
    return linked != 0;
}

void Store(GLuint program, std::string_view vertexSource, std::string_view fragmentSource) {
    const std::uint64_t key = Key(vertexSource, fragmentSource);
    const std::string path = PathFor(key);
    GLint length = 0;
    if (path.empty() || (glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length), length <= 0)) {
        return;
    }
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.format = FileFormat;
    header.key = key;
    std::string file(sizeof header + static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    GLenum binaryFormat = 0;
    glGetProgramBinary(program, length, &written, &binaryFormat, file.data() + sizeof header);
    if (written <= 0) {
        return;
    }
    file.resize(sizeof header + static_cast<std::size_t>(written));
    header.binaryFormat = binaryFormat;
    header.length = static_cast<std::uint64_t>(written);
    header.checksum = Fnv1a(std::string_view(file).substr(sizeof header));
    std::memcpy(file.data(), &header, sizeof header);

    WriteCacheFile(path, {file});  // a program not kept is linked again next time
}

#endif  // __EMSCRIPTEN__

}  // namespace Engine::Render::ProgramBinaryCache
