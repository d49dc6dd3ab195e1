// Linked programs kept in the cache folder: a second build of the same
// sources links from the kept binary, other sources do not find it, and a
// damaged file is built again and replaced; in both GL dialects.

#include "engine/render/program_binary_cache.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/rendering.hpp"
#include "engine/render/shader_program.hpp"
#include "engine/render/shaders.hpp"
#include "engine/runtime/cache_folder.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_path.hpp"

namespace {

namespace fs = std::filesystem;
using Engine::Render::ShaderProgram;
namespace Shaders = Engine::Render::Shaders;
namespace Cache = Engine::Render::ProgramBinaryCache;

// The UI's inputs, drawn in their plain colour.
constexpr const char* PlainFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Gives each test an open headless renderer and a cache folder of its own. The parameter chooses
// OpenGL ES when true and desktop GL when false.
class ProgramBinaryCacheTest : public EngineTest, public ::testing::WithParamInterface<bool> {
protected:
    // Rendering opens first because the tests make GL calls of their own. The cache is pointed at
    // the emptied folder only afterwards, so the file counts start from zero and cover just what
    // the test builds.
    void SetUp() override {
        Engine::RenderOptions options;
        options.backend = Engine::RenderBackend::Headless;
        options.openGlEs = GetParam();
        ASSERT_TRUE(Engine::Rendering::Open(options));
        fs::remove_all(folder);
        Engine::SetCacheFolder(folder.string());
    }
    // The earlier cache folder is put back before this one is deleted, so later tests do not
    // inherit a path that is gone.
    void TearDown() override {
        Engine::SetCacheFolder(saved);
        fs::remove_all(folder);
        EngineTest::TearDown();
    }

    // Builds the UI's program; false with the message when it fails.
    static bool Build(ShaderProgram& program, const char* fragment = Shaders::UiFragment) {
        std::string error;
        const bool built = program.Build("ui", Shaders::UiVertex, fragment, error);
        EXPECT_TRUE(built) << error;
        // GL reports -1 for a uniform that is not active, so this also shows that the linked
        // program can be queried, whether it was compiled or loaded.
        return built && program.Uniform("uScreenSize") != -1;
    }
    // Whether the kept binary links a new program from the UI's sources.
    static bool LoadsFromTheCache() {
        // The version line goes before both sources because the lookup needs the same full text
        // that the program was kept under.
        const std::string head = Engine::Render::ShaderVersionLine(Engine::Rendering::GlVersion());
        // No shaders are attached to this program, so it can only become linked through the kept
        // binary. It is deleted whether or not the load succeeds.
        const GLuint program = glCreateProgram();
        const bool loaded =
            Cache::Load(program, head + Shaders::UiVertex, head + Shaders::UiFragment);
        glDeleteProgram(program);
        return loaded;
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        // Iterating a folder that does not exist throws, so callers must know that it is there.
        for (const auto& entry : fs::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
        return files;
    }
    // A file replaced by rename gets a new inode; one read back keeps its own.
    static ino_t Inode(const fs::path& path) {
        struct stat info {};
        // Gives 0 when the file cannot be examined.
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    fs::path folder = UniqueTempPath("claw_program_cache");
    // Read while the fixture is constructed, before SetUp changes the setting, so it holds the
    // folder to restore.
    std::string saved = Engine::CacheFolder();
};

TEST_P(ProgramBinaryCacheTest, ASecondBuildLinksFromTheKeptBinaryAndOtherSourcesDoNot) {
    ShaderProgram first;
    ASSERT_TRUE(Build(first));
    ASSERT_EQ(Files().size(), 1u);
    const fs::path kept = Files().front();
    const ino_t inode = Inode(kept);
    EXPECT_TRUE(LoadsFromTheCache());

    ShaderProgram second;
    ASSERT_TRUE(Build(second));
    EXPECT_EQ(Files().size(), 1u);
    EXPECT_EQ(Inode(kept), inode) << "read back, not written again";

    // Another fragment shader is another program: built and kept beside it.
    ShaderProgram other;
    // The vertex shader is unchanged and the fragment shader has no uScreenSize, so Build's
    // uniform check relies on the vertex shader's use of it.
    ASSERT_TRUE(Build(other, PlainFragment));
    EXPECT_EQ(Files().size(), 2u);
    EXPECT_EQ(Errors(), 0);
}

TEST_P(ProgramBinaryCacheTest, ADamagedFileIsBuiltAgainAndReplaced) {
    // Each entry damages the file's bytes in one way: content changed at full length, cut within
    // the file, cut to 10 bytes, a wrong first byte, or nothing left. XOR with a non-zero value is
    // certain to change the last byte.
    const struct {
        const char* name;
        void (*damage)(std::string& bytes);
    } cases[] = {
        {"a byte of the binary changed", [](std::string& b) { b.back() ^= 0x5a; }},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"shorter than its header", [](std::string& b) { b.resize(10); }},
        {"another file's header", [](std::string& b) { b[0] = 'X'; }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder forces a real build, so each case damages a freshly
        // written file.
        fs::remove_all(folder);
        ShaderProgram program;
        ASSERT_TRUE(Build(program));
        ASSERT_EQ(Files().size(), 1u);
        const fs::path kept = Files().front();
        std::string bytes;
        {
            // The inner block closes the reader before the same file is opened for writing.
            std::ifstream in(kept, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(bytes);
        // The temporary stream is closed at the end of this statement, so the damaged bytes are
        // written out before the load below reads them.
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << bytes;
        // Checked before the rebuild, since afterwards a good file has taken the damaged one's
        // place.
        EXPECT_FALSE(LoadsFromTheCache());

        ShaderProgram rebuilt;
        EXPECT_TRUE(Build(rebuilt));
        EXPECT_TRUE(LoadsFromTheCache()) << "a good file in its place";
        EXPECT_EQ(Files().size(), 1u);
    }
    // A damaged cache file is an expected event: it costs a rebuild and must not be logged as an
    // error.
    EXPECT_EQ(Errors(), 0);
}

TEST_P(ProgramBinaryCacheTest, WithoutACacheFolderProgramsBuildAndNothingIsKept) {
    Engine::SetCacheFolder("");
    ShaderProgram program;
    EXPECT_TRUE(Build(program));
    EXPECT_FALSE(LoadsFromTheCache());
    // The folder may never have been created, and testing for it first keeps Files() from
    // throwing.
    EXPECT_TRUE(!fs::exists(folder) || Files().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, ProgramBinaryCacheTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "OpenGlEs" : "DesktopGl";
                         });

}  // namespace
